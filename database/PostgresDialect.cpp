#include "Dialect.h"

#include "JetDialect.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every write of a book waits for this lock, held until its transaction ends: what a save
// reads (the highest number, a count) stays true until it commits. Advisory locks belong to
// their database, so one number serves every book on a server.
constexpr qint64 BookWriteLock = 0x516f72426f6f6bLL; // "QorBook"

const QStringList sslModes{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                           QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

class PostgresDialect : public Dialect {
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    // What a role may change is the server's grants, not a mark on a file.
    bool isReadOnlySource(const ConnectionSettings&) const override { return false; }

    void open(QSqlDatabase& db, const ConnectionSettings& settings, bool) const override
    {
        if (!sslModes.contains(settings.sslMode))
            throw StoreError(QStringLiteral("The SSL mode %1 is not one of %2")
                                 .arg(settings.sslMode, sslModes.join(QStringLiteral(", "))));
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setConnectOptions(
            QStringLiteral("sslmode=%1;connect_timeout=10;application_name=qoraccounts").arg(settings.sslMode));
        if (!db.open()) {
            QString text = errorText(db.lastError());
            if (!settings.password.isEmpty())
                text.replace(settings.password, QStringLiteral("********"));
            db.setPassword({});
            throw StoreError(
                QStringLiteral("Cannot connect to the database server %1: %2").arg(settings.place(), text));
        }
        db.setPassword({}); // kept by the driver's own connection; not needed again in ours
        run(db, QStringLiteral("SET lock_timeout = '10s'"));
    }

    // The server keeps its statistics by itself, in its own time.
    void beforeClose(QSqlDatabase&) const override {}
    // Until it comes round to a book filled at once; a role that may not measure is only warned.
    void measureStatistics(QSqlDatabase& db) const override
    {
        try {
            run(db, QStringLiteral("ANALYZE"));
        } catch (const StoreError&) {}
    }

    bool holds(QSqlDatabase& db, const QString& name) const override
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT to_regclass(lower(?)) IS NOT NULL"
                                     " OR EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = lower(?))"
                                     " OR EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower(?))"));
        for (int i = 0; i < 3; ++i)
            query.addBindValue(name);
        return query.exec() && query.next() && query.value(0).toBool();
    }

    void beginWrite(QSqlDatabase& db) const override
    {
        if (!db.transaction())
            throw StoreError(errorText(db.lastError()), errorKind(db.lastError()));
        try {
            run(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(BookWriteLock));
        } catch (const StoreError&) {
            db.rollback();
            throw;
        }
    }

    // A transaction-scoped lock lives exactly as long as the transaction that took it.
    bool holdsWriteLock(QSqlDatabase& db) const override
    {
        return run(db, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                      " AND pid = pg_backend_pid() AND objid = %1")
                           .arg(BookWriteLock & 0xffffffffLL))
                   .toInt()
               > 0;
    }

    // Where the commit record was inserted: a server that commits without waiting for its log may
    // not have written it yet, so the write position could lie before it.
    QString writePosition(QSqlDatabase& db) const override
    {
        return run(db, QStringLiteral("SELECT pg_current_wal_insert_lsn()::text")).toString();
    }

    // A position is the server's own text (two hexadecimal numbers); anything else was never one.
    bool hasReplayed(QSqlDatabase& db, const QString& position) const override
    {
        static const QRegularExpression lsn(QStringLiteral("^[0-9A-F]{1,8}/[0-9A-F]{1,8}$"));
        if (!lsn.match(position).hasMatch())
            return true;
        return run(db, QStringLiteral("SELECT coalesce(pg_last_wal_replay_lsn() >= '%1'::pg_lsn, true)").arg(position))
            .toBool();
    }

    qint64 lastInsertedRowId(QSqlDatabase& db) const override
    {
        return run(db, QStringLiteral("SELECT lastval()")).toLongLong();
    }

    // The voucher lines' identity column is named so: the row set's statements stay the same.
    QString rowIdColumn() const override { return QStringLiteral("rowid"); }

    // A number column is read as the padded text type, which keeps a text column as it is: its
    // trailing blanks still count for a pattern, as in SQLite (a cast to text would drop them).
    QString translate(const QString& jetSql) const override
    {
        return translateJet(jetSql, likeIgnoringCase(), QStringLiteral("bpchar"));
    }
    // In a database whose character type is "C", ILIKE folds ASCII letters only, as SQLite's LIKE.
    QString likeIgnoringCase() const override { return QStringLiteral("ILIKE"); }
    // The driver streams one select per connection: running another discards the rest of the first.
    bool streamsSeveralSelects() const override { return false; }

    // SQLSTATE codes: the server's words change with its language, its codes never.
    StoreErrorKind errorKind(const QSqlError& error) const override
    {
        const QString state = error.nativeErrorCode();
        if (state == QLatin1String("23505"))
            return StoreErrorKind::Unique;
        if (state == QLatin1String("23514") || state == QLatin1String("22003"))
            return StoreErrorKind::Check;
        if (state == QLatin1String("22001") || state == QLatin1String("54000"))
            return StoreErrorKind::TooLong;
        if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
            return StoreErrorKind::Busy;
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
            || state == QLatin1String("57P03"))
            return StoreErrorKind::LostConnection;
        // A connection that died says so without a state of its own.
        if (state.isEmpty() && error.type() != QSqlError::NoError) {
            const QString text = error.text();
            if (text.contains(QLatin1String("server closed the connection"))
                || text.contains(QLatin1String("no connection to the server"))
                || text.contains(QLatin1String("terminating connection"))
                || text.contains(QLatin1String("connection to server")))
                return StoreErrorKind::LostConnection;
        }
        return StoreErrorKind::Other;
    }

    void prepareForReports(QSqlDatabase&) const override {}
    void beginWideRead(QSqlDatabase&) const override {}
    void endWideRead(QSqlDatabase&) const override {}

    QString rowsAfter(const QString& select, qint64 offset) const override
    {
        return QStringLiteral("SELECT * FROM (%1) AS rows_after OFFSET %2").arg(select).arg(offset);
    }

    // bpchar compares ignoring trailing blanks ('ab ' = 'ab'); "C" orders by code point, as SQLite.
    QString columnType(ColumnType type) const override
    {
        switch (type) {
        case ColumnType::PaddedText:
            return QStringLiteral("bpchar ") + paddedTextCollation();
        case ColumnType::Whole:
            return QStringLiteral("bigint");
        case ColumnType::Small:
            return QStringLiteral("smallint");
        case ColumnType::Amount:
            return QStringLiteral("double precision");
        }
        return {};
    }
    QString paddedTextCollation() const override { return QStringLiteral("COLLATE \"C\""); }
    QString wholeNumberType() const override { return QStringLiteral("BIGINT"); }
    QString tableOptions() const override { return {}; }
    QString rowIdDefinition() const override
    {
        return QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    }
    // round() of a double rounds half to even; of a numeric, half away from zero (as SQLite).
    QString tenThousandths(const QString& column) const override
    {
        return QStringLiteral("round(coalesce(%1, 0)::numeric * 10000)::bigint").arg(column);
    }

    // A trigger runs a function of its own; the body is a quoted literal, so its semicolons
    // are no second statement.
    QStringList createTrigger(const QString& name, const QString& event, const QString& table,
                              const QString& body) const override
    {
        const QString function = name + QStringLiteral("_rows");
        return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS '%2'")
                    .arg(function,
                         QStringLiteral("BEGIN %1 RETURN NULL; END").arg(body).replace(u'\'', QStringLiteral("''"))),
                QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
                    .arg(name, event, table, function)};
    }
    QString refusal(const QString& message) const override
    {
        return QStringLiteral("RAISE EXCEPTION %1;").arg(sql::bareText(message));
    }
    // The role that signed in, whatever role it may have set since.
    QString actingUser(const QString&) const override { return QStringLiteral("CAST(session_user AS TEXT)"); }
    QString dropStatement(const QString& type, const QString& name, const QString& table) const override
    {
        if (type == QLatin1String("TRIGGER"))
            return QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table);
        if (type == QLatin1String("FUNCTION"))
            return QStringLiteral("DROP FUNCTION %1()").arg(name);
        return QStringLiteral("DROP %1 %2").arg(type, name);
    }
    // Without constants; an expression in parentheses of its own, as the grammar wants.
    QStringList indexTerms(const QStringList& terms) const override
    {
        QStringList kept;
        for (const QString& term : terms) {
            bool isNumber = false;
            term.toLongLong(&isNumber);
            if (!isNumber)
                kept << (term.contains(u' ') ? u'(' + term + u')' : term);
        }
        return kept;
    }

    // The server checksums and logs its own pages; where the amcheck extension is installed in
    // the book's database, and the role may run it, each of the book's B-tree indexes is also
    // checked against itself.
    QStringList storageProblems(QSqlDatabase& db, int limit) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'amcheck')"))
            || !query.next() || !query.value(0).toBool())
            return {};
        if (!query.exec(QStringLiteral("SELECT has_function_privilege('bt_index_check(regclass)', 'EXECUTE')"))
            || !query.next() || !query.value(0).toBool())
            return {};
        if (!query.exec(
                QStringLiteral("SELECT c.oid, c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                               " JOIN pg_am a ON a.oid = c.relam JOIN pg_namespace n ON n.oid = c.relnamespace"
                               " WHERE a.amname = 'btree' AND n.nspname = current_schema() ORDER BY c.relname")))
            return {errorText(query.lastError())};
        // Read whole first: the driver streams one select per connection.
        QList<QPair<qint64, QString>> indexes;
        while (query.next())
            indexes.append({query.value(0).toLongLong(), query.value(1).toString()});
        QStringList problems;
        for (const auto& [oid, name] : indexes)
            if (problems.size() < limit && !query.exec(QStringLiteral("SELECT bt_index_check(%1)").arg(oid)))
                problems << QStringLiteral("%1: %2").arg(name, errorText(query.lastError()));
        return problems;
    }

    // A server's book is no file.
    bool isBookFile(const QByteArray&) const override { return false; }
    QStringList filesOfBook(const QString&) const override { return {}; }
    bool holdsTables(const QString&, const QStringList&) const override { return false; }

private:
    QVariant run(QSqlDatabase& db, const QString& statement) const
    {
        QSqlQuery query(db);
        if (!query.exec(statement))
            throw StoreError(errorText(query.lastError()), errorKind(query.lastError()));
        return query.next() ? query.value(0) : QVariant();
    }
};

} // namespace

const Dialect& postgresDialect()
{
    static const PostgresDialect dialect;
    return dialect;
}
