/*
 * Sets up the audit trail window on top of the shared report window: a date row, a branch row, one
 * report type and a free-text user field. Its checks cover the dates and the branches. Its formula
 * reads every column, the branch included, from the audit view, and the two dates go to the
 * template as parameters.
 */
#include "UQorAccRepAudit.h"

#include "ReportService.h"

#include <QLineEdit>

TFQorAccRepAudit::TFQorAccRepAudit(QWidget* parent)
    : ReportWindow({.objectName = QStringLiteral("FQorAccRepAudit"),
                    .englishCaption = QStringLiteral("Audit Trail"),
                    .arabicCaption = QString::fromUtf8("سجل التدقيق"),
                    .rows = {{.criterion = Criterion::Date}, {.criterion = Criterion::Branch}},
                    .reportTypes = {{QStringLiteral("Audit Trail"), QString::fromUtf8("سجل التدقيق"),
                                     QStringLiteral("QorAudit.rpt")}},
                    .drills = {{.instance = 1, .action = DrillAction::Voucher}}},
                   parent)
{
    // No check is set on this field, so any text is taken.
    EditUser = addField({.name = QStringLiteral("EditUser"),
                         .kind = FieldKind::E,
                         .maxLength = 64,
                         .english = QStringLiteral("User"),
                         .arabic = QString::fromUtf8("المستخدم"),
                         .maximumWidth = 200});
}

bool TFQorAccRepAudit::checkAll()
{
    // The && chain stops at the first failing check, which has already shown its message.
    return checkFromDate() && checkDateOrder() && checkBranches();
}

// A branch range names the vouchers of those branches; accounts and master rows belong to none.
QString TFQorAccRepAudit::composeFormula(const ReportPeriod& period) const
{
    const QString date = viewColumn(QStringLiteral("aud_dat"), view());
    QString formula = date + QStringLiteral(" >= ") + formulaText(period.from) + QStringLiteral(" and ") + date
                      + QStringLiteral(" <= ") + formulaText(period.to)
                      + rangeClause(QStringLiteral("ach_brn"), Edit5, Edit6, view());
    const QString user = EditUser->text().trimmed();
    // Blanks are trimmed first, so a field holding only spaces adds no clause and keeps every
    // user; otherwise, for example " admin ", the user column is compared with formulaText of
    // admin.
    if (!user.isEmpty())
        formula += QStringLiteral(" and ") + viewColumn(QStringLiteral("aud_usr"), view()) + QStringLiteral(" = ")
                   + formulaText(user);
    return formula;
}

QList<QPair<QString, QVariant>> TFQorAccRepAudit::parameters(const ReportPeriod& period) const
{
    return {{QStringLiteral("frdate"), period.fromDate}, {QStringLiteral("todate"), period.toDate}};
}
