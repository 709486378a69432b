#pragma once
// Totals as of dates. A report that reads a view of day totals only through comparisons of the
// date with given values (on or before the closing date, from the opening date) gives the same
// figures over fewer, larger rows: for each account key, one row for the days between each two
// of those values. Within such a stretch every comparison the report makes comes out the same,
// so its days may be added up beforehand; and added up they are the difference of two running
// sums, each found by one seek, however many days the account was used.
#include "SelectionFormula.h"
#include "SqlExpression.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The relations a template's totals name for this, as the database spells their columns.
struct RunningTotals {
    QString keys;           // one row for each account key that has days
    QStringList keyColumns; // its columns: every column of the totals but the date and the sums
    QString running;        // the running sums through each day, by key and date
    QStringList runningColumns;
    QString date;       // the date column
    QStringList summed; // summed columns, whole ten-thousandths in `running`
    QString lines;      // the count of lines behind a row
    QString unkeyed;    // the totals' rows of a null key or date, which have no running sums
};

// Where the report reads the date: every comparison of it with a bound value, in `sql` whose
// "?" take `values` in order. Nothing when the date is read any other way.
struct DateCut {
    QString value;
    bool through = false; // the days on or before `value`; otherwise those before it
    friend bool operator==(const DateCut&, const DateCut&) = default;
};
std::optional<QList<DateCut>> dateCutsIn(const QString& sql, const QVariantList& values, const QString& dateColumn);

// The rows standing for the totals between the cuts, under the totals' own column names, as a
// FROM item named `alias`; `formula` (over the totals' columns) narrows the keys read where it
// can without the date. Nothing when a cut is not a plain text the engines order alike.
std::optional<SqlPiece> dateBuckets(const RunningTotals& totals, QList<DateCut> cuts, const CompiledFormula& formula,
                                    const QString& alias);
