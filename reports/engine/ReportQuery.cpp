#include "ReportQuery.h"

#include "Dialect.h"
#include "EngineError.h"
#include "ReportTemplate.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// A template's table or view as the database spells it: names are matched ignoring case, since
// engines fold unquoted names differently and the query quotes every name. A name the
// database does not hold stays as written, so that reading it fails with the engine's words.
QString databaseName(QSqlDatabase database, const QString& name)
{
    for (const QSql::TableType type : {QSql::Tables, QSql::Views})
        for (const QString& held : database.tables(type))
            if (held.compare(name, Qt::CaseInsensitive) == 0)
                return held;
    return name;
}

// The columns of a table or view, as the database names them; none when the database cannot
// read it (`error` says why).
QStringList columnsOf(QSqlDatabase database, const QString& name, QString* error = nullptr)
{
    QSqlQuery probe(database);
    if (!probe.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(name))) {
        if (error)
            *error = probe.lastError().text();
        return {};
    }
    QStringList columns;
    const QSqlRecord record = probe.record();
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

// Whether `text` (an order, a computed column's SQL) names `name` as a word of its own.
bool mentions(const QString& text, const QString& name)
{
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch();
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

} // namespace

ReportQuery::ReportQuery(QSqlDatabase database, const ReportTemplate& report, const QString& formula,
                         const QMap<QString, QVariant>& parameters)
    : m_report(report), m_formulaText(formula)
{
    QString error;
    const QString source = databaseName(database, report.source);
    m_lines = {quoted(source), columnsOf(database, source, &error)};
    if (m_lines.columns.isEmpty())
        throw EngineError(QStringLiteral("%1: the data %2 cannot be read: %3").arg(report.path, report.source, error));
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        m_context.parameters.insert(it.key().toLower(), it.value());
    m_context.columns = m_lines.columns + computedNames();
    m_like = Dialect::forDriver(database.driverName()).likeIgnoringCase();
    m_formula = compileFormula(formula, report.source, m_context.columns, m_like);
    m_plainFormula = compiledOver(formula, report.source, m_lines.columns, m_like);
    QStringList parameterNames;
    report.collect(m_fields, m_terms, parameterNames);
    if (!report.totals.view.isEmpty()) {
        const QString totals = databaseName(database, report.totals.view);
        const QStringList columns = columnsOf(database, totals);
        if (!columns.isEmpty())
            m_totals = Source{quoted(totals) + QStringLiteral(" AS ") + quoted(source), columns};
    }
}

SqlPiece ReportQuery::plainSelect(const Source& source, const QStringList& columns,
                                  const QList<ComputedColumn>& computed, const CompiledFormula& formula) const
{
    SqlPiece select;
    QStringList items;
    for (const QString& column : columns)
        items << quoted(column);
    for (const ComputedColumn& column : computed) {
        const SqlPiece piece = bindNamedParameters(column.sql, m_context.parameters, m_report.path);
        items << QStringLiteral("(%1) AS \"%2\"").arg(piece.sql, column.name);
        select.values += piece.values;
    }
    select.sql = QStringLiteral("SELECT ")
                 + (items.isEmpty() ? QStringLiteral("1 AS \"__none\"") : items.join(QStringLiteral(", ")))
                 + QStringLiteral(" FROM ") + source.from;
    if (!formula.where.isEmpty())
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
        if (fields.contains(column, Qt::CaseInsensitive) || mentions(m_report.order, column))
            wanted << column;
    const QString order = m_report.order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_report.order;
    const bool orderNeedsComputed =
        std::any_of(m_report.computed.cbegin(), m_report.computed.cend(),
                    [this](const ComputedColumn& column) { return mentions(m_report.order, column.name); });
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
    const Source sortedRows{QStringLiteral("(%1%2) AS %3").arg(sorted.sql, order, m_lines.from), {}};
    SqlPiece select = plainSelect(sortedRows, {}, m_report.computed, {});
    select.sql.replace(0, int(QStringLiteral("SELECT ").size()), QStringLiteral("SELECT *, "));
    select.values += sorted.values;
    return select;
}

// What a summed select reads outside its sums: its groups, and for a report of groups alone
// every field it shows.
QStringList ReportQuery::shownColumns(int depth, bool everyField) const
{
    QStringList names;
    for (int level = 0; level < depth; ++level)
        addOnce(names, m_report.groups.at(level).by);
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
    QStringList groups;
    for (const TemplateGroup& group : m_report.groups)
        groups << group.by;
    const auto onGroups = [&](const QString& term) {
        for (const QString& column : m_context.columns)
            if (mentions(term, column) && !groups.contains(column, Qt::CaseInsensitive))
                return false;
        return true;
    };
    QStringList terms;
    for (const QString& term : m_report.order.split(u',', Qt::SkipEmptyParts)) {
        if (!onGroups(term))
            break;
        terms << term.trimmed();
    }
    for (const QString& group : groups)
        if (!std::any_of(terms.cbegin(), terms.cend(), [&](const QString& term) { return mentions(term, group); }))
            terms << quoted(group);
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
            && column.compare(m_report.totals.lines, Qt::CaseInsensitive) != 0)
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

std::optional<SqlPiece> ReportQuery::summed(int depth, bool everyField) const
{
    const std::optional<CompiledFormula> totalsFormula = totalsServe(depth, everyField);
    const bool fromTotals = totalsFormula.has_value();
    const Source& source = fromTotals ? *m_totals : m_lines;
    SqlContext context = m_context;
    if (fromTotals) {
        context.columns = m_totals->columns + computedNames();
        context.lineCount = m_report.totals.lines;
    }
    QStringList groups;
    for (int level = 0; level < depth; ++level)
        groups << quoted(m_report.groups.at(level).by);
    QStringList items;
    if (everyField) {
        for (const QString& field : m_fields)
            if (context.columns.contains(field, Qt::CaseInsensitive))
                items << quoted(field);
    } else {
        items = groups; // the heading totals: the group columns and the sums
    }
    SqlPiece summed;
    for (int i = 0; i < m_terms.size(); ++i) {
        const std::optional<SqlPiece> term = sqlOfTerm(m_terms.at(i), context);
        if (!term)
            return std::nullopt;
        items << term->sql + QStringLiteral(" AS ") + quoted(termColumn(i));
        summed.values += term->values;
    }
    items << (fromTotals ? QStringLiteral("SUM(%1)").arg(quoted(m_report.totals.lines)) : QStringLiteral("COUNT(*)"))
                 + QStringLiteral(" AS ") + quoted(rowCountColumn());

    const QStringList names = summedColumns(depth, everyField);
    QStringList columns;
    for (const QString& column : source.columns)
        if (names.contains(column, Qt::CaseInsensitive))
            columns << column;
    if (fromTotals)
        addOnce(columns, m_report.totals.lines);
    const CompiledFormula& formula = fromTotals ? *totalsFormula : m_formula;
    const SqlPiece rows = plainSelect(source, columns, computedAmong(names), formula);
    summed.sql = QStringLiteral("SELECT %1 FROM (%2) GROUP BY %3")
                     .arg(items.join(QStringLiteral(", ")), rows.sql, groups.join(QStringLiteral(", ")));
    if (everyField)
        summed.sql += QStringLiteral(" ORDER BY ") + groupOrder();
    summed.values += rows.values;
    return summed;
}
