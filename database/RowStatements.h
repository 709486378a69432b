#pragma once
// The insert and update of one keyed row, composed from its bound columns as every record
// window writes them: number values after " ,", quoted values after ",", blank columns first.
#include <QList>
#include <QString>
#include <QStringList>

namespace sql {

struct ColumnValue {
    QString column;
    QString literal; // already made by the literal helpers
    bool number = false;
};

// insert into T(<blank>, <blank>, key ,a ,b) values (' ', ' ', '<key>'  ,1,'text ')
// `valuesOpening` keeps a window's own spacing (the chart writes ") Values ( ").
QString insertRow(const QString& table, const QStringList& fixedBlankColumns, const QString& keyColumn,
                  const QString& key, const QList<ColumnValue>& values,
                  const QString& valuesOpening = QStringLiteral(") values ("));
// insert into T (a, b) values (1, 'x '), (2, 'y '): many rows in one statement, each a list of
// literals made by the literal helpers. A save costs a round trip per statement, whatever it holds.
QString insertRows(const QString& table, const QStringList& columns, const QList<QStringList>& rows);
// Rows per insertRows statement: few statements, none of them long.
inline constexpr qsizetype RowsPerInsert = 200;

// update T set a = 1, b = 'text ' where key = '<key> '
QString updateRow(const QString& table, const QList<ColumnValue>& values, const QString& keyColumn, const QString& key);

} // namespace sql
