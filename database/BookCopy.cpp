#include "BookCopy.h"

#include "BookFigures.h"
#include "Installer.h"
#include "RowStatements.h"
#include "Schema.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <vector>

namespace {

QString uniqueName(const char* prefix)
{
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool samePlace(const ConnectionSettings& a, const ConnectionSettings& b)
{
    if (a.engine != b.engine)
        return false;
    if (a.engine == ConnectionSettings::File) {
        const QFileInfo first(a.file), second(b.file);
        return first.absoluteFilePath() == second.absoluteFilePath()
               || (first.exists() && first.canonicalFilePath() == second.canonicalFilePath());
    }
    return a.host == b.host && a.port == b.port && a.database == b.database;
}

// A file made for the copy is taken away again when the copy fails: the place is as it was.
class NewFile {
public:
    explicit NewFile(const ConnectionSettings& target)
    {
        if (target.engine != ConnectionSettings::File || QFileInfo::exists(target.file))
            return;
        QFile file(target.file);
        if (!file.open(QIODevice::WriteOnly))
            throw BookCopyError(QStringLiteral("Cannot create %1: %2").arg(target.file, file.errorString()));
        m_path = target.file;
    }
    ~NewFile()
    {
        if (!m_path.isEmpty())
            for (const QString& file : sqliteDialect().filesOfBook(m_path))
                QFile::remove(file);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    void keep() { m_path.clear(); }

private:
    QString m_path;
};

// The original is held still while it is read: its write lock keeps every save out, so the
// rows copied and the sums compared are of one moment. A book nobody may change needs no lock.
class HeldStill {
public:
    explicit HeldStill(Connection& connection) : m_connection(connection)
    {
        connection.isReadOnly() ? connection.begin() : connection.beginWrite();
    }
    ~HeldStill() { m_connection.rollback(); }
    HeldStill(const HeldStill&) = delete;
    HeldStill& operator=(const HeldStill&) = delete;

private:
    Connection& m_connection;
};

void refuseWhatIsNoBook(Connection& source, const ConnectionSettings& from)
{
    for (const BookTable& table : bookTables())
        if (!source.holds(table.name))
            throw BookCopyError(
                QStringLiteral("%1 is not a Qor Accounts book: it has no table %2").arg(from.place(), table.name));
}

qint64 rowCount(Connection& connection, const BookTable& table)
{
    return connection.scalar(QStringLiteral("select count(*) from ") + table.name).toLongLong();
}

// The rows a new book is made with give way to the copied ones; any other row is the target's
// own, and a copy over it would mix two books.
void refuseWhatIsNotEmpty(Connection& target, const ConnectionSettings& to)
{
    for (const QString& removal : fixedRowRemovals())
        target.exec(removal);
    for (const BookTable& table : bookTables())
        if (const qint64 rows = rowCount(target, table); rows > 0)
            throw BookCopyError(QStringLiteral("The book at %1 is not empty: %2 holds %3 rows of its own; copy into "
                                               "a new file, an empty database or an empty book")
                                    .arg(to.place(), table.name)
                                    .arg(rows));
}

QString literal(const BookColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (column.holds) {
    case BookColumn::Holds::Text:
        return sql::storedText(value.toString());
    case BookColumn::Holds::Whole:
        return sql::integer(value.toLongLong());
    case BookColumn::Holds::Amount:
        return sql::amount(value.toDouble());
    }
    return {};
}

QStringList columnNames(const BookTable& table)
{
    QStringList names;
    for (const BookColumn& column : table.columns)
        names << column.name;
    return names;
}

qint64 copyRows(Connection& source, Connection& target, const BookTable& table)
{
    const QStringList columns = columnNames(table);
    QString select = QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table.name);
    if (table.ownRowId)
        select += QStringLiteral(" order by ") + source.dialect().rowIdColumn();
    QList<QStringList> batch;
    const auto flush = [&] {
        if (!batch.isEmpty())
            target.exec(sql::insertRows(table.name, columns, batch));
        batch.clear();
    };
    qint64 rows = 0;
    source.forEachRow(select, [&](const Record& row) {
        QStringList values;
        for (int i = 0; i < table.columns.size(); ++i)
            values << literal(table.columns.at(i), row.value(i));
        batch << values;
        if (batch.size() == sql::RowsPerInsert)
            flush();
        ++rows;
        return true;
    });
    flush();
    return rows;
}

void compare(const BookTable& table, const TableFigures& original, const TableFigures& copied)
{
    if (const QString difference = firstDifference(table, original, copied); !difference.isEmpty())
        throw BookCopyError(QStringLiteral("The copy was undone: ") + difference);
}

// The rows of every table, copied from the original held still, and its measures, taken then.
BookCopyReport copyRows(Connection& source, Connection& target, const QList<BookTable>& tables,
                        std::vector<TableFigures>& originals)
{
    HeldStill held(source);
    BookCopyReport report;
    // The lines before their headers: the day totals' triggers then find no header for a line,
    // and sum each voucher once, as its header comes; the totals are summed again below anyway.
    // Reverse iterators, not std::views::reverse: clang (the fuzz build) takes no views over a QList.
    for (auto table = tables.crbegin(); table != tables.crend(); ++table) {
        report.rows += copyRows(source, target, *table);
        ++report.tables;
    }
    for (const BookTable& table : tables)
        originals.push_back(measureTable(source, table));
    return report;
}

BookCopyReport copyInto(Connection& source, Connection& target, const ConnectionSettings& from,
                        const ConnectionSettings& to)
{
    refuseWhatIsNoBook(source, from);
    Transaction writing(target);
    prepareCopyTarget(target, to);
    refuseWhatIsNotEmpty(target, to);
    const QList<BookTable> tables = bookTables();
    std::vector<TableFigures> originals;
    // The original is let go before the day totals are summed: a server ends a session left
    // idle inside a transaction for long.
    const BookCopyReport report = copyRows(source, target, tables, originals);
    refillDayTotals(target);
    for (qsizetype i = 0; i < tables.size(); ++i)
        compare(tables.at(i), originals.at(i), measureTable(target, tables.at(i)));
    writing.commit();
    return report;
}

} // namespace

BookCopyReport copyBook(const ConnectionSettings& from, const ConnectionSettings& to)
{
    if (samePlace(from, to))
        throw BookCopyError(QStringLiteral("A book cannot be copied onto itself (%1)").arg(from.place()));
    NewFile newFile(to);
    Connection source(uniqueName("copy-from-"));
    Connection target(uniqueName("copy-to-"));
    source.setConnectionText(from.text());
    target.setConnectionText(to.text());
    try {
        const BookCopyReport report = copyInto(source, target, from, to);
        QSqlDatabase copied = target.database();
        target.dialect().measureStatistics(copied);
        target.close();
        newFile.keep();
        return report;
    } catch (const StoreError& error) {
        throw BookCopyError(
            QStringLiteral("Cannot copy the book from %1 to %2: %3").arg(from.place(), to.place(), error.text()));
    } catch (const InstallError& error) {
        throw BookCopyError(error.text());
    }
}
