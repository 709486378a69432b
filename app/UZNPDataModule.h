#pragma once
// The shared data module: the general and the search connections, and the data sets that
// hold the rows a window last fetched.
#include "Store.h"

#include <QObject>

// Rows of one result and a current position, read by column name.
class DataSet {
public:
    void open(Connection& connection, const QString& jetSql);
    void setRecords(Records records);
    void close();

    bool isEmpty() const { return m_records.empty(); }
    int recordCount() const { return int(m_records.size()); }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    bool eof() const { return m_current < 0 || m_current >= recordCount(); }
    void first();
    void next();
    void moveTo(int row);

    const Record& current() const; // StoreError when there is no current row
    QVariant fieldByName(const QString& column) const { return current().value(column); }
    const Records& records() const { return m_records; }
    const QStringList& columns() const { return m_columns; } // known even without rows

private:
    Records m_records;
    QStringList m_columns;
    int m_current = -1;
};

class TZNPDataModule : public QObject {
    Q_OBJECT
public:
    explicit TZNPDataModule(QObject* parent = nullptr);
    ~TZNPDataModule() override;

    // Both connections take the text; they open on their first statement.
    void setConnectionText(const QString& text);

    Connection ADOConnectionGen1;
    DataSet ADODataSetGen1; // the current record of whichever window moved last
    DataSet ADODataSetGen2; // look-ups
    Connection ADOConnectionSearch1;
    DataSet ADODataSetSearch1; // result list of the search dialogs
};

extern TZNPDataModule* ZNPDataModule;

// The general connection: counts, look-ups, navigation and the writes of the master windows.
inline Connection& generalConnection()
{
    return ZNPDataModule->ADOConnectionGen1;
}
