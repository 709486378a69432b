#pragma once
// What a test needs to look at, or break, in a book on either engine: the schema's objects, a
// table's columns, a drop as the engine takes it, the engine's own words for an error. Tests
// may spell an engine's SQL; the program never does outside database/.
#include "BookInstallation.h"
#include "Store.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace engine {

inline bool isServer(Connection& db)
{
    return db.dialect().driverName() == QLatin1String("QPSQL");
}

// The engine's own words for an error: a test names SQLite's and the server's.
inline QString words(Connection& db, const char* sqlite, const char* server)
{
    return QString::fromUtf8(isServer(db) ? server : sqlite);
}

// "type name" of every table, view, index and trigger of the book, in lower case, sorted.
inline QStringList schemaObjects(Connection& db)
{
    const QString sql =
        isServer(db)
            ? QStringLiteral("select case c.relkind when 'r' then 'table' when 'v' then 'view' else 'index' end"
                             " || ' ' || c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace"
                             " where n.nspname = current_schema() and c.relkind in ('r', 'v', 'i')"
                             " union all select 'trigger ' || tgname from pg_trigger where not tgisinternal")
            : QStringLiteral("select type || ' ' || name from sqlite_master where name not like 'sqlite_%'");
    QStringList objects;
    for (const Record& row : db.select(sql))
        objects << row.value(0).toString().toLower();
    std::sort(objects.begin(), objects.end());
    return objects;
}

// Names as the engine reports them: the server folds the names it was given to lower case.
inline QStringList asReported(Connection& db, QStringList names)
{
    if (isServer(db))
        for (QString& name : names)
            name = name.toLower();
    return names;
}

// A table's or a view's columns, in their order, as the engine reports them.
inline QStringList columnsOf(Connection& db, const QString& table)
{
    QStringList columns;
    const QSqlRecord record = db.database().record(isServer(db) ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

// "DROP TRIGGER name" or "DROP TABLE name" as the engine takes it: the server names a trigger's
// table and drops what depends on a table with it (the view over it goes too).
inline QString drop(Connection& db, const QString& statement)
{
    if (!isServer(db))
        return statement;
    static const QRegularExpression dropping(QStringLiteral("^DROP (TRIGGER|TABLE) (\\w+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = dropping.match(statement);
    if (!match.hasMatch())
        return statement;
    if (match.captured(1).compare(QLatin1String("table"), Qt::CaseInsensitive) == 0)
        return statement + QStringLiteral(" CASCADE");
    const QString table = db.scalar(QStringLiteral("select c.relname from pg_trigger t join pg_class c on c.oid ="
                                                   " t.tgrelid where t.tgname = lower('%1')")
                                        .arg(match.captured(2)))
                              .toString();
    return statement + QStringLiteral(" ON ") + table;
}

inline QStringList drops(Connection& db, const QStringList& statements)
{
    QStringList translated;
    for (const QString& statement : statements)
        translated << drop(db, statement);
    return translated;
}

// How long the connection waits for a lock another connection holds.
inline void waitForLocks(Connection& db, int milliseconds)
{
    db.exec(isServer(db) ? QStringLiteral("SET lock_timeout = %1").arg(std::max(milliseconds, 1))
                         : QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

} // namespace engine
