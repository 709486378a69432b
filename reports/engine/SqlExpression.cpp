/*
 * Translates engine expression trees into SQL with bound values, so the query can add up a sum
 * term itself. SqlWriter walks a tree once and appends a value for each "?" in the order written.
 * When it meets something the database cannot compute, it turns ok() off instead of throwing, and
 * sqlOfTerm then drops the whole term. addsUpOverTotals separately decides whether a term may be
 * summed over rows that already hold totals. bindNamedParameters turns a template's own ":name"
 * markers into "?" with values.
 */
#include "SqlExpression.h"

#include "DatabaseNames.h"
#include "Dialect.h"
#include "EngineError.h"
#include "ExpressionNode.h"

#include <algorithm>

namespace {

class SqlWriter {
public:
    explicit SqlWriter(const SqlContext& context) : m_context(context) {}

    bool ok() const { return m_ok; }
    QVariantList takeValues() { return std::move(m_values); }

    QString bound(const QVariant& value)
    {
        m_values << value;
        return QStringLiteral("?");
    }

    // The expression as the database computes it. Operands are written left to right, one
    // statement at a time: their bound values must come in the order of their "?".
    QString plain(const ExpressionNode& node)
    {
        switch (node.kind) {
        case ExpressionNode::Literal:
            return bound(node.literal);
        case ExpressionNode::Field:
            // A field that is not one of the rows' columns is looked up as a parameter by that
            // name. A name that is neither makes the term unsupported.
            if (m_context.columns.contains(node.name, Qt::CaseInsensitive))
                return column(node.name);
            return parameter(node.name);
        case ExpressionNode::Parameter:
            return parameter(node.name);
        case ExpressionNode::Negate:
            return QStringLiteral("(-%1)").arg(plain(*node.children.front()));
        case ExpressionNode::Not:
            return QStringLiteral("(NOT %1)").arg(condition(*node.children.front()));
        case ExpressionNode::Conditional: {
            // These go into locals because the operands of a single arg() call may be evaluated in
            // any order. This way their bound values land before the last branch's.
            const QString condition = this->condition(*node.children.at(0));
            const QString whenTrue = plain(*node.children.at(1));
            return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
                .arg(condition, whenTrue, plain(*node.children.at(2)));
        }
        case ExpressionNode::Binary:
            return binary(node);
        case ExpressionNode::Call:
            return call(node);
        case ExpressionNode::Special:
            break;
        }
        return unsupported();
    }

    // The expression as a count of ten-thousandths, each stored amount rounded as the day
    // totals round it, so the database's total and the engine's agree to the last digit.
    QString tenThousandths(const ExpressionNode& node)
    {
        // Only a field read straight from a column is converted as stored. Negation, + and -, abs
        // and a conditional's branches recurse, so a + b becomes tenThousandths(a) +
        // tenThousandths(b), not tenThousandths(a + b).
        switch (node.kind) {
        case ExpressionNode::Field:
            if (m_context.columns.contains(node.name, Qt::CaseInsensitive))
                return m_context.dialect->tenThousandths(column(node.name));
            break;
        case ExpressionNode::Negate:
            return QStringLiteral("(-%1)").arg(tenThousandths(*node.children.front()));
        case ExpressionNode::Conditional: {
            const QString condition = this->condition(*node.children.at(0));
            const QString whenTrue = tenThousandths(*node.children.at(1));
            return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)")
                .arg(condition, whenTrue, tenThousandths(*node.children.at(2)));
        }
        case ExpressionNode::Binary:
            if (node.name == u"+" || node.name == u"-") {
                const QString left = tenThousandths(*node.children.at(0));
                return QStringLiteral("(%1 %2 %3)").arg(left, node.name, tenThousandths(*node.children.at(1)));
            }
            break;
        case ExpressionNode::Call:
            if (node.name == u"abs")
                return QStringLiteral("abs(%1)").arg(tenThousandths(*node.children.front()));
            break;
        default:
            break;
        }
        // Anything else, such as a literal, a parameter or a product, is computed whole by plain()
        // and only then converted by the dialect.
        return m_context.dialect->tenThousandths(plain(node));
    }

    // The expression as a condition. Only a comparison, or comparisons joined by and, or and
    // not, is one on every engine; anything else is true or false by the engine's own rules (a
    // number that is not zero, a text that is not empty), which the database does not share.
    QString condition(const ExpressionNode& node) { return isCondition(node) ? plain(node) : unsupported(); }

private:
    static bool isCondition(const ExpressionNode& node)
    {
        static const QStringList conditions{QStringLiteral("="),   QStringLiteral("<>"), QStringLiteral("<"),
                                            QStringLiteral("<="),  QStringLiteral(">"),  QStringLiteral(">="),
                                            QStringLiteral("and"), QStringLiteral("or")};
        return node.kind == ExpressionNode::Not
               || (node.kind == ExpressionNode::Binary && conditions.contains(node.name));
    }

    QString column(const QString& name) const { return quotedName(spelledAs(name, m_context.columns)); }

    // Writes NULL so the walk can finish with a well-formed string; sqlOfTerm discards it once
    // ok() is false.
    QString unsupported()
    {
        m_ok = false;
        return QStringLiteral("NULL");
    }

    // As the engine computes them: & joins texts (numbers written as text), / divides as
    // fractions and gives nothing for a zero divisor.
    QString binary(const ExpressionNode& node)
    {
        // The operands of and/or must themselves be conditions; the others are written as plain
        // values. Left is written before right, so its bound values come first.
        const bool joinsConditions = node.name == u"and" || node.name == u"or";
        const QString left = joinsConditions ? condition(*node.children.at(0)) : plain(*node.children.at(0));
        const QString right = joinsConditions ? condition(*node.children.at(1)) : plain(*node.children.at(1));
        if (node.name == u"&")
            return QStringLiteral("(CAST(%1 AS TEXT) || CAST(%2 AS TEXT))").arg(left, right);
        // For example, 1 / 2 gives 0.5 after the cast, and 5 / 0 gives NULL through NULLIF.
        if (node.name == u"/")
            return QStringLiteral("(CAST(%1 AS DOUBLE PRECISION) / NULLIF(%2, 0))").arg(left, right);
        return QStringLiteral("(%1 %2 %3)").arg(left, node.name.toUpper(), right);
    }

    QString call(const ExpressionNode& node)
    {
        if (node.name == u"min" || node.name == u"max")
            return lesserOrGreater(node);
        // Only abs and trim are passed through by name; every other function is unsupported.
        if (node.name != u"abs" && node.name != u"trim")
            return unsupported();
        QStringList arguments;
        for (const auto& child : node.children)
            arguments << plain(*child);
        return node.name + u'(' + arguments.join(QStringLiteral(", ")) + u')';
    }

    // Written out, since the engines name the lesser of two values differently. Each operand
    // is written twice, with its bound values again.
    QString lesserOrGreater(const ExpressionNode& node)
    {
        const ExpressionNode& first = *node.children.at(0);
        const ExpressionNode& second = *node.children.at(1);
        QStringList parts;
        // min(x, :p) with column x writes (CASE WHEN "x" <= ? THEN "x" ELSE ? END) and binds p
        // twice. Only the first two arguments are read.
        for (const ExpressionNode* operand : {&first, &second, &first, &second})
            parts << plain(*operand);
        const QString op = node.name == u"min" ? QStringLiteral("<=") : QStringLiteral(">=");
        return QStringLiteral("(CASE WHEN %1 %2 %3 THEN %4 ELSE %5 END)")
            .arg(parts.at(0), op, parts.at(1), parts.at(2), parts.at(3));
    }

    QString parameter(const QString& name)
    {
        // Parameters are keyed by lower-case name, so :FrDate and :frdate find the same value.
        const auto found = m_context.parameters.constFind(name.toLower());
        if (found == m_context.parameters.cend()) {
            m_ok = false;
            return QStringLiteral("NULL");
        }
        return bound(found.value());
    }

    const SqlContext& m_context;
    QVariantList m_values;
    bool m_ok = true;
};

} // namespace

std::optional<SqlPiece> sqlOfTerm(const SumTerm& term, const SqlContext& context)
{
    SqlWriter writer(context);
    // The condition is written before the value because it comes first in the CASE, which keeps
    // the bound values in "?" order.
    const QString condition = term.condition ? writer.condition(*term.condition) : QString();
    // Without a line-count column, each row counts as 1, that is, 10000 ten-thousandths. With one,
    // a row standing for 3 lines adds 30000.
    const QString lines = context.lineCount.isEmpty() ? QStringLiteral("1") : quotedName(context.lineCount);
    const QString value = term.value ? writer.tenThousandths(*term.value) : lines + QStringLiteral(" * 10000");
    if (!writer.ok())
        return std::nullopt;
    SqlPiece piece;
    // A conditional term adds 0 for rows that fail its condition, so unconditional and conditional
    // terms both yield a single SUM.
    piece.sql = condition.isEmpty() ? QStringLiteral("SUM(%1)").arg(value)
                                    : QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(condition, value);
    piece.values = writer.takeValues();
    return piece;
}

namespace {

bool readsAnyOf(const ExpressionNode& node, const QStringList& columns)
{
    if (node.kind == ExpressionNode::Field && columns.contains(node.name, Qt::CaseInsensitive))
        return true;
    return std::any_of(node.children.cbegin(), node.children.cend(),
                       [&columns](const ExpressionNodePtr& child) { return child && readsAnyOf(*child, columns); });
}

bool addsUp(const ExpressionNode& node, const QStringList& summed)
{
    switch (node.kind) {
    case ExpressionNode::Field:
        return summed.contains(node.name, Qt::CaseInsensitive);
    case ExpressionNode::Literal:
        // Only a zero literal adds up. A constant c added on every row would count c once per
        // total row instead of once per line.
        return node.literal.toDouble() == 0;
    case ExpressionNode::Negate:
        return addsUp(*node.children.front(), summed);
    case ExpressionNode::Binary:
        return (node.name == u"+" || node.name == u"-") && addsUp(*node.children.at(0), summed)
               && addsUp(*node.children.at(1), summed);
    case ExpressionNode::Conditional:
        return !readsAnyOf(*node.children.at(0), summed) && addsUp(*node.children.at(1), summed)
               && addsUp(*node.children.at(2), summed);
    default:
        return false;
    }
}

} // namespace

bool addsUpOverTotals(const SumTerm& term, const QStringList& summedColumns)
{
    // A condition reading a summed column could judge a total row differently from its lines, so
    // such a term is refused. A term with no value is a count and is accepted.
    if (term.condition && readsAnyOf(*term.condition, summedColumns))
        return false;
    return !term.value || addsUp(*term.value, summedColumns);
}

SqlPiece bindNamedParameters(const QString& sql, const QMap<QString, QVariant>& parameters, const QString& where)
{
    SqlPiece piece;
    QChar quote;
    // Scans character by character. Inside ' or ", everything is copied until the same quote
    // closes it, so ':x' in a literal stays text. A doubled quote closes and reopens, which copies
    // the same.
    for (int at = 0; at < sql.size(); ++at) {
        const QChar c = sql.at(at);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            piece.sql += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            piece.sql += c;
            continue;
        }
        // A name starts with a letter or underscore after ":" and runs over letters, digits and
        // underscores. ":frDate" looks up "frdate" and becomes one "?"; a name used twice is bound
        // twice.
        const bool named = c == u':' && at + 1 < sql.size() && (sql.at(at + 1).isLetter() || sql.at(at + 1) == u'_');
        if (!named) {
            piece.sql += c;
            continue;
        }
        int end = at + 1;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
            ++end;
        const QString name = sql.mid(at + 1, end - at - 1);
        const auto found = parameters.constFind(name.toLower());
        if (found == parameters.cend())
            throw EngineError(QStringLiteral("%1: the parameter :%2 is not declared").arg(where, name));
        piece.sql += u'?';
        piece.values << found.value();
        at = end - 1;
    }
    return piece;
}
