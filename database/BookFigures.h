#pragma once
// What tells two copies of a book apart without reading every row twice: each table's rows
// and, per branch, the sums of its amount columns in whole ten-thousandths (so that the
// engines' doubles compare exactly). The book copy and the backups compare by them.
#include "Schema.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class Connection;

struct TableFigures {
    qint64 rows = 0;
    std::map<std::pair<qint64, QString>, qint64> sums; // (branch, column) -> ten-thousandths
};

TableFigures measureTable(Connection& connection, const BookTable& table);
// Every table of bookTables(), in its order.
std::vector<TableFigures> measureBook(Connection& connection);

// The first difference between a table in the book and in a copy, in a sentence ("QorBanks holds
// 2 rows in the copy and 3 in the book"); empty when the figures are equal.
QString firstDifference(const BookTable& table, const TableFigures& book, const TableFigures& copy);
// The same over whole books measured by measureBook.
QString firstDifference(const std::vector<TableFigures>& book, const std::vector<TableFigures>& copy);
