#pragma once
// The store below the voucher windows: numbers and serials, the voucher's lines and header
// written together in one transaction on the window's own connection, and the refusals a
// window shows. It opens no boxes; every outcome comes back as a result.
#include "LinePreparation.h"
#include "VoucherDeclaration.h"
#include "VoucherStatements.h"

#include <QHash>

class Connection;
class Record;
class Transaction;
class RowSet;
class QObject;

// Everything a window hands over to write one voucher; the store never changes it.
struct VoucherDraft {
    VoucherId id{};
    QList<HeaderField> fields{};   // the bound header fields in the window's order
    QString serial{};              // a typed serial; blank: the branch's next, taken at the save
    Amount amount{};               // receipts and payments: the amount field
    AccountParts counterAccount{}; // receipts and payments: the cash type's or bank's account
    QString description{};         // the header description in the window's language
    QString descriptionNumber = QStringLiteral("0");
    bool arabic = false;
};

enum class WriteOutcome {
    Written,
    Refused,     // a check failed; message, and for a line its row and column
    Gone,        // the shown voucher was deleted meanwhile
    Changed,     // the shown voucher was changed meanwhile
    StoreFailed, // the store's own error text; nothing was written
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    int line = -1;    // the line set's row a line check refused
    QString column{}; // the line set column to put the user on
    QString message{};
    QString key{}; // the voucher written
    QString serial{};
    QString serialKey{};
    qint64 proposedNumber = 0; // after "Voucher Number Exists": the number now free
    qint64 proposedSerial = 0; // after a serial refusal: the branch's next serial

    bool ok() const { return outcome == WriteOutcome::Written; }
};

class VoucherStore {
public:
    static QString numberExistsMessage();
    static QString serialExistsMessage();
    static QString serialErrorMessage();
    static QString goneMessage();
    static QString changedMessage();

    // Writes go through `connection`, the window's own; it must outlive the store.
    VoucherStore(Connection& connection, const VoucherDeclaration& declaration);

    const VoucherDeclaration& declaration() const { return m_declaration; }
    Connection& connection() const { return m_connection; }
    void setAccountCheck(AccountCheck check) { m_checkAccount = std::move(check); }

    // ---- proposals: 1 where nothing is counted yet, else the highest + 1
    qint64 proposeNumber(const QString& branch, const QString& type) const;
    qint64 proposeSerial(const QString& branch) const;
    qint64 nextLineNumber(const VoucherId& id) const;
    bool keyExists(const QString& key) const;
    bool serialUsed(const QString& branch, const QString& serial) const;

    // ---- lines
    // A line set over the line table with the two computed account names.
    RowSet* newLineSet(QObject* parent = nullptr) const;
    void loadLines(RowSet& lines, const VoucherId& id) const;
    void loadNoLines(RowSet& lines) const;
    PreparedLines prepare(RowSet& lines, const VoucherDraft& draft) const;

    // ---- writes, each in one transaction; on any failure nothing of it stays and the line
    // set keeps its pending changes
    WriteResult save(const VoucherDraft& draft, RowSet& lines) const;
    // Edits the voucher `draft.id` names, while it still holds `shown` (column -> the text
    // the window showed, trimmed).
    WriteResult update(const VoucherDraft& draft, RowSet& lines, const QHash<QString, QString>& shown) const;
    WriteResult remove(const VoucherId& id) const;

    // The stored header's columns as a window shows them, for a later update().
    static QHash<QString, QString> shownValues(const Record& header);

private:
    qint64 countFirst(const QString& countSql, const QString& maxSql) const;
    WriteResult takeSerial(const VoucherDraft& draft) const;
    void writeSteps(const QList<WriteStep>& steps, const VoucherDraft& draft, RowSet& lines, Transaction& transaction,
                    const QString& header) const;
    WriteResult writeChecked(const VoucherDraft& draft, RowSet& lines,
                             const std::function<WriteResult(Transaction&)>& write) const;

    Connection& m_connection;
    const VoucherDeclaration m_declaration;
    AccountCheck m_checkAccount;
};
