/*
 * Parses a typed serial, checks it against the branch's used serials and its next proposed serial,
 * and writes it to a stored voucher's header row with an audit entry. `check` is the shared rule
 * set: the dialog calls it on Enter and OK, and `apply` calls it again inside the transaction.
 * `apply` refuses when the voucher's period is closed, when `check` fails, or when the update
 * matches no row. It turns a unique-index failure into the same "serial exists" message that
 * `check` gives.
 */
#include "SerialChange.h"

#include "AuditTrail.h"
#include "ClosedPeriod.h"
#include "FormWindow.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "StoreFailure.h"
#include "VoucherStatements.h"
#include "VoucherStore.h"

namespace {

// The box takes at most nine digits; more than that is no serial the table could hold either.
constexpr int SerialDigits = 9;

// A blank box counts as 0, and non-digits or more than nine digits give -1. For example, " 12 "
// gives 12, "" gives 0, and "1234567890" gives -1.
qint64 serialOf(const QString& typed)
{
    const QString text = typed.trimmed().isEmpty() ? QStringLiteral("0") : typed.trimmed();
    if (!FormWindow::isDigitsOnly(text) || text.size() > SerialDigits)
        return -1;
    return text.toLongLong();
}

// The voucher a key names: pad(branch, 4) + pad(type, 4) + pad(number, 6).
VoucherId voucherOfKey(const QString& key)
{
    // Each part is parsed and printed again, which drops its zero padding. For example,
    // "00010002000015" gives branch "1", type "2" and number "15".
    const auto part = [&key](int from, int length) { return QString::number(key.mid(from, length).toLongLong()); };
    return {.branch = part(0, 4), .type = part(4, 4), .number = part(8, 6)};
}

SerialChangeResult refused(const QString& message)
{
    return {.ok = false, .message = message};
}

} // namespace

namespace serialChange {

QString updateStatement(const QString& voucherKey, qint64 serial, const QString& serialKey)
{
    // The serial goes through `sql::integer`, and both keys go through `sql::bareText`.
    return QStringLiteral("update QorAccTransHed set ach_srl = ") + sql::integer(serial)
           + QStringLiteral(", ach_srlkey = ") + sql::bareText(serialKey) + QStringLiteral(" where ach_key = ")
           + sql::bareText(voucherKey);
}

QString check(const VoucherStore& store, const QString& branch, const QString& typedSerial)
{
    const qint64 serial = serialOf(typedSerial);
    // This catches both the blank case (0) and the unparsable case (-1) from `serialOf`.
    if (serial <= 0)
        return VoucherStore::serialErrorMessage();
    if (store.serialUsed(branch, QString::number(serial)))
        return VoucherStore::serialExistsMessage();
    // Every serial up to the branch's next is free to take: a gap a deleted voucher left too.
    if (serial > store.proposeSerial(branch))
        return VoucherStore::serialErrorMessage();
    // An empty message means the serial may be given.
    return {};
}

SerialChangeResult apply(const VoucherStore& store, const QString& voucherKey, const QString& branch,
                         const QString& typedSerial)
{
    try {
        // Every refusal below returns before `commit()`, so only a fully checked, audited update
        // is committed.
        Transaction transaction(store.connection());
        const QString closed = closedPeriod::storedVoucherRefusal(transaction.connection(), voucherKey);
        if (!closed.isEmpty())
            return refused(closed);
        const QString message = check(store, branch, typedSerial);
        if (!message.isEmpty())
            return refused(message);
        // `check` has already passed here, so the serial is above 0.
        const qint64 serial = serialOf(typedSerial);
        const QString key = serialKey(branch, QString::number(serial));
        const VoucherId id = voucherOfKey(voucherKey);
        // The state is read before the update so the audit entry can record what the voucher was.
        const audit::VoucherState before = audit::voucherState(transaction.connection(), id);
        // A zero result from `exec` is taken to mean that no header row has this key any more.
        if (transaction.connection().exec(updateStatement(voucherKey, serial, key)) == 0)
            return refused(VoucherStore::goneMessage());
        audit::appendVoucher(transaction.connection(), audit::Action::SerialChange, id, before);
        transaction.commit();
        return {.ok = true, .serial = serial, .serialKey = key};
    } catch (const StoreError& error) {
        // The unique index stops what slipped past the checks; anything else keeps its text.
        if (error.kind() == StoreErrorKind::Unique)
            return refused(VoucherStore::serialExistsMessage());
        return refused(storeFailureMessage(error));
    } catch (const sql::NotANumber&) {
        // A `NotANumber` raised anywhere in the write is reported as a branch number error.
        return refused(QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ"));
    }
}

} // namespace serialChange
