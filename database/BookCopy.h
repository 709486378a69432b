#pragma once
// A whole book copied to another place: from the embedded file to a server database, back, or
// from file to file. A business that outgrows one desk moves its book to a server this way.
#include "ConnectionSettings.h"

#include <QString>

#include <stdexcept>

class BookCopyError : public std::runtime_error {
public:
    explicit BookCopyError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; } // names places, never a password

private:
    QString m_text;
};

struct BookCopyReport {
    int tables = 0;
    qint64 rows = 0;
};

// Copies every table of the book at `from` into `to`, in one transaction on `to`. A file that
// is not there yet, or a database without tables, gets the schema first (on a server under the
// installer's rules); a book already there must be empty: it may hold nothing but the rows a new
// book is made with, which the copied ones replace. The voucher lines keep their order but may
// get new row ids; the day totals are summed again from the copied lines. Each table's row count
// and, per branch, the sums of its amount columns are then compared with the original's: any
// difference undoes the copy. The original is held still (its write lock) while it is read.
// A BookCopyError says what went wrong; the target is then as it was (a file made for the copy
// is taken away again).
BookCopyReport copyBook(const ConnectionSettings& from, const ConnectionSettings& to);
