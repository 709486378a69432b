/*
 * Configures the trial balance window: account, date and branch rows, thirteen report types with
 * templates for the first two, and an extra box of level radios with a hide-zero check box. The
 * account field takes either a one- or two-character level prefix or a full account. checkAccount
 * stores a full account's parts in m_account, and composeFormula turns either the prefix or those
 * parts into clauses. parameters passes the period, the checked level as grplvl and the check box
 * as No0Bal.
 */
#include "UQorAccRepTrailBal.h"

#include "AccountMessages.h"
#include "AccountRoutines.h"
#include "Bilingual.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// The levels a trial balance can be grouped down to: the account levels 3 to 6.
constexpr int firstLevelOffered = 3, lastLevelOffered = 6;
} // namespace

// The heading drill keeps the default firstLevel of 1, so it answers levels 1 to 6 while RB1 or
// RB2 is checked, and it opens the statement template.
TFQorAccRepTrailBal::TFQorAccRepTrailBal(QWidget* parent)
    : ReportWindow(
        {.objectName = QStringLiteral("FQorAccRepTrailBal"),
         .englishCaption = QStringLiteral("Trail Balance"),
         .arabicCaption = QString::fromUtf8("موازين المراجعة"),
         .rows = {{.criterion = Criterion::Account}, {.criterion = Criterion::Date}, {.criterion = Criterion::Branch}},
         .reportTypes = {{QStringLiteral("General Trial Balance 1"), QString::fromUtf8("ميزان المراجعة العام 1"),
                          QStringLiteral("QorAccRepTrlBal1.rpt")},
                         {QStringLiteral("General Trial Balance 2"), QString::fromUtf8("ميزان المراجعة العام 2"),
                          QStringLiteral("QorAccRepTrlBal2.rpt")},
                         {QStringLiteral("General Trial Balance 3"), QString::fromUtf8("ميزان المراجعة العام 3")},
                         {QStringLiteral("General Trial Balance 4"), QString::fromUtf8("ميزان المراجعة العام 4")},
                         {QStringLiteral("Trial Balance with Monthly Transaction"),
                          QString::fromUtf8("ميزان المراجعة مع الحركة الشهرية")},
                         {QStringLiteral("Trial Balance with Zero Balance"),
                          QString::fromUtf8("ميزان المراجعة مع الارصدة الصفرية")},
                         {QStringLiteral("Account Balance"), QString::fromUtf8("ارصدة الحسابات")},
                         {QStringLiteral("Cost Center Trial Balance"), QString::fromUtf8("ميزان مراكز التكلفة")},
                         {QStringLiteral("Trial Balance with Budget Debit Credit"),
                          QString::fromUtf8("ميزان مراجعة مقارن مع الموازنات مدين دائن")},
                         {QStringLiteral("Trial Balance with Budget"),
                          QString::fromUtf8("ميزان مراجعة مقارن مع الموازنات")},
                         {QStringLiteral("Trial Balance by Salesman"), QString::fromUtf8("ميزان المراجعة حسب المندوب")},
                         {QStringLiteral("Trial Balance for Multiple Years"),
                          QString::fromUtf8("ميزان المراجعة لعدة سنوات")},
                         {QStringLiteral("Trial Balance for Branches"), QString::fromUtf8("ميزان المراجعة للفروع")}},
         .unusedRows = {{QStringLiteral("EditCostCenter"), QStringLiteral("Cost Center"),
                         QString::fromUtf8("مركز التكلفة")},
                        {QStringLiteral("EditSalesman"), QStringLiteral("Salesman"), QString::fromUtf8("المندوب")}},
         .accountLength = 11,
         // A heading opens the statement of its accounts, a statement line its voucher, a
         // voucher line its attachment.
         .drills = {{.instance = 1,
                     .group = true,
                     .action = DrillAction::AccountGroup,
                     .reportTypes = {1, 2},
                     .templateFile = QStringLiteral("QorAccRepSOAcc.rpt"),
                     .lastLevel = 6},
                    {.instance = 2, .action = DrillAction::Voucher, .reportTypes = {1, 2}},
                    {.instance = 3, .action = DrillAction::Attachment, .reportTypes = {1, 2}}}},
        parent)
{
    setCheck(Edit11, [this] { return checkAccount(); });
    addLevelChoice();
}

void TFQorAccRepTrailBal::addLevelChoice()
{
    auto* levels = new QGroupBox(this);
    levels->setObjectName(QStringLiteral("GroupBoxLevel"));
    setBilingualText(levels, QStringLiteral("Level"), QString::fromUtf8("مستوى"));
    auto* row = new QHBoxLayout(levels);
    // All nine radios are built, so LRB1 to LRB9 exist, but only 3 to 6 are enabled and 6 starts
    // checked. The level number is kept in the tag property, which groupLevel reads back.
    for (int level = 1; level <= 9; ++level) {
        auto* radio = new QRadioButton(QString::number(level), levels);
        radio->setObjectName(QStringLiteral("LRB%1").arg(level));
        radio->setProperty("tag", level);
        radio->setEnabled(level >= firstLevelOffered && level <= lastLevelOffered);
        radio->setChecked(level == lastLevelOffered);
        row->addWidget(radio);
        m_levels << radio;
    }
    row->addSpacing(24);
    CheckBox1 = new QCheckBox(levels);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    setBilingualText(CheckBox1, QStringLiteral("Hide Zero Balance"), QString::fromUtf8("إخفاء ارصدة الصفرية"));
    row->addWidget(CheckBox1);
    row->addStretch(1);
    // The box goes in at index 2 of the window's layout, ahead of whatever the base class placed
    // from that position on.
    windowLayout()->insertWidget(2, levels);
}

int TFQorAccRepTrailBal::groupLevel() const
{
    // Returns the tag of the first checked radio, and falls back to 6, the level that starts
    // checked.
    for (const QRadioButton* radio : m_levels)
        if (radio->isChecked())
            return radio->property("tag").toInt();
    return lastLevelOffered;
}

// A level prefix names the level-1 (d000) or level-2 (dd00) account of the chart.
bool TFQorAccRepTrailBal::checkLevelPrefix(const QString& prefix, const QString& code)
{
    // "-" or "3-" are no prefix: they are refused as an unknown account, never composed.
    if (sql::isInteger(prefix)) {
        Connection& db = generalConnection();
        const QString where = QStringLiteral(" from vwQorAccFullAcc where acc_L1 = ") + sql::integer(code);
        // For example, prefix 4 arrives with code 4000. If vwQorAccFullAcc has a row with acc_L1
        // 4000, its name goes to LabAcc and the check passes.
        if (db.scalar(QStringLiteral("select count(*)") + where).toLongLong() > 0) {
            // The Arabic name is read when the window is right to left and the English one
            // otherwise; both queries share the same where clause.
            const QString nameColumn = isRightToLeft() ? QStringLiteral("accL1_arb") : QStringLiteral("accL1_eng");
            LabAcc->setText(db.scalar(QStringLiteral("select ") + nameColumn + where).toString().trimmed());
            return true;
        }
    }
    // Reached for a non-numeric prefix or one with no matching row; the name is cleared before the
    // bilingual message is shown.
    LabAcc->clear();
    messages().information(this, accounts::notCorrectMessage(accounts::Wording::Bilingual));
    return false;
}

bool TFQorAccRepTrailBal::checkAccount()
{
    // The parts are reset first, so a prefix, a blank field or a failure leaves every part 0.
    m_account = AccountParts();
    const QString text = Edit11->text();
    if (text.isEmpty()) {
        LabAcc->clear();
        return true;
    }
    // One or two characters are taken as a level prefix padded to four digits: 3 becomes 3000 and
    // 12 becomes 1200. Longer text is parsed as a full account.
    if (text.size() == 1)
        return checkLevelPrefix(text, text + QStringLiteral("000"));
    if (text.size() == 2)
        return checkLevelPrefix(text, text + QStringLiteral("00"));
    const accounts::ParseResult parsed = accounts::parse(text);
    // As in the statement window: the text is parsed, then the account path is looked up, and each
    // failing stage shows its result and fails the check.
    if (!showAccountResult(this, parsed, LabAcc))
        return false;
    if (!showAccountResult(this, accounts::pathName(generalConnection(), parsed.parts, isRightToLeft()), LabAcc))
        return false;
    m_account = parsed.parts;
    return true;
}

bool TFQorAccRepTrailBal::checkAll()
{
    return checkFromDate() && checkDateOrder() && checkBranches() && checkAccount();
}

QString TFQorAccRepTrailBal::composeFormula(const ReportPeriod& period) const
{
    // No lower date bound: the template brings every balance forward from before "frDate".
    QString formula =
        viewColumn(QStringLiteral("ach_dat")) + QStringLiteral(" <= ") + formulaText(period.to) + branchRange();
    // The field is read again because a prefix leaves the parts 0. For example, 12 adds acd_lvl2
    // compared with 1200, 3 adds acd_lvl1 compared with 3000, and the parts loop then adds
    // nothing.
    const QString prefix = Edit11->text();
    if (prefix.size() == 1)
        formula += QStringLiteral(" and ") + viewColumn(QStringLiteral("acd_lvl1")) + QStringLiteral(" = ")
                   + sql::integer(prefix + QStringLiteral("000"));
    else if (prefix.size() == 2)
        formula += QStringLiteral(" and ") + viewColumn(QStringLiteral("acd_lvl2")) + QStringLiteral(" = ")
                   + sql::integer(prefix + QStringLiteral("00"));
    static const char* const partColumns[] = {"acd_L1", "acd_L2", "acd_L3", "acd_L4"};
    // For a full account, only its non-zero parts add equalities, as in the statement of account.
    for (int i = 0; i < 4; ++i)
        if (m_account.part[i] != 0)
            formula += QStringLiteral(" and ") + viewColumn(QLatin1String(partColumns[i])) + QStringLiteral(" = ")
                       + QString::number(m_account.part[i]);
    return formula;
}

QList<QPair<QString, QVariant>> TFQorAccRepTrailBal::parameters(const ReportPeriod& period) const
{
    // grplvl carries the checked level, 3 to 6 as offered. No0Bal is 1 when Hide Zero Balance is
    // ticked and 0 otherwise. Both are passed as qint64.
    return {{QStringLiteral("frDate"), period.fromDate},
            {QStringLiteral("toDate"), period.toDate},
            {QStringLiteral("grplvl"), qint64(groupLevel())},
            {QStringLiteral("No0Bal"), qint64(CheckBox1->isChecked() ? 1 : 0)}};
}
