#include "Dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

QString SavedDateFormat;

namespace dates {

namespace {
const QString sqlFormat = QStringLiteral("yyyy/MM/dd");
const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));

QString displayFormat()
{
    return SavedDateFormat.isEmpty() ? regionalShortFormat() : SavedDateFormat;
}

// Arabic formats hold right-to-left marks around their separators; nobody types them.
QString withoutMarks(QString text)
{
    static const QRegularExpression marks(
        QStringLiteral("[\\x{061C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

// What the user typed without the marks and with every digit (Arabic-Indic ones too) as 0-9.
QString plainTyping(const QString& text)
{
    QString plain = withoutMarks(text).trimmed();
    for (QChar& c : plain)
        if (c.digitValue() >= 0)
            c = QChar(u'0' + c.digitValue());
    return plain;
}

// Where day, month and year stand in a format: "dMy", "Mdy", "yMd" ...
QString fieldOrder(const QString& format)
{
    QString order;
    for (const QChar c : format)
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

QDate yearMonthDay(const QString& year, const QString& month, const QString& day)
{
    if (day.size() > 2 || month.size() > 2 || (year.size() != 2 && year.size() != 4))
        return {};
    // A year typed with two digits still means this century.
    const int fullYear = year.size() == 2 ? 2000 + year.toInt() : year.toInt();
    return QDate(fullYear, month.toInt(), day.toInt());
}

// Three numbers in the order of the user's format, one or two digits for the day and the
// month, two or four for the year; a four-digit year in front is always year, month, day.
QDate fromNumbers(const QString& typed, const QString& format)
{
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})\\s*[/.-]\\s*(\\d{1,4})\\s*[/.-]\\s*(\\d{1,4})$"));
    const QRegularExpressionMatch match = numeric.match(typed);
    if (!match.hasMatch())
        return {};
    const QStringList parts{match.captured(1), match.captured(2), match.captured(3)};
    if (parts[0].size() == 4)
        return yearMonthDay(parts[0], parts[1], parts[2]);
    const QString order = fieldOrder(format);
    return yearMonthDay(parts[order.indexOf(u'y')], parts[order.indexOf(u'M')], parts[order.indexOf(u'd')]);
}
} // namespace

QString regionalShortFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString toSqlText(const QDate& date)
{
    return date.isValid() ? date.toString(sqlFormat) : QString();
}

QDate fromSqlText(const QString& text)
{
    return QDate::fromString(text.trimmed(), sqlFormat);
}

QString toDisplay(const QDate& date)
{
    return date.isValid() ? QLocale().toString(date, displayFormat()) : QString();
}

QDate fromDisplay(const QString& text)
{
    const QString typed = plainTyping(text);
    if (typed.isEmpty())
        return {};
    const QString format = withoutMarks(displayFormat());
    if (const QDate date = fromNumbers(typed, format); date.isValid())
        return date;
    // A format with month names ("13 Dec 2026") is read by the locale.
    QDate date = QLocale().toDate(typed, format);
    if (!date.isValid()) {
        QString shortYear = format;
        shortYear.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        date = QLocale().toDate(typed, shortYear);
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    return date;
}

} // namespace dates
