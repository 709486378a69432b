/*
 * Turns a cell expression's text into a tree of shared ExpressionNode objects and answers
 * questions about that tree. ExpressionParser reads by recursive descent, with one method per
 * precedence level from expression() (or) down to primary(). It walks m_at through the text and
 * throws an EngineError naming `where` at the first thing it cannot read. Nesting is limited
 * twice: once by the parser's own recursion and once by each node's depth. Aggregate calls get a
 * termKey spelt by canonical(), and collectNode() gathers those terms, the fields read outside
 * them and the "?" parameters. TextTemplate splits literal text around {…} expressions and, when
 * evaluated, wraps each non-empty value in isolate marks that paragraphRightToLeft() later skips.
 */
#include "Expression.h"

#include "EngineError.h"
#include "ExpressionNode.h"

#include <algorithm>

namespace {

using Node = ExpressionNodePtr;

// Parsing, evaluating and freeing an expression all recurse along its depth, so a template
// nested deeper than any report needs is refused while it is read, not when the stack runs out.
constexpr int MaxDepth = 200;

// Bounds on how many arguments a function accepts; for an aggregate call, call() counts the value
// and its optional "if" condition as one.
struct FunctionArity {
    const char* name;
    int least;
    int most;
};

const FunctionArity Functions[] = {
    {"sum", 1, 1}, {"count", 0, 1}, {"running", 1, 1}, {"trim", 0, 1}, {"abs", 1, 1},   {"min", 2, 2},
    {"max", 2, 2}, {"round", 1, 2}, {"amount", 1, 2},  {"date", 1, 2}, {"words", 1, 4},
};

// Matched without regard to case, so SUM(x) finds the "sum" entry; any other name gives null,
// which call() turns into an "unknown function" error.
const FunctionArity* functionNamed(const QString& name)
{
    for (const FunctionArity& function : Functions)
        if (name.compare(QLatin1String(function.name), Qt::CaseInsensitive) == 0)
            return &function;
    return nullptr;
}

// The text a term is known by: two sums spelt alike share one total.
QString canonical(const ExpressionNode* node)
{
    // A null child, such as an absent condition, spells as empty, so sum(x) gets the key "x if "
    // and count() the key "#".
    if (!node)
        return {};
    switch (node->kind) {
    case ExpressionNode::Literal:
        // Texts keep their quotes, so the text 'a' and the field a spell differently.
        return node->literal.typeId() == QMetaType::QString ? u'\'' + node->literal.toString() + u'\''
                                                            : node->literal.toString();
    case ExpressionNode::Field:
    case ExpressionNode::Special:
        // Lower-cased, so sum(Amount) and sum(amount) share one total.
        return node->name.toLower();
    case ExpressionNode::Parameter:
        return u'?' + node->name.toLower();
    case ExpressionNode::Negate:
        return QStringLiteral("-(%1)").arg(canonical(node->children.front().get()));
    case ExpressionNode::Not:
        return QStringLiteral("not(%1)").arg(canonical(node->children.front().get()));
    case ExpressionNode::Binary:
        // Every operator is fully parenthesised, so a+b*c spells "(a + (b * c))" and differently
        // grouped terms never share a key.
        return QStringLiteral("(%1 %2 %3)")
            .arg(canonical(node->children.at(0).get()), node->name, canonical(node->children.at(1).get()));
    case ExpressionNode::Conditional:
        return QStringLiteral("if(%1,%2,%3)")
            .arg(canonical(node->children.at(0).get()), canonical(node->children.at(1).get()),
                 canonical(node->children.at(2).get()));
    case ExpressionNode::Call: {
        QStringList arguments;
        for (const Node& child : node->children)
            arguments << canonical(child.get());
        // call() already lower-cased the name, so a nested call's spelling does not change the
        // key.
        return node->name + u'(' + arguments.join(u',') + u')';
    }
    }
    return {};
}

// Reads one expression from m_text by advancing m_at; each parser is used once, through parse(),
// and every error it raises quotes m_where and the whole text.
class ExpressionParser {
public:
    ExpressionParser(const QString& text, const QString& where) : m_text(text), m_where(where) {}

    // Counts the parser's own recursion (parentheses, signs, function arguments).
    class Nesting {
    public:
        explicit Nesting(ExpressionParser& parser) : m_parser(parser)
        {
            // Counts the levels now open; entering level 201 fails before the recursion it guards
            // goes any further.
            if (++m_parser.m_nesting > MaxDepth)
                m_parser.fail(QStringLiteral("nested more than %1 deep").arg(MaxDepth));
        }
        ~Nesting() { --m_parser.m_nesting; }

    private:
        ExpressionParser& m_parser;
    };

    // Everything after the root must be blank: in "a b" the parser reads a, stops at "b" and fails
    // with an "unexpected" error.
    Node parse()
    {
        Node root = expression();
        skipSpaces();
        if (m_at < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(quotedInMessage(m_text.mid(m_at))));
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

    // Any spaces skipped stay consumed whether or not c matches.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Has no word-boundary test and compares with case, so it suits operator symbols only.
    bool takeText(QStringView text)
    {
        skipSpaces();
        if (QStringView(m_text).mid(m_at).startsWith(text)) {
            m_at += int(text.size());
            return true;
        }
        return false;
    }

    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // A word such as "and" only where a whole name stands.
    bool takeWord(QLatin1String word)
    {
        skipSpaces();
        const int end = m_at + int(word.size());
        if (end > m_text.size() || QStringView(m_text).mid(m_at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && isNameChar(m_text.at(end)))
            return false;
        m_at = end;
        return true;
    }

    // Looks ahead without consuming anything: m_at is restored, including any spaces takeWord
    // skipped.
    bool atWord(QLatin1String word)
    {
        const int at = m_at;
        const bool found = takeWord(word);
        m_at = at;
        return found;
    }

    // A node over its children; a long chain of operators deepens the tree as nesting does.
    Node withChildren(std::shared_ptr<ExpressionNode> node, std::vector<Node> children)
    {
        // A node sits one deeper than its deepest child, and null children add nothing. Because +
        // and * loop rather than recurse, "1+1+…" with 250 terms opens no extra parser level yet
        // builds a left-leaning tree past MaxDepth, so it is refused here.
        for (const Node& child : children)
            if (child)
                node->depth = qMax(node->depth, child->depth + 1);
        if (node->depth > MaxDepth)
            fail(QStringLiteral("nested more than %1 deep").arg(MaxDepth));
        node->children = std::move(children);
        return node;
    }

    Node binary(const QString& op, Node left, Node right)
    {
        auto node = std::make_shared<ExpressionNode>();
        node->kind = ExpressionNode::Binary;
        node->name = op;
        return withChildren(node, {std::move(left), std::move(right)});
    }

    // The loosest level, which every parenthesis, argument and if-branch re-enters; it is the only
    // binary level that counts nesting.
    Node expression()
    {
        const Nesting nesting(*this);
        Node left = conjunction();
        // Left-associative: a or b or c becomes ((a or b) or c).
        while (takeWord(QLatin1String("or")))
            left = binary(QStringLiteral("or"), left, conjunction());
        return left;
    }

    Node conjunction()
    {
        Node left = negation();
        while (takeWord(QLatin1String("and")))
            left = binary(QStringLiteral("and"), left, negation());
        return left;
    }

    // not binds more loosely than comparisons, so "not a = b" reads as not (a = b). Repeated not
    // recurses, which is why it opens its own Nesting.
    Node negation()
    {
        if (takeWord(QLatin1String("not"))) {
            const Nesting nesting(*this);
            auto node = std::make_shared<ExpressionNode>();
            node->kind = ExpressionNode::Not;
            return withChildren(node, {negation()});
        }
        return comparison();
    }

    // Reads at most one comparison: in "a < b < c" the second < is left unread and parse() fails
    // on it. Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
    Node comparison()
    {
        Node left = additive();
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (takeText(QString::fromLatin1(op)))
                return binary(QString::fromLatin1(op), left, additive());
        }
        return left;
    }

    // & joins text at the same precedence as + and -, so 'No. ' & n + 1 reads as ('No. ' & n) + 1.
    // A '-' here is always binary, because one that opens an operand is taken by unary().
    Node additive()
    {
        Node left = multiplicative();
        for (;;) {
            skipSpaces();
            if (m_at >= m_text.size())
                return left;
            const QChar op = m_text.at(m_at);
            if (op != u'+' && op != u'-' && op != u'&')
                return left;
            ++m_at;
            left = binary(QString(op), left, multiplicative());
        }
    }

    Node multiplicative()
    {
        Node left = unary();
        for (;;) {
            skipSpaces();
            if (m_at >= m_text.size())
                return left;
            const QChar op = m_text.at(m_at);
            if (op != u'*' && op != u'/')
                return left;
            ++m_at;
            left = binary(QString(op), left, unary());
        }
    }

    // Minus binds tightest. Repeated signs such as --x recurse, so each one counts a nesting
    // level; a negative literal is a Negate node over a positive number.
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

    // Starts at the opening quote. A doubled quote inside stands for one, so 'it''s' yields it's,
    // and reaching the end of the text first is an error.
    Node quoted()
    {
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
        auto node = std::make_shared<ExpressionNode>();
        node->kind = ExpressionNode::Literal;
        node->literal = literal;
        return node;
    }

    // Takes digits and dots without checking their order, then tries a whole number before a
    // fraction. "12" gives a qint64, "1.5" and ".5" give doubles, a whole too large for 64 bits
    // gives a double, and "1.2.3" is an error.
    Node number()
    {
        const int start = m_at;
        while (m_at < m_text.size() && (m_text.at(m_at).isDigit() || m_text.at(m_at) == u'.'))
            ++m_at;
        const QString digits = m_text.mid(start, m_at - start);
        auto node = std::make_shared<ExpressionNode>();
        node->kind = ExpressionNode::Literal;
        bool whole = false;
        const qint64 value = digits.toLongLong(&whole);
        bool valid = whole;
        const double fraction = whole ? 0 : digits.toDouble(&valid);
        if (!valid)
            fail(QStringLiteral("\"%1\" is not a number").arg(digits));
        node->literal = whole ? QVariant(value) : QVariant(fraction);
        return node;
    }

    // Runs after "if" is taken. Each part is a full expression, so a branch may hold and/or, and
    // the else branch is required.
    Node conditional()
    {
        const Nesting nesting(*this);
        auto node = std::make_shared<ExpressionNode>();
        node->kind = ExpressionNode::Conditional;
        Node condition = expression();
        if (!takeWord(QLatin1String("then")))
            fail(QStringLiteral("\"if\" without \"then\""));
        Node whenTrue = expression();
        if (!takeWord(QLatin1String("else")))
            fail(QStringLiteral("\"if\" without \"else\""));
        return withChildren(node, {condition, whenTrue, expression()});
    }

    // Runs after the name and "(" are taken, so m_at stands either at the first argument or at
    // ")".
    Node call(const QString& name)
    {
        const FunctionArity* function = functionNamed(name);
        if (!function)
            fail(QStringLiteral("unknown function %1").arg(name));
        auto node = std::make_shared<ExpressionNode>();
        node->kind = ExpressionNode::Call;
        node->name = name.toLower();
        std::vector<Node> arguments;
        // Aggregate calls read one value plus an optional "if" condition, never a comma list, so
        // their children are [value, condition] and either may be null.
        const bool aggregate = isAggregate(*node);
        if (!take(u')')) {
            const Nesting nesting(*this);
            // count's one argument is a condition, not a value, so it goes second and the value
            // stays null; each matching row then counts one.
            if (node->name == u"count") {
                takeWord(QLatin1String("if")); // count(if c) reads as count(c)
                arguments = {nullptr, expression()};
            } else {
                do
                    arguments.push_back(expression());
                while (!aggregate && take(u','));
                if (aggregate)
                    arguments.push_back(takeWord(QLatin1String("if")) ? expression() : nullptr);
            }
            if (!take(u')'))
                fail(QStringLiteral("missing \")\""));
        } else if (node->name == u"count") {
            arguments = {nullptr, nullptr};
        }
        // An aggregate counts as one value however its condition is written, so sum() with nothing
        // inside gives 0 and fails its bounds.
        const int given = aggregate ? (arguments.empty() ? 0 : 1) : int(arguments.size());
        if (given < function->least || given > function->most)
            fail(QStringLiteral("%1 takes %2 to %3 values").arg(node->name).arg(function->least).arg(function->most));
        // Sums may not nest: sum(x * sum(y)) fails here.
        if (aggregate) {
            for (const Node& argument : arguments)
                if (argument && usesAggregate(*argument))
                    fail(QStringLiteral("%1 cannot hold another sum").arg(node->name));
            // The key is canonical()'s spelling: sum(Price * Qty if Paid) gets "(price * qty) if
            // paid", and count(if Paid) gets "#paid".
            node->termKey = node->name == u"count" ? u'#' + canonical(arguments.at(1).get())
                                                   : canonical(arguments.at(0).get()) + QStringLiteral(" if ")
                                                         + canonical(arguments.at(1).get());
        }
        return withChildren(node, std::move(arguments));
    }

    static bool usesAggregate(const ExpressionNode& node)
    {
        if (isAggregate(node))
            return true;
        for (const Node& child : node.children)
            if (child && usesAggregate(*child))
                return true;
        return false;
    }

    // Decides by the first character. "(" starts a group, a quote a text, a digit or dot a number,
    // and the word if a conditional. "?" starts a parameter; anything else is a name, which
    // becomes a call when "(" follows and a field otherwise.
    Node primary()
    {
        skipSpaces();
        if (m_at >= m_text.size())
            fail(QStringLiteral("a value is missing"));
        const QChar c = m_text.at(m_at);
        // Returns the inner node itself, so (a) adds no depth and is still a plain field.
        if (c == u'(') {
            ++m_at;
            Node inner = expression();
            if (!take(u')'))
                fail(QStringLiteral("missing \")\""));
            return inner;
        }
        if (c == u'\'')
            return quoted();
        if (c.isDigit() || c == u'.')
            return number();
        if (takeWord(QLatin1String("if")))
            return conditional();
        // The ? is skipped and the name after it becomes a Parameter; a lone ? leaves an empty
        // name and fails as not understood.
        const bool parameter = c == u'?';
        if (parameter)
            ++m_at;
        const int start = m_at;
        while (m_at < m_text.size() && isNameChar(m_text.at(m_at)))
            ++m_at;
        const QString name = m_text.mid(start, m_at - start);
        if (name.isEmpty())
            fail(QStringLiteral("\"%1\" is not understood").arg(c));
        // A keyword where a value belongs means the operand before it is absent, as in "a and and
        // b".
        for (const char* word : {"and", "or", "not", "then", "else"})
            if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("a value is missing before \"%1\"").arg(name));
        auto node = std::make_shared<ExpressionNode>();
        node->name = name;
        if (parameter) {
            node->kind = ExpressionNode::Parameter;
            return node;
        }
        // Spaces may stand between a name and its "(", because take() skips them.
        if (take(u'('))
            return call(name);
        // Only the exact spellings in PageFields become page fields; contains() compares with
        // case, so pagenumber is read as a row field.
        node->kind = PageFields.contains(name) ? ExpressionNode::Special : ExpressionNode::Field;
        return node;
    }

    QString m_text;
    QString m_where;
    // Index of the next unread character; only atWord() ever moves it back.
    int m_at = 0;
    int m_nesting = 0;
};

// Fields are matched without case, keeping the first spelling met. Terms are matched by key, so
// the first node of each spelling supplies the SumTerm's value and condition.
void collectNode(const ExpressionNode& node, QStringList& fields, QList<SumTerm>& terms, QStringList& parameters)
{
    if (node.kind == ExpressionNode::Field && !fields.contains(node.name, Qt::CaseInsensitive))
        fields << node.name;
    if (node.kind == ExpressionNode::Parameter && !parameters.contains(node.name, Qt::CaseInsensitive))
        parameters << node.name;
    if (isAggregate(node)) {
        const bool known =
            std::any_of(terms.cbegin(), terms.cend(), [&](const SumTerm& term) { return term.key == node.termKey; });
        if (!known)
            terms.append({node.termKey, node.children.at(0), node.children.at(1)});
        // The fields inside are read row by row, not shown: only their parameters are gathered here.
        QStringList inner;
        // These lists are thrown away: the inner fields are dropped, and call() refuses nested
        // sums.
        QList<SumTerm> none;
        for (const auto& child : node.children)
            if (child)
                collectNode(*child, inner, none, parameters);
        // Returning here keeps fields that are only summed out of the caller's list.
        return;
    }
    for (const auto& child : node.children)
        if (child)
            collectNode(*child, fields, terms, parameters);
}

// Unlike collectNode, this descends into sums too, so a field read only inside sum() is still
// listed.
void collectAll(const ExpressionNode& node, QStringList& fields)
{
    if (node.kind == ExpressionNode::Field && !fields.contains(node.name, Qt::CaseInsensitive))
        fields << node.name;
    for (const auto& child : node.children)
        if (child)
            collectAll(*child, fields);
}

// Takes a plain function pointer, which is why usesSums() passes a lambda that captures nothing.
bool nodeUses(const ExpressionNode& node, bool (*test)(const ExpressionNode&))
{
    if (test(node))
        return true;
    for (const auto& child : node.children)
        if (child && nodeUses(*child, test))
            return true;
    return false;
}

// Only these two names count; PrintDate, CompanyName and ReportTitle do not make usesPageFields()
// true.
bool isPageField(const ExpressionNode& node)
{
    return node.kind == ExpressionNode::Special && (node.name == u"PageNumber" || node.name == u"TotalPages");
}

} // namespace

// Blank or all-space text gives an empty expression rather than an error; it evaluates to null and
// isTrue() holds.
Expression Expression::parse(const QString& text, const QString& where)
{
    Expression expression;
    if (!text.trimmed().isEmpty())
        expression.m_root = ExpressionParser(text, where).parse();
    return expression;
}

Expression Expression::ofNode(std::shared_ptr<const ExpressionNode> node)
{
    Expression expression;
    expression.m_root = std::move(node);
    return expression;
}

QVariant Expression::evaluate(const ExpressionScope& scope) const
{
    return m_root ? evaluateNode(*m_root, scope) : QVariant();
}

// An empty expression is true, so a blank condition holds.
bool Expression::isTrue(const ExpressionScope& scope) const
{
    return !m_root || truthOf(evaluateNode(*m_root, scope));
}

// Empty unless the whole expression is a single field, so (Amount) qualifies but Amount + 0 does
// not.
QString Expression::fieldName() const
{
    return m_root && m_root->kind == ExpressionNode::Field ? m_root->name : QString();
}

void Expression::collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameters) const
{
    if (m_root)
        collectNode(*m_root, fields, terms, parameters);
}

void Expression::collectAllFields(QStringList& fields) const
{
    if (m_root)
        collectAll(*m_root, fields);
}

bool Expression::usesPageFields() const
{
    return m_root && nodeUses(*m_root, isPageField);
}

// An aggregate named running does not count here.
bool Expression::usesSums() const
{
    return m_root && nodeUses(*m_root, [](const ExpressionNode& node) {
               return isAggregate(node) && node.name != u"running";
           });
}

// Braces do not nest: each { closes at the next }. So "Page {PageNumber} of {TotalPages}" gives
// the parts ("Page ", PageNumber) and (" of ", TotalPages). Text after the last } becomes a final
// part with an empty expression, and a } with no { before it is plain text.
TextTemplate TextTemplate::parse(const QString& text, const QString& where)
{
    TextTemplate result;
    int at = 0;
    while (at < text.size()) {
        const int open = int(text.indexOf(u'{', at));
        if (open < 0) {
            result.m_parts.push_back({text.mid(at), {}});
            break;
        }
        const int close = int(text.indexOf(u'}', open));
        if (close < 0)
            throw EngineError(QStringLiteral("%1: \"{\" without \"}\" in \"%2\"").arg(where, quotedInMessage(text)));
        result.m_parts.push_back(
            {text.mid(at, open - at), Expression::parse(text.mid(open + 1, close - open - 1), where)});
        at = close + 1;
    }
    return result;
}

QString TextTemplate::evaluate(const ExpressionScope& scope) const
{
    // A text that is one value alone needs no isolation: the cell takes the value's direction.
    if (m_parts.size() == 1 && m_parts.front().literal.isEmpty())
        return plainText(m_parts.front().expression.evaluate(scope));
    // Otherwise each non-empty value is wrapped in IsolateStart…IsolateEnd, so "Total: {x}" with x
    // = 5 gives "Total: ", U+2068, "5", U+2069. An empty value adds no marks.
    QString out;
    for (const Part& part : m_parts) {
        out += part.literal;
        if (part.expression.isEmpty())
            continue;
        const QString value = plainText(part.expression.evaluate(scope));
        if (!value.isEmpty())
            out += IsolateStart + value + IsolateEnd;
    }
    return out;
}

void TextTemplate::collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameters) const
{
    for (const Part& part : m_parts)
        part.expression.collect(fields, terms, parameters);
}

void TextTemplate::collectAllFields(QStringList& fields) const
{
    for (const Part& part : m_parts)
        part.expression.collectAllFields(fields);
}

bool TextTemplate::usesPageFields() const
{
    return std::any_of(m_parts.cbegin(), m_parts.cend(),
                       [](const Part& part) { return part.expression.usesPageFields(); });
}

bool TextTemplate::usesSums() const
{
    return std::any_of(m_parts.cbegin(), m_parts.cend(), [](const Part& part) { return part.expression.usesSums(); });
}

// One entry per part, including the empty expressions of parts that are only text.
QList<Expression> TextTemplate::expressions() const
{
    QList<Expression> all;
    for (const Part& part : m_parts)
        all << part.expression;
    return all;
}

QString withoutIsolates(QString text)
{
    text.remove(IsolateStart);
    text.remove(IsolateEnd);
    return text;
}

// Each LRI, RLI or FSI opens a level and each PDI closes one, never going below zero. Only
// characters outside every isolate are weighed, and the first strong one decides. "Total "
// followed by an isolated value returns false at T; an isolated value alone, or digits alone
// (which are not strong), return otherwise.
bool paragraphRightToLeft(const QString& text, bool otherwise)
{
    int isolated = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) { // LRI, RLI, FSI
            ++isolated;
        } else if (c == IsolateEnd) {
            isolated = qMax(0, isolated - 1);
        } else if (isolated == 0) {
            const QChar::Direction direction = c.direction();
            if (direction == QChar::DirL)
                return false;
            if (direction == QChar::DirR || direction == QChar::DirAL)
                return true;
        }
    }
    return otherwise;
}
