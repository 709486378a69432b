#include "Expression.h"

#include "EngineError.h"

#include <cmath>

struct ExpressionNode {
    enum Kind { Literal, Field, Parameter, Special, Call, Binary, Negate } kind;
    QVariant literal;
    QString name;            // field, parameter, special, function, or the operator
    std::vector<std::shared_ptr<const ExpressionNode>> children;
    int depth = 1;           // of the tree below and including this node
};

namespace {

using Node = std::shared_ptr<const ExpressionNode>;

// Parsing, evaluating and freeing an expression all recurse along its depth, so a template
// nested deeper than any report needs is refused while it is read, not when the stack runs out.
constexpr int MaxDepth = 200;


class ExpressionParser {
public:
    ExpressionParser(const QString& text, const QString& where) : m_text(text), m_where(where) {}

    // Counts the parser's own recursion (parentheses, signs, function arguments).
    class Nesting {
    public:
        explicit Nesting(ExpressionParser& parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > MaxDepth)
                m_parser.fail(QStringLiteral("nested more than %1 deep").arg(MaxDepth));
        }
        ~Nesting() { --m_parser.m_nesting; }

    private:
        ExpressionParser& m_parser;
    };

    Node parse()
    {
        Node root = additive();
        skipSpaces();
        if (m_at < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_at)));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw EngineError(QStringLiteral("%1: expression \"%2\": %3").arg(m_where, quotedInMessage(m_text), what));
    }

    void skipSpaces()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    bool take(QChar c)
    {
        skipSpaces();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // A node over its children; a long chain of operators deepens the tree as nesting does.
    Node withChildren(std::shared_ptr<ExpressionNode> node, std::vector<Node> children)
    {
        for (const Node& child : children)
            node->depth = qMax(node->depth, child->depth + 1);
        if (node->depth > MaxDepth)
            fail(QStringLiteral("nested more than %1 deep").arg(MaxDepth));
        node->children = std::move(children);
        return node;
    }

    Node additive()
    {
        const Nesting nesting(*this);
        Node left = unary();
        for (;;) {
            skipSpaces();
            if (m_at >= m_text.size())
                return left;
            const QChar op = m_text.at(m_at);
            if (op != u'+' && op != u'-' && op != u'&')
                return left;
            ++m_at;
            auto node = std::make_shared<ExpressionNode>();
            node->kind = ExpressionNode::Binary;
            node->name = QString(op);
            left = withChildren(node, {left, unary()});
        }
    }

    Node unary()
    {
        if (take(u'-')) {
            const Nesting nesting(*this);
            auto node = std::make_shared<ExpressionNode>();
            node->kind = ExpressionNode::Negate;
            return withChildren(node, {unary()});
        }
        return primary();
    }

    Node primary()
    {
        skipSpaces();
        if (m_at >= m_text.size())
            fail(QStringLiteral("a value is missing"));
        auto node = std::make_shared<ExpressionNode>();
        const QChar c = m_text.at(m_at);
        if (c == u'(') {
            ++m_at;
            Node inner = additive();
            if (!take(u')'))
                fail(QStringLiteral("missing \")\""));
            return inner;
        }
        if (c == u'\'') {
            QString literal;
            ++m_at;
            for (;;) {
                if (m_at >= m_text.size())
                    fail(QStringLiteral("a quoted text is not closed"));
                if (m_text.at(m_at) == u'\'') {
                    if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == u'\'') {
                        literal += u'\'';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                literal += m_text.at(m_at++);
            }
            node->kind = ExpressionNode::Literal;
            node->literal = literal;
            return node;
        }
        if (c.isDigit() || c == u'.') {
            const int start = m_at;
            while (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == u'.'))
                ++m_at;
            const QString number = m_text.mid(start, m_at - start);
            node->kind = ExpressionNode::Literal;
            bool whole = false;
            const qint64 value = number.toLongLong(&whole);
            node->literal = whole ? QVariant(value) : QVariant(number.toDouble());
            return node;
        }
        const bool parameter = c == u'?';
        if (parameter)
            ++m_at;
        const int start = m_at;
        while (m_at < m_text.size() && (m_text.at(m_at).isLetterOrNumber() || m_text.at(m_at) == u'_'))
            ++m_at;
        const QString name = m_text.mid(start, m_at - start);
        if (name.isEmpty())
            fail(QStringLiteral("\"%1\" is not understood").arg(c));
        node->name = name;
        if (parameter) {
            node->kind = ExpressionNode::Parameter;
            return node;
        }
        if (take(u'(')) {
            node->kind = ExpressionNode::Call;
            static const QStringList functions = {QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("running"),
                                                  QStringLiteral("trim")};
            if (!functions.contains(name, Qt::CaseInsensitive))
                fail(QStringLiteral("unknown function %1").arg(name));
            node->name = name.toLower();
            skipSpaces();
            if (!take(u')')) {
                withChildren(node, {additive()});
                if (!take(u')'))
                    fail(QStringLiteral("missing \")\""));
            }
            const bool needsField = node->name == QLatin1String("sum") || node->name == QLatin1String("running");
            if (needsField && (node->children.size() != 1 || node->children.front()->kind != ExpressionNode::Field))
                fail(QStringLiteral("%1 takes one field").arg(node->name));
            return node;
        }
        node->kind = PageFields.contains(name) ? ExpressionNode::Special : ExpressionNode::Field;
        return node;
    }

    QString m_text;
    QString m_where;
    int m_at = 0;
    int m_nesting = 0;
};

QVariant evaluateNode(const ExpressionNode& node, const ExpressionScope& scope)
{
    switch (node.kind) {
    case ExpressionNode::Literal:
        return node.literal;
    case ExpressionNode::Field:
        return scope.field(node.name);
    case ExpressionNode::Parameter:
        return scope.parameter(node.name);
    case ExpressionNode::Special:
        return scope.special(node.name);
    case ExpressionNode::Negate: {
        const QVariant value = evaluateNode(*node.children.front(), scope);
        return isAmount(value) ? QVariant::fromValue(-amountOf(value)) : QVariant(-numberOf(value));
    }
    case ExpressionNode::Binary: {
        const QVariant left = evaluateNode(*node.children.at(0), scope);
        const QVariant right = evaluateNode(*node.children.at(1), scope);
        if (node.name == u"&")
            return plainText(left) + plainText(right);
        const bool plus = node.name == u"+";
        if (isAmount(left) || isAmount(right))
            return QVariant::fromValue(plus ? amountOf(left) + amountOf(right) : amountOf(left) - amountOf(right));
        return plus ? numberOf(left) + numberOf(right) : numberOf(left) - numberOf(right);
    }
    case ExpressionNode::Call:
        if (node.name == u"count")
            return scope.count();
        if (node.name == u"sum")
            return scope.sum(node.children.front()->name);
        if (node.name == u"running")
            return scope.running(node.children.front()->name);
        return node.children.empty() ? QString() : plainText(evaluateNode(*node.children.front(), scope)).trimmed();
    }
    return {};
}

void collectNode(const ExpressionNode& node, QStringList& fields, QStringList& summed, QStringList& parameters)
{
    if (node.kind == ExpressionNode::Field && !fields.contains(node.name, Qt::CaseInsensitive))
        fields << node.name;
    if (node.kind == ExpressionNode::Parameter && !parameters.contains(node.name, Qt::CaseInsensitive))
        parameters << node.name;
    if (node.kind == ExpressionNode::Call && (node.name == u"sum" || node.name == u"running")
        && !summed.contains(node.children.front()->name, Qt::CaseInsensitive))
        summed << node.children.front()->name;
    for (const auto& child : node.children)
        collectNode(*child, fields, summed, parameters);
}

bool nodeUsesPage(const ExpressionNode& node)
{
    if (node.kind == ExpressionNode::Special)
        return node.name == u"PageNumber" || node.name == u"TotalPages";
    for (const auto& child : node.children)
        if (nodeUsesPage(*child))
            return true;
    return false;
}

} // namespace

bool isAmount(const QVariant& value)
{
    return value.typeId() == qMetaTypeId<Amount>();
}

Amount amountOf(const QVariant& value)
{
    if (isAmount(value))
        return value.value<Amount>();
    return value.isNull() ? Amount() : Amount::fromDouble(numberOf(value));
}

double numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toDouble();
    default:
        return isAmount(value) ? value.value<Amount>().toDouble() : value.toString().trimmed().toDouble();
    }
}

QString plainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (isAmount(value))
        return value.value<Amount>().plainText();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

Expression Expression::parse(const QString& text, const QString& where)
{
    Expression expression;
    if (!text.trimmed().isEmpty())
        expression.m_root = ExpressionParser(text, where).parse();
    return expression;
}

QVariant Expression::evaluate(const ExpressionScope& scope) const
{
    return m_root ? evaluateNode(*m_root, scope) : QVariant();
}

QString Expression::fieldName() const
{
    return m_root && m_root->kind == ExpressionNode::Field ? m_root->name : QString();
}

void Expression::collect(QStringList& fields, QStringList& summed, QStringList& parameters) const
{
    if (m_root)
        collectNode(*m_root, fields, summed, parameters);
}

bool Expression::usesPageFields() const
{
    return m_root && nodeUsesPage(*m_root);
}

TextTemplate TextTemplate::parse(const QString& text, const QString& where)
{
    TextTemplate result;
    int at = 0;
    while (at < text.size()) {
        const int open = text.indexOf(u'{', at);
        if (open < 0) {
            result.m_parts.push_back({text.mid(at), {}});
            break;
        }
        const int close = text.indexOf(u'}', open);
        if (close < 0)
            throw EngineError(QStringLiteral("%1: \"{\" without \"}\" in \"%2\"").arg(where, text));
        result.m_parts.push_back({text.mid(at, open - at), Expression::parse(text.mid(open + 1, close - open - 1), where)});
        at = close + 1;
    }
    return result;
}

QString TextTemplate::evaluate(const ExpressionScope& scope) const
{
    QString out;
    for (const Part& part : m_parts)
        out += part.literal + plainText(part.expression.evaluate(scope));
    return out;
}

void TextTemplate::collect(QStringList& fields, QStringList& summed, QStringList& parameters) const
{
    for (const Part& part : m_parts)
        part.expression.collect(fields, summed, parameters);
}

bool TextTemplate::usesPageFields() const
{
    for (const Part& part : m_parts)
        if (part.expression.usesPageFields())
            return true;
    return false;
}
