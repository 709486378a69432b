#pragma once
#include <QList>
#include <QStringList>

#include <functional>

class Connection;
class Dialect;

// The database file's name in the installation's Data folder.
inline constexpr const char* DatabaseFileName = "QorimTrial.mdb";

// The most characters a text column holds (trailing blanks aside), by its name (column names
// are unique across the tables); 0 for a column that is not text, or not in the schema.
int textColumnWidth(const QString& column);

// The book's tables as the schema declares them, in the order it creates them, for whoever
// copies or compares a whole book. The voucher lines' own row id is not among the columns; the
// day totals are no book table (they are summed from the lines).
struct BookColumn {
    enum class Holds { Text, Whole, Amount };
    QString name;
    Holds holds;
    bool sixteenBits = false; // a whole number the server keeps in 16 bits (smallint)
};
struct BookTable {
    QString name;
    QList<BookColumn> columns;
    bool ownRowId = false; // the voucher lines: rows have a row id of their own
    QString branchColumn;  // where the table holds amounts: the column naming a row's branch
};
QList<BookTable> bookTables();

// Tables, views and indexes of a new database, in the order they must be created.
QStringList schemaStatements(const Dialect& dialect);
// Creates the schema and the fixed rows (level-1 accounts, voucher types) in one transaction:
// the connection's own when one is open.
void createDatabase(Connection& connection);
// Brings a book made by an earlier version, or damaged, back to this version's schema: the views
// and indexes it lacks, and the day totals whole (table, indexes, triggers, view), summed from its
// lines. Each step looks again under the write lock, so two copies starting at once do it once.
// What cannot be done (a table lost with its rows, a unique index over serials stored twice, a
// book another copy keeps busy) is left out and returned, one sentence each; the book still opens.
// A book opened for reading only is left as it is.
QStringList upgradeDatabase(Connection& connection);
// The same, telling `progress` how far its one long step (summing the day totals from the lines
// of a book made before them) has come, in voucher lines, after each part; a `false` from it
// stops the upgrade there: that step is rolled back whole, the book is as it was and is brought
// up to date on a later start.
using UpgradeProgress = std::function<bool(qint64 doneLines, qint64 totalLines)>;
QStringList upgradeDatabase(Connection& connection, const UpgradeProgress& progress);

// Takes away the rows createDatabase puts into a new book (the level-one accounts with their
// account rows, the voucher types), whatever names they were given since; other rows stay.
QStringList fixedRowRemovals();
// Sums the day totals again from the lines, in the transaction open on the connection.
void refillDayTotals(Connection& connection);
