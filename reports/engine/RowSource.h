#pragma once
// Where a report's rows come from. A source can start again at any row, so that a page laid
// out once and dropped can be laid out again from where it began.
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList columns() const = 0;
    // Positions before row `offset` (0 = the first).
    virtual void restart(qint64 offset) = 0;
    // The next row into `row`; false at the end.
    virtual bool next(QVariantList& row) = 0;
    // Another reader over the same rows, independent of this one.
    virtual std::unique_ptr<RowSource> another() const = 0;
};

// A query, run again from its first row (or past the rows already laid out) on demand.
std::unique_ptr<RowSource> queryRows(QSqlDatabase database, const QString& select, const QVariantList& values);

// Rows already read, shared by every reader.
std::unique_ptr<RowSource> memoryRows(QStringList columns, std::shared_ptr<const std::vector<QVariantList>> rows);
