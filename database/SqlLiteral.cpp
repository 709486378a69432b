/*
 * Turns values into the literal text of SQL statements built as strings. Numbers must match a
 * pattern or NotANumber is thrown, texts are quoted with inner quotes doubled, and dates are
 * written as yyyy/MM/dd.
 */
#include "SqlLiteral.h"

#include "Amount.h"

#include <QRegularExpression>

namespace sql {

namespace {
QString doubledQuotes(const QString& value)
{
    // Trimming comes before doubling, so text, bareText and likeContains all drop outer blanks.
    QString escaped = value.trimmed();
    escaped.replace(u'\'', QStringLiteral("''"));
    return escaped;
}
} // namespace

NotANumber::NotANumber(const QString& text) : std::runtime_error("not a number: " + text.toStdString()), m_text(text) {}

bool isInteger(const QString& text)
{
    // At most 18 digits keeps every match within qint64.
    static const QRegularExpression integerPattern(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    return integerPattern.match(text.trimmed()).hasMatch();
}

QString integer(const QString& text)
{
    if (!isInteger(text))
        throw NotANumber(text);
    return text.trimmed();
}

QString integer(qint64 value)
{
    return QString::number(value);
}

QString amount(const QString& text)
{
    // Accepts "5", "5.", ".5" and "-5.25"; rejects exponents and a lone ".".
    static const QRegularExpression amountPattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!amountPattern.match(trimmed).hasMatch())
        throw NotANumber(text);
    return trimmed;
}

QString amount(double value)
{
    // Seventeen significant digits let the double be read back unchanged.
    return QString::number(value, 'g', 17);
}

QString amount(const Amount& value)
{
    return value.plainText();
}

QString text(const QString& value)
{
    // A blank goes before the closing quote: "O'Brien" gives 'O''Brien '.
    return u'\'' + doubledQuotes(value) + QStringLiteral(" '");
}

QString bareText(const QString& value)
{
    return u'\'' + doubledQuotes(value) + u'\'';
}

// Nothing trimmed or added: a copied book holds its texts as the original holds them.
QString storedText(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString date(const QDate& value)
{
    if (!value.isValid())
        return QStringLiteral("' '");
    return u'\'' + value.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" '");
}

QString likeContains(const QString& value)
{
    return QStringLiteral("'%") + doubledQuotes(value) + QStringLiteral("%'");
}

QString pad(const QString& value, int width)
{
    const QString trimmed = value.trimmed();
    // pad("42", 5) gives "00042"; longer values come back whole, never cut.
    return trimmed.size() >= width ? trimmed : QString(width - trimmed.size(), u'0') + trimmed;
}

QString pad(qint64 value, int width)
{
    return pad(QString::number(value), width);
}

} // namespace sql
