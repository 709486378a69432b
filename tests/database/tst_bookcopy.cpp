// A whole book copied: from file to file on every run, to a server database and back on the
// test server; row for row, with the day totals summed again from the copied lines. A target
// that is no empty book, and a copy that does not add up, leave the target as it was.
#include "BookCopy.h"
#include "BookInstallation.h"
#include "BookInstaller.h"
#include "EngineInspection.h"
#include "Installer.h"
#include "Schema.h"
#include "Store.h"
#include "VoucherKinds.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

QString unique(const char* prefix)
{
    static int made = 0;
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid()).arg(++made);
}

ConnectionSettings fileAt(const QString& path)
{
    ConnectionSettings file;
    file.file = path;
    return file;
}

// The demo company with its year of every kind of voucher, in a book file made once; a
// description with blanks around it and apostrophes shows that texts travel exactly.
const ConnectionSettings& demoBook()
{
    static QTemporaryDir folder;
    static const ConnectionSettings book = [] {
        const ConnectionSettings made = fileAt(layOutBook(folder.filePath(QStringLiteral("demo")), true).folder
                                               + QStringLiteral("Data/") + QLatin1String(DatabaseFileName));
        Connection db(unique("demo"));
        db.setConnectionText(made.text());
        db.exec(QStringLiteral("insert into QorAccDescr (des_key, des_num, des_arb, des_eng)"
                               " values ('0099', 99, '  O''Neil''s  ', 'x')"));
        // A closed period travels with the book.
        db.exec(QStringLiteral("insert into QorBookSettings values ('BooksClosedUpTo ', '2025/12/31 ')"));
        return made;
    }();
    return book;
}

QString shown(const BookColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (column.holds) {
    case BookColumn::Holds::Text:
        return u'"' + value.toString() + u'"';
    case BookColumn::Holds::Whole:
        return QString::number(value.toLongLong());
    case BookColumn::Holds::Amount:
        return QString::number(value.toDouble(), 'g', 17);
    }
    return {};
}

// Every row of every table of the book, in a stable order (the lines in the order of their row
// ids, whose numbers a copy may change), then the day totals that count lines.
QStringList contents(const ConnectionSettings& place)
{
    Connection db(unique("contents"));
    db.setConnectionText(place.text());
    QStringList rows;
    for (const BookTable& table : bookTables()) {
        QStringList names;
        for (const BookColumn& column : table.columns)
            names << column.name;
        const QString order = table.ownRowId ? db.dialect().rowIdColumn() : names.join(QStringLiteral(", "));
        for (const Record& row : db.select(QStringLiteral("select %1 from %2 order by %3")
                                               .arg(names.join(QStringLiteral(", ")), table.name, order))) {
            QStringList values;
            for (int i = 0; i < table.columns.size(); ++i)
                values << shown(table.columns.at(i), row.value(i));
            rows << table.name + QStringLiteral(": ") + values.join(QStringLiteral(" | "));
        }
    }
    const QString keys = QStringLiteral("adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat");
    for (const Record& row : db.select(
             QStringLiteral("select %1, adb_dr, adb_cr, adb_lines from QorAccDayBal where adb_lines <> 0 order by %1")
                 .arg(keys))) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values << row.value(i).toString();
        rows << QStringLiteral("QorAccDayBal: ") + values.join(QStringLiteral(" | "));
    }
    return rows;
}

// What a copy said when it was refused; empty when it was done.
QString refusalOf(const ConnectionSettings& from, const ConnectionSettings& to, BookCopyReport* report = nullptr)
{
    try {
        const BookCopyReport done = copyBook(from, to);
        if (report)
            *report = done;
        return {};
    } catch (const BookCopyError& error) {
        return error.text();
    }
}

// Empty when both hold the same rows; else the first place where they part.
QString firstDifference(const QStringList& copied, const QStringList& original)
{
    for (qsizetype i = 0; i < std::min(copied.size(), original.size()); ++i)
        if (copied.at(i) != original.at(i))
            return QStringLiteral("row %1:\n copied   %2\n original %3").arg(i).arg(copied.at(i), original.at(i));
    if (copied.size() != original.size())
        return QStringLiteral("%1 rows copied, %2 in the original").arg(copied.size()).arg(original.size());
    return {};
}

// How many lines the query planner takes the book to hold: SQLite's figure for an index of the
// lines (read without opening the book as the program does, which would measure it), the
// server's estimate for their table; -1 while the book was never measured.
qint64 plannedLines(const ConnectionSettings& place)
{
    if (place.engine == ConnectionSettings::Server) {
        Connection db(unique("planned"));
        db.setConnectionText(place.text());
        return db.scalar(QStringLiteral("select reltuples from pg_class where relname = 'qoracctransdet'"))
            .toLongLong();
    }
    const QString name = unique("planned");
    qint64 planned = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(place.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("select stat from sqlite_stat1 where idx = 'ixDetVoucher'"))
            && query.next())
            planned = query.value(0).toString().section(u' ', 0, 0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return planned;
}

qint64 linesIn(const ConnectionSettings& place)
{
    Connection db(unique("lines"));
    db.setConnectionText(place.text());
    return db.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong();
}

qint64 bookRows(const ConnectionSettings& place)
{
    Connection db(unique("count"));
    db.setConnectionText(place.text());
    qint64 rows = 0;
    for (const BookTable& table : bookTables())
        rows += db.scalar(QStringLiteral("select count(*) from ") + table.name).toLongLong();
    return rows;
}

// A database of its own on the test server, made as an administrator makes one for a book.
struct ServerDatabase {
    ConnectionSettings settings = BookInstallation::serverDatabase(unique("qor_copy"));
    ServerDatabase()
    {
        BookInstallation::runOnServer(
            QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0").arg(settings.database));
    }
    ~ServerDatabase()
    {
        BookInstallation::runOnServer(QStringLiteral("drop database %1 with (force)").arg(settings.database));
    }
};

// A target of the tests' engine: an installed book with nothing of its own, changed as a case says.
struct EmptyBookTarget {
    BookInstallation installation{BookInstallation::Empty};
    explicit EmptyBookTarget(const QStringList& changes)
    {
        for (const QString& change : changes)
            installation.db().exec(engine::drop(installation.db(), change));
        installation.db().close();
    }
};

} // namespace

class TestBookCopy : public QObject {
    Q_OBJECT
private slots:
    void aFileIsCopiedRowForRowIntoANewFile();
    void aBookGoesToTheServerAndBack();
    void onlyAnEmptyBookTakesACopy_data();
    void onlyAnEmptyBookTakesACopy();
    void aCopyThatDoesNotAddUpIsUndone_data();
    void aCopyThatDoesNotAddUpIsUndone();
    void placesThatCannotTakePartAreRefused_data();
    void placesThatCannotTakePartAreRefused();
};

void TestBookCopy::aFileIsCopiedRowForRowIntoANewFile()
{
    Connection original(unique("original"));
    original.setConnectionText(demoBook().text());
    QCOMPARE(original.scalar(QStringLiteral("select count(distinct ach_typ) from QorAccTransHed")).toLongLong(),
             qint64(voucherKinds::all.size()));
    QTemporaryDir folder;
    const ConnectionSettings copy = fileAt(folder.filePath(QStringLiteral("copy.mdb")));
    BookCopyReport report;
    const QString refusal = refusalOf(demoBook(), copy, &report);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(plannedLines(copy), linesIn(copy)); // measured before anything else opened it
    QCOMPARE(report.tables, bookTables().size());
    QCOMPARE(report.rows, bookRows(demoBook()));
    const QString difference = firstDifference(contents(copy), contents(demoBook()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBookCopy::aBookGoesToTheServerAndBack()
{
    if (!BookInstallation::onServer())
        QSKIP("The server legs need the test server (QOR_TEST_SERVER_HOST, _PORT, _USER: the test command's second "
              "run); the file-to-file copy ran the same comparison");
    ServerDatabase server;
    QString refusal = refusalOf(demoBook(), server.settings);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(plannedLines(server.settings), linesIn(server.settings));
    QString difference = firstDifference(contents(server.settings), contents(demoBook()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Laid out as the installer lays out a book: its owner role owns the tables.
    Connection db(unique("owner"));
    db.setConnectionText(server.settings.text());
    QCOMPARE(
        db.scalar(QStringLiteral("select tableowner from pg_tables where tablename = 'qoracctransdet'")).toString(),
        bookOwnerRole(server.settings.database));
    db.close();

    QTemporaryDir folder;
    const ConnectionSettings back = fileAt(folder.filePath(QStringLiteral("back.mdb")));
    refusal = refusalOf(server.settings, back);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    difference = firstDifference(contents(back), contents(demoBook()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBookCopy::onlyAnEmptyBookTakesACopy_data()
{
    QTest::addColumn<QStringList>("changes"); // made to an empty book before the copy
    QTest::addColumn<QString>("refused");     // the table named; empty: the copy is taken
    QTest::newRow("as installed") << QStringList{} << "";
    QTest::newRow("a level-one account renamed")
        << QStringList{"update QorAccL1 set L1_eng = 'Holdings ' where L1_num = 1000"} << "";
    // The copy's comparison does not look at the day totals: they are summed from the copied
    // lines whatever the target's triggers did with them.
    QTest::newRow("its day totals' trigger for new vouchers gone") << QStringList{"DROP TRIGGER trHedAdded"} << "";
    QTest::newRow("a branch") << QStringList{"insert into QorBranches values ('0007', 7, 'x ', 'y ')"} << "QorBranches";
    QTest::newRow("an account beyond the fixed ones")
        << QStringList{"insert into QorAccounts values ('1100000000000000', 1100, 0, 0, 0, 1)"} << "QorAccounts";
    QTest::newRow("a voucher header") << QStringList{"insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num,"
                                                     " ach_dat) values ('00010001000001', 1, 1, 1, '2026/01/05 ')"}
                                      << "QorAccTransHed";
    QTest::newRow("a voucher line without its header")
        << QStringList{"insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3,"
                       " acd_L4, acd_dr, acd_cr) values (1, 1, 1, 1, 1101, 0, 0, 0, 5, 0)"}
        << "QorAccTransDet";
    QTest::newRow("a description") << QStringList{"insert into QorAccDescr values ('0001', 1, 'x ', 'y ')"}
                                   << "QorAccDescr";
    QTest::newRow("a closed period") << QStringList{"insert into QorBookSettings values ('BooksClosedUpTo ', "
                                                    "'2025/12/31 ')"}
                                     << "QorBookSettings";
}

void TestBookCopy::onlyAnEmptyBookTakesACopy()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, refused);
    EmptyBookTarget target(changes);
    const ConnectionSettings place = target.installation.settings();
    const QStringList before = contents(place);
    const QString refusal = refusalOf(demoBook(), place);
    if (refused.isEmpty())
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    else
        QVERIFY2(refusal.contains(QStringLiteral("is not empty: %1 holds").arg(refused)), qPrintable(refusal));
    const QString difference = firstDifference(contents(place), refused.isEmpty() ? contents(demoBook()) : before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBookCopy::aCopyThatDoesNotAddUpIsUndone_data()
{
    // What a trigger of the target does to a row on its way in: SQLite's, then the server's body.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("sqliteTrigger");
    QTest::addColumn<QString>("serverBody");
    QTest::addColumn<QString>("said");
    QTest::newRow("an amount changed")
        << "QorAccTransDet"
        << "WHEN NEW.acd_brn = 2 BEGIN UPDATE QorAccTransDet SET acd_dr = coalesce(acd_dr, 0) + 1"
           " WHERE rowid = NEW.rowid; END"
        << "IF NEW.acd_brn = 2 THEN UPDATE QorAccTransDet SET acd_dr = coalesce(acd_dr, 0) + 1"
           " WHERE rowid = NEW.rowid; END IF;"
        << "QorAccTransDet, branch 2, acd_dr sums";
    QTest::newRow("lines moved to another branch")
        << "QorAccTransDet"
        << "WHEN NEW.acd_brn = 2 BEGIN UPDATE QorAccTransDet SET acd_brn = 3 WHERE rowid = NEW.rowid; END"
        << "IF NEW.acd_brn = 2 THEN UPDATE QorAccTransDet SET acd_brn = 3 WHERE rowid = NEW.rowid; END IF;"
        << "QorAccTransDet, branch 2, acd_cr sums 0 in the copy and";
    QTest::newRow("a row lost") << "QorBranches"
                                << "WHEN NEW.brn_num = 2 BEGIN DELETE FROM QorBranches WHERE brn_num = 2; END"
                                << "IF NEW.brn_num = 2 THEN DELETE FROM QorBranches WHERE brn_num = 2; END IF;"
                                << "QorBranches holds 2 rows in the copy and 3 in the book";
}

void TestBookCopy::aCopyThatDoesNotAddUpIsUndone()
{
    QFETCH(QString, table);
    QFETCH(QString, sqliteTrigger);
    QFETCH(QString, serverBody);
    QFETCH(QString, said);
    EmptyBookTarget target({});
    Connection& db = target.installation.db();
    if (engine::isServer(db)) {
        db.exec(QStringLiteral("CREATE FUNCTION tamper() RETURNS trigger LANGUAGE plpgsql AS "
                               "'BEGIN %1 RETURN NULL; END'")
                    .arg(serverBody));
        db.exec(QStringLiteral("CREATE TRIGGER tamper AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION tamper()")
                    .arg(table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER tamper AFTER INSERT ON %1 %2").arg(table, sqliteTrigger));
    }
    db.close();
    const QStringList before = contents(target.installation.settings());
    const QString refusal = refusalOf(demoBook(), target.installation.settings());
    QVERIFY2(refusal.contains(QStringLiteral("The copy was undone: ") + said), qPrintable(refusal));
    const QString difference = firstDifference(contents(target.installation.settings()), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBookCopy::placesThatCannotTakePartAreRefused_data()
{
    QTest::addColumn<QString>("from"); // "demo": the demo book; else a file made in the folder
    QTest::addColumn<QString>("to");   // a file in the folder: "new", "demo" or one made there
    QTest::addColumn<QString>("said");
    QTest::newRow("onto itself") << "demo"
                                 << "demo"
                                 << "A book cannot be copied onto itself";
    QTest::newRow("from a file that is not there") << "missing"
                                                   << "new"
                                                   << "Could not find file";
    QTest::newRow("from a database that is no book") << "empty"
                                                     << "new"
                                                     << "is not a Qor Accounts book: it has no table QorAccL1";
    QTest::newRow("into a file that is no database") << "demo"
                                                     << "text"
                                                     << "file is not a database";
    QTest::newRow("into another program's database") << "demo"
                                                     << "foreign"
                                                     << "holds tables that are not a Qor Accounts book (people)";
    QTest::newRow("into a folder that is not there") << "demo"
                                                     << "missing/copy"
                                                     << "Cannot create";
}

// Refused before anything is written: a file made for the copy is gone again, one that was
// there holds what it held.
void TestBookCopy::placesThatCannotTakePartAreRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const auto place = [&](const QString& name) {
        return name == QLatin1String("demo") ? demoBook() : fileAt(folder.filePath(name));
    };
    for (const char* name : {"empty", "text", "foreign"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (qstrcmp(name, "text") == 0)
            file.write("not a book, just words\n");
    }
    {
        Connection foreign(unique("foreign"));
        foreign.setConnectionText(fileAt(folder.filePath(QStringLiteral("foreign"))).text());
        foreign.exec(QStringLiteral("create table people (name text)"));
    }
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    QFile target(place(to).file);
    const QByteArray targetBefore = target.open(QIODevice::ReadOnly) ? target.readAll() : QByteArray();
    target.close();
    const QString refusal = refusalOf(place(from), place(to));
    QVERIFY2(refusal.contains(said), qPrintable(refusal));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    const QByteArray targetAfter = target.open(QIODevice::ReadOnly) ? target.readAll() : QByteArray();
    QCOMPARE(targetAfter, targetBefore);
}

QTEST_GUILESS_MAIN(TestBookCopy)
#include "tst_bookcopy.moc"
