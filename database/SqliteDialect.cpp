#include "Dialect.h"

#include "JetDialect.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

// SQLite's result codes (the driver reports the extended ones); the low byte is the primary code.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    IoError = 10,
    TooBig = 18,
    Constraint = 19,
    CannotOpen = 14,
    ConstraintCheck = 275,
    ConstraintPrimaryKey = 1555,
    ConstraintUnique = 2067,
};

void execAll(QSqlDatabase& db, std::initializer_list<const char*> statements)
{
    QSqlQuery query(db);
    for (const char* statement : statements)
        if (!query.exec(QString::fromLatin1(statement)))
            throw StoreError(sqliteDialect().errorText(query.lastError()),
                             sqliteDialect().errorKind(query.lastError()));
}

// Runs the statements until one fails (another copy writing): statistics wait for a quieter time.
bool tryAll(QSqlDatabase& db, std::initializer_list<const char*> statements)
{
    QSqlQuery query(db);
    for (const char* statement : statements)
        if (!query.exec(QString::fromLatin1(statement)))
            return false;
    return true;
}

class SqliteDialect : public Dialect {
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    // Marked read-only counts even for an administrator, whom the file system would let write;
    // the folder counts too, since the log that every write goes through is a file beside the book.
    bool isReadOnlySource(const ConnectionSettings& settings) const override
    {
        const QString& file = settings.file;
        const auto markedReadOnly = [](const QFileInfo& info) {
            return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
        };
        const QFileInfo book(file);
        return book.isFile() && (markedReadOnly(book) || markedReadOnly(QFileInfo(book.absolutePath())));
    }

    void open(QSqlDatabase& db, const ConnectionSettings& settings, bool readOnly) const override
    {
        const QString& file = settings.file;
        // SQLite would quietly create a missing file; the program must report it instead.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw StoreError(QStringLiteral("Could not find file '%1'.").arg(file));
        openFile(db, file, readOnly);
        execAll(db, {"PRAGMA busy_timeout = 10000", "PRAGMA automatic_index = OFF"});
        if (readOnly)
            return;
        // FULL: a save the window reports as done is on the disk, and survives a power cut
        // (NORMAL in WAL mode never corrupts the book but may lose its last commits).
        execAll(db, {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"});
        measureOnce(db);
    }

    // The query planner chooses well only with statistics of the book as it has grown (without
    // them a month's journal reads every line of every year). SQLite refreshes those that the
    // connection's own queries could have used, from a sample, so it costs milliseconds.
    void beforeClose(QSqlDatabase& db) const override
    {
        if (holdsBook(db))
            tryAll(db, {"PRAGMA busy_timeout = 0", "PRAGMA analysis_limit = 1000", "PRAGMA optimize"});
    }

    void measureStatistics(QSqlDatabase& db) const override { tryAll(db, {"PRAGMA analysis_limit = 1000", "ANALYZE"}); }

    bool holds(QSqlDatabase& db, const QString& name) const override
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"));
        query.addBindValue(name);
        return query.exec() && query.next() && query.value(0).toInt() > 0;
    }

    void beginWrite(QSqlDatabase& db) const override { execAll(db, {"BEGIN IMMEDIATE"}); }

    qint64 lastInsertedRowId(QSqlDatabase& db) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT last_insert_rowid()")) || !query.next())
            throw StoreError(errorText(query.lastError()), errorKind(query.lastError()));
        return query.value(0).toLongLong();
    }

    QString rowIdColumn() const override { return QStringLiteral("rowid"); }

    QString translate(const QString& jetSql) const override { return translateJet(jetSql, {}); }
    // SQLite's LIKE ignores the case of ASCII letters (Arabic letters have none).
    QString likeIgnoringCase() const override { return QStringLiteral("LIKE"); }

    StoreErrorKind errorKind(const QSqlError& error) const override
    {
        bool isNumber = false;
        const int code = error.nativeErrorCode().toInt(&isNumber);
        if (!isNumber)
            return StoreErrorKind::Other;
        switch (code) {
        case ConstraintUnique:
        case ConstraintPrimaryKey:
            return StoreErrorKind::Unique;
        case ConstraintCheck:
            return StoreErrorKind::Check;
        }
        switch (code & 0xff) {
        case Busy:
        case Locked:
            return StoreErrorKind::Busy;
        case TooBig:
            return StoreErrorKind::TooLong;
        case IoError:
        case CannotOpen:
            return StoreErrorKind::LostConnection;
        }
        return StoreErrorKind::Other;
    }

    // Reports read far more than the windows: a larger page cache, still of a fixed size (a file
    // mapped into memory would count its whole length against the program).
    void prepareForReports(QSqlDatabase& db) const override { tryAll(db, {"PRAGMA cache_size = -8192"}); }

    // A grouped query reads most of the lines' indexes at random: the file is mapped into memory
    // while it runs (reading page by page through a small cache costs more than the sums), and
    // unmapped as soon as its few rows are read.
    void beginWideRead(QSqlDatabase& db) const override { tryAll(db, {"PRAGMA mmap_size = 1073741824"}); }
    void endWideRead(QSqlDatabase& db) const override { tryAll(db, {"PRAGMA mmap_size = 0"}); }

    QString rowsAfter(const QString& select, qint64 offset) const override
    {
        return QStringLiteral("SELECT * FROM (%1) LIMIT -1 OFFSET %2").arg(select).arg(offset);
    }

    QString columnType(ColumnType type) const override
    {
        switch (type) {
        case ColumnType::PaddedText:
            return QStringLiteral("TEXT ") + paddedTextCollation();
        case ColumnType::Whole:
        case ColumnType::Small:
            return QStringLiteral("INTEGER");
        case ColumnType::Amount:
            return QStringLiteral("REAL");
        }
        return {};
    }
    QString paddedTextCollation() const override { return QStringLiteral("COLLATE RTRIM"); }
    QString wholeNumberType() const override { return QStringLiteral("BIGINT"); }
    QString tableOptions() const override { return QStringLiteral(" STRICT"); }
    QString rowIdDefinition() const override { return {}; }
    QString tenThousandths(const QString& column) const override
    {
        return QStringLiteral("CAST(round(coalesce(%1, 0) * 10000) AS BIGINT)").arg(column);
    }
    QStringList createTrigger(const QString& name, const QString& event, const QString& table,
                              const QString& body) const override
    {
        return {QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END").arg(name, event, table, body)};
    }
    QString refusal(const QString& message) const override
    {
        return QStringLiteral("SELECT RAISE(ABORT, %1);").arg(sql::bareText(message));
    }
    // The file has no users of its own: whoever runs the program writes.
    QString actingUser(const QString& systemUser) const override { return sql::text(systemUser); }
    QString dropStatement(const QString& type, const QString& name, const QString&) const override
    {
        return QStringLiteral("DROP %1 %2").arg(type, name);
    }
    QStringList indexTerms(const QStringList& terms) const override { return terms; }

    // The full check: it also finds an index that no longer matches its table, which a quick
    // check would leave out.
    QStringList storageProblems(QSqlDatabase& db, int limit) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA integrity_check(%1)").arg(std::max(limit, 1))))
            return {errorText(query.lastError())};
        QStringList problems;
        while (query.next())
            if (const QString said = query.value(0).toString(); said != QLatin1String("ok"))
                problems << said;
        return problems;
    }

    bool isBookFile(const QByteArray& header) const override
    {
        return header.startsWith(QByteArrayLiteral("SQLite format 3\0"));
    }

    QStringList filesOfBook(const QString& book) const override
    {
        return {book, book + QStringLiteral("-wal"), book + QStringLiteral("-shm"), book + QStringLiteral("-journal")};
    }

    // Looked at read-only, so that a file that is not ours is left exactly as it was.
    bool holdsTables(const QString& book, const QStringList& tables) const override
    {
        const QString name = QStringLiteral("tables-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool holdsAll = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), name);
            db.setDatabaseName(book);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                const QStringList present = db.tables(QSql::Tables);
                holdsAll = std::all_of(tables.cbegin(), tables.cend(),
                                       [&present](const QString& table) { return present.contains(table); });
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return holdsAll;
    }

    bool keepsFileBackups() const override { return true; }

    // VACUUM INTO reads the book in one read transaction: the copy is the book at one moment,
    // and writers go on meanwhile (the log keeps what they commit).
    void writeSnapshot(QSqlDatabase& db, const QString& file) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("VACUUM INTO ") + sql::storedText(file)))
            throw StoreError(errorText(query.lastError()), errorKind(query.lastError()));
    }

    qint64 commitCounter(QSqlDatabase& db) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
            throw StoreError(errorText(query.lastError()), errorKind(query.lastError()));
        return query.value(0).toLongLong();
    }

    // A checkpoint that could not copy every frame (another connection reading an older
    // moment) answers busy in its first column.
    void mergeLog(QSqlDatabase& db) const override
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
            throw StoreError(errorText(query.lastError()), errorKind(query.lastError()));
        if (query.value(0).toInt() != 0)
            throw StoreError(QStringLiteral("the book's log could not be merged: another program is using the book"),
                             StoreErrorKind::Busy);
    }

private:
    // A read-only book is opened so that SQLite writes nothing, not even its lock and log files.
    // Without a log beside it the file is the whole book and is read as unchanging (no
    // shared-memory file, which a read-only folder could not hold); a log left beside it holds
    // committed work, so it is read through SQLite's read-only mode instead.
    void openFile(QSqlDatabase& db, const QString& file, bool readOnly) const
    {
        if (readOnly) {
            const QFileInfo log(file + QStringLiteral("-wal"));
            QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
            uri.setQuery(log.exists() && log.size() > 0 ? QStringLiteral("mode=ro")
                                                        : QStringLiteral("mode=ro&immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        } else {
            db.setConnectOptions();
            db.setDatabaseName(file);
        }
        if (!db.open())
            throw StoreError(errorText(db.lastError()), errorKind(db.lastError()));
    }

    // Statistics are written into our own books only, never into another database file.
    bool holdsBook(QSqlDatabase& db) const { return holds(db, QStringLiteral("QorAccTransDet")); }

    // A book never measured (new, or made before statistics were kept) is measured from a sample
    // the first time it is opened; from then on closing connections keep the figures current.
    void measureOnce(QSqlDatabase& db) const
    {
        if (!holdsBook(db) || holds(db, QStringLiteral("sqlite_stat1")))
            return;
        tryAll(db, {"PRAGMA busy_timeout = 0"});
        measureStatistics(db);
        tryAll(db, {"PRAGMA busy_timeout = 10000"});
    }
};

} // namespace

QString Dialect::errorText(const QSqlError& error) const
{
    QString text = error.databaseText().trimmed();
    // SQLite says "not an error" when Qt refuses a text before SQLite sees it; Qt's own text
    // then says what is wrong.
    if (text.isEmpty() || text == QLatin1String("not an error"))
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

namespace {
[[noreturn]] void refuseFileBackups()
{
    throw StoreError(QStringLiteral("A book on a server is backed up and restored by the server's own tools"));
}
} // namespace

void Dialect::writeSnapshot(QSqlDatabase&, const QString&) const
{
    refuseFileBackups();
}
qint64 Dialect::commitCounter(QSqlDatabase&) const
{
    refuseFileBackups();
}
void Dialect::mergeLog(QSqlDatabase&) const
{
    refuseFileBackups();
}

const Dialect& sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

const Dialect& Dialect::forDriver(const QString& driverName)
{
    for (const Dialect* dialect : {&sqliteDialect(), &postgresDialect()})
        if (dialect->driverName() == driverName)
            return *dialect;
    throw StoreError(QStringLiteral("No database engine is known by the driver %1").arg(driverName));
}

const Dialect& Dialect::forSettings(const ConnectionSettings& settings)
{
    return settings.engine == ConnectionSettings::Server ? postgresDialect() : sqliteDialect();
}
