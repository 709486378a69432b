/*
 * Reads and writes the single QorBookSettings row keyed BooksClosedUpTo, kept as yyyy/MM/dd text,
 * and turns it into bilingual refusals for voucher writes. closedUpTo parses the row, refusal
 * applies the rule to a voucher type and date, storedVoucherRefusal applies it to a voucher as its
 * header row holds it, and change replaces the row inside one transaction after checking that it
 * still holds what the caller showed.
 */
#include "ClosedPeriod.h"

#include "SqlLiteral.h"
#include "Store.h"
#include "StoreFailure.h"
#include "VoucherKinds.h"

namespace {

const QString settingKey = QStringLiteral("BooksClosedUpTo");
const QString storedFormat = QStringLiteral("yyyy/MM/dd");

QString selectSetting()
{
    return QStringLiteral("select set_val from QorBookSettings where set_key = ") + sql::text(settingKey);
}

// An Arabic sentence keeps a date inside it in its own left-to-right order.
QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

// An invalid now means the other copy reopened the books; otherwise the message names the new date
// twice, plain for the English half and isolated for the Arabic half.
QString staleMessage(const QDate& now)
{
    if (!now.isValid())
        return QString::fromUtf8("Another user reopened the books meanwhile; nothing was changed"
                                 "\rأعاد مستخدم آخر فتح الدفاتر في هذه الأثناء ولم يتغير شيء");
    const QString day = closedPeriod::dayText(now);
    return QString::fromUtf8("Another user closed the books up to %1 meanwhile; nothing was changed"
                             "\rأقفل مستخدم آخر الدفاتر حتى %2 في هذه الأثناء ولم يتغير شيء")
        .arg(day, isolated(day));
}

} // namespace

namespace closedPeriod {

QDate closedUpTo(Connection& connection)
{
    // A missing row, blank text or text not in yyyy/MM/dd gives an invalid date, which refusal,
    // storedVoucherRefusal and change all treat as open books.
    return QDate::fromString(connection.scalar(selectSetting()).toString().trimmed(), storedFormat);
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString refusal(const QDate& closedUpTo, int type, const QDate& day)
{
    if (!closedUpTo.isValid())
        return {};
    const QString closed = dayText(closedUpTo);
    // Opening vouchers are refused whatever their date once any close date is set: closed up to
    // 31/12/2025, an opening dated 1900/01/01 is refused just as one dated 2026/06/01 would be.
    if (type == voucherKinds::opening.type)
        return QString::fromUtf8("The books are closed up to %1: opening vouchers can no longer be saved, changed or "
                                 "deleted.\rالدفاتر مقفلة حتى %2: لا يمكن بعد الآن حفظ القيود الافتتاحية أو تعديلها أو "
                                 "حذفها")
            .arg(closed, isolated(closed));
    // Otherwise a voucher dated on the close date itself is refused, one dated the next day
    // passes, and an invalid day passes.
    if (!day.isValid() || day > closedUpTo)
        return {};
    return QString::fromUtf8("The books are closed up to %1: this voucher cannot be saved, changed or deleted."
                             "\rالدفاتر مقفلة حتى %2: لا يمكن حفظ هذا السند أو تعديله أو حذفه")
        .arg(closed, isolated(closed));
}

QString storedVoucherRefusal(Connection& connection, const QString& voucherKey)
{
    const QDate closed = closedUpTo(connection);
    if (!closed.isValid())
        return {};
    const Records stored = connection.select(
        QStringLiteral("select ach_typ, ach_dat from QorAccTransHed where ach_key = ") + sql::text(voucherKey));
    // A key with no header row gives no refusal.
    if (stored.empty())
        return {};
    const Record& header = stored.front();
    return refusal(closed, int(header.value(QStringLiteral("ach_typ")).toLongLong()),
                   QDate::fromString(header.text(QStringLiteral("ach_dat")).trimmed(), storedFormat));
}

Change change(Connection& connection, const QDate& shown, const QDate& wanted)
{
    try {
        Transaction transaction(connection);
        const QDate now = closedUpTo(connection);
        // The comparison runs inside the transaction, so a concurrent change is reported with the
        // value the book now holds instead of being overwritten; this path returns before commit.
        if (now != shown)
            return {.message = staleMessage(now), .now = now};
        // Deleting first and inserting only a valid date serves both closing and reopening: an
        // invalid wanted leaves no row, which closedUpTo reads back as open.
        connection.exec(QStringLiteral("delete from QorBookSettings where set_key = ") + sql::text(settingKey));
        if (wanted.isValid())
            connection.exec(QStringLiteral("insert into QorBookSettings (set_key, set_val) values (%1, %2)")
                                .arg(sql::text(settingKey), sql::date(wanted)));
        transaction.commit();
        return {.ok = true, .now = wanted};
    } catch (const StoreError& error) {
        // A store failure returns its message and reports shown as the current value.
        return {.message = storeFailureMessage(error), .now = shown};
    }
}

} // namespace closedPeriod
