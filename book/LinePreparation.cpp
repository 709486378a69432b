/*
 * Checks and completes the rows of a voucher's line grid before they are written. prepareLines
 * walks the rows in order; for each one checkLine validates the account, the amounts and the note
 * through the lineChecks functions, and stamp writes the voucher key, the line number and the
 * sides and notes the declaration fixes. The debit and credit totals are then checked against the
 * header amount or against each other. The checks also write 0 into blank cells and fill missing
 * notes, so the row set is changed even when a later row is refused.
 */
#include "LinePreparation.h"

#include "RowSet.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "VoucherDeclaration.h"

namespace {

const QString debitColumn = QStringLiteral("acd_dr");
const QString creditColumn = QStringLiteral("acd_cr");
const QString noteNumberColumn = QStringLiteral("acd_notnum");
const QString noteColumn = QStringLiteral("acd_note");
const QStringList accountColumns{QStringLiteral("acd_L1"), QStringLiteral("acd_L2"), QStringLiteral("acd_L3"),
                                 QStringLiteral("acd_L4")};

bool isBlank(const QVariant& value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// Writes 0 back into the cell, so later reads of that cell see a number.
void zeroWhenEmpty(RowSet& lines, int row, const QString& column)
{
    if (isBlank(lines.value(row, column)))
        lines.setValue(row, column, 0);
}

// A part that is no whole number can name no account; -1 lets the account check say so.
AccountParts accountOf(RowSet& lines, int row)
{
    // A blank part is stored and read as 0, while a part such as "12a" becomes -1.
    AccountParts account;
    for (int i = 0; i < accountColumns.size(); ++i) {
        zeroWhenEmpty(lines, row, accountColumns.at(i));
        const QString text = lines.value(row, accountColumns.at(i)).toString();
        account.part[i] = sql::isInteger(text) ? text.trimmed().toLongLong() : -1;
    }
    return account;
}

void stamp(RowSet& lines, int row, const VoucherId& id, int lineNumber, const VoucherDeclaration& declaration)
{
    lines.setValue(row, QStringLiteral("acd_brn"), id.branch);
    lines.setValue(row, QStringLiteral("acd_typ"), id.type);
    lines.setValue(row, QStringLiteral("acd_num"), id.number);
    lines.setValue(row, QStringLiteral("acd_lne"), lineNumber);
    // With the counter line first every typed line is forced to credit only, and with it last to
    // debit only.
    if (declaration.counterLine == CounterLine::FirstLine)
        lines.setValue(row, debitColumn, 0);
    else if (declaration.counterLine == CounterLine::LastLine)
        lines.setValue(row, creditColumn, 0);
    // Declarations without line notes store note number 0 and a single blank note on every row.
    if (!declaration.lineNotes) {
        lines.setValue(row, noteNumberColumn, 0);
        lines.setValue(row, noteColumn, QStringLiteral(" "));
    }
}

LineCheck checkLine(RowSet& lines, int row, const VoucherDeclaration& declaration, const LineContext& context)
{
    const AccountParts account = accountOf(lines, row);
    if (context.checkAccount) {
        const LineCheck checked = context.checkAccount(account, row);
        if (!checked.ok)
            return checked.column.isEmpty() ? LineCheck::fail(checked.message, accountColumns.first()) : checked;
    }
    const QString side = declaration.lineSide();
    const LineCheck amounts =
        side.isEmpty() ? lineChecks::credit(lines, row) : lineChecks::sideAmount(lines, row, side);
    // Note checks run only for declarations with line notes, and only once the amounts have
    // passed.
    if (!amounts.ok || !declaration.lineNotes)
        return amounts;
    if (context.descriptions) {
        const LineCheck number =
            lineChecks::noteNumber(lines, row, *context.descriptions, context.arabic, context.headerDescription);
        if (!number.ok)
            return number;
    }
    return lineChecks::note(lines, row);
}

bool balanced(const PreparedLines& sums, const VoucherDeclaration& declaration, Amount headerAmount)
{
    switch (declaration.counterLine) {
    case CounterLine::FirstLine:
        // With the counter line first, the typed credits must equal the header amount, e.g. 30600
        // of lines against a header of 30600.
        return sums.credit == headerAmount;
    case CounterLine::LastLine:
        return sums.debit == headerAmount;
    case CounterLine::None:
        break;
    }
    // Without a counter line the voucher balances on its own: total debits equal total credits.
    return sums.debit == sums.credit;
}

PreparedLines refused(int line, const QString& column, const QString& message)
{
    return {.ok = false, .line = line, .column = column, .message = message};
}

} // namespace

namespace lineChecks {

QString debitMessage()
{
    return QStringLiteral("Enter Correct Debit Value");
}

QString debitOrCreditMessage()
{
    return QString::fromUtf8("Enter Debit or Credit Value \rيجب ادخال مدين او دائن");
}

QString creditMessage()
{
    return QStringLiteral("Enter Correct Credit Value");
}

QString noteNumberMessage()
{
    return QString::fromUtf8("Note Number Error\rرقم البيان خطا");
}

QString unbalancedMessage()
{
    return QString::fromUtf8("Unbalance JV\rالقيد غير متوازن");
}

QString tooFewLinesMessage(int minimum)
{
    return QStringLiteral("Line < %1").arg(minimum);
}

bool amountOf(const RowSet& lines, int row, const QString& column, Amount* amount)
{
    const QVariant value = lines.value(row, column);
    try {
        // Whatever is not a plain decimal could not be written either.
        const double number =
            value.typeId() == QMetaType::QString ? sql::amount(value.toString()).toDouble() : value.toDouble();
        *amount = Amount::fromDouble(number);
        return true;
    } catch (const sql::NotANumber&) {
        return false;
    } catch (const AmountOverflow&) {
        return false;
    }
}

LineCheck debit(RowSet& lines, int row)
{
    zeroWhenEmpty(lines, row, debitColumn);
    Amount value;
    // Zero passes here; only a negative or unreadable debit is refused.
    if (!amountOf(lines, row, debitColumn, &value) || value < Amount())
        return LineCheck::fail(debitMessage(), debitColumn);
    return LineCheck::pass();
}

LineCheck credit(RowSet& lines, int row)
{
    const LineCheck debitChecked = debit(lines, row);
    if (!debitChecked.ok)
        return debitChecked;
    zeroWhenEmpty(lines, row, creditColumn);
    Amount debitValue, creditValue;
    amountOf(lines, row, debitColumn, &debitValue);
    const bool creditIsAmount = amountOf(lines, row, creditColumn, &creditValue);
    // One side only, and never a negative amount.
    const bool oneSide = debitValue.isZero() ? creditValue > Amount() : creditValue.isZero();
    if (!creditIsAmount || !oneSide)
        return LineCheck::fail(debitOrCreditMessage(), creditColumn);
    return LineCheck::pass();
}

LineCheck sideAmount(RowSet& lines, int row, const QString& column)
{
    zeroWhenEmpty(lines, row, column);
    Amount value;
    // Zero is refused as well as negative, and the credit message is used whichever column is
    // checked.
    if (!amountOf(lines, row, column, &value) || value <= Amount())
        return LineCheck::fail(creditMessage(), column);
    return LineCheck::pass();
}

LineCheck noteNumber(RowSet& lines, int row, Connection& descriptions, bool arabic, const QString& headerDescription)
{
    zeroWhenEmpty(lines, row, noteNumberColumn);
    const QString number = lines.value(row, noteNumberColumn).toString().trimmed();
    // A blank number has already become 0; any other non-integer text is refused.
    if (!sql::isInteger(number))
        return LineCheck::fail(noteNumberMessage(), noteNumberColumn);
    const QVariant note = lines.value(row, noteColumn);
    if (number.toLongLong() == 0) {
        // Only a note never typed takes the header's description; a note of blanks stays. The
        // description may be longer than a note holds.
        if (note.isNull())
            lines.setValue(row, noteColumn, headerDescription.trimmed().left(textColumnWidth(noteColumn)) + u' ');
        return LineCheck::pass();
    }
    const QString where = QStringLiteral(" from QorAccDescr where des_num = ") + sql::integer(number);
    // A number with no row in QorAccDescr is refused.
    if (descriptions.scalar(QStringLiteral("Select count(*)") + where).toLongLong() == 0)
        return LineCheck::fail(noteNumberMessage(), noteNumberColumn);
    // Only an empty note is filled, with the description's Arabic or English text; a typed note
    // stays.
    if (isBlank(note)) {
        const QString column = arabic ? QStringLiteral("Select des_arb") : QStringLiteral("Select des_eng");
        lines.setValue(row, noteColumn, descriptions.scalar(column + where).toString().trimmed());
    }
    return LineCheck::pass();
}

LineCheck note(RowSet& lines, int row)
{
    // A note never typed becomes a single blank; any typed text, blank or not, stays.
    if (lines.value(row, noteColumn).isNull())
        lines.setValue(row, noteColumn, QStringLiteral(" "));
    return LineCheck::pass();
}

} // namespace lineChecks

PreparedLines prepareLines(RowSet& lines, const VoucherId& id, const VoucherDeclaration& declaration,
                           const LineContext& context)
{
    PreparedLines prepared;
    int lineNumber = declaration.firstLineNumber();
    for (int row = 0; row < lines.rowCount(); ++row, ++lineNumber) {
        const LineCheck checked = checkLine(lines, row, declaration, context);
        // The first failing row ends the walk, reported by its row index; rows before it are
        // already stamped.
        if (!checked.ok)
            return refused(row, checked.column, checked.message);
        stamp(lines, row, id, lineNumber, declaration);
        Amount debit, credit;
        // These reads follow stamp, so the side the counter line takes is already 0 in both sums.
        lineChecks::amountOf(lines, row, debitColumn, &debit);
        lineChecks::amountOf(lines, row, creditColumn, &credit);
        prepared.debit += debit;
        prepared.credit += credit;
    }
    // Balance is checked before the line count: an unbalanced voucher reports row -1 with no
    // column, while too few lines reports row -1 on acd_L1. An empty set with no counter line sums
    // to 0 = 0 and so reaches the line count.
    if (!balanced(prepared, declaration, context.headerAmount))
        return refused(-1, QString(), lineChecks::unbalancedMessage());
    if (lines.rowCount() < declaration.minimumLines)
        return refused(-1, accountColumns.first(), lineChecks::tooFewLinesMessage(declaration.minimumLines));
    return prepared;
}
