#pragma once
// The store: one connection to the database, statements in the Jet dialect,
// failures as StoreError carrying the engine's own text and what kind of failure it is.
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& engineText, StoreErrorKind kind = StoreErrorKind::Other);
    const QString& text() const { return m_text; }
    StoreErrorKind kind() const { return m_kind; }

private:
    QString m_text;
    StoreErrorKind m_kind;
};

// One row of a result; columns are found by name, ignoring case.
class Record {
public:
    Record() = default;
    Record(std::shared_ptr<const QStringList> columns, QVariantList values);

    int count() const { return int(m_values.size()); }
    const QStringList& columns() const;
    bool hasColumn(const QString& column) const;
    QVariant value(int index) const;
    QVariant value(const QString& column) const; // StoreError for an unknown column
    QString text(const QString& column) const { return value(column).toString(); }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};
using Records = std::vector<Record>;

class Connection {
public:
    // `name` must be unique in the process; the connection opens on its first statement.
    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionText(const QString& text); // closes the connection first
    const QString& connectionText() const { return m_connectionText; }
    void close();
    bool isOpen() const;
    // A book the user may not change (its file, or its folder, marked read-only) is opened for
    // reading: nothing is written to it at open or close, and every write fails.
    bool isReadOnly() const;
    static bool isReadOnlyFile(const QString& file);
    // The engine's answers to whatever differs between engines.
    const Dialect& dialect() const { return *m_dialect; }

    // A text holding more than one statement is refused, whatever the engine would do with it.
    qint64 exec(const QString& jetSql);     // the number of rows it changed
    QVariant scalar(const QString& jetSql); // field 0 of the first row; null without rows
    bool holds(const QString& name);        // the database has a table, view, index or trigger so named
    Records select(const QString& jetSql, QStringList* columns = nullptr);
    // Streams a result row by row; the callback returns false to stop early.
    void forEachRow(const QString& jetSql, const std::function<bool(const Record&)>& onRow,
                    QStringList* columns = nullptr);

    // A statement in the engine's own dialect with bound values; the open, forward-only query is
    // handed over so that its rows can stream.
    QSqlQuery query(const QString& nativeSql, const QVariantList& values = {});
    // The row id the connection's last insert was given (see Dialect::rowIdColumn).
    qint64 lastInsertedRowId();

    void begin();
    void beginWrite(); // a transaction that holds the write lock from the start
    void commit();
    void rollback(); // never throws; a no-op outside a transaction
    bool inTransaction() const { return m_inTransaction; }
    // Runs the statements as one transaction; on a failure nothing of them stays.
    void execInTransaction(const QStringList& jetStatements);

    QSqlDatabase database(); // the open database (opens it)

    // The file named by "Data Source=" in a connection text.
    static QString dataSourceOf(const QString& connectionText);

private:
    void ensureOpen();
    QSqlQuery run(const QString& jetSql);
    StoreError failure(const QSqlError& error);
    void useEngineOf(const ConnectionSettings& settings);

    const Dialect* m_dialect;
    QString m_name;
    QString m_connectionText;
    bool m_inTransaction = false;
    bool m_readOnly = false; // as the open connection was opened
    QString m_lostText;      // the engine's words when the connection was lost
};

// A transaction that lives as long as its scope: whatever was written on the connection is undone
// when the scope is left without commit(), so no way out of a save (an error, an early return)
// can leave half of it stored. Reads on the same connection see the writes before the commit;
// other connections see them only after it.
class Transaction {
public:
    // Begins, holding the write lock from the start: what is read inside (a count, the
    // highest number) stays true until the commit. StoreError when it cannot.
    explicit Transaction(Connection& connection);
    ~Transaction(); // rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return m_connection; }
    // Commits, then runs the actions registered with afterCommit. A failed commit throws and
    // leaves the rollback to the destructor.
    void commit();
    bool committed() const { return m_committed; }
    // For whoever keeps a copy of what was written (a row set and its pending changes): the copy
    // may only take the stored state once the commit succeeded.
    void afterCommit(std::function<void()> action);

private:
    Connection& m_connection;
    bool m_committed = false;
    std::vector<std::function<void()>> m_afterCommit;
};
