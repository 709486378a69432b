/*
 * Writes audit rows to QorAudit: each entry becomes one insert whose nineteen values follow the
 * column list in order, stamped with the local date and time, the acting user as the dialect
 * writes it, and this copy's host and process id. For a voucher, voucherState reads the line
 * count, the debit and credit totals and the serial on the same connection. appendVoucher reads
 * the after state itself, so it must run once the write's statements are done and before its
 * transaction ends; the caller supplies the before state, read before the write.
 */
#include "AuditTrail.h"

#include "SqlLiteral.h"
#include "Store.h"
#include "VoucherStatements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

namespace {

QString systemUser()
{
    // USER is the usual variable on Unix-like systems and USERNAME on Windows; the result is cut
    // to 64 characters before the dialect turns it into the stored user.
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

qint64 number(const QString& text)
{
    // The parts of a voucher id are text; they pass through sql::integer and back to a number for
    // the entry's integer columns.
    return sql::integer(text).toLongLong();
}

} // namespace

namespace audit {

QString recordWord(Record record)
{
    switch (record) {
    case Record::Voucher:
        return QStringLiteral("voucher");
    case Record::Account:
        return QStringLiteral("account");
    case Record::Master:
        return QStringLiteral("master");
    }
    // Reached only for a value outside the enumeration, and the log then stores an empty word.
    return {};
}

QString actionWord(Action action)
{
    switch (action) {
    case Action::Add:
        return QStringLiteral("add");
    case Action::Edit:
        return QStringLiteral("edit");
    case Action::Delete:
        return QStringLiteral("delete");
    case Action::SerialChange:
        return QStringLiteral("serial");
    }
    return {};
}

QString programCopy()
{
    return QSysInfo::machineHostName() + u'/' + QString::number(QCoreApplication::applicationPid());
}

VoucherState voucherState(Connection& connection, const VoucherId& id)
{
    const Dialect& dialect = connection.dialect();
    // The sums are cast to BIGINT over the dialect's ten-thousandths expression, so an amount of
    // 12.5 counts as 125000.
    const Records lines = connection.select(
        QStringLiteral("select count(*) as n, CAST(SUM(%1) AS BIGINT) as dr, CAST(SUM(%2) AS BIGINT) as cr"
                       " from QorAccTransDet where acd_brn = %3 and acd_typ = %4 and acd_num = %5")
            .arg(dialect.tenThousandths(QStringLiteral("acd_dr")), dialect.tenThousandths(QStringLiteral("acd_cr")),
                 sql::integer(id.branch), sql::integer(id.type), sql::integer(id.number)));
    VoucherState state;
    // Without a result row the line count and both totals stay 0.
    if (!lines.empty()) {
        state.lines = lines.front().value(QStringLiteral("n")).toLongLong();
        state.debit = lines.front().value(QStringLiteral("dr")).toLongLong();
        state.credit = lines.front().value(QStringLiteral("cr")).toLongLong();
    }
    state.serial =
        connection
            .scalar(QStringLiteral("select ach_srl from QorAccTransHed where ach_key = ") + sql::bareText(id.key()))
            .toLongLong();
    return state;
}

void append(Connection& connection, const Entry& entry)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The value order must match the column list one for one; adding or moving a value without its
    // column shifts every later field.
    const QStringList values{
        sql::text(now.toString(QStringLiteral("yyyy/MM/dd"))),
        sql::text(now.toString(QStringLiteral("HH:mm:ss.zzz"))),
        connection.dialect().actingUser(systemUser().left(64)),
        sql::text(programCopy().left(80)),
        sql::text(recordWord(entry.record)),
        sql::text(actionWord(entry.action)),
        sql::text(entry.table),
        sql::text(entry.key),
        sql::integer(entry.branch),
        sql::integer(entry.type),
        sql::integer(entry.number),
        sql::integer(entry.before.serial),
        sql::integer(entry.after.serial),
        sql::integer(entry.before.lines),
        sql::integer(entry.after.lines),
        sql::integer(entry.before.debit),
        sql::integer(entry.before.credit),
        sql::integer(entry.after.debit),
        sql::integer(entry.after.credit),
    };
    connection.exec(
        QStringLiteral("insert into QorAudit (aud_dat, aud_tim, aud_usr, aud_prg, aud_rec, aud_act, aud_tbl,"
                       " aud_key, aud_brn, aud_typ, aud_num, aud_srl0, aud_srl1, aud_ln0, aud_ln1, aud_dr0,"
                       " aud_cr0, aud_dr1, aud_cr1) values (")
        + values.join(QStringLiteral(", ")) + u')');
}

void appendVoucher(Connection& connection, Action action, const VoucherId& id, const VoucherState& before)
{
    append(connection, {.record = Record::Voucher,
                        .action = action,
                        .table = QStringLiteral("QorAccTransHed"),
                        .key = id.key(),
                        .branch = number(id.branch),
                        .type = number(id.type),
                        .number = number(id.number),
                        .before = before,
                        .after = voucherState(connection, id)});
}

void appendRow(Connection& connection, Record record, Action action, const QString& table, const QString& key)
{
    // Only the kind, action, table and trimmed key are set; branch, type, number and both states
    // stay 0.
    append(connection, {.record = record, .action = action, .table = table, .key = key.trimmed()});
}

} // namespace audit
