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

} // namespace

QString translateJet(const QString& jetSql, const QString& like)
{
    const QList<Token> tokens = tokenize(jetSql);
    QString out;
    out.reserve(jetSql.size() + 16);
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
        if (isWord(token, "mod")) {
            out += u'%';
        } else if (!like.isEmpty() && isWord(token, "like")) {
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
