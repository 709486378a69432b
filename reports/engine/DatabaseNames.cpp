/*
 * Finds a database's tables and views by name, ignoring case, and reads each relation's column
 * names once, keeping them; the relation list is read once at construction.
 */
#include "DatabaseNames.h"

#include <QSqlDriver>
#include <QSqlRecord>

DatabaseNames::DatabaseNames(QSqlDatabase database)
    : m_database(std::move(database)), m_relations(m_database.tables(QSql::AllTables))
{}

QString DatabaseNames::relation(const QString& name) const
{
    const QString spelled = spelledAs(name, m_relations);
    // spelledAs returns the name unchanged when nothing matches, so this check turns a miss into
    // an empty string.
    return m_relations.contains(spelled) ? spelled : QString();
}

const QStringList& DatabaseNames::columns(const QString& relation)
{
    const auto known = m_columns.constFind(relation);
    if (known != m_columns.cend())
        return known.value();
    // An unreadable relation gives an empty record, so its empty list is kept too.
    const QSqlRecord record = m_database.record(m_database.driver()->escapeIdentifier(relation, QSqlDriver::TableName));
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return m_columns.insert(relation, columns).value();
}

QString spelledAs(const QString& name, const QStringList& names)
{
    // Exact match first: with "Acc" and "ACC" both held, "Acc" returns "Acc".
    if (names.contains(name))
        return name;
    for (const QString& held : names)
        if (held.compare(name, Qt::CaseInsensitive) == 0)
            return held;
    return name;
}

QString quotedName(const QString& name)
{
    // Embedded quotes are doubled: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
