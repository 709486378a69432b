#pragma once
// Everything that differs between database engines, answered in one place: one class per
// engine. The rest of the program writes the Jet dialect, portable SQL and the words below;
// only a dialect spells an engine's own SQL.
#include "ConnectionSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;

// What went wrong, read from the engine's own error code rather than from its text.
enum class StoreErrorKind { Other, Unique, Check, TooLong, Busy, LostConnection };

class Dialect {
public:
    virtual ~Dialect() = default;

    // The dialect of a connection made with Qt's driver of that name.
    static const Dialect& forDriver(const QString& driverName);
    // The dialect of the engine the settings name.
    static const Dialect& forSettings(const ConnectionSettings& settings);

    virtual QString driverName() const = 0;

    // Opening. A book the user may not change is opened for reading, and nothing is written to
    // it at open or close.
    virtual bool isReadOnlySource(const ConnectionSettings& settings) const = 0;
    // Opens with the engine's settings (waiting for a busy book, write-ahead log, planner
    // settings); StoreError when it cannot, saying where without the password.
    virtual void open(QSqlDatabase& db, const ConnectionSettings& settings, bool readOnly) const = 0;
    // Keeps the planner's statistics current as a connection closes; quietly does nothing
    // when the book is busy.
    virtual void beforeClose(QSqlDatabase& db) const = 0;
    // Measures the planner's statistics anew after most of a book was written at once (a copy):
    // the figures of the empty book it was would mislead the planner. Quiet when it cannot.
    virtual void measureStatistics(QSqlDatabase& db) const = 0;

    // The database has a table, view, index or trigger so named.
    virtual bool holds(QSqlDatabase& db, const QString& name) const = 0;
    // Begins a transaction that holds the write lock from the start.
    virtual void beginWrite(QSqlDatabase& db) const = 0;
    // Whether the transaction beginWrite began still holds the lock (it was not ended meanwhile).
    virtual bool holdsWriteLock(QSqlDatabase&) const { return true; }
    // Replication: where the book's log stands after a commit, and whether a standby has
    // replayed it that far. An engine without standbys has nothing to wait for.
    virtual QString writePosition(QSqlDatabase&) const { return {}; }
    virtual bool hasReplayed(QSqlDatabase&, const QString&) const { return true; }
    // The row id given to the row the connection inserted last.
    virtual qint64 lastInsertedRowId(QSqlDatabase& db) const = 0;
    // The name of a table's row id column: stable for a row's life, usable in where clauses.
    virtual QString rowIdColumn() const = 0;
    // A statement in the Jet dialect, in the engine's own. Jet's `like` ignores case, so an
    // engine whose LIKE does not gets its own word for it here.
    virtual QString translate(const QString& jetSql) const = 0;
    // The engine's operator for a like-pattern that ignores case, as Jet's `like` does.
    virtual QString likeIgnoringCase() const = 0;

    virtual StoreErrorKind errorKind(const QSqlError& error) const = 0;
    // The engine's words for an error, without the driver's frame around them.
    virtual QString errorText(const QSqlError& error) const;

    // The report engine's connection reads far more than a window's.
    virtual void prepareForReports(QSqlDatabase& db) const = 0;
    // Around a read of most of a book's indexes at random (a grouped report).
    virtual void beginWideRead(QSqlDatabase& db) const = 0;
    virtual void endWideRead(QSqlDatabase& db) const = 0;
    // A select of `select`'s rows after the first `offset`.
    virtual QString rowsAfter(const QString& select, qint64 offset) const = 0;
    // Whether one connection can stream the rows of several selects at once. Where it cannot,
    // a select that stays open beside others is read whole when it runs.
    virtual bool streamsSeveralSelects() const { return true; }

    // The schema's words. A text column compares ignoring trailing blanks; the whole number
    // type is 64 bits (also as a cast target); amounts are binary floating point.
    enum class ColumnType { PaddedText, Whole, Small, Amount };
    virtual QString columnType(ColumnType type) const = 0;
    virtual QString paddedTextCollation() const = 0;
    virtual QString wholeNumberType() const = 0;
    // After a table's closing parenthesis: how strictly its columns keep their types.
    virtual QString tableOptions() const = 0;
    // The voucher lines' row id as a column of its own; empty where every table has one.
    virtual QString rowIdDefinition() const = 0;
    // An amount column as whole ten-thousandths, rounded half away from zero.
    virtual QString tenThousandths(const QString& column) const = 0;
    // A trigger that runs `body` (statements, each ending in ';', reading NEW and OLD) for
    // every row `event` ("INSERT", "DELETE", "UPDATE OF a, b") changes in `table`, after it.
    virtual QStringList createTrigger(const QString& name, const QString& event, const QString& table,
                                      const QString& body) const = 0;
    // A statement of a trigger's body that refuses the write which ran it, with `message`.
    virtual QString refusal(const QString& message) const = 0;
    // Who writes, as an expression of a statement: the role signed in to a server, else
    // `systemUser` (the operating-system user running the program) as a text literal.
    virtual QString actingUser(const QString& systemUser) const = 0;
    // Drops what a statement of the schema made (TABLE, INDEX, VIEW, TRIGGER on `table`, FUNCTION).
    virtual QString dropStatement(const QString& type, const QString& name, const QString& table) const = 0;
    // An index's terms (columns, expressions and constants) as the engine's CREATE INDEX takes
    // them. Constant terms help SQLite's planner follow a GROUP BY; other engines refuse them.
    virtual QStringList indexTerms(const QStringList& terms) const = 0;

    // The engine's own check of how the book is stored (its pages and indexes), before any rule
    // of the book: one sentence a problem, at most `limit` of them; none when the engine finds
    // nothing wrong or has no such check at hand.
    virtual QStringList storageProblems(QSqlDatabase& db, int limit) const = 0;

    // Books as files: whether a file is a book of this engine at all (by its first bytes), and
    // every file the engine keeps for the book (log, shared memory) beside the book itself.
    virtual bool isBookFile(const QByteArray& header) const = 0;
    virtual QStringList filesOfBook(const QString& book) const = 0;
    // Whether a book holds all of `tables`, looked at without changing the file in any way.
    virtual bool holdsTables(const QString& book, const QStringList& tables) const = 0;

    // Backups kept as files are the embedded engine's: a server's book is backed up by the
    // server's own tools. An engine without them refuses the four below with a StoreError.
    virtual bool keepsFileBackups() const { return false; }
    // Writes the whole book into `file` (which must not exist) as it stood at one moment, while
    // others go on writing.
    virtual void writeSnapshot(QSqlDatabase& db, const QString& file) const;
    // A number that changes whenever another connection commits to the book.
    virtual qint64 commitCounter(QSqlDatabase& db) const;
    // Moves every committed write out of the log into the book's own file and empties the log,
    // so that the file alone is the whole book; StoreError when another connection prevents it.
    virtual void mergeLog(QSqlDatabase& db) const;
};

// The embedded file's engine, and the PostgreSQL server's.
const Dialect& sqliteDialect();
const Dialect& postgresDialect();
