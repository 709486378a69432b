#pragma once
// The audit trail: every write of a voucher, an account or a master row appends one row to
// QorAudit in the write's own transaction, so a write that is rolled back leaves none. Who wrote
// is the operating-system user on the file book and the signed-in role on a server (the
// dialect's word); which copy of the program wrote is its host and process id.
#include <QString>

class Connection;
struct VoucherId;

namespace audit {

enum class Record { Voucher, Account, Master };
enum class Action { Add, Edit, Delete, SerialChange };

// A voucher as the log records it before and after a write; all 0 while it does not exist.
struct VoucherState {
    qint64 debit = 0, credit = 0; // ten-thousandths
    qint64 lines = 0;
    qint64 serial = 0;
};

struct Entry {
    Record record = Record::Voucher;
    Action action = Action::Add;
    QString table{}; // the table written (a voucher: its header table)
    QString key{};
    qint64 branch = 0, type = 0, number = 0; // a voucher's
    VoucherState before{}, after{};
};

// The words the log stores for a kind of record and an action.
QString recordWord(Record record);
QString actionWord(Action action);

// The voucher's totals, line count and serial as the connection sees them now.
VoucherState voucherState(Connection& connection, const VoucherId& id);

// Appends the entry on `connection`, which must be inside the write's transaction.
void append(Connection& connection, const Entry& entry);

// A voucher's entry: its state `before` the write and as it stands now, after it.
void appendVoucher(Connection& connection, Action action, const VoucherId& id, const VoucherState& before);

// An account's or a master row's entry (`table`, `key`).
void appendRow(Connection& connection, Record record, Action action, const QString& table, const QString& key);

// This copy of the program: "host/process id".
QString programCopy();

} // namespace audit
