/*
 * Configures the statement of account window: an account row followed by date, branch and
 * voucher-type rows, twelve report types of which two have templates, and two drills. checkAccount
 * parses the account field and stores its parts in m_account. composeFormula reads those stored
 * parts, so they are only current after a check, and checkAll runs that check last. Only an upper
 * date bound is composed; frDate and toDate go to the template.
 */
#include "UQorAccRepSOAcc.h"

#include "AccountMessages.h"
#include "AccountRoutines.h"
#include "UZNPDataModule.h"

#include <QLabel>
#include <QLineEdit>

// The second drill names no report types, so it answers a click on a detail line of preview 2
// whatever type is checked. QuietAttachment stays silent when the line names no branch and serial.
TFQorAccRepSOAcc::TFQorAccRepSOAcc(QWidget* parent)
    : ReportWindow(
        {.objectName = QStringLiteral("FQorAccRepSOAcc"),
         .englishCaption = QStringLiteral("Statement of Accounts"),
         .arabicCaption = QString::fromUtf8("كشوف الحسابات"),
         .rows = {{.criterion = Criterion::Account},
                  {.criterion = Criterion::Date},
                  {.criterion = Criterion::Branch},
                  {.criterion = Criterion::VoucherType}},
         .reportTypes =
             {{QStringLiteral("Statement of Accounts"), QString::fromUtf8("كشف حساب"),
               QStringLiteral("QorAccRepSOAcc.rpt")},
              {QStringLiteral("Balance Confirmation"), QString::fromUtf8("مصادقات على الارصدة"),
               QStringLiteral("QorAccRepBalConf.rpt")},
              {QStringLiteral("Customer Agging of Accounts"), QString::fromUtf8("أعمار ديون العملاء")},
              {QStringLiteral("Supplier Agging of Accounts"), QString::fromUtf8("أعمار ديون الموردين")},
              {QStringLiteral("Monthly Customer Agging of Accounts"), QString::fromUtf8("أعمار ديون العملاء شهريأ")},
              {QStringLiteral("Monthly Supplier Agging of Accounts"), QString::fromUtf8("أعمار ديون الموردين شهريأ")},
              {QStringLiteral("Currency Statement of Accounts"), QString::fromUtf8("كشف حساب بالعملة")},
              {QStringLiteral("Statement of Accounts for Multiple Years"), QString::fromUtf8("كشف حساب لعدة سنوات")},
              {QStringLiteral("Customer Agging of Acc by Salesman"),
               QString::fromUtf8("أعمار ديون العملاء حسب المندوب")},
              {QStringLiteral("Statement of Accounts by Reference"), QString::fromUtf8("كشف حساب حسب المرجع")},
              {QStringLiteral("Statement of Accounts with Cheques"), QString::fromUtf8("كشف حساب مع الشيك")},
              {QStringLiteral("Statement of Cash Transaction for a day"),
               QString::fromUtf8("كشف حركة الصندوق عن يوم")}},
         .accountLength = 20,
         // A statement line opens its voucher, and a voucher line its attachment.
         .drills = {{.instance = 1, .action = DrillAction::Voucher, .reportTypes = {1}},
                    {.instance = 2, .action = DrillAction::QuietAttachment}}},
        parent)
{
    setCheck(Edit11, [this] { return checkAccount(); });
}

// A blank account covers every account; otherwise it must name one in the chart.
bool TFQorAccRepSOAcc::checkAccount()
{
    // The parts are cleared first, so a blank field or any failed step leaves every part 0, which
    // the formula reads as every account.
    m_account = AccountParts();
    const accounts::ParseResult parsed = accounts::parse(Edit11->text());
    if (parsed.status == accounts::Parse::Empty) {
        LabAcc->clear();
        return true;
    }
    // The check has two stages: the text must parse, and then the parts must name an account path
    // in the chart. showAccountResult reports each stage against LabAcc and fails the check when
    // that stage failed.
    if (!showAccountResult(this, parsed, LabAcc))
        return false;
    if (!showAccountResult(this, accounts::pathName(generalConnection(), parsed.parts, isRightToLeft()), LabAcc))
        return false;
    // The parts are kept only once both stages have passed.
    m_account = parsed.parts;
    return true;
}

bool TFQorAccRepSOAcc::checkAll()
{
    return checkFromDate() && checkDateOrder() && checkBranches() && checkVoucherTypes() && checkAccount();
}

QString TFQorAccRepSOAcc::composeFormula(const ReportPeriod& period) const
{
    // No lower date bound: the template brings the balance forward from before "frDate".
    QString formula = viewColumn(QStringLiteral("ach_dat")) + QStringLiteral(" <= ") + formulaText(period.to)
                      + branchRange() + voucherTypeRange();
    static const char* const partColumns[] = {"acd_L1", "acd_L2", "acd_L3", "acd_L4"};
    // Each non-zero part adds an equality. For example, parts 12, 3, 0, 0 add acd_L1 = 12 and
    // acd_L2 = 3, and nothing for the zero parts.
    for (int i = 0; i < 4; ++i) {
        if (m_account.part[i] != 0)
            formula += QStringLiteral(" and ") + viewColumn(QLatin1String(partColumns[i])) + QStringLiteral(" = ")
                       + QString::number(m_account.part[i]);
    }
    return formula;
}

QList<QPair<QString, QVariant>> TFQorAccRepSOAcc::parameters(const ReportPeriod& period) const
{
    return {{QStringLiteral("frDate"), period.fromDate}, {QStringLiteral("toDate"), period.toDate}};
}
