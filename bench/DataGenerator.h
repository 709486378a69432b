#pragma once
// Large data for benchmarks.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

class Connection;

using BookAccount = std::array<int, 4>;

// A book as the voucher windows would have written it: `vouchers` vouchers of ten balanced
// lines in five branches, types 1 to 5 in turn, numbered per branch and type and serialised per
// branch, dated evenly over `days` days from `start`, posted in turn to `accounts`.
void generateBook(Connection& connection, const std::vector<BookAccount>& accounts, int vouchers, const QDate& start,
                  int days);
// Every detail account of the chart in `connection`, in key order.
std::vector<BookAccount> detailAccounts(Connection& connection);
// Takes away whatever vouchers a database holds (the demo company's), so that a generated
// book is the whole book.
void removeVouchers(Connection& connection);
// Makes `file` a new book holding the demo company's chart and masters and no voucher, and
// points `connection` at it: the start of every generated book.
void createDemoChartBook(Connection& connection, const QString& file);
