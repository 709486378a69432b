#pragma once
// Giving a stored journal voucher a new serial within its branch, on the window's own
// connection. The checks run again inside the write, which holds the write lock, so a serial
// another copy takes at the same moment is refused and never stored twice.
#include <QString>

class VoucherStore;

struct SerialChangeResult {
    bool ok = false;
    QString message{};   // why it was refused; empty when ok
    qint64 serial = 0;   // the serial now stored
    QString serialKey{}; // pad(branch, 4) + pad(serial, 9): where the journal window goes to

    explicit operator bool() const { return ok; }
};

namespace serialChange {

// "update QorAccTransHed set ach_srl = 11, ach_srlkey = '0001000000011' where ach_key = '...'"
QString updateStatement(const QString& voucherKey, qint64 serial, const QString& serialKey);

// The box's checks of a typed serial within `branch`: empty when it may be given, else the
// message. A blank serial counts as 0; anything but digits is a serial error.
QString check(const VoucherStore& store, const QString& branch, const QString& typedSerial);

// Checks again and writes, in one transaction on the store's connection.
SerialChangeResult apply(const VoucherStore& store, const QString& voucherKey, const QString& branch,
                         const QString& typedSerial);

} // namespace serialChange
