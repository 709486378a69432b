#pragma once
// The checks a voucher's lines pass before anything is written, and the walk that prepares
// them for a write: renumbered without gaps, stamped with their voucher, summed exactly.
#include "AccountParts.h"
#include "Amount.h"
#include "VoucherStatements.h"

#include <QString>

#include <functional>

class Connection;
class RowSet;
struct VoucherDeclaration;

// What one check found; `column` is the line set column to put the user on.
struct LineCheck {
    bool ok = true;
    QString message{};
    QString column{};

    static LineCheck pass() { return {}; }
    static LineCheck fail(const QString& message, const QString& column)
    {
        return {.ok = false, .message = message, .column = column};
    }
};

// The account checks of a line (each level as far as it goes, then the posting account) come
// from the accounts layer; the window hands them in. `row` lets a window compare the line with
// the others (the opening voucher's duplicate accounts).
using AccountCheck = std::function<LineCheck(const AccountParts& account, int row)>;

// What preparing the lines found. A refusal names the row of the line set and the column to
// put the user on; a refusal of the voucher as a whole has line -1.
struct PreparedLines {
    bool ok = true;
    int line = -1;
    QString column{};
    QString message{};
    Amount debit{};
    Amount credit{};
};

struct LineContext {
    AccountCheck checkAccount{};
    Connection* descriptions = nullptr; // where note numbers are looked up
    bool arabic = false;                // which description fills a note
    QString headerDescription{};        // the header's description in the window's language
    Amount headerAmount{};              // receipts and payments: what the lines must add up to
};

namespace lineChecks {

QString debitMessage();
QString debitOrCreditMessage();
QString creditMessage();
QString noteNumberMessage();
QString unbalancedMessage();
QString tooFewLinesMessage(int minimum);

// Each turns an empty value of its column into 0 (the note: into one blank) before testing.
LineCheck debit(RowSet& lines, int row);
LineCheck credit(RowSet& lines, int row);                            // runs debit() first
LineCheck sideAmount(RowSet& lines, int row, const QString& column); // receipts and payments
LineCheck noteNumber(RowSet& lines, int row, Connection& descriptions, bool arabic, const QString& headerDescription);
LineCheck note(RowSet& lines, int row);

// A cell's amount, rounded to four decimals; false when the cell holds no amount.
bool amountOf(const RowSet& lines, int row, const QString& column, Amount* amount);

} // namespace lineChecks

// Walks the lines first to last: every check in order, stopping at the first failure; each
// line that passes is stamped with `id` and numbered from the declaration's first line number.
// Then the balance, exact at four decimals, and the least number of lines.
PreparedLines prepareLines(RowSet& lines, const VoucherId& id, const VoucherDeclaration& declaration,
                           const LineContext& context);
