/*
 * Builds the parts of a voucher print run. The selection formulas are written in the report's
 * braced field syntax over one view. The template file is chosen from the voucher kind and the
 * window's print choice, and a separate check decides whether preview detail clicks open
 * attachments. request() joins these with a folder picked by text direction. Every function here
 * is stateless and takes all it needs as arguments.
 */
#include "VoucherPrinting.h"

#include "Globals.h"
#include "SqlLiteral.h"
#include "VoucherStatements.h"

#include <QStringList>

namespace {

const QString view = QStringLiteral("vwQorAccTransHedDet");

// Wraps a column as a report field, e.g. "ach_num" becomes {vwQorAccTransHedDet.ach_num}.
QString field(const QString& column)
{
    return u'{' + view + u'.' + column + u'}';
}

} // namespace

namespace voucherPrinting {

QString shownVoucherFormula(const VoucherId& id)
{
    return field(QStringLiteral("ach_brn")) + QStringLiteral(" = ") + sql::integer(id.branch) + QStringLiteral(" and ")
           + field(QStringLiteral("ach_typ")) + QStringLiteral(" = ") + sql::integer(id.type) + QStringLiteral(" and ")
           + field(QStringLiteral("ach_num")) + QStringLiteral(" = ") + sql::integer(id.number);
}

// The same selection the search made: equality for numbers, containment for every other text
// (dates included, matched against their stored text).
QString searchResultFormula(const QList<PrintCriterion>& criteria)
{
    QStringList clauses;
    for (const PrintCriterion& criterion : criteria) {
        const QString text = criterion.text.trimmed();
        // Criteria with blank text or no column add nothing, so a list of only blanks joins to an
        // empty formula.
        if (text.isEmpty() || criterion.column.isEmpty())
            continue;
        // Text goes through the containment pattern; numbers take an amount literal when decimal
        // is set and an integer literal otherwise.
        if (!criterion.numeric)
            clauses << field(criterion.column) + QStringLiteral(" like ") + formulaLikeContains(text);
        else
            clauses << field(criterion.column) + QStringLiteral(" = ")
                           + (criterion.decimal ? sql::amount(text) : sql::integer(text));
    }
    return clauses.join(QStringLiteral(" and "));
}

QString templateFile(const VoucherKind& kind, VoucherPrintChoice choice)
{
    // A kind without a print choice ignores the choice and always uses its own voucher template.
    if (!kind.printChoice)
        return QLatin1String(kind.voucherTemplate);
    switch (choice.form) {
    case VoucherPrintChoice::JournalVoucher:
        return QLatin1String(voucherKinds::journal.voucherTemplate);
    case VoucherPrintChoice::Voucher:
        return QLatin1String(kind.voucherTemplate);
    case VoucherPrintChoice::Cheque:
        // A cheque needs the kind's cheque template and a form from 1 to ChequeForms; form 0 or 9
        // gives an empty name.
        if (!kind.chequeTemplate || choice.chequeForm < 1 || choice.chequeForm > ChequeForms)
            return {};
        // arg puts the form number into the template's placeholder, so form 3 names the third
        // cheque template.
        return QString::fromLatin1(kind.chequeTemplate).arg(choice.chequeForm);
    }
    return {};
}

bool drillsToAttachment(const VoucherKind& kind, VoucherPrintChoice choice)
{
    if (!kind.printChoice)
        return kind.drillDown;
    return choice.form == VoucherPrintChoice::JournalVoucher;
}

ReportRequest request(const VoucherKind& kind, VoucherPrintChoice choice, const QString& formula, bool rightToLeft)
{
    ReportRequest run;
    run.instance = 1;
    // An empty template name leaves only the folder as the path.
    run.templatePath = (rightToLeft ? RepsA1Dir : RepsE1Dir) + templateFile(kind, choice);
    run.formula = formula;
    // Taken from the kind alone; the print choice only affects drillsToAttachment.
    run.drillDown = kind.drillDown;
    return run;
}

} // namespace voucherPrinting
