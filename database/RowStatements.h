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
// update T set a = 1, b = 'text ' where key = '<key> '
QString updateRow(const QString& table, const QList<ColumnValue>& values, const QString& keyColumn, const QString& key);

} // namespace sql
