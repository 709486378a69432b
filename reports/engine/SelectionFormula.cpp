/*
 * Compiles a selection formula in two passes. The constructor turns the whole text into tokens, so
 * a bad character or an unclosed quote is refused before parsing starts. compile() then descends
 * through or, and, and single clauses. Each clause writes a quoted column, an operator and a "?",
 * and appends its value to the shared list in the same order. Every error is an EngineError
 * carrying a 1-based position and the formula.
 */
#include "SelectionFormula.h"

#include "EngineError.h"

namespace {

// Each parenthesis costs the parser a few stack frames; a formula nested deeper than anyone
// writes is refused before it can exhaust the stack.
constexpr int MaxNesting = 100;

enum class TokenKind { Field, Number, Text, Operator, Word, Open, Close, End };

struct Token {
    TokenKind kind;
    QString text;  // the field's column, the number, the unquoted text, the operator or word
    QString table; // fields only
    int position;
};

class Parser {
public:
    Parser(const QString& formula, const QString& source, const QStringList& columns, const QString& like)
        : m_formula(formula), m_source(source), m_columns(columns), m_like(like)
    {
        tokenize();
    }

    // A formula of only whitespace leaves just the End token and compiles to an empty where, which
    // means every record. After the top-level disjunction, any leftover token is refused, such as
    // the ")" in "{v.a} = 1)".
    CompiledFormula compile()
    {
        CompiledFormula compiled;
        if (m_tokens.size() == 1) // only the end
            return compiled;
        compiled.where = disjunction(compiled.values);
        if (current().kind != TokenKind::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(current().text));
        return compiled;
    }

private:
    // Reports at the current token, so callers that have already taken the offending token step
    // m_next back first.
    [[noreturn]] void fail(const QString& what) const
    {
        throw EngineError(QStringLiteral("Error in formula at %1: %2 (%3)")
                              .arg(current().position + 1)
                              .arg(what, quotedInMessage(m_formula)));
    }

    const Token& current() const { return m_tokens.at(m_next); }
    Token take() { return m_tokens.at(m_next++); }
    bool atWord(const char* word) const
    {
        return current().kind == TokenKind::Word
               && current().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Or binds more loosely than and, as in SQL. So "{v.a} = 1 or {v.b} = 2 and {v.c} = 3" is
    // written without added parentheses and keeps its meaning.
    QString disjunction(QVariantList& values)
    {
        QString sql = conjunction(values);
        while (atWord("or")) {
            take();
            sql += QStringLiteral(" OR ") + conjunction(values);
        }
        return sql;
    }

    QString conjunction(QVariantList& values)
    {
        QString sql = clause(values);
        while (atWord("and")) {
            take();
            sql += QStringLiteral(" AND ") + clause(values);
        }
        return sql;
    }

    QString clause(QVariantList& values)
    {
        // The check comes before "(" is taken, so the error points at the 101st opening
        // parenthesis. The count drops again on the way out, so groups side by side do not add up.
        if (current().kind == TokenKind::Open) {
            if (m_nesting == MaxNesting)
                fail(QStringLiteral("parentheses nested more than %1 deep").arg(MaxNesting));
            take();
            ++m_nesting;
            const QString inner = disjunction(values);
            --m_nesting;
            if (current().kind != TokenKind::Close)
                fail(QStringLiteral("missing \")\""));
            take();
            return u'(' + inner + u')';
        }
        // A clause is always field, comparison, value, in that order; 2 = {v.a} is refused here.
        if (current().kind != TokenKind::Field)
            fail(QStringLiteral("a field such as {%1.column} expected").arg(m_source));
        const QString column = canonicalColumn(take());
        const bool like = atWord("like");
        if (!like && current().kind != TokenKind::Operator)
            fail(QStringLiteral("a comparison expected"));
        const QString op = like ? m_like : current().text;
        take();
        // The value is taken before its kind is checked, so on failure m_next steps back to point
        // the message at it, even when it is the End token.
        const Token value = take();
        if (value.kind != TokenKind::Number && value.kind != TokenKind::Text) {
            --m_next;
            fail(QStringLiteral("a number or a quoted text expected"));
        }
        // The like operator is m_like, with an ESCAPE naming the backslash that likePattern puts
        // before every literal %, _ and backslash.
        if (like) {
            if (value.kind != TokenKind::Text) {
                --m_next;
                fail(QStringLiteral("like takes a quoted text"));
            }
            values << likePattern(value.text);
            return u'"' + column + QStringLiteral("\" ") + m_like + QStringLiteral(" ? ESCAPE '\\'");
        }
        // {v.brn_num} = 2 binds the integer 2, while {v.name} = '2' binds the text "2".
        values << (value.kind == TokenKind::Number ? numberValue(value.text) : QVariant(value.text));
        return u'"' + column + QStringLiteral("\" ") + op + QStringLiteral(" ?");
    }

    // The table is compared ignoring case. The column comes back spelled as in `columns`, so
    // {QORBRANCHES.BRN_NUM} writes "brn_num" when that is the listed spelling. These errors carry
    // no position.
    QString canonicalColumn(const Token& field) const
    {
        if (field.table.compare(m_source, Qt::CaseInsensitive) != 0)
            throw EngineError(QStringLiteral("Error in formula: {%1.%2} does not name the report's data %3")
                                  .arg(field.table, field.text, m_source));
        for (const QString& column : m_columns)
            if (column.compare(field.text, Qt::CaseInsensitive) == 0)
                return column;
        throw EngineError(
            QStringLiteral("Error in formula: the field {%1.%2} is not known").arg(field.table, field.text));
    }

    // "-7" becomes the qint64 -7, while "2.5" fails toLongLong and becomes the double 2.5.
    static QVariant numberValue(const QString& text)
    {
        bool whole = false;
        const qint64 integer = text.toLongLong(&whole);
        return whole ? QVariant(integer) : QVariant(text.toDouble());
    }

    // The formula's wildcards * and ? become SQL's % and _; SQL's own become plain characters.
    // A backslash makes the character after it plain (\* is a star, \\ a backslash).
    static QString likePattern(const QString& pattern)
    {
        QString sql;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            QChar c = pattern.at(i);
            // Only a backslash with a character after it escapes; a trailing backslash stays
            // literal. For example, 'a\*b%' gives a*b\% and '*Main*' gives %Main%.
            const bool plain = c == u'\\' && i + 1 < pattern.size();
            if (plain)
                c = pattern.at(++i);
            if (!plain && c == u'*')
                sql += u'%';
            else if (!plain && c == u'?')
                sql += u'_';
            else if (c == u'%' || c == u'_' || c == u'\\')
                sql += QString(u'\\') + c;
            else
                sql += c;
        }
        return sql;
    }

    void tokenize()
    {
        int i = 0;
        const QString& f = m_formula;
        while (i < f.size()) {
            const QChar c = f.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            const int start = i;
            if (c == u'{') {
                // A dot past the closing brace, as in {table}.x, is refused. Table and column are
                // trimmed, so { v . a } reads table v, column a.
                const int close = f.indexOf(u'}', i);
                const int dot = f.indexOf(u'.', i);
                if (close < 0 || dot < 0 || dot > close)
                    throwAt(start, QStringLiteral("a field is written {table.column}"));
                m_tokens.append({TokenKind::Field, f.mid(dot + 1, close - dot - 1).trimmed(),
                                 f.mid(i + 1, dot - i - 1).trimmed(), start});
                i = close + 1;
            } else if (c == u'\'' || c == u'"') {
                QString text;
                ++i;
                bool closed = false;
                // A doubled quote stands for one, so 'it''s' gives it's; the other quote character
                // needs no doubling.
                while (i < f.size()) {
                    if (f.at(i) == c) {
                        if (i + 1 < f.size() && f.at(i + 1) == c) {
                            text += c;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    text += f.at(i++);
                }
                if (!closed)
                    throwAt(start, QStringLiteral("a quoted text is not closed"));
                m_tokens.append({TokenKind::Text, text, {}, start});
            } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < f.size() && (f.at(i + 1).isDigit()))) {
                ++i;
                while (i < f.size() && (f.at(i).isDigit() || f.at(i) == u'.'))
                    ++i;
                const QString number = f.mid(start, i - start);
                bool valid = false;
                number.toDouble(&valid);
                if (!valid || number.count(u'.') > 1)
                    throwAt(start, QStringLiteral("\"%1\" is not a number").arg(number));
                m_tokens.append({TokenKind::Number, number, {}, start});
            } else if (c == u'<' || c == u'>' || c == u'=') {
                QString op(c);
                ++i;
                if (i < f.size()
                    && ((c == u'<' && (f.at(i) == u'=' || f.at(i) == u'>')) || (c == u'>' && f.at(i) == u'=')))
                    op += f.at(i++);
                m_tokens.append({TokenKind::Operator, op, {}, start});
            } else if (c == u'(' || c == u')') {
                m_tokens.append({c == u'(' ? TokenKind::Open : TokenKind::Close, QString(c), {}, start});
                ++i;
            } else if (c.isLetter()) {
                while (i < f.size() && f.at(i).isLetter())
                    ++i;
                const QString word = f.mid(start, i - start);
                if (word.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0
                    && word.compare(QLatin1String("or"), Qt::CaseInsensitive) != 0
                    && word.compare(QLatin1String("like"), Qt::CaseInsensitive) != 0)
                    throwAt(start, QStringLiteral("\"%1\" is not understood").arg(word));
                m_tokens.append({TokenKind::Word, word, {}, start});
            } else {
                throwAt(start, QStringLiteral("\"%1\" is not understood").arg(c));
            }
        }
        // End sits at the formula's length, so an error there reports one past the last character.
        m_tokens.append({TokenKind::End, QStringLiteral("end of formula"), {}, int(f.size())});
    }

    [[noreturn]] void throwAt(int position, const QString& what) const
    {
        throw EngineError(
            QStringLiteral("Error in formula at %1: %2 (%3)").arg(position + 1).arg(what, quotedInMessage(m_formula)));
    }

    QString m_formula;
    QString m_source;
    QStringList m_columns;
    QString m_like;
    QList<Token> m_tokens;
    int m_next = 0;
    int m_nesting = 0;
};

} // namespace

CompiledFormula compileFormula(const QString& formula, const QString& source, const QStringList& columns,
                               const QString& like)
{
    return Parser(formula, source, columns, like).compile();
}
