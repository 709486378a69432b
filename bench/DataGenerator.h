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
// Makes `file` a new, empty book (the schema and its fixed rows) and points `connection` at it.
void createEmptyBook(Connection& connection, const QString& file);
// Makes `file` a new book holding the demo company's chart and masters and no voucher, and
// points `connection` at it: the start of every generated book.
void createDemoChartBook(Connection& connection, const QString& file);

// A book of a real business's shape: the demo company's chart with 2,000 detail accounts more
// (twenty level-3 codes, each five level-4 accounts of four level-5 accounts of five level-6
// ones) and a cash box per branch (1101-3-1-<branch>), `branches` branches, and `lines` voucher
// lines in vouchers of ten over ten years (2015 to 2024). Each voucher of a branch posts to the
// branch's cash box while it has fewer than 20,000 lines, so that one account of the statement
// is busy; the other lines fall on the detail accounts thinly, a pair of them on one account,
// so that about three lines in four take a day-total row of their own.
void createSparseBook(Connection& connection, const QString& file, int branches, qint64 lines);
// The cash box the sparse books give `branch`.
BookAccount branchCashAccount(int branch);
// How many lines the sparse books post at most to each branch's cash box.
inline constexpr int CashLinesPerBranch = 20000;
