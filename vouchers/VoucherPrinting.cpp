#include "VoucherPrinting.h"

#include "Globals.h"
#include "SqlLiteral.h"
#include "VoucherStatements.h"

#include <QStringList>

namespace {

const QString view = QStringLiteral("vwQorAccTransHedDet");

QString field(const QString& column)
{
    return u'{' + view + u'.' + column + u'}';
}

bool receiptWindow(VoucherWindowKind window)
{
    return window == VoucherWindowKind::CashReceipt || window == VoucherWindowKind::ChequeReceipt;
}

bool hasPrintChoice(VoucherWindowKind window)
{
    return window != VoucherWindowKind::Journal && window != VoucherWindowKind::Opening;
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
        if (text.isEmpty() || criterion.column.isEmpty())
            continue;
        if (!criterion.numeric)
            clauses << field(criterion.column) + QStringLiteral(" like ") + formulaLikeContains(text);
        else
            clauses << field(criterion.column) + QStringLiteral(" = ")
                           + (criterion.decimal ? sql::amount(text) : sql::integer(text));
    }
    return clauses.join(QStringLiteral(" and "));
}

QString templateFile(VoucherWindowKind window, VoucherPrintChoice choice)
{
    if (window == VoucherWindowKind::Journal)
        return QStringLiteral("QorAccJV.rpt");
    if (window == VoucherWindowKind::Opening)
        return QStringLiteral("QorAccOpnVchr.rpt");
    switch (choice.form) {
    case VoucherPrintChoice::JournalVoucher:
        return QStringLiteral("QorAccJV.rpt");
    case VoucherPrintChoice::Voucher:
        return receiptWindow(window) ? QStringLiteral("QorAccRcptVchr.rpt") : QStringLiteral("QorAccPmntVchr.rpt");
    case VoucherPrintChoice::Cheque:
        if (window != VoucherWindowKind::ChequeIssue || choice.chequeForm < 1 || choice.chequeForm > ChequeForms)
            return {};
        return QStringLiteral("QorAccChqPV%1.rpt").arg(choice.chequeForm);
    }
    return {};
}

bool drillsToAttachment(VoucherWindowKind window, VoucherPrintChoice choice)
{
    if (window == VoucherWindowKind::Journal)
        return true;
    return hasPrintChoice(window) && choice.form == VoucherPrintChoice::JournalVoucher;
}

ReportRequest request(VoucherWindowKind window, VoucherPrintChoice choice, const QString& formula, bool rightToLeft)
{
    ReportRequest run;
    run.instance = 1;
    run.templatePath = (rightToLeft ? RepsA1Dir : RepsE1Dir) + templateFile(window, choice);
    run.formula = formula;
    run.drillDown = window != VoucherWindowKind::Opening;
    return run;
}

} // namespace voucherPrinting
