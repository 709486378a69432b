#include "Store.h"

#include "JetDialect.h"
#include "StatementRecorder.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace {

QString engineText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    // SQLite says "not an error" when Qt refuses a text before SQLite sees it (two statements
    // in one); Qt's own text then says what is wrong.
    if (text.isEmpty() || text == QLatin1String("not an error"))
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

std::shared_ptr<const QStringList> columnsOf(const QSqlRecord& record)
{
    auto columns = std::make_shared<QStringList>();
    for (int i = 0; i < record.count(); ++i)
        columns->append(record.fieldName(i));
    return columns;
}

Record recordAt(const QSqlQuery& query, const std::shared_ptr<const QStringList>& columns)
{
    QVariantList values;
    values.reserve(columns->size());
    for (int i = 0; i < columns->size(); ++i)
        values.append(query.value(i));
    return Record(columns, std::move(values));
}

} // namespace

StoreError::StoreError(const QString& engineText)
    : std::runtime_error(engineText.toStdString()), m_text(engineText)
{
}

Record::Record(std::shared_ptr<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

const QStringList& Record::columns() const
{
    static const QStringList none;
    return m_columns ? *m_columns : none;
}

bool Record::hasColumn(const QString& column) const
{
    return columns().contains(column, Qt::CaseInsensitive);
}

QVariant Record::value(int index) const
{
    if (index < 0 || index >= m_values.size())
        throw StoreError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return m_values.at(index);
}

QVariant Record::value(const QString& column) const
{
    const QStringList& names = columns();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    }
    throw StoreError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

Connection::Connection(const QString& name) : m_name(name)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setConnectionText(const QString& text)
{
    close();
    m_connectionText = text;
}

void Connection::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        if (!m_inTransaction && !m_readOnly)
            refreshStatistics(db);
        db.close();
    }
    m_inTransaction = false;
}

// The query planner chooses well only with statistics of the book as it has grown (without them
// a month's journal reads every line of every year). The database refreshes those that the
// connection's own queries could have used, from a sample, so it costs milliseconds; when
// another copy is writing it is simply left for the next close.
void Connection::refreshStatistics(QSqlDatabase& db)
{
    if (!holdsBook(db))
        return;
    QSqlQuery pragma(db);
    for (const char* statement : {"PRAGMA busy_timeout = 0", "PRAGMA analysis_limit = 1000", "PRAGMA optimize"})
        if (!pragma.exec(QString::fromLatin1(statement)))
            return;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QString Connection::dataSourceOf(const QString& connectionText)
{
    for (const QString& item : connectionText.split(u';')) {
        const int equals = item.indexOf(u'=');
        if (equals > 0 && item.left(equals).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return item.mid(equals + 1).trimmed();
    }
    return {};
}

bool Connection::isReadOnly() const
{
    return isOpen() ? m_readOnly : isReadOnlyFile(dataSourceOf(m_connectionText));
}

// Marked read-only counts even for an administrator, whom the file system would let write; the
// folder counts too, since the log that every write goes through is a file beside the book.
bool Connection::isReadOnlyFile(const QString& file)
{
    const auto markedReadOnly = [](const QFileInfo& info) {
        return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
    };
    const QFileInfo book(file);
    return book.isFile() && (markedReadOnly(book) || markedReadOnly(QFileInfo(book.absolutePath())));
}

void Connection::ensureOpen()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        return;
    const QString file = dataSourceOf(m_connectionText);
    // SQLite would quietly create a missing file; the program must report it instead.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw StoreError(QStringLiteral("Could not find file '%1'.").arg(file));
    openFile(db, file);
    QSqlQuery pragma(db);
    for (const char* statement : {"PRAGMA busy_timeout = 10000", "PRAGMA automatic_index = OFF"}) {
        if (!pragma.exec(QString::fromLatin1(statement)))
            throw StoreError(engineText(pragma.lastError()));
    }
    if (m_readOnly)
        return;
    for (const char* statement : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
        if (!pragma.exec(QString::fromLatin1(statement)))
            throw StoreError(engineText(pragma.lastError()));
    }
    measureOnce(db);
}

// A read-only book is opened so that SQLite writes nothing, not even its lock and log files.
// Without a log beside it the file is the whole book and is read as unchanging (no shared-memory
// file, which a read-only folder could not hold); a log left beside it holds committed work, so it
// is read through SQLite's read-only mode instead.
void Connection::openFile(QSqlDatabase& db, const QString& file)
{
    m_readOnly = isReadOnlyFile(file);
    if (m_readOnly) {
        const QFileInfo log(file + QStringLiteral("-wal"));
        QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        uri.setQuery(log.exists() && log.size() > 0 ? QStringLiteral("mode=ro") : QStringLiteral("mode=ro&immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    } else {
        db.setConnectOptions();
        db.setDatabaseName(file);
    }
    if (!db.open())
        throw StoreError(engineText(db.lastError()));
}

bool Connection::holds(const QString& name)
{
    QSqlDatabase db = database();
    return holdsObject(db, name);
}

bool Connection::holdsObject(QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Statistics are written into our own books only, never into another database file.
bool Connection::holdsBook(QSqlDatabase& db)
{
    return holdsObject(db, QStringLiteral("QorAccTransDet"));
}

// A book never measured (new, or made before statistics were kept) is measured from a sample
// the first time it is opened; from then on closing connections keep the figures current.
void Connection::measureOnce(QSqlDatabase& db)
{
    if (!holdsBook(db) || holdsObject(db, QStringLiteral("sqlite_stat1")))
        return;
    QSqlQuery query(db);
    for (const char* statement : {"PRAGMA busy_timeout = 0", "PRAGMA analysis_limit = 1000", "ANALYZE"})
        if (!query.exec(QString::fromLatin1(statement)))
            break;
    query.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
}

QSqlDatabase Connection::database()
{
    ensureOpen();
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Connection::run(const QString& jetSql)
{
    StatementRecorder::record(jetSql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(translateJet(jetSql)))
        throw StoreError(engineText(query.lastError()));
    return query;
}

QSqlQuery Connection::query(const QString& nativeSql, const QVariantList& values)
{
    StatementRecorder::record(nativeSql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(nativeSql))
        throw StoreError(engineText(query.lastError()));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError(engineText(query.lastError()));
    return query;
}

qint64 Connection::exec(const QString& jetSql)
{
    return run(jetSql).numRowsAffected();
}

QVariant Connection::scalar(const QString& jetSql)
{
    QSqlQuery query = run(jetSql);
    return query.next() ? query.value(0) : QVariant();
}

Records Connection::select(const QString& jetSql, QStringList* columns)
{
    Records rows;
    forEachRow(
        jetSql,
        [&rows](const Record& row) {
            rows.push_back(row);
            return true;
        },
        columns);
    return rows;
}

void Connection::forEachRow(const QString& jetSql, const std::function<bool(const Record&)>& onRow,
                            QStringList* columnNames)
{
    QSqlQuery query = run(jetSql);
    const auto columns = columnsOf(query.record());
    if (columnNames)
        *columnNames = *columns;
    while (query.next()) {
        if (!onRow(recordAt(query, columns)))
            break;
    }
    if (query.lastError().isValid())
        throw StoreError(engineText(query.lastError()));
}

void Connection::begin()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        throw StoreError(engineText(db.lastError()));
    m_inTransaction = true;
}

void Connection::beginWrite()
{
    // Takes the write lock at once, so that what is read inside stays true until the commit.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw StoreError(engineText(query.lastError()));
    m_inTransaction = true;
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw StoreError(engineText(db.lastError()));
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase::database(m_name, false).rollback();
    m_inTransaction = false;
}

void Connection::execInTransaction(const QStringList& jetStatements)
{
    begin();
    try {
        for (const QString& statement : jetStatements)
            exec(statement);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.beginWrite();
}

Transaction::~Transaction()
{
    if (!m_committed)
        m_connection.rollback();
}

void Transaction::commit()
{
    m_connection.commit();
    m_committed = true;
    for (const auto& action : m_afterCommit)
        action();
    m_afterCommit.clear();
}

void Transaction::afterCommit(std::function<void()> action)
{
    m_afterCommit.push_back(std::move(action));
}
