#include "Dates.h"


#include <QLocale>
#include <QRegularExpression>

QString SavedDateFormat;

namespace dates {

namespace {
const QString sqlFormat = QStringLiteral("yyyy/MM/dd");
const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));

QString displayFormat()
{
    return SavedDateFormat.isEmpty() ? regionalShortFormat() : SavedDateFormat;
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
    const QString typed = text.trimmed();
    const QString format = displayFormat();
    QDate date = QLocale().toDate(typed, format);
    if (!date.isValid()) {
        // A year typed with two digits still means this century.
        QString shortYear = format;
        shortYear.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        date = QLocale().toDate(typed, shortYear);
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
    }
    return date;
}

} // namespace dates
