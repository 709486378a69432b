#include "DateBuckets.h"

#include "DatabaseNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace {

// The positions of the "?" of `sql` outside quoted texts.
QList<qsizetype> placeholders(const QString& sql)
{
    QList<qsizetype> at;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) == u'\'')
            quoted = !quoted;
        else if (!quoted && sql.at(i) == u'?')
            at << i;
    }
    return at;
}

// A comparison written the other way round reads as the same comparison of the column.
QString mirrored(const QString& op)
{
    if (op == QLatin1String("<"))
        return QStringLiteral(">");
    if (op == QLatin1String(">"))
        return QStringLiteral("<");
    if (op == QLatin1String("<="))
        return QStringLiteral(">=");
    if (op == QLatin1String(">="))
        return QStringLiteral("<=");
    return op;
}

// The stretches a comparison of the date with `value` tells apart.
QList<DateCut> cutsOf(const QString& op, const QString& value)
{
    if (op == QLatin1String("<") || op == QLatin1String(">="))
        return {{value, false}};
    if (op == QLatin1String("<=") || op == QLatin1String(">"))
        return {{value, true}};
    return {{value, false}, {value, true}}; // = and <>
}

// Texts of plain ASCII: every engine orders them by their bytes, as QString does (the date
// columns compare in the "C" collation on the server).
bool ordersAlike(const QString& value)
{
    return std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

const QString comparison = QStringLiteral("\\s*(<=|>=|<>|<|>|=)\\s*");

// `formula` with each comparison of the date made true: a wider selection, never a narrower, as
// selection formulas join their clauses by "and" and "or" alone.
std::optional<CompiledFormula> withoutDate(const CompiledFormula& formula, const QString& column)
{
    const QRegularExpression clause(QRegularExpression::escape(column) + comparison + QStringLiteral("\\?"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QList<qsizetype> marks = placeholders(formula.where);
    if (marks.size() != formula.values.size())
        return std::nullopt;
    CompiledFormula wider;
    qsizetype at = 0;
    int value = 0;
    for (const QRegularExpressionMatch& match : clause.globalMatch(formula.where)) {
        const qsizetype mark = match.capturedEnd() - 1;
        for (; value < marks.size() && marks.at(value) < mark; ++value)
            wider.values << formula.values.at(value);
        ++value; // the date's own value goes with its clause
        wider.where += formula.where.mid(at, match.capturedStart() - at) + QStringLiteral("1 = 1");
        at = match.capturedEnd();
    }
    for (; value < marks.size(); ++value)
        wider.values << formula.values.at(value);
    wider.where += formula.where.mid(at);
    return wider;
}

QString equalKeys(const QStringList& keys, const QString& left, const QString& right)
{
    QStringList terms;
    for (const QString& key : keys)
        terms << QStringLiteral("%1.%3 = %2.%3").arg(left, right, quotedName(key));
    return terms.join(QStringLiteral(" AND "));
}

} // namespace

std::optional<QList<DateCut>> dateCutsIn(const QString& sql, const QVariantList& values, const QString& dateColumn)
{
    const QString column = quotedName(dateColumn);
    const QRegularExpression after(QStringLiteral("\\G") + comparison + QStringLiteral("\\?"));
    const QRegularExpression before(QStringLiteral("\\?") + comparison + QStringLiteral("$"));
    const QList<qsizetype> marks = placeholders(sql);
    if (marks.size() != values.size())
        return std::nullopt;
    QList<DateCut> cuts;
    for (qsizetype at = sql.indexOf(column, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(column, at + column.size(), Qt::CaseInsensitive)) {
        QString op;
        qsizetype mark = -1;
        if (const QRegularExpressionMatch match = after.match(sql, at + column.size()); match.hasMatch()) {
            op = match.captured(1);
            mark = match.capturedEnd() - 1;
        } else if (const QRegularExpressionMatch match = before.match(sql.left(at)); match.hasMatch()) {
            op = mirrored(match.captured(1));
            mark = match.capturedStart();
        } else {
            return std::nullopt;
        }
        const QVariant& value = values.at(marks.indexOf(mark));
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        cuts += cutsOf(op, value.toString());
    }
    return cuts;
}

namespace {

// For each key the formula may pick, the last day before (or on) each cut and the last day of all.
SqlPiece lastDays(const RunningTotals& totals, const QList<DateCut>& cuts, const CompiledFormula& formula)
{
    SqlPiece read;
    const QString date = quotedName(totals.date);
    const QString keysEqual = equalKeys(totals.keyColumns, QStringLiteral("r"), QStringLiteral("k"));
    QStringList marks;
    for (int i = 0; i <= cuts.size(); ++i) {
        const QString bound =
            i == cuts.size() ? QString() : QStringLiteral(" AND r.%1 %2 ?").arg(date, cuts.at(i).through ? "<=" : "<");
        marks << QStringLiteral("(SELECT MAX(r.%1) FROM %2 r WHERE %3%4) AS \"__m%5\"")
                     .arg(date, quotedName(totals.running), keysEqual, bound)
                     .arg(i);
        if (i < cuts.size())
            read.values << cuts.at(i).value;
    }
    read.sql =
        QStringLiteral("SELECT k.*, %1 FROM %2 k").arg(marks.join(QStringLiteral(", ")), quotedName(totals.keys));
    // The formula's clauses on the keys alone choose the keys worth seeking from.
    const std::optional<CompiledFormula> wider = withoutDate(formula, date);
    if (!wider || wider->where.isEmpty())
        return read;
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    for (const QRegularExpressionMatch& name : quoted.globalMatch(wider->where))
        if (!totals.keyColumns.contains(name.captured(1), Qt::CaseInsensitive))
            return read;
    read.sql += QStringLiteral(" WHERE ") + wider->where;
    read.values += wider->values;
    return read;
}

// The running sums at each of those days, beside them: "__d<i>" the day, "__r<i>_<s>" the sums.
QString runningAtLastDays(const RunningTotals& totals, int marks, const QStringList& sums)
{
    const QString date = quotedName(totals.date);
    QStringList runningAt, joins;
    for (int i = 0; i < marks; ++i) {
        const QString r = QStringLiteral("r%1").arg(i);
        // The day as the running sums give it: a column keeps its collation (padded texts compare
        // without their trailing blanks), a MAX() of it does not.
        runningAt << QStringLiteral("%1.%2 AS \"__d%3\"").arg(r, date).arg(i);
        for (int s = 0; s < sums.size(); ++s)
            runningAt << QStringLiteral("%1.%2 AS \"__r%3_%4\"").arg(r, quotedName(sums.at(s))).arg(i).arg(s);
        joins << QStringLiteral(" LEFT JOIN %1 %2 ON %3 AND %2.%4 = k.\"__m%5\"")
                     .arg(quotedName(totals.running), r, equalKeys(totals.keyColumns, r, QStringLiteral("k")), date)
                     .arg(i);
    }
    return QStringLiteral("SELECT k.*, %1 FROM \"__marks\" k%2")
        .arg(runningAt.join(QStringLiteral(", ")), joins.join(QString()));
}

// One row a stretch, the difference of the running sums at its two ends, and the days that have
// no running sums (a null key or date: nothing equals a null) as they are.
QString stretches(const RunningTotals& totals, int marks, const QStringList& sums)
{
    QStringList keyItems;
    for (const QString& key : totals.keyColumns)
        keyItems << quotedName(key);
    const QString date = quotedName(totals.date);
    QStringList selects;
    for (int i = 0; i < marks; ++i) {
        QStringList items = keyItems;
        items << QStringLiteral("\"__d%1\" AS %2").arg(i).arg(date);
        for (int s = 0; s < sums.size(); ++s) {
            QString difference = QStringLiteral("COALESCE(\"__r%1_%2\", 0)").arg(i).arg(s);
            if (i > 0)
                difference = QStringLiteral("(%1 - COALESCE(\"__r%2_%3\", 0))").arg(difference).arg(i - 1).arg(s);
            const bool isLines = s == sums.size() - 1;
            items << (isLines ? difference : difference + QStringLiteral(" / CAST(10000 AS DOUBLE PRECISION)"))
                         + QStringLiteral(" AS ") + quotedName(sums.at(s));
        }
        selects << QStringLiteral("SELECT %1 FROM \"__runs\"").arg(items.join(QStringLiteral(", ")));
    }
    QStringList columns = keyItems;
    columns << date;
    for (const QString& sum : sums)
        columns << quotedName(sum);
    selects << QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quotedName(totals.unkeyed));
    return selects.join(QStringLiteral(" UNION ALL "));
}

} // namespace

std::optional<SqlPiece> dateBuckets(const RunningTotals& totals, QList<DateCut> cuts, const CompiledFormula& formula,
                                    const QString& alias)
{
    for (const DateCut& cut : cuts)
        if (!ordersAlike(cut.value))
            return std::nullopt;
    std::sort(cuts.begin(), cuts.end(), [](const DateCut& a, const DateCut& b) {
        return std::tie(a.value, a.through) < std::tie(b.value, b.through);
    });
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    const int marks = int(cuts.size()) + 1;
    QStringList sums = totals.summed;
    sums << totals.lines;
    SqlPiece buckets = lastDays(totals, cuts, formula);
    buckets.sql = QStringLiteral("(WITH \"__marks\" AS MATERIALIZED (%1), \"__runs\" AS MATERIALIZED (%2)"
                                 " SELECT * FROM (%3) AS \"__stretches\" WHERE %4 <> 0) AS %5")
                      .arg(buckets.sql, runningAtLastDays(totals, marks, sums), stretches(totals, marks, sums),
                           quotedName(totals.lines), quotedName(alias));
    return buckets;
}
