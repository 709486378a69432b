/*
 * Configures the profit and loss window: date and branch rows, three report types of which only
 * the first has a template, and a chain of four drills. Each drill answers the next preview, and
 * only while RB1 is checked. The formula keeps the period's lines whose acd_L1 lies from 3000 to
 * 4999, optionally restricted to branches. frDate and toDate go to the template.
 */
#include "UQorAccRepPrfLoss.h"

#include <QLineEdit>

namespace {
// The chart keeps revenues under 3000 and expenses under 4000.
const QString firstResultAccount = QStringLiteral("3000");
// Both bounds are inserted as they stand, unquoted, into an inclusive comparison on acd_L1.
const QString lastResultAccount = QStringLiteral("4999");
} // namespace

// The group drill of preview 1 passes grplvl 6 and No0Bal 0 to the trial balance it opens, besides
// the dates of the clicked preview. The group drill of preview 2 opens the statement template with
// those dates only.
TFQorAccRepPrfLoss::TFQorAccRepPrfLoss(QWidget* parent)
    : ReportWindow(
        {.objectName = QStringLiteral("FQorAccRepPrfLoss"),
         .englishCaption = QStringLiteral("Profit and Loss"),
         .arabicCaption = QString::fromUtf8("قائمة الدخل"),
         .rows = {{.criterion = Criterion::Date}, {.criterion = Criterion::Branch}},
         .reportTypes = {{QStringLiteral("Profit and Loss"), QString::fromUtf8("قائمة الدخل"),
                          QStringLiteral("QorAccRepPrfLoss.rpt")},
                         {QStringLiteral("P/L by Cost Center"), QString::fromUtf8("ارباح و خسائر حسب مركز التكلفة")},
                         {QStringLiteral("P/L by Setting"), QString::fromUtf8("ارباح و خسائر حسب الإعدادات")}},
         .unusedRows = {{QStringLiteral("EditCostCenter"), QStringLiteral("Cost Center"),
                         QString::fromUtf8("مركز التكلفة")}},
         // A group opens the trial balance of its accounts, a heading of that the statement,
         // a statement line its voucher, a voucher line its attachment.
         .drills = {{.instance = 1,
                     .group = true,
                     .action = DrillAction::AccountGroup,
                     .reportTypes = {1},
                     .templateFile = QStringLiteral("QorAccRepTrlBal2.rpt"),
                     .parameters = {{QStringLiteral("grplvl"), qint64(6)}, {QStringLiteral("No0Bal"), qint64(0)}}},
                    {.instance = 2,
                     .group = true,
                     .action = DrillAction::AccountGroup,
                     .reportTypes = {1},
                     .templateFile = QStringLiteral("QorAccRepSOAcc.rpt")},
                    {.instance = 3, .action = DrillAction::Voucher, .reportTypes = {1}},
                    {.instance = 4, .action = DrillAction::Attachment, .reportTypes = {1}}}},
        parent)
{}

bool TFQorAccRepPrfLoss::checkAll()
{
    // Only the order of the dates and the branches are checked, stopping at the first failure.
    return checkDateOrder() && checkBranches();
}

QString TFQorAccRepPrfLoss::composeFormula(const ReportPeriod& period) const
{
    const QString account = viewColumn(QStringLiteral("acd_L1"));
    const QString date = viewColumn(QStringLiteral("ach_dat"));
    // For example, with no branch range the result is acd_L1 >= 3000 and acd_L1 <= 4999 and
    // ach_dat >= from and ach_dat <= to, with each column written as viewColumn gives it.
    return account + QStringLiteral(" >= ") + firstResultAccount + QStringLiteral(" and ") + account
           + QStringLiteral(" <= ") + lastResultAccount + QStringLiteral(" and ") + date + QStringLiteral(" >= ")
           + formulaText(period.from) + QStringLiteral(" and ") + date + QStringLiteral(" <= ") + formulaText(period.to)
           + branchRange();
}

QList<QPair<QString, QVariant>> TFQorAccRepPrfLoss::parameters(const ReportPeriod& period) const
{
    return {{QStringLiteral("frDate"), period.fromDate}, {QStringLiteral("toDate"), period.toDate}};
}
