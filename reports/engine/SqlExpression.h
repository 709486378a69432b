#pragma once
// Template expressions that the database can compute: the sums of a report whose detail is
// hidden are added up by the query itself. Parameters and literals become bound values.
#include "Expression.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Dialect;

struct SqlContext {
    QStringList columns;                // of the rows the sum runs over, as the database spells them
    QMap<QString, QVariant> parameters; // by lower-case name
    QString lineCount;                  // rows that stand for several lines: the column counting them
    const Dialect* dialect = nullptr;   // the engine's (how it rounds ten-thousandths)
};

struct SqlPiece {
    QString sql;
    QVariantList values; // bound in order to its "?"
};

// What one row adds to the term, as a count of ten-thousandths (1 per row for a count);
// nothing when the term uses what only the engine knows (running totals, page fields, words).
std::optional<SqlPiece> sqlOfTerm(const SumTerm& term, const SqlContext& context);

// Whether the term summed over rows that each hold the totals of several lines equals the term
// summed over the lines themselves: its value adds up `summedColumns` (with + and -, under
// conditions), and neither its condition nor anything else reads them.
bool addsUpOverTotals(const SumTerm& term, const QStringList& summedColumns);

// Named parameters in a template's own SQL (":frDate") as bound values, in order of appearance;
// quoted texts are left alone. An unknown name is an EngineError naming `where`.
SqlPiece bindNamedParameters(const QString& sql, const QMap<QString, QVariant>& parameters, const QString& where);
