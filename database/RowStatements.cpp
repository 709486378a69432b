/*
 * Builds statement text for writing rows: insertRow and updateRow for one keyed row, insertRows
 * for many rows at once; values arrive as finished literals, and only the key is made into a
 * literal here.
 */
#include "RowStatements.h"

#include "SqlLiteral.h"

namespace sql {

QString insertRow(const QString& table, const QStringList& fixedBlankColumns, const QString& keyColumn,
                  const QString& key, const QList<ColumnValue>& values, const QString& valuesOpening)
{
    // Each fixed blank column goes before the key and gets a one-blank text value, so column list
    // and value list stay paired.
    QString blankColumns, blankValues;
    for (const QString& column : fixedBlankColumns) {
        blankColumns += column + QStringLiteral(", ");
        blankValues += QStringLiteral("' ', ");
    }
    QString columns, literals;
    // Example: one number value x = 1 adds " ,x" to the columns and " ,1" to the literals.
    for (const ColumnValue& value : values) {
        columns += QStringLiteral(" ,") + value.column;
        literals += (value.number ? QStringLiteral(" ,") : QStringLiteral(",")) + value.literal;
    }
    return QStringLiteral("insert into ") + table + u'(' + blankColumns + keyColumn + columns + valuesOpening
           + blankValues + bareText(key) + u' ' + literals + u')';
}

QString insertRows(const QString& table, const QStringList& columns, const QList<QStringList>& rows)
{
    // Each row's literals must match `columns` in count and order.
    QStringList tuples;
    for (const QStringList& row : rows)
        tuples << u'(' + row.join(QStringLiteral(", ")) + u')';
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")));
}

QString updateRow(const QString& table, const QList<ColumnValue>& values, const QString& keyColumn, const QString& key)
{
    QStringList items;
    for (const ColumnValue& value : values)
        items << value.column + QStringLiteral(" = ") + value.literal;
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + items.join(QStringLiteral(", "))
           + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ") + text(key);
}

} // namespace sql
