#include "ReportQuery.h"

#include "Dialect.h"
#include "EngineError.h"
#include "ReportTemplate.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Why a relation cannot be read, in the engine's own words.
QString readError(QSqlDatabase database, const QString& relation)
{
    QSqlQuery probe(database);
    if (probe.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quotedName(relation))))
        return QStringLiteral("it has no columns");
    return probe.lastError().text();
}

// A template's order with every name it gives of `columns`, bare or in double quotes, quoted as
// the database spells it; texts in single quotes stay as they are.
QString quotedOrder(const QString& order, const QStringList& columns)
{
    static const QRegularExpression part(QStringLiteral(R"re('(?:[^']|'')*'|"((?:[^"]|"")*)"|([A-Za-z_]\w*))re"));
    QString quoted;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : part.globalMatch(order)) {
        quoted += order.mid(at, match.capturedStart() - at);
        at = match.capturedEnd();
        const QString name = match.hasCaptured(2)
                                 ? match.captured(2)
                                 : match.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        const bool isColumn = !match.captured(0).startsWith(u'\'') && columns.contains(name, Qt::CaseInsensitive);
        quoted += isColumn ? quotedName(spelledAs(name, columns)) : match.captured(0);
    }
    return quoted + order.mid(at);
}

// Whether `text` (an order, a computed column's SQL) names `name` as a word of its own. Asked
// for every column and computed column of a report many times over: a plain search, no pattern.
bool mentions(const QString& text, const QString& name)
{
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0 && !name.isEmpty();
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isWordChar(text.at(at - 1))) && (end == text.size() || !isWordChar(text.at(end))))
            return true;
    }
    return false;
}

bool isAmong(const QString& name, const QList<ComputedColumn>& computed)
{
    return std::any_of(computed.cbegin(), computed.cend(), [&](const ComputedColumn& column) {
        return column.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void addOnce(QStringList& names, const QString& name)
{
    if (!names.contains(name, Qt::CaseInsensitive))
        names << name;
}

std::optional<CompiledFormula> compiledOver(const QString& formula, const QString& source, const QStringList& columns,
                                            const QString& like)
{
    try {
        return compileFormula(formula, source, columns, like);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// The running sums and keys a template's totals name, when the book has both and they hold what
// they must: the keys every column of the totals but one (the date) and the sums, the running
// sums every column of the totals.
std::optional<RunningTotals> runningTotalsOf(DatabaseNames& names, const TemplateTotals& declared,
                                             const QStringList& totalsColumns, const QString& lines)
{
    if (declared.running.isEmpty())
        return std::nullopt;
    RunningTotals running;
    running.keys = names.relation(declared.keys);
    running.running = names.relation(declared.running);
    running.unkeyed = names.relation(declared.unkeyed);
    if (running.keys.isEmpty() || running.running.isEmpty() || running.unkeyed.isEmpty())
        return std::nullopt;
    running.keyColumns = names.columns(running.keys);
    running.runningColumns = names.columns(running.running);
    running.lines = lines;
    QStringList others;
    for (const QString& column : totalsColumns) {
        if (!running.runningColumns.contains(column, Qt::CaseInsensitive))
            return std::nullopt;
        if (declared.summed.contains(column, Qt::CaseInsensitive))
            running.summed << column;
        else if (column != lines && !running.keyColumns.contains(column, Qt::CaseInsensitive))
            others << column;
    }
    if (others.size() != 1 || running.keyColumns.isEmpty())
        return std::nullopt;
    for (const QString& key : running.keyColumns)
        if (!totalsColumns.contains(key, Qt::CaseInsensitive))
            return std::nullopt;
    for (const QString& column : totalsColumns)
        if (!names.columns(running.unkeyed).contains(column, Qt::CaseInsensitive))
            return std::nullopt;
    running.date = others.first();
    return running;
}

} // namespace

ReportQuery::ReportQuery(DatabaseNames& names, const ReportTemplate& report, const QString& formula,
                         const QMap<QString, QVariant>& parameters)
    : m_report(report), m_formulaText(formula)
{
    QSqlDatabase database = names.database();
    const Dialect& dialect = Dialect::forDriver(database.driverName());
    m_source = names.relation(report.source);
    m_lines = {quotedName(m_source), m_source.isEmpty() ? QStringList() : names.columns(m_source)};
    if (m_lines.columns.isEmpty())
        throw EngineError(QStringLiteral("%1: the data %2 cannot be read: %3")
                              .arg(report.path, report.source, readError(database, report.source)));
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        m_context.parameters.insert(it.key().toLower(), it.value());
    m_context.columns = m_lines.columns + computedNames();
    m_context.dialect = &dialect;
    m_like = dialect.likeIgnoringCase();
    m_formula = compileFormula(formula, report.source, m_context.columns, m_like);
    m_plainFormula = compiledOver(formula, report.source, m_lines.columns, m_like);
    m_order = quotedOrder(report.order, m_context.columns);
    for (const TemplateGroup& group : report.groups) {
        // Checked before any statement runs: an engine may take an unknown quoted name for a text.
        if (!m_context.columns.contains(group.by, Qt::CaseInsensitive))
            throw report.groupWithoutColumn(group);
        m_groups << spelledAs(group.by, m_context.columns);
    }
    QStringList parameterNames;
    report.collect(m_fields, m_terms, parameterNames);
    const QString totals = report.totals.view.isEmpty() ? QString() : names.relation(report.totals.view);
    if (!totals.isEmpty() && !names.columns(totals).isEmpty()) {
        m_totals = Source{quotedName(totals) + QStringLiteral(" AS ") + quotedName(m_source), names.columns(totals)};
        m_totalsLines = spelledAs(report.totals.lines, m_totals->columns);
        m_running = runningTotalsOf(names, report.totals, m_totals->columns, m_totalsLines);
    }
}

SqlPiece ReportQuery::plainSelect(const Source& source, const QStringList& columns,
                                  const QList<ComputedColumn>& computed, const CompiledFormula& formula) const
{
    SqlPiece select;
    QStringList items;
    for (const QString& column : columns)
        items << quotedName(column);
    for (const ComputedColumn& column : computed) {
        const SqlPiece piece = bindNamedParameters(column.sql, m_context.parameters, m_report.path);
        items << QStringLiteral("(%1) AS %2").arg(piece.sql, quotedName(column.name));
        select.values += piece.values;
    }
    select.sql = QStringLiteral("SELECT ")
                 + (items.isEmpty() ? QStringLiteral("1 AS \"__none\"") : items.join(QStringLiteral(", ")))
                 + QStringLiteral(" FROM ") + source.from;
    select.values += source.values;
    if (formula.where.isEmpty())
        return select;
    // A condition on a computed column reads it from a select of its own: the standard has no
    // WHERE that sees its own select's names.
    const bool conditionOnComputed = std::any_of(computed.cbegin(), computed.cend(), [&](const ComputedColumn& column) {
        return mentions(formula.where, column.name);
    });
    if (conditionOnComputed)
        select.sql = QStringLiteral("SELECT * FROM (%1) AS %2").arg(select.sql, m_lines.from);
    select.sql += QStringLiteral(" WHERE ") + formula.where;
    select.values += formula.values;
    return select;
}

QStringList ReportQuery::computedNames() const
{
    QStringList names;
    for (const ComputedColumn& column : m_report.computed)
        names << column.name;
    return names;
}

// Whether a computed column reads no column of the rows but the first `depth` groups', and no
// selection formula reads it.
bool ReportQuery::readsOnlyGroups(const ComputedColumn& computed, int depth) const
{
    if (mentions(m_formulaText, computed.name))
        return false;
    for (const QString& column : m_lines.columns)
        if (mentions(computed.sql, column) && !m_groups.mid(0, depth).contains(column, Qt::CaseInsensitive))
            return false;
    return true;
}

QList<ComputedColumn> ReportQuery::computedAmong(const QStringList& names) const
{
    QList<ComputedColumn> computed;
    for (const ComputedColumn& column : m_report.computed)
        if (names.contains(column.name, Qt::CaseInsensitive))
            computed << column;
    return computed;
}

SqlPiece ReportQuery::rows() const
{
    // Only the columns the template reads: a view of many columns costs by every one fetched.
    const QStringList fields = m_report.allFields();
    QStringList wanted;
    for (const QString& column : m_lines.columns)
        if (fields.contains(column, Qt::CaseInsensitive) || mentions(m_order, column))
            wanted << column;
    const QString order = m_order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_order;
    const bool orderNeedsComputed =
        std::any_of(m_report.computed.cbegin(), m_report.computed.cend(),
                    [this](const ComputedColumn& column) { return mentions(m_order, column.name); });
    if (m_report.computed.isEmpty() || !m_plainFormula || orderNeedsComputed) {
        SqlPiece select = plainSelect(m_lines, wanted, m_report.computed, m_formula);
        select.sql += order;
        return select;
    }
    // The sort carries the source's columns alone; a computed column (a name looked up for each
    // line, say) is worked out only for the rows actually read, so a first page costs a page.
    QStringList sortedColumns = wanted;
    for (const ComputedColumn& computed : m_report.computed)
        for (const QString& column : m_lines.columns)
            if (mentions(computed.sql, column))
                addOnce(sortedColumns, column);
    SqlPiece sorted = plainSelect(m_lines, sortedColumns, {}, *m_plainFormula);
    sorted.sql += order;
    return computedOver(sorted, m_report.computed);
}

// Every row of `inner` with the computed columns worked out beside it.
SqlPiece ReportQuery::computedOver(const SqlPiece& inner, const QList<ComputedColumn>& computed) const
{
    const Source rows{QStringLiteral("(%1) AS %2").arg(inner.sql, m_lines.from), {}};
    SqlPiece select = plainSelect(rows, {}, computed, {});
    select.sql.replace(0, int(QStringLiteral("SELECT ").size()), QStringLiteral("SELECT *, "));
    select.values += inner.values;
    return select;
}

// What a summed select reads outside its sums: its groups, and for a report of groups alone
// every field it shows.
QStringList ReportQuery::shownColumns(int depth, bool everyField) const
{
    QStringList names;
    for (int level = 0; level < depth; ++level)
        addOnce(names, m_groups.at(level));
    if (everyField)
        for (const QString& field : m_fields)
            addOnce(names, field);
    return names;
}

// The template's order as far as it sorts groups (one summed row each), then any group it
// leaves out: what comes after a group's columns sorts lines within it, which summed rows
// no longer have.
QString ReportQuery::groupOrder() const
{
    const auto onGroups = [&](const QString& term) {
        for (const QString& column : m_context.columns)
            if (mentions(term, column) && !m_groups.contains(column, Qt::CaseInsensitive))
                return false;
        return true;
    };
    QStringList terms;
    for (const QString& term : m_order.split(u',', Qt::SkipEmptyParts)) {
        if (!onGroups(term))
            break;
        terms << term.trimmed();
    }
    for (const QString& group : m_groups)
        if (!std::any_of(terms.cbegin(), terms.cend(), [&](const QString& term) { return mentions(term, group); }))
            terms << quotedName(group);
    return terms.join(QStringLiteral(", "));
}

// The rows' columns a summed select reads: what it shows, what its sums read, and the computed
// columns its formula names.
QStringList ReportQuery::summedColumns(int depth, bool everyField) const
{
    QStringList names = shownColumns(depth, everyField);
    for (const ComputedColumn& computed : m_report.computed)
        if (mentions(m_formulaText, computed.name))
            addOnce(names, computed.name);
    for (const SumTerm& term : m_terms)
        for (const auto& node : {term.value, term.condition})
            if (node)
                Expression::ofNode(node).collectAllFields(names);
    return names;
}

// The totals view's columns that are not summed: what a formula over the totals may read.
QStringList ReportQuery::totalsKeys() const
{
    QStringList keys;
    for (const QString& column : m_totals->columns)
        if (!m_report.totals.summed.contains(column, Qt::CaseInsensitive)
            && column.compare(m_totalsLines, Qt::CaseInsensitive) != 0)
            keys << column;
    return keys;
}

// The formula over the totals view when the view gives the same figures as the lines; nothing
// when the lines must be summed.
std::optional<CompiledFormula> ReportQuery::totalsServe(int depth, bool everyField) const
{
    if (!m_totals)
        return std::nullopt;
    const QStringList& summed = m_report.totals.summed;
    const QStringList keys = totalsKeys();
    const QStringList names = summedColumns(depth, everyField);
    const QStringList shown = shownColumns(depth, everyField);
    for (const QString& name : names) {
        if (!m_lines.columns.contains(name, Qt::CaseInsensitive))
            continue;
        if (!m_totals->columns.contains(name, Qt::CaseInsensitive))
            return std::nullopt;
        if (summed.contains(name, Qt::CaseInsensitive) && shown.contains(name, Qt::CaseInsensitive))
            return std::nullopt;
    }
    for (const ComputedColumn& computed : computedAmong(names))
        for (const QString& column : m_lines.columns)
            if (mentions(computed.sql, column) && !keys.contains(column, Qt::CaseInsensitive))
                return std::nullopt;
    for (const SumTerm& term : m_terms)
        if (!addsUpOverTotals(term, summed))
            return std::nullopt;
    return compiledOver(m_formulaText, m_report.source, keys + computedNames(), m_like);
}

// The day totals gathered into one row per key between each two dates the report compares the
// date with, when it reads the date no other way; nothing otherwise.
std::optional<ReportQuery::Source> ReportQuery::bucketsServe(int depth, bool everyField,
                                                             const std::optional<CompiledFormula>& totalsFormula) const
{
    if (!m_running || !totalsFormula)
        return std::nullopt;
    const QString& date = m_running->date;
    if (shownColumns(depth, everyField).contains(date, Qt::CaseInsensitive))
        return std::nullopt;
    for (const ComputedColumn& computed : computedAmong(summedColumns(depth, everyField)))
        if (mentions(computed.sql, date))
            return std::nullopt;
    std::optional<QList<DateCut>> cuts = dateCutsIn(totalsFormula->where, totalsFormula->values, date);
    SqlContext context = m_context;
    context.columns = m_totals->columns + computedNames();
    context.lineCount = m_totalsLines;
    for (const SumTerm& term : m_terms) {
        const std::optional<SqlPiece> sql = sqlOfTerm(term, context);
        const std::optional<QList<DateCut>> termCuts = sql ? dateCutsIn(sql->sql, sql->values, date) : std::nullopt;
        if (!cuts || !termCuts)
            return std::nullopt;
        *cuts += *termCuts;
    }
    if (!cuts)
        return std::nullopt;
    const std::optional<SqlPiece> buckets = dateBuckets(*m_running, *cuts, *totalsFormula, m_source);
    if (!buckets)
        return std::nullopt;
    return Source{buckets->sql, m_totals->columns, buckets->values};
}

std::optional<SqlPiece> ReportQuery::summed(int depth, bool everyField) const
{
    const std::optional<CompiledFormula> totalsFormula = totalsServe(depth, everyField);
    const bool fromTotals = totalsFormula.has_value();
    const std::optional<Source> buckets = bucketsServe(depth, everyField, totalsFormula);
    const Source& source = buckets ? *buckets : fromTotals ? *m_totals : m_lines;
    SqlContext context = m_context;
    if (fromTotals) {
        context.columns = m_totals->columns + computedNames();
        context.lineCount = m_totalsLines;
    }
    QStringList groups;
    for (int level = 0; level < depth; ++level)
        groups << quotedName(m_groups.at(level));
    // A computed column read from the group's columns alone (a name beside its number) is worked
    // out once for each summed row, not for every row summed.
    const QStringList names = summedColumns(depth, everyField);
    QList<ComputedColumn> perRow, perGroup;
    for (const ComputedColumn& computed : computedAmong(names))
        (readsOnlyGroups(computed, depth) ? perGroup : perRow) << computed;
    QStringList items;
    if (everyField) {
        // A field outside the groups holds one value per group (a name beside its number): any
        // row's, and the least is one every engine gives.
        for (const QString& field : m_fields) {
            if (!context.columns.contains(field, Qt::CaseInsensitive) || isAmong(field, perGroup))
                continue;
            const QString column = quotedName(spelledAs(field, context.columns));
            items << (groups.contains(column, Qt::CaseInsensitive) ? column
                                                                   : QStringLiteral("MIN(%1) AS %1").arg(column));
        }
    } else {
        items = groups; // the heading totals: the group columns and the sums
    }
    SqlPiece summed;
    for (int i = 0; i < m_terms.size(); ++i) {
        const std::optional<SqlPiece> term = sqlOfTerm(m_terms.at(i), context);
        if (!term)
            return std::nullopt;
        items << term->sql + QStringLiteral(" AS ") + quotedName(termColumn(i));
        summed.values += term->values;
    }
    items << (fromTotals ? QStringLiteral("SUM(%1)").arg(quotedName(m_totalsLines)) : QStringLiteral("COUNT(*)"))
                 + QStringLiteral(" AS ") + quotedName(rowCountColumn());

    QStringList columns;
    for (const QString& column : source.columns)
        if (names.contains(column, Qt::CaseInsensitive))
            columns << column;
    if (fromTotals)
        addOnce(columns, m_totalsLines);
    const CompiledFormula& formula = fromTotals ? *totalsFormula : m_formula;
    const SqlPiece rows = plainSelect(source, columns, perRow, formula);
    summed.sql = QStringLiteral("SELECT %1 FROM (%2) AS %3 GROUP BY %4")
                     .arg(items.join(QStringLiteral(", ")), rows.sql, m_lines.from, groups.join(QStringLiteral(", ")));
    summed.values += rows.values;
    if (!perGroup.isEmpty())
        summed = computedOver(summed, perGroup);
    if (everyField)
        summed.sql += QStringLiteral(" ORDER BY ") + groupOrder();
    return summed;
}
