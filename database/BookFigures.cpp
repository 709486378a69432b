/*
 * Measures a table for comparison. measureTable counts its rows and, per branch, sums each amount
 * column as a whole number of ten-thousandths computed by the connection's dialect.
 * firstDifference compares two such measures and words the first mismatch. measureBook and the
 * vector overload run the same over every table of bookTables() in that order, so both vectors
 * must come from it.
 */
#include "BookFigures.h"

#include "Amount.h"
#include "Store.h"

namespace {

QString amountText(qint64 tenThousandths)
{
    return Amount::fromTenThousandths(tenThousandths).plainText();
}

} // namespace

TableFigures measureTable(Connection& connection, const BookTable& table)
{
    TableFigures measured{.rows = connection.scalar(QStringLiteral("select count(*) from ") + table.name).toLongLong()};
    QStringList sums;
    for (const BookColumn& column : table.columns)
        if (column.holds == BookColumn::Holds::Amount)
            sums << QStringLiteral("CAST(SUM(%1) AS BIGINT) AS %2")
                        .arg(connection.dialect().tenThousandths(column.name), column.name);
    // A table with no amount columns is measured by its row count alone and needs no grouped
    // query.
    if (sums.isEmpty())
        return measured;
    const QString branch = table.branchColumn;
    // Each entry is keyed by the branch and the column's alias in lower case, so the key does not
    // depend on how an engine cases the alias.
    for (const Record& row : connection.select(QStringLiteral("select %1, %2 from %3 group by %1")
                                                   .arg(branch, sums.join(QStringLiteral(", ")), table.name)))
        for (int i = 1; i < row.count(); ++i)
            measured.sums[{row.value(0).toLongLong(), row.columns().at(i).toLower()}] = row.value(i).toLongLong();
    return measured;
}

std::vector<TableFigures> measureBook(Connection& connection)
{
    std::vector<TableFigures> figures;
    for (const BookTable& table : bookTables())
        figures.push_back(measureTable(connection, table));
    return figures;
}

QString firstDifference(const BookTable& table, const TableFigures& book, const TableFigures& copy)
{
    if (copy.rows != book.rows)
        return QStringLiteral("%1 holds %2 rows in the copy and %3 in the book")
            .arg(table.name)
            .arg(copy.rows)
            .arg(book.rows);
    std::map<std::pair<qint64, QString>, qint64> every = book.sums;
    // insert keeps existing entries, so this only gathers the keys of both sides; a key missing
    // from one side counts as a sum of 0 below.
    every.insert(copy.sums.cbegin(), copy.sums.cend());
    for (const auto& [key, unused] : every) {
        const auto sumIn = [&key = key](const TableFigures& measured) { // clang 14 captures no binding
            const auto found = measured.sums.find(key);
            return found == measured.sums.end() ? 0 : found->second;
        };
        if (sumIn(copy) != sumIn(book))
            return QStringLiteral("%1, branch %2, %3 sums %4 in the copy and %5 in the book")
                .arg(table.name)
                .arg(key.first)
                .arg(key.second, amountText(sumIn(copy)), amountText(sumIn(book)));
    }
    return {};
}

QString firstDifference(const std::vector<TableFigures>& book, const std::vector<TableFigures>& copy)
{
    const QList<BookTable> tables = bookTables();
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (QString difference = firstDifference(tables.at(i), book.at(i), copy.at(i)); !difference.isEmpty())
            return difference;
    return {};
}
