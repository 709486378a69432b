/*
 * Configures the journal voucher reports: five criterion rows, ten report types of which only the
 * first two have templates, three rows shown but not taken, and drills from the first two
 * previews. The constructor puts field checks on the serial and voucher-number ranges. checkAll
 * reruns every check in row order before a preview. composeFormula joins the dates and four ranges
 * into one selection, and only the summary type is given the period as parameters.
 */
#include "UQorAccRepJVs.h"

#include <QLineEdit>

// The group drill answers only level-3 headings of the summary (RB2) and opens the voucher named
// by the group's branch, type and number. With RB1 a line of preview 1 opens its attachment; with
// RB2 a line of preview 2 does.
TFQorAccRepJVs::TFQorAccRepJVs(QWidget* parent)
    : ReportWindow(
        {.objectName = QStringLiteral("FQorAccRepJVs"),
         .englishCaption = QStringLiteral("Journal Voucher Reports"),
         .arabicCaption = QString::fromUtf8("تقارير اليوميات"),
         .rows = {{.criterion = Criterion::Date},
                  {.criterion = Criterion::Branch},
                  {.criterion = Criterion::VoucherType,
                   .english = QStringLiteral("Voucher"),
                   .arabic = QString::fromUtf8("حسب السند")},
                  {.criterion = Criterion::Serial},
                  {.criterion = Criterion::VoucherNumber}},
         .reportTypes =
             {{QStringLiteral("Journal Voucher"), QString::fromUtf8("قيود اليومية"), QStringLiteral("QorAccJV.rpt")},
              {QStringLiteral("Summary Journal Voucher"), QString::fromUtf8("ملخص قيود اليومية"),
               QStringLiteral("QorAccRepJVsSum.rpt")},
              {QStringLiteral("Summary Journal Voucher by Date"), QString::fromUtf8("ملخص قيود اليومية حسب التاريخ")},
              {QStringLiteral("Journal Voucher by Date"), QString::fromUtf8("قيود اليومية حسب التاريخ")},
              {QStringLiteral("Missing JV Numbers"), QString::fromUtf8("نواقص ارقام القيود")},
              {QStringLiteral("Summary Posted JVs"), QString::fromUtf8("ملخص القيود المعتمدة")},
              {QStringLiteral("Summary  None Posted JVs"), QString::fromUtf8("ملخص القيود غير المعتمدة")},
              {QStringLiteral("Journal Vouchers by Reference"), QString::fromUtf8("قيود اليومية حسب المرجع")},
              {QStringLiteral("Summary Journal Vouchers by Reference"),
               QString::fromUtf8("ملخص قيود اليومية حسب المرجع")},
              {QStringLiteral("Summary Journal Vouchers by Accounts"), QString::fromUtf8("ملخص التقرير اليومي")}},
         .unusedRows = {{QStringLiteral("EditSalesman"), QStringLiteral("Salesman"), QString::fromUtf8("المندوب")},
                        {QStringLiteral("EditCostCenter"), QStringLiteral("Cost Center"),
                         QString::fromUtf8("مركز التكلفة")},
                        {QStringLiteral("EditReference"), QStringLiteral("Reference"), QString::fromUtf8("المرجع")}},
         // A voucher of the summary opens it; a line of a listed voucher opens its attachment.
         .drills = {{.instance = 1,
                     .group = true,
                     .action = DrillAction::VoucherOfGroup,
                     .reportTypes = {2},
                     .firstLevel = 3,
                     .lastLevel = 3},
                    {.instance = 1, .action = DrillAction::Attachment, .reportTypes = {1}},
                    {.instance = 2, .action = DrillAction::Attachment, .reportTypes = {2}}}},
        parent)
{
    // The from-fields of the two plain ranges only take their 0; the to-fields check the range.
    for (QLineEdit* from : {Edit15, Edit20})
        setCheck(from, [from] {
            // blankMeansZero is static, so the lambda captures only its own field. A blank
            // from-field becomes 0 and this check never fails, which leaves the range logic to the
            // to-field.
            blankMeansZero(from);
            return true;
        });
    // The to-fields run the full range check, so a to-bound without a from-bound, or one below it,
    // is refused by the field's own check.
    setCheck(Edit16, [this] { return checkSerials(); });
    setCheck(Edit21, [this] { return checkVoucherNumbers(); });
}

bool TFQorAccRepJVs::checkSerials()
{
    // Each message is an English and an Arabic half separated by a carriage return. The first is
    // shown for a to-bound without a from-bound, the second for a to-bound below its from-bound.
    return checkPlainRange(Edit15, Edit16, QString::fromUtf8("to JV Serial Error\r الى رقم تسلسل خطا"),
                           QString::fromUtf8("JV Serial Order Error\rرقم تسلسل ـ خطا في الترتيب"));
}

bool TFQorAccRepJVs::checkVoucherNumbers()
{
    return checkPlainRange(Edit20, Edit21, QString::fromUtf8("to Voucher Error\r الى رقم السند خطا"),
                           QString::fromUtf8("JV Voucher Error\rرقم السند ـ خطا في الترتيب"));
}

bool TFQorAccRepJVs::checkAll()
{
    // Runs in row order and stops at the first failure, so the focus stays where that check left
    // it.
    return checkFromDate() && checkDateOrder() && checkBranches() && checkVoucherTypes() && checkSerials()
           && checkVoucherNumbers();
}

QString TFQorAccRepJVs::composeFormula(const ReportPeriod& period) const
{
    const QString date = viewColumn(QStringLiteral("ach_dat"));
    // The date bounds always lead. The branch, voucher-type, serial and voucher-number pieces each
    // either begin with " and " or are empty, so they are appended as they are.
    return date + QStringLiteral(" >= ") + formulaText(period.from) + QStringLiteral(" and ") + date
           + QStringLiteral(" <= ") + formulaText(period.to) + branchRange() + voucherTypeRange()
           + rangeClause(QStringLiteral("ach_srl"), Edit15, Edit16)
           + rangeClause(QStringLiteral("ach_num"), Edit20, Edit21);
}

QList<QPair<QString, QVariant>> TFQorAccRepJVs::parameters(const ReportPeriod& period) const
{
    // The full listing prints each voucher as it stands; only the summary heads its period.
    if (checkedReportType() != 2)
        return {};
    // For example, with RB1 checked the list is empty; with RB2, frdate and todate carry the two
    // dates.
    return {{QStringLiteral("frdate"), period.fromDate}, {QStringLiteral("todate"), period.toDate}};
}
