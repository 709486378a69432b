/*
 * Connection wraps one named Qt database connection whose engine and wording come from a Dialect
 * chosen by the connection text. It opens lazily on the first statement and again after a lost
 * connection. Every Jet statement passes the recorder, the single-statement refusal and dialect
 * translation before it runs forward-only, and failures become StoreError through failure().
 * Records of one result share a column list. Transaction ties beginWrite and rollback to a scope
 * and runs its follow-up actions only after a successful commit.
 */
#include "Store.h"

#include "JetDialect.h"
#include "StatementRecorder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Every engine gets one statement per text: a driver that would run the rest (as some do)
// never sees a second one. Qt's own words for it, as SQLite's driver says them.
void refuseSecondStatement(const QString& sql)
{
    if (holdsSecondStatement(sql))
        throw StoreError(QStringLiteral("Unable to execute multiple statements at a time"));
}

// Built once per result and shared by all of its Records, so a thousand rows hold one list of
// names, not a thousand.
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
    // Reads as many values as there are columns, by position, from the row the query stands on.
    for (int i = 0; i < columns->size(); ++i)
        values.append(query.value(i));
    return Record(columns, std::move(values));
}

} // namespace

StoreError::StoreError(const QString& engineText, StoreErrorKind kind)
    : std::runtime_error(engineText.toStdString()), m_text(engineText), m_kind(kind)
{}

Record::Record(std::shared_ptr<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{}

const QStringList& Record::columns() const
{
    // A default-constructed Record has no column list; an empty static list lets columns() still
    // return a reference.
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
        throw StoreError(
            QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return m_values.at(index);
}

QVariant Record::value(const QString& column) const
{
    const QStringList& names = columns();
    for (int i = 0; i < names.size(); ++i) {
        // Two columns of the same name, as a join can give, answer with the first one.
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    }
    throw StoreError(
        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

// Starts as SQLite; useEngineOf registers the name again for another engine once a connection text
// asks for it.
Connection::Connection(const QString& name) : m_dialect(&sqliteDialect()), m_name(name)
{
    QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
}

// The engine follows the text: a connection of another engine is made again under the same name.
void Connection::useEngineOf(const ConnectionSettings& settings)
{
    const Dialect& dialect = Dialect::forSettings(settings);
    if (&dialect == m_dialect)
        return;
    // Qt keeps one connection per name, so the old one is removed before the name is added with
    // the other driver.
    QSqlDatabase::removeDatabase(m_name);
    m_dialect = &dialect;
    QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setConnectionText(const QString& text)
{
    // Closing first lets beforeClose run with the dialect that opened the book, before the text
    // and perhaps the engine change.
    close();
    m_connectionText = text;
    useEngineOf(ConnectionSettings::fromText(text));
}

void Connection::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        // Statistics are refreshed only outside a transaction and never into a book opened
        // read-only.
        if (!m_inTransaction && !m_readOnly)
            m_dialect->beforeClose(db);
        db.close();
    }
    m_inTransaction = false;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::database(m_name, false).isOpen();
}

QString Connection::dataSourceOf(const QString& connectionText)
{
    return ConnectionSettings::fromText(connectionText).file;
}

bool Connection::isReadOnly() const
{
    // While open, the mode the book was opened in; otherwise what the file and its folder say now.
    return isOpen() ? m_readOnly : m_dialect->isReadOnlySource(ConnectionSettings::fromText(m_connectionText));
}

bool Connection::isReadOnlyFile(const QString& file)
{
    ConnectionSettings settings;
    settings.file = file;
    return sqliteDialect().isReadOnlySource(settings);
}

void Connection::ensureOpen()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        return;
    // A transaction whose connection was lost is over; only the next one may open a new connection.
    if (m_inTransaction)
        throw StoreError(m_lostText, StoreErrorKind::LostConnection);
    const ConnectionSettings settings = ConnectionSettings::fromText(m_connectionText);
    // Decided anew at each open, so a book marked read-only between two opens is opened
    // accordingly.
    m_readOnly = m_dialect->isReadOnlySource(settings);
    m_dialect->open(db, settings, m_readOnly);
}

bool Connection::holds(const QString& name)
{
    QSqlDatabase db = database();
    return m_dialect->holds(db, name);
}

// A lost connection is closed at once, so that the next action opens a new one.
StoreError Connection::failure(const QSqlError& error)
{
    StoreError failure(m_dialect->errorText(error), m_dialect->errorKind(error));
    if (failure.kind() == StoreErrorKind::LostConnection) {
        m_lostText = failure.text();
        // m_inTransaction stays set, so ensureOpen refuses with these words until rollback or
        // close clears it and the next action reconnects.
        QSqlDatabase::database(m_name, false).close();
    }
    return failure;
}

QSqlDatabase Connection::database()
{
    ensureOpen();
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Connection::run(const QString& jetSql)
{
    // Recorded before the refusal, so a test sees even a statement that never ran.
    StatementRecorder::record(jetSql);
    refuseSecondStatement(jetSql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Only Jet text is translated; query() hands nativeSql to the driver as it is.
    if (!query.exec(m_dialect->translate(jetSql)))
        throw failure(query.lastError());
    return query;
}

QSqlQuery Connection::query(const QString& nativeSql, const QVariantList& values)
{
    StatementRecorder::record(nativeSql);
    refuseSecondStatement(nativeSql);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(nativeSql))
        throw failure(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw failure(query.lastError());
    return query;
}

qint64 Connection::lastInsertedRowId()
{
    QSqlDatabase db = database();
    return m_dialect->lastInsertedRowId(db);
}

qint64 Connection::exec(const QString& jetSql)
{
    return run(jetSql).numRowsAffected();
}

QVariant Connection::scalar(const QString& jetSql)
{
    QSqlQuery query = run(jetSql);
    // No row gives a null QVariant, which toInt() reads as 0 and isNull() tells apart from a real
    // 0.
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
    // A failure while stepping ends query.next() just as the end of the rows would; only lastError
    // tells the two apart.
    if (query.lastError().isValid())
        throw failure(query.lastError());
}

void Connection::begin()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        throw failure(db.lastError());
    // Set only once the engine has begun, so a failed begin leaves rollback a no-op.
    m_inTransaction = true;
}

void Connection::beginWrite()
{
    // Takes the write lock at once, so that what is read inside stays true until the commit.
    QSqlDatabase db = database();
    m_dialect->beginWrite(db);
    m_inTransaction = true;
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw failure(db.lastError());
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // A lost connection is already closed; only the flag is left to clear, which also lets the
    // next action reopen.
    if (db.isOpen())
        db.rollback();
    m_inTransaction = false;
}

void Connection::execInTransaction(const QStringList& jetStatements)
{
    // A plain begin, not the write-locked beginWrite that Transaction uses.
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
    // A throwing beginWrite leaves no object, so no destructor rolls back a transaction never
    // begun.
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
    // Set before the actions, so one that throws cannot make the destructor roll back work already
    // committed.
    m_committed = true;
    for (const auto& action : m_afterCommit)
        action();
    m_afterCommit.clear();
}

void Transaction::afterCommit(std::function<void()> action)
{
    m_afterCommit.push_back(std::move(action));
}
