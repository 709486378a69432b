#pragma once
// What the six voucher windows differ in. Everything else about storing a voucher is shared
// and follows from these few values.
#include <QList>
#include <QString>
#include <QStringList>

// The line a cash or cheque voucher adds for its own cash or bank account.
enum class CounterLine {
    None,      // journal and opening vouchers balance by themselves
    FirstLine, // receipts: the debit, line 1, ahead of the credit lines typed
    LastLine,  // payments: the credit, after the debit lines typed
};

enum class SerialRule {
    None,     // opening vouchers carry no serial
    Proposed, // a typed serial is kept; a blank one becomes the branch's next at save
    Assigned, // always the branch's next at save
};

enum class WriteStep { RemoveCounterLine, CounterLine, Lines, Header };

struct VoucherDeclaration {
    int type = 1;                    // the type written; for a typed type, the field's default
    bool typeFixed = true;           // false: the user chooses any voucher type
    QString baseFilter{};            // appended to the browse statements
    QString orderColumn{};           // the browse order
    QStringList fixedBlankColumns{}; // header columns the window has no field for, written as ' '
    CounterLine counterLine = CounterLine::None;
    SerialRule serial = SerialRule::Assigned;
    QList<WriteStep> saveOrder{};
    int minimumLines = 1;
    bool lineNotes = true; // false: lines are stored with note number 0 and a blank note

    // An edit removes the stored counter line first, then writes as a save does.
    QList<WriteStep> editOrder() const;
    // The line number the typed lines start from: after a receipt's counter line.
    int firstLineNumber() const { return counterLine == CounterLine::FirstLine ? 2 : 1; }
    // The amount column of the typed lines in a cash or cheque voucher; empty where the
    // lines carry debit and credit.
    QString lineSide() const;
    // Which stored lines the window's line set holds, and their order.
    QString linesCondition() const;
    QString countAll() const;
    QString baseSelect() const;
};

namespace vouchers {

extern const VoucherDeclaration journal;
extern const VoucherDeclaration opening;
extern const VoucherDeclaration cashReceipt;
extern const VoucherDeclaration chequeReceipt;
extern const VoucherDeclaration cashPayment;
extern const VoucherDeclaration chequeIssue;

} // namespace vouchers
