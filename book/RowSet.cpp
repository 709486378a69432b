/*
 * Keeps one table's detail rows in memory as an editable Qt table model and writes the differences
 * back together. load() reads each row with its row id and keeps a copy of its values as stored;
 * setData() marks which stored columns of a row changed; removeRows() remembers the ids of the
 * stored rows it drops. write() turns these into deletions, updates of only the changed columns
 * and batched inserts that return the new ids, and markStored(), run once the transaction commits,
 * gives the new rows their ids and makes the current values the stored ones.
 */
#include "RowSet.h"

#include "RowStatements.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QHash>

#include <algorithm>

namespace {

bool isEmpty(const QVariant& value)
{
    // Only a null or a string of blanks counts as empty; an int or double 0 is a value.
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A number read from the store and the same number typed into a cell ("10.00") are one value.
bool sameValue(ValueKind kind, const QVariant& held, const QVariant& value)
{
    // Text is compared exactly, blanks included, so an edit that only adds a trailing blank still
    // counts as a change.
    if (kind == ValueKind::Text)
        return held.toString() == value.toString();
    // One empty side and one filled side always differ: an empty amount cell and 0 are two values
    // here, unlike in sameToTheUser().
    if (isEmpty(held) || isEmpty(value))
        return isEmpty(held) && isEmpty(value);
    bool heldIsNumber = false;
    bool valueIsNumber = false;
    const double heldNumber = held.toString().trimmed().toDouble(&heldIsNumber);
    const double number = value.toString().trimmed().toDouble(&valueIsNumber);
    // Both sides are read through their text, so 10 from the store and "10.00" typed both give
    // 10.0 and match; when either side is no number, the two texts must match exactly.
    return heldIsNumber && valueIsNumber ? heldNumber == number : held.toString() == value.toString();
}

// What a user would call the same value: a number by its value, with an empty cell as 0 (a
// line check writes 0 into an empty cell); a text without the blanks at its ends.
bool sameToTheUser(ValueKind kind, const QVariant& held, const QVariant& value)
{
    if (kind == ValueKind::Text)
        return held.toString().trimmed() == value.toString().trimmed();
    // An empty or blank cell reads as 0 and counts as a number, so a stored null and a typed "0"
    // match, and so do 5 and " 5.0 ".
    const auto number = [](const QVariant& cell, bool* isNumber) {
        const QString text = cell.toString().trimmed();
        *isNumber = true;
        return text.isEmpty() ? 0.0 : text.toDouble(isNumber);
    };
    bool heldIsNumber = false;
    bool valueIsNumber = false;
    const double heldNumber = number(held, &heldIsNumber);
    const double typedNumber = number(value, &valueIsNumber);
    return heldIsNumber && valueIsNumber ? heldNumber == typedNumber
                                         : held.toString().trimmed() == value.toString().trimmed();
}

} // namespace

RowSet::RowSet(const QString& table, const QList<RowSetColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(columns)
{
    for (const RowSetColumn& column : m_columns)
        m_titles.append(column.name);
}

// The select runs before beginResetModel(), so when it throws, the rows, the pending changes and
// the views are left as they were.
void RowSet::load(Connection& db, const QString& filter)
{
    m_rowIdColumn = db.dialect().rowIdColumn();
    QStringList selected{m_rowIdColumn};
    for (const RowSetColumn& column : m_columns) {
        if (column.stored)
            selected << column.name;
    }
    const Records records = db.select(QStringLiteral("select ") + selected.join(QStringLiteral(", "))
                                      + QStringLiteral(" from ") + m_table + filter);
    beginResetModel();
    m_rows.clear();
    m_deleted.clear();
    // Column 0 of each record is the row id; `field` moves on only for stored columns, so the
    // remaining record fields line up with the stored columns in declaration order, while computed
    // columns stay null.
    for (const Record& record : records) {
        Row row = newRow();
        row.id = record.value(0).toLongLong();
        int field = 1;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (!m_columns.at(c).stored)
                continue;
            QVariant value = record.value(field++);
            if (m_columns.at(c).kind == ValueKind::Text && !value.isNull())
                value = value.toString().trimmed();
            row.values[c] = value;
        }
        // This snapshot is what differsFromStored() compares against after the user edits.
        row.stored = row.values;
        m_rows.append(row);
    }
    endResetModel();
}

RowSet::Row RowSet::newRow()
{
    Row row;
    // Serials grow with each row made and are not reused, so markStored() can tell the new rows
    // apart even when their values are identical.
    row.serial = m_nextSerial++;
    for (int c = 0; c < m_columns.size(); ++c)
        row.values.append(QVariant());
    return row;
}

int RowSet::columnOf(const QString& name) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        // Names match case-insensitively; an unknown name yields -1, which makes an invalid index,
        // so value() returns a null QVariant and setValue() does nothing.
        if (m_columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QVariant RowSet::value(int row, const QString& column) const
{
    return data(index(row, columnOf(column)), Qt::EditRole);
}

void RowSet::setValue(int row, const QString& column, const QVariant& value)
{
    setData(index(row, columnOf(column)), value, Qt::EditRole);
}

qint64 RowSet::rowId(int row) const
{
    return m_rows.at(row).id;
}

int RowSet::appendRow()
{
    insertRows(rowCount(), 1);
    // insertRows() always appends at the end here, so the new row's index is the last one.
    return rowCount() - 1;
}

bool RowSet::hasPendingChanges() const
{
    if (!m_deleted.isEmpty())
        return true;
    // A new row counts as pending even while every cell in it is empty.
    return std::any_of(m_rows.cbegin(), m_rows.cend(),
                       [](const Row& row) { return row.id == 0 || !row.changed.isEmpty(); });
}

bool RowSet::differsFromStored(const QList<int>& columns) const
{
    if (!m_deleted.isEmpty())
        return true;
    for (const Row& row : m_rows) {
        for (int c : columns) {
            // A new row has no stored values, so each of its cells is compared with a null; with
            // sameToTheUser() an empty cell or a 0 in a number column is then no difference.
            const QVariant stored = row.stored.isEmpty() ? QVariant() : row.stored.at(c);
            if (!sameToTheUser(m_columns.at(c).kind, stored, row.values.at(c)))
                return true;
        }
    }
    return false;
}

void RowSet::renumber(const QString& column, int first)
{
    for (int row = 0; row < rowCount(); ++row)
        setValue(row, column, first + row);
}

// ---- writing

QString RowSet::literal(int column, const QVariant& value) const
{
    const ValueKind kind = m_columns.at(column).kind;
    // An empty string in a text column is written as text; only a null becomes null there, while
    // any empty value of a number column does.
    if (value.isNull() || (kind != ValueKind::Text && isEmpty(value)))
        return QStringLiteral("null");
    switch (kind) {
    case ValueKind::Integer:
        return value.typeId() == QMetaType::Double ? sql::integer(value.toString()) // 2.5 is refused
               : isNumber(value)                   ? sql::integer(value.toLongLong())
                                                   : sql::integer(value.toString());
    case ValueKind::Amount:
        // A number is passed as a double and anything else, such as a typed "12.50", as its text.
        return isNumber(value) ? sql::amount(value.toDouble()) : sql::amount(value.toString());
    case ValueKind::Text:
        return sql::text(value.toString());
    }
    return {};
}

QString RowSet::insertStatement(const QList<const Row*>& rows) const
{
    QStringList names;
    for (const RowSetColumn& column : m_columns) {
        if (column.stored)
            names << column.name;
    }
    QList<QStringList> literals;
    for (const Row* row : rows) {
        QStringList values;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns.at(c).stored)
                values << literal(c, row->values.at(c));
        }
        literals << values;
    }
    // The " returning <row id>" tail makes the insert yield one record per written row, which
    // insert() reads through select().
    return sql::insertRows(m_table, names, literals) + QStringLiteral(" returning ") + m_rowIdColumn;
}

QString RowSet::updateStatement(const Row& row) const
{
    // Sorting the changed column indexes makes the set clause follow the declaration order instead
    // of the set's iteration order.
    QList<int> columns(row.changed.cbegin(), row.changed.cend());
    std::sort(columns.begin(), columns.end());
    QStringList items;
    for (int c : columns)
        items << m_columns.at(c).name + QStringLiteral(" = ") + literal(c, row.values.at(c));
    return QStringLiteral("update %1 set %2 where %3 = %4")
        .arg(m_table, items.join(QStringLiteral(", ")), m_rowIdColumn, sql::integer(row.id));
}

QString RowSet::deleteStatement(qint64 id) const
{
    return QStringLiteral("delete from %1 where %2 = %3").arg(m_table, m_rowIdColumn, sql::integer(id));
}

void RowSet::write(Transaction& transaction)
{
    Connection& db = transaction.connection();
    // Deletions, then updates of stored rows with changed columns, then the new rows; rows removed
    // before they were ever stored are not in m_deleted and cost nothing.
    for (qint64 id : m_deleted)
        db.exec(deleteStatement(id));
    for (const Row& row : m_rows) {
        if (row.id != 0 && !row.changed.isEmpty())
            db.exec(updateStatement(row));
    }
    QList<const Row*> newRows;
    for (const Row& row : m_rows) {
        if (row.id == 0)
            newRows.append(&row);
    }
    QList<QPair<quint64, qint64>> insertedIds;
    // N new rows take N / RowsPerInsert statements, rounded up, the last of them holding the
    // remainder.
    for (qsizetype first = 0; first < newRows.size(); first += sql::RowsPerInsert)
        insertedIds += insert(db, newRows.mid(first, sql::RowsPerInsert));
    // The ids are only recorded on commit; until then every row keeps its pending state, so a
    // rollback leaves everything ready to be written again.
    transaction.afterCommit([this, insertedIds] { markStored(insertedIds); });
}

// One statement for many rows: a save costs a round trip per statement, whatever it holds.
// The engine numbers the rows of one insert in the order they are listed, but may return
// their ids in any order: the ids, ascending, are the rows' in the order written.
QList<QPair<quint64, qint64>> RowSet::insert(Connection& db, const QList<const Row*>& rows) const
{
    QList<qint64> ids;
    for (const Record& record : db.select(insertStatement(rows)))
        ids.append(record.value(0).toLongLong());
    // A count that differs from the rows written throws, so the rows are never paired with ids by
    // position when that pairing cannot hold.
    if (ids.size() != rows.size())
        throw StoreError(QStringLiteral("%1 rows were written into %2, %3 ids returned")
                             .arg(rows.size())
                             .arg(m_table)
                             .arg(ids.size()));
    // For example, serials 4, 7 and 9 written in that order with ids returned as 12, 10, 11:
    // sorting gives 10, 11, 12, so serial 4 gets 10, 7 gets 11 and 9 gets 12.
    std::sort(ids.begin(), ids.end());
    QList<QPair<quint64, qint64>> inserted;
    for (qsizetype i = 0; i < rows.size(); ++i)
        inserted.append({rows.at(i)->serial, ids.at(i)});
    return inserted;
}

void RowSet::apply(Connection& db)
{
    Transaction transaction(db);
    write(transaction);
    // The commit is reached only when write() returns without throwing; commit is also what
    // triggers markStored() through afterCommit.
    transaction.commit();
}

void RowSet::markStored(const QList<QPair<quint64, qint64>>& insertedIds)
{
    QHash<quint64, qint64> idOfSerial;
    for (const auto& [serial, id] : insertedIds)
        idOfSerial.insert(serial, id);
    for (Row& row : m_rows) {
        if (row.id == 0)
            row.id = idOfSerial.value(row.serial);
        row.changed.clear();
        row.stored = row.values;
    }
    m_deleted.clear();
}

// ---- the model

int RowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Both roles show the raw value held, with no formatting for display.
    return m_rows.at(index.row()).values.at(index.column());
}

bool RowSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Row& row = m_rows[index.row()];
    QVariant& held = row.values[index.column()];
    // Nothing to write for a renumbering that keeps a line's number or a cell left as it was.
    if (sameValue(m_columns.at(index.column()).kind, held, value))
        return true;
    held = value;
    // A computed column takes the value for display but never enters `changed`, so it is never
    // written.
    if (m_columns.at(index.column()).stored)
        row.changed.insert(index.column());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags RowSet::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell is editable, computed columns included.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant RowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // QList::value() gives a null QVariant for a section out of range.
    return m_titles.value(section);
}

bool RowSet::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= m_titles.size())
        return false;
    m_titles[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool RowSet::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_rows.insert(row, newRow());
    endInsertRows();
    return true;
}

bool RowSet::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // takeAt(row) each time removes `count` consecutive rows, since the following ones move
        // up.
        const Row removed = m_rows.takeAt(row);
        // Only rows already stored need a delete statement; a new row just disappears.
        if (removed.id != 0)
            m_deleted.append(removed.id);
    }
    endRemoveRows();
    return true;
}
