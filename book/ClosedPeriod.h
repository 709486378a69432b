#pragma once
// The closed period: the book's own setting "Books closed up to" (a date; none by default) and
// the rule it sets on vouchers. No voucher dated on or before the date may be saved, edited,
// deleted or given another serial, and once any period is closed the opening vouchers are closed
// whole. The voucher store and the serial change ask inside their write transactions, which
// hold the write lock, so a close another copy made a moment ago is honoured.
#include <QDate>
#include <QString>

class Connection;

namespace closedPeriod {

// The date the books are closed up to; invalid while they are open.
QDate closedUpTo(Connection& connection);

// "31/12/2025": how the messages of the book layer name a day.
QString dayText(const QDate& day);

// Why a voucher of `type` dated `day` may not be written while the books are closed up to
// `closedUpTo`; empty when it may (always, while `closedUpTo` is invalid).
QString refusal(const QDate& closedUpTo, int type, const QDate& day);

// The refusal for the stored voucher `voucherKey` (its type and date as stored), read on the
// connection; empty when it may be written, or is no longer there.
QString storedVoucherRefusal(Connection& connection, const QString& voucherKey);

struct Change {
    bool ok = false;
    QString message{}; // why nothing was changed
    QDate now{};       // the setting as the book holds it afterwards
};

// Sets the date (an invalid `wanted` reopens the books), in one transaction, provided the book
// still holds `shown`, what the caller showed the user: someone else may have changed it since.
Change change(Connection& connection, const QDate& shown, const QDate& wanted);

} // namespace closedPeriod
