#pragma once
// The detail rows of one record (a voucher's lines) as a table model. Edits, insertions and
// deletions stay pending in memory until a save writes them all inside one transaction.
// Rows are identified by the database's own row id, never by a column the user or the
// program may renumber.
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QVariant>

class Connection;
class Transaction;

// How a column's values are written into a statement.
enum class ValueKind { Integer, Amount, Text };

struct RowSetColumn {
    QString name{};
    ValueKind kind = ValueKind::Text;
    bool stored = true; // false: computed for display (an account name), never read or written
};

class RowSet : public QAbstractTableModel {
    Q_OBJECT
public:
    RowSet(const QString& table, const QList<RowSetColumn>& columns, QObject* parent = nullptr);

    // Drops every pending change and reads "select <row id>, <stored columns> from <table>" + filter
    // (" where ... order by ..."); texts arrive trimmed.
    void load(Connection& db, const QString& filter);

    int columnOf(const QString& name) const; // -1 for a column not declared
    const RowSetColumn& column(int index) const { return m_columns.at(index); }
    QVariant value(int row, const QString& column) const;
    void setValue(int row, const QString& column, const QVariant& value);
    qint64 rowId(int row) const; // 0 for a row not stored yet
    int appendRow();             // a new pending row at the end; its index

    bool hasPendingChanges() const;
    // Whether the rows differ in `columns` from what was last read or written: a stored row
    // removed or changed, a new row holding something. Blanks at either end of a text, an
    // empty value and, in a number column, 0 are no difference.
    bool differsFromStored(const QList<int>& columns) const;
    // Numbers `column` first, first + 1, ... in display order; rows whose number changes become edits.
    void renumber(const QString& column, int first = 1);

    // Writes the pending changes on the transaction's connection: deletions, edits, then the new
    // rows in display order, many to a statement. They stay pending until the transaction commits, so after a failure
    // they can be saved again.
    void write(Transaction& transaction);
    // write() in a transaction of its own, committed.
    void apply(Connection& db);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    struct Row {
        quint64 serial = 0; // identity in memory, for the rows that get their row id at commit
        qint64 id = 0;
        QVariantList values;
        QVariantList stored; // the values as last read or written; empty for a new row
        QSet<int> changed;
    };

    Row newRow();
    QString literal(int column, const QVariant& value) const;

    QString insertStatement(const QList<const Row*>& rows) const;
    QList<QPair<quint64, qint64>> insert(Connection& db, const QList<const Row*>& rows) const;
    QString updateStatement(const Row& row) const;
    QString deleteStatement(qint64 id) const;
    void markStored(const QList<QPair<quint64, qint64>>& insertedIds);

    QString m_table;
    QString m_rowIdColumn; // as the store of the last load names it
    QList<RowSetColumn> m_columns;
    QVariantList m_titles;
    QList<Row> m_rows;
    QList<qint64> m_deleted;
    quint64 m_nextSerial = 1;
};
