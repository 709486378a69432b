/*
 * Gives query results a cursor. DataSet keeps the rows of one select, their column names and a
 * 0-based current position. TZNPDataModule owns the general and search connections and the data
 * sets the windows share, and the first instance built registers itself as the global module.
 */
#include "UZNPDataModule.h"

TZNPDataModule* ZNPDataModule = nullptr;

namespace {
// Joins the role with the object's address in hex, so two modules never share a connection name.
QString uniqueName(const char* role, const void* owner)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(quintptr(owner), 0, 16);
}
} // namespace

void DataSet::open(Connection& connection, const QString& jetSql)
{
    QStringList columns;
    Records records = connection.select(jetSql, &columns);
    setRecords(std::move(records));
    // Replaces the columns that setRecords took from the first row, so an empty result still knows
    // its columns.
    m_columns = columns;
}

void DataSet::setRecords(Records records)
{
    m_records = std::move(records);
    m_columns = m_records.empty() ? QStringList() : m_records.front().columns();
    m_current = m_records.empty() ? -1 : 0;
}

void DataSet::close()
{
    setRecords({});
}

void DataSet::first()
{
    m_current = m_records.empty() ? -1 : 0;
}

void DataSet::next()
{
    // At the last row this steps to recordCount, which eof reports as the end; from -1 or past the
    // end the position stays put.
    if (m_current >= 0 && m_current < recordCount())
        ++m_current;
}

void DataSet::moveTo(int row)
{
    m_current = (row >= 0 && row < recordCount()) ? row : -1;
}

const Record& DataSet::current() const
{
    if (eof())
        throw StoreError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return m_records.at(m_current);
}

TZNPDataModule::TZNPDataModule(QObject* parent)
    : QObject(parent), ADOConnectionGen1(uniqueName("ADOConnectionGen1", this)),
      ADOConnectionSearch1(uniqueName("ADOConnectionSearch1", this))
{
    setObjectName(QStringLiteral("ZNPDataModule"));
    if (!ZNPDataModule)
        ZNPDataModule = this;
}

TZNPDataModule::~TZNPDataModule()
{
    if (ZNPDataModule == this)
        ZNPDataModule = nullptr;
}

void TZNPDataModule::setConnectionText(const QString& text)
{
    ADOConnectionGen1.setConnectionText(text);
    ADOConnectionSearch1.setConnectionText(text);
}
