#pragma once
// Dates are shown and typed in the user's short date format and kept in the database as
// the text "yyyy/MM/dd".
#include <QDate>
#include <QString>

// The user's short date format (always with a four-digit year); the start-up sets it.
extern QString SavedDateFormat;

namespace dates {

// The regional short date format; a two-digit year is widened to four digits so that a
// date never loses its century.
QString regionalShortFormat();

QString toSqlText(const QDate& date);   // "2009/01/08"; empty for no date
QDate fromSqlText(const QString& text); // invalid when the text is no such date
QString toDisplay(const QDate& date);   // in SavedDateFormat; empty for no date
// What a user of the locale types, for every date field: day, month and year in the order of
// SavedDateFormat with one or two digits for the day and month and two or four for the year,
// or a four-digit year first (2026/1/20); "/", "-" or "." between them, Arabic-Indic digits
// and right-to-left marks taken as well; month names where the format has them. Invalid otherwise.
QDate fromDisplay(const QString& text);

} // namespace dates
