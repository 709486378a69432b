#pragma once
// The only way user input enters a statement: validated numbers and quoted texts.

#include <QDate>
#include <QString>

#include <stdexcept>

class Amount;

namespace sql {

// A text that should hold a number and does not; it is never composed into a statement.
class NotANumber : public std::runtime_error {
public:
    explicit NotANumber(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

bool isInteger(const QString& text);  // optional sign and digits, after trimming
QString integer(const QString& text); // the trimmed text, or NotANumber
QString integer(qint64 value);
QString amount(const QString& text); // a plain decimal number, or NotANumber
QString amount(double value);
QString amount(const Amount& value); // exact, as plain digits

QString text(const QString& value);         // 'O''Neil ' : trimmed, quotes doubled, one blank
QString bareText(const QString& value);     // 'O''Neil'  : the same without the blank
QString storedText(const QString& value);   // a text read from a book, exactly as stored (a copy)
QString date(const QDate& value);           // '2009/01/08 ', or ' ' for no date
QString likeContains(const QString& value); // '%O''Neil%' for column like ...

// padN: the decimal text, trimmed, with zeros in front up to `width`; a longer text unchanged.
QString pad(const QString& value, int width);
QString pad(qint64 value, int width);

} // namespace sql
