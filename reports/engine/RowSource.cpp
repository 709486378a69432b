/*
 * Adapts two kinds of rows to RowSource: a prepared SQL query run with positional values, and a
 * shared in-memory table. Both give their column names, restart at a row offset, hand out rows one
 * by one through next, and make an independent copy through another(). A query runs lazily, on the
 * first next() after a restart, and skips offset rows in the database through the dialect.
 * In-memory copies share one table, and each keeps its own position.
 */
#include "RowSource.h"

#include "Dialect.h"
#include "EngineError.h"
#include "StatementRecorder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class QueryRows : public RowSource {
public:
    QueryRows(QSqlDatabase database, QString select, QVariantList values, QStringList columns = {})
        : m_database(std::move(database)), m_select(std::move(select)), m_values(std::move(values)),
          m_columns(std::move(columns))
    {
        // Without given columns, the query runs once at offset 0 just to read the result's field
        // names; a later restart at offset 0 then keeps that run instead of repeating it.
        if (m_columns.isEmpty()) {
            run(0);
            const QSqlRecord record = m_query->record();
            for (int i = 0; i < record.count(); ++i)
                m_columns << record.fieldName(i);
        }
    }

    QStringList columns() const override { return m_columns; }

    // The query runs when its first row is asked for.
    void restart(qint64 offset) override
    {
        // A query already run at this offset and not yet read from is kept; in any other case it
        // is dropped, so the next call to next() runs it again.
        if (m_query && m_offset == offset && !m_started)
            return;
        m_query.reset();
        m_offset = offset;
    }

    void run(qint64 offset)
    {
        m_offset = offset;
        m_started = false;
        m_query = std::make_unique<QSqlQuery>(m_database);
        const Dialect& dialect = Dialect::forDriver(m_database.driverName());
        m_query->setForwardOnly(dialect.streamsSeveralSelects());
        // The database skips rows far faster than they can be fetched one by one.
        const QString text = offset > 0 ? dialect.rowsAfter(m_select, offset) : m_select;
        StatementRecorder::record(text);
        if (!m_query->prepare(text))
            throw EngineError(m_query->lastError().text());
        // Values bind in list order to the statement's positional placeholders.
        for (const QVariant& value : m_values)
            m_query->addBindValue(value);
        if (!m_query->exec())
            throw EngineError(m_query->lastError().text());
        m_width = m_query->record().count();
    }

    bool next(QVariantList& row) override
    {
        if (!m_query)
            run(m_offset);
        m_started = true;
        if (!m_query->next()) {
            // A false result from next() means either the end or a failure; lastError tells them
            // apart, and finish releases the result at a normal end.
            if (m_query->lastError().isValid())
                throw EngineError(m_query->lastError().text());
            m_query->finish();
            return false;
        }
        row.resize(m_width);
        for (int column = 0; column < m_width; ++column)
            row[column] = m_query->value(column);
        return true;
    }

    std::unique_ptr<RowSource> another() const override
    {
        // Passing the known columns keeps the copy from running the query in its constructor.
        return std::make_unique<QueryRows>(m_database, m_select, m_values, m_columns);
    }

private:
    QSqlDatabase m_database;
    QString m_select;
    QVariantList m_values;
    QStringList m_columns;
    std::unique_ptr<QSqlQuery> m_query;
    qint64 m_offset = 0;
    bool m_started = false;
    int m_width = 0;
};

class MemoryRows : public RowSource {
public:
    MemoryRows(QStringList columns, std::shared_ptr<const std::vector<QVariantList>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {}

    QStringList columns() const override { return m_columns; }
    // An offset at or past the end makes the next call to next() return false.
    void restart(qint64 offset) override { m_at = size_t(offset); }

    bool next(QVariantList& row) override
    {
        if (m_at >= m_rows->size())
            return false;
        row = m_rows->at(m_at++);
        return true;
    }

    std::unique_ptr<RowSource> another() const override { return std::make_unique<MemoryRows>(m_columns, m_rows); }

private:
    QStringList m_columns;
    std::shared_ptr<const std::vector<QVariantList>> m_rows;
    size_t m_at = 0;
};

} // namespace

std::unique_ptr<RowSource> queryRows(QSqlDatabase database, const QString& select, const QVariantList& values)
{
    return std::make_unique<QueryRows>(std::move(database), select, values);
}

std::unique_ptr<RowSource> memoryRows(QStringList columns, std::shared_ptr<const std::vector<QVariantList>> rows)
{
    return std::make_unique<MemoryRows>(std::move(columns), std::move(rows));
}
