#pragma once
// Backups of the embedded book: checked copies kept in the installation's Backups/ folder
// (beside Data/), and a book put back from one. A server's book is backed up by the server's
// own tools: every call here refuses it with a BackupError that says so.
#include "BookCheck.h"
#include "ConnectionSettings.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

namespace backups {

// A BackupError saying so when the book is on a server.
void requireFileBook(const ConnectionSettings& book);

// <installation>/Backups/ for the book <installation>/Data/<name>.
QString folderFor(const QString& bookFile);
// "QorimTrial-2026-12-14-163005.mdb": the book's name and the moment the copy was made.
QString fileName(const QString& bookFile, const QDateTime& made);
// The moment a backup's file name gives; invalid for any other name (a copy kept before a
// restore, a file of the user's), which the retention never drops.
QDateTime madeAt(const QString& fileName);

// Which of the backups made at `made` to keep: the newest of each of the 7 latest days that
// have one, of the 4 latest weeks (ISO weeks) and of the 12 latest months; newest first.
// Counted over the backups there are, not the calendar: a book left unused for a month keeps
// its last copies.
QList<QDateTime> toKeep(QList<QDateTime> made);

// Writes a copy of the book at `target`, which must not exist yet: a snapshot of one moment
// taken while other copies of the program may write, checked (the engine's integrity check,
// every table's rows and each branch's amount totals equal to the book's at that moment), and
// only then given the name `target`. What is left of a failed or interrupted one never has it.
// Returns what the book's rules found in it (checkBookRules): a backup of an unsound book is kept,
// and its findings told.
QList<BookFinding> writeBackup(const ConnectionSettings& book, const QString& target);
// A new backup in Backups/, then the older ones toKeep leaves out dropped; returns its path.
QString backUp(const ConnectionSettings& book, const QDateTime& now = QDateTime::currentDateTime());
// Whether Backups/ holds a backup made on `day`.
bool hasBackupOf(const QString& bookFile, QDate day);

// What a copy holds, shown before it replaces the book.
struct CopyDescription {
    QDateTime made;                         // from the backup's name, else the file's last change
    QList<QPair<qint64, QString>> branches; // number, "English name - Arabic name"
    qint64 vouchers = 0;
    QList<BookFinding> findings; // what the book's rules found in the copy
};

// A book put back from a copy. The copy is taken beside the book into a file of its own and
// checked there (as a backup is); only replaceBook() changes the book.
class Restore {
public:
    Restore(const ConnectionSettings& book, const QString& copy); // BackupError: no sound book
    ~Restore();                                                   // takes the unused file away
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

    const CopyDescription& description() const { return m_description; }
    // Keeps the current book as a backup ("...-before-restore.mdb", never dropped), then puts
    // the checked copy in its place in one rename. The caller holds the book alone
    // (BookPresence::tryAlone) and has closed its own connections to it. Returns the kept
    // backup's path. Stopped at any point, the book is the old one or the copy, whole.
    QString replaceBook();

private:
    ConnectionSettings m_book;
    QString m_prepared;
    CopyDescription m_description;
};

} // namespace backups
