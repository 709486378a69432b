#pragma once
// The tables and views one database holds and their columns, as the database itself spells
// them. A template names them as its author wrote them, and engines keep different spellings
// (one keeps a name's case, another folds an unquoted name to lower case), so every name a
// report writes into a statement is looked up here, ignoring case, and written quoted in the
// spelling found.
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

class DatabaseNames {
public:
    explicit DatabaseNames(QSqlDatabase database);
    QSqlDatabase database() const { return m_database; }

    // The table or view so named, ignoring case; empty when the database holds none.
    QString relation(const QString& name) const;
    // A relation's columns in their order, spelled as the database spells them; read once per
    // relation, then kept. Empty when the relation cannot be read.
    const QStringList& columns(const QString& relation);

private:
    QSqlDatabase m_database;
    QStringList m_relations;
    QHash<QString, QStringList> m_columns;
};

// The first of `names` that is `name` ignoring case (an exact match first); `name` itself when
// none is, so that a statement naming it fails with the engine's own words.
QString spelledAs(const QString& name, const QStringList& names);
// A name quoted for a statement, so the engine takes its spelling as it is.
QString quotedName(const QString& name);
