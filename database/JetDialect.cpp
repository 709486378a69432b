#include "JetDialect.h"

#include <QList>

namespace {

enum class TokenKind { Space, Word, Number, Quoted, Symbol };

struct Token {
    TokenKind kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Reads up to the closing delimiter; a doubled closing quote stays inside the literal.
int quotedEnd(const QString& sql, int start, QChar close)
{
    int i = start + 1;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            if (close != u']' && i + 1 < sql.size() && sql.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return int(sql.size());
}

QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        int end = i + 1;
        TokenKind kind = TokenKind::Symbol;
        if (c.isSpace()) {
            kind = TokenKind::Space;
            while (end < sql.size() && sql.at(end).isSpace())
                ++end;
        } else if (c == u'\'' || c == u'"') {
            kind = TokenKind::Quoted;
            end = quotedEnd(sql, i, c);
        } else if (c == u'[') {
            kind = TokenKind::Quoted;
            end = quotedEnd(sql, i, u']');
        } else if (c.isDigit()) {
            kind = TokenKind::Number;
            while (end < sql.size() && (sql.at(end).isDigit() || sql.at(end) == u'.'))
                ++end;
        } else if (isWordChar(c)) {
            kind = TokenKind::Word;
            while (end < sql.size() && isWordChar(sql.at(end)))
                ++end;
        }
        tokens.append({kind, sql.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

bool isWord(const Token& token, const char* word)
{
    return token.kind == TokenKind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

int nextSolid(const QList<Token>& tokens, int from)
{
    while (from < tokens.size() && tokens.at(from).kind == TokenKind::Space)
        ++from;
    return from;
}

int previousSolid(const QList<Token>& tokens, int from)
{
    while (from >= 0 && tokens.at(from).kind == TokenKind::Space)
        --from;
    return from;
}

bool isName(const Token& token)
{
    return (token.kind == TokenKind::Word && !isWord(token, "mod"))
           || (token.kind == TokenKind::Quoted && token.text.startsWith(u'"'));
}

bool isSymbol(const Token& token, char16_t symbol)
{
    return token.kind == TokenKind::Symbol && token.text == QChar(symbol);
}

// The first and last token of the column name that is the whole left operand of the LIKE at
// `like` (a name, a.b, a quoted name; NOT may stand between), or {-1, -1} when it is anything
// else: a function's result, a part of a longer expression.
QPair<int, int> columnBeforeLike(const QList<Token>& tokens, int like)
{
    int last = previousSolid(tokens, like - 1);
    if (last >= 0 && isWord(tokens.at(last), "not"))
        last = previousSolid(tokens, last - 1);
    if (last < 0 || !isName(tokens.at(last)))
        return {-1, -1};
    int first = last;
    for (int dot = previousSolid(tokens, first - 1); dot > 0 && isSymbol(tokens.at(dot), u'.');
         dot = previousSolid(tokens, first - 1)) {
        const int qualifier = previousSolid(tokens, dot - 1);
        if (qualifier < 0 || !isName(tokens.at(qualifier)))
            return {-1, -1};
        first = qualifier;
    }
    const int before = previousSolid(tokens, first - 1);
    const bool wholeOperand = before < 0 || tokens.at(before).kind == TokenKind::Word
                              || isSymbol(tokens.at(before), u'(') || isSymbol(tokens.at(before), u',');
    return wholeOperand ? QPair<int, int>{first, last} : QPair<int, int>{-1, -1};
}

} // namespace

QString translateJet(const QString& jetSql, const QString& like, const QString& likeText)
{
    const QList<Token> tokens = tokenize(jetSql);
    QString out;
    out.reserve(jetSql.size() + 16);
    // Where in `out` each token went: a LIKE may wrap the column before it in a cast. Inserting
    // there moves only what follows, which no later LIKE looks back at.
    QList<qsizetype> written(tokens.size(), -1);
    // Limits waiting for the end of their select, by parenthesis depth.
    QList<QPair<int, QString>> pendingLimits;
    int depth = 0;
    int lastSolid = -1; // index of the last non-blank token written
    // A pattern after a replaced LIKE: Jet's has no escape character, some engines' a backslash.
    bool escapeLiteral = false;

    auto flushLimits = [&](int atDepth) {
        while (!pendingLimits.isEmpty() && pendingLimits.last().first >= atDepth) {
            out += QStringLiteral(" LIMIT ") + pendingLimits.last().second;
            pendingLimits.removeLast();
        }
    };

    for (int i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (isWord(token, "top") && lastSolid >= 0
            && (isWord(tokens.at(lastSolid), "select") || isWord(tokens.at(lastSolid), "distinct"))) {
            const int number = nextSolid(tokens, i + 1);
            if (number < tokens.size() && tokens.at(number).kind == TokenKind::Number) {
                pendingLimits.append({depth, tokens.at(number).text});
                i = nextSolid(tokens, number + 1) - 1;
                continue;
            }
        }
        if (token.kind == TokenKind::Symbol && token.text == u"(") {
            ++depth;
        } else if (token.kind == TokenKind::Symbol && token.text == u")") {
            flushLimits(depth);
            --depth;
        } else if (token.kind == TokenKind::Symbol && token.text == u";") {
            flushLimits(depth);
        }
        written[i] = out.size();
        if (isWord(token, "mod")) {
            out += u'%';
        } else if (!like.isEmpty() && isWord(token, "like")) {
            const auto [first, last] = likeText.isEmpty() ? QPair<int, int>{-1, -1} : columnBeforeLike(tokens, i);
            if (first >= 0 && written.at(first) >= 0) {
                out.insert(written.at(last) + tokens.at(last).text.size(), QStringLiteral(" AS ") + likeText + u')');
                out.insert(written.at(first), QStringLiteral("CAST("));
            }
            out += like;
            escapeLiteral = true;
        } else if (escapeLiteral && token.kind == TokenKind::Quoted && token.text.startsWith(u'\'')) {
            out += token.text + QStringLiteral(" ESCAPE ''");
            escapeLiteral = false;
        } else if (token.kind == TokenKind::Symbol && token.text == u"&") {
            out += QStringLiteral("||");
        } else {
            out += token.text;
        }
        escapeLiteral = escapeLiteral && (token.kind == TokenKind::Space || isWord(token, "like"));
        if (token.kind != TokenKind::Space)
            lastSolid = i;
    }
    flushLimits(0);
    return out;
}

bool holdsSecondStatement(const QString& sql)
{
    // Nearly every statement holds no semicolon at all: it needs no tokenizing.
    if (!sql.contains(u';'))
        return false;
    // A trigger's body (BEGIN ... END, with CASE ... END inside) holds statements of its own.
    int blockDepth = 0;
    bool creates = false, seenWord = false, ended = false;
    for (const Token& token : tokenize(sql)) {
        if (token.kind == TokenKind::Space)
            continue;
        if (ended)
            return true;
        if (token.kind == TokenKind::Word && !seenWord) {
            seenWord = true;
            creates = isWord(token, "create");
        }
        if (creates && (isWord(token, "begin") || isWord(token, "case")))
            ++blockDepth;
        else if (creates && isWord(token, "end"))
            --blockDepth;
        ended = blockDepth <= 0 && token.kind == TokenKind::Symbol && token.text == u";";
    }
    return false;
}
