// The store's connection: opening, errors with the engine's text, rows by name, transactions.
#include "BookInstallation.h"
#include "EngineInspection.h"
#include "StatementRecorder.h"
#include "Store.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

// Tests the store's Connection against an installed book (BookInstallation) or a scratch database
// file. The tests cover how opening fails, the error text and StoreErrorKind that a failure
// carries, and reading rows and scalars by column name. They also cover the engine settings a book
// opens with, transactions as a second connection sees them, and the refusal of any text that
// holds more than one statement. Each test builds its own installation or temporary file, so no
// state passes between tests. Tests written for the embedded file skip when
// BookInstallation::onServer() is true, and engine::words and engine::isServer choose the
// expectation that fits the engine in use.
Q_DECLARE_METATYPE(StoreErrorKind)

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsAnErrorAndStaysMissing();
    void engineTextReachesTheCaller();
    void twoStatementsSayWhatIsWrong();
    void readsRowsByNameIgnoringCase();
    void scalarWithoutRowsIsNull();
    void opensWithWalAndWithoutAutomaticIndexes();
    void commitsReachTheDisk();
    void failedTransactionLeavesNothing();
    void recorderKeepsStatementsAsComposed();
    void secondConnectionSeesCommittedRows();
    void ourBookIsMeasuredOtherFilesAreNot();
    void failuresCarryTheirKind_data();
    void failuresCarryTheirKind();
    void aBusyBookIsSaidToBeBusy();
    void oneStatementPerText_data();
    void oneStatementPerText();
    void newRowsAreNamedByTheirRowId();
};

void TestConnection::missingFileIsAnErrorAndStaysMissing()
{
    // The path points into a Data subfolder that the new temporary directory does not have, so
    // nothing exists there before the call.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Data/QorimTrial.mdb"));
    Connection connection(QStringLiteral("missing"));
    // Only the Data Source part names the file; the Password part is there so the check below can
    // show that the error text leaves its value out.
    connection.setConnectionText(QStringLiteral("Provider=x;Data Source=") + file + QStringLiteral(";Password=secret"));
    try {
        connection.scalar(QStringLiteral("select count(*) from QorBranches"));
        QFAIL("no error for a missing database file");
    } catch (const StoreError& error) {
        QVERIFY(error.text().contains(file));
        QVERIFY(!error.text().contains(QStringLiteral("secret")));
    }
    // A failed open must not create the file: the path stays as empty as it was.
    QVERIFY(!QFileInfo::exists(file));
}

void TestConnection::engineTextReachesTheCaller()
{
    BookInstallation installation;
    try {
        installation.db().exec(QStringLiteral("select * from NoSuchTable"));
        QFAIL("no error");
    } catch (const StoreError& error) {
        // engine::words gives the phrase this connection's engine uses, so one assertion serves
        // both engines; the whole message is printed if it fails.
        QVERIFY2(error.text().contains(engine::words(installation.db(), "no such table", "does not exist")),
                 qPrintable(error.text()));
    }
}

void TestConnection::twoStatementsSayWhatIsWrong()
{
    BookInstallation installation;
    // The count taken first lets the last line show that the delete after the semicolon never ran,
    // not only that an error came back.
    const qint64 types = installation.db().scalar(QStringLiteral("select count(*) from QorAccVchrTypes")).toLongLong();
    try {
        installation.db().exec(QStringLiteral("select 1; delete from QorAccVchrTypes"));
        QFAIL("no error");
    } catch (const StoreError& error) {
        QCOMPARE(error.text(), QStringLiteral("Unable to execute multiple statements at a time"));
    }
    QCOMPARE(installation.db().scalar(QStringLiteral("select count(*) from QorAccVchrTypes")).toLongLong(), types);
}

void TestConnection::readsRowsByNameIgnoringCase()
{
    BookInstallation installation;
    const Records rows =
        installation.db().select(QStringLiteral("select vtp_num, vtp_eng from QorAccVchrTypes order by vtp_num"));
    // The installed book holds six voucher types numbered from 0, so the third row has vtp_num 2.
    QCOMPARE(int(rows.size()), 6);
    // The column is asked for in upper case although the select wrote it in lower case.
    QCOMPARE(rows.at(2).value(QStringLiteral("VTP_NUM")).toLongLong(), 2);
    QCOMPARE(rows.at(2).text(QStringLiteral("vtp_eng")).trimmed(), QStringLiteral("Cash Receipt Voucher"));
    // An unknown column name throws StoreError instead of giving an empty value.
    QVERIFY_THROWS_EXCEPTION(StoreError, rows.at(0).value(QStringLiteral("vtp_arbx")));
}

void TestConnection::scalarWithoutRowsIsNull()
{
    BookInstallation installation;
    // A fresh installation holds no branches, so this select yields no row and scalar gives a null
    // value rather than throwing.
    QVERIFY(installation.db().scalar(QStringLiteral("select brn_num from QorBranches")).isNull());
    // Max over no rows: the windows count first, because this is null, not 1.
    QVERIFY(installation.db().scalar(QStringLiteral("select Max(brn_num) + 1 from QorBranches")).isNull());
    // Of the three forms, only count(*) gives a number on an empty table.
    QCOMPARE(installation.db().scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
}

void TestConnection::opensWithWalAndWithoutAutomaticIndexes()
{
    BookInstallation installation;
    if (BookInstallation::onServer())
        QSKIP("The embedded file's own settings");
    QCOMPARE(installation.db().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(installation.db().scalar(QStringLiteral("PRAGMA automatic_index")).toLongLong(), 0);
    // Only a positive wait is required, not any particular length.
    QVERIFY(installation.db().scalar(QStringLiteral("PRAGMA busy_timeout")).toLongLong() > 0);
}

// A save the window reports as done must survive a power cut: each commit waits for the disk.
void TestConnection::commitsReachTheDisk()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // A server commits as its administrator configured it (the test server does not wait for
    // its disk, to run fast); the program never asks it to wait less.
    if (engine::isServer(db))
        QCOMPARE(db.scalar(QStringLiteral("select setting = reset_val from pg_settings where name = "
                                          "'synchronous_commit'"))
                     .toBool(),
                 true);
    else
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA synchronous")).toLongLong(), 2); // FULL
}

void TestConnection::failedTransactionLeavesNothing()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // Both rows use key '0001', so the second insert fails after the first has already succeeded
    // inside the same transaction.
    const QStringList statements = {
        QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')"),
        QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'c ', 'd ')"),
    };
    QVERIFY_THROWS_EXCEPTION(StoreError, db.execInTransaction(statements));
    // The failure must leave no transaction open, and the count then shows that the first row was
    // undone as well.
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
}

void TestConnection::recorderKeepsStatementsAsComposed()
{
    BookInstallation installation;
    // Only statements run between start and stop are kept, so the count run after stop must not
    // appear in the list.
    StatementRecorder::start();
    // The text uses Jet-style top and mod, and the recorder must keep it exactly as the caller
    // composed it.
    installation.db().scalar(QStringLiteral("select top 1 brn_key from QorBranches where brn_num mod 2 = 0"));
    StatementRecorder::stop();
    installation.db().scalar(QStringLiteral("select count(*) from QorBranches"));
    QCOMPARE(StatementRecorder::statements(),
             QStringList{QStringLiteral("select top 1 brn_key from QorBranches where brn_num mod 2 = 0")});
}

void TestConnection::secondConnectionSeesCommittedRows()
{
    BookInstallation installation;
    Connection other(QStringLiteral("other"));
    other.setConnectionText(installation.connectionText());
    // The second connection opens the same book through its own copy of the installation's
    // connection text.
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
    installation.db().begin();
    installation.db().exec(
        QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')"));
    // While the insert is uncommitted, the other connection still counts no branch.
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
    installation.db().commit();
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 1);
}

// The query planner's statistics: a book gets them the first time it is opened; a database
// file that is not a book is never written to.
void TestConnection::ourBookIsMeasuredOtherFilesAreNot()
{
    if (BookInstallation::onServer())
        QSKIP("The server keeps its statistics by itself; this is the embedded file's");
    BookInstallation installation;
    const QString statistics = QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'");
    // sqlite_stat1 is the table where SQLite keeps planner statistics; an installed book already
    // has it.
    QCOMPARE(installation.db().scalar(statistics).toInt(), 1);

    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("other.db"));
    {
        // The empty file is made first because a connection does not create a missing file, as the
        // first test shows.
        QFile(other).open(QIODevice::WriteOnly);
        Connection connection(QStringLiteral("other"));
        connection.setConnectionText(QStringLiteral("Data Source=") + other);
        connection.exec(QStringLiteral("create table notes (a integer)"));
        connection.exec(QStringLiteral("create index ixNotes on notes (a)"));
        // The table, index and query give the file something statistics could cover; the braces
        // end this connection before the file is opened again.
        connection.scalar(QStringLiteral("select count(*) from notes where a = 1"));
    }
    Connection again(QStringLiteral("other again"));
    again.setConnectionText(QStringLiteral("Data Source=") + other);
    // No sqlite_stat1 appeared, so nothing measured a file that is not a book.
    QCOMPARE(again.scalar(statistics).toInt(), 0);
}

namespace {
// The single branch row: inserting it twice breaks its key, and the busy test uses it to take the
// write lock.
const QString branch =
    QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')");
// A voucher header with the key as %1 and the number as %2; the serial is always 7, so two such
// headers in branch 1 share it.
const QString header = QStringLiteral(
    "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl) values ('%1', 1, 1, %2, 7)");
} // namespace

// What went wrong is read from the engine's code, so callers need not read its words.
void TestConnection::failuresCarryTheirKind_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<StoreErrorKind>("kind");
    QTest::newRow("a key stored twice") << branch << branch << StoreErrorKind::Unique;
    // Different keys and numbers but the same branch and serial, so only the serial's uniqueness
    // within the branch is broken.
    QTest::newRow("a serial stored twice in a branch")
        << header.arg(QStringLiteral("00010001000001")).arg(1) << header.arg(QStringLiteral("00010001000002")).arg(2)
        << StoreErrorKind::Unique;
    // A 61-character brn_arb is longer than the column allows, which the store reports as a Check
    // failure.
    QTest::newRow("a text longer than its column")
        << QString()
        << QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb) values ('0001', 1, '%1')")
               .arg(QString(61, u'x'))
        << StoreErrorKind::Check;
    // 40000 is beyond what a signed 16-bit value holds, which is at most 32767.
    QTest::newRow("a 16-bit number out of range")
        << QString()
        << QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne) values (1, 1, 40000, 1)")
        << StoreErrorKind::Check;
    // Each engine gets a statement that builds one value beyond that engine's size limit.
    QTest::newRow("a value past the engine's limit")
        << QString()
        << (BookInstallation::onServer() ? QStringLiteral("select repeat('x', 1100000000)")
                                         : QStringLiteral("select zeroblob(2000000000)"))
        << StoreErrorKind::TooLong;
    // Faults without a kind of their own, such as a missing table or a refused second statement,
    // come back as Other.
    QTest::newRow("a table that does not exist")
        << QString() << QStringLiteral("select * from NoSuchTable") << StoreErrorKind::Other;
    QTest::newRow("two statements") << QString() << QStringLiteral("select 1; select 2") << StoreErrorKind::Other;
}

void TestConnection::failuresCarryTheirKind()
{
    QFETCH(QString, before);
    QFETCH(QString, statement);
    QFETCH(StoreErrorKind, kind);
    BookInstallation installation;
    // The setup row must succeed on its own; an empty before tests the statement alone.
    if (!before.isEmpty())
        installation.db().exec(before);
    try {
        installation.db().exec(statement);
        QFAIL("no error");
    } catch (const StoreError& error) {
        QCOMPARE(int(error.kind()), int(kind));
    }
}

// Another copy holds the write lock: a connection that will not wait is told the book is busy.
void TestConnection::aBusyBookIsSaidToBeBusy()
{
    BookInstallation installation;
    // writing stays open until the test ends, so the first connection holds the write lock during
    // both attempts below.
    Transaction writing(installation.db());
    installation.db().exec(branch);
    Connection other(QStringLiteral("other"));
    other.setConnectionText(installation.connectionText());
    // waitForLocks with 0 makes the other connection give up at once rather than waiting for the
    // lock.
    engine::waitForLocks(other, 0);
    try {
        // Starting a transaction is refused as Busy, and so is a plain write outside one.
        Transaction second(other);
        QFAIL("no error");
    } catch (const StoreError& error) {
        QCOMPARE(int(error.kind()), int(StoreErrorKind::Busy));
    }
    try {
        other.exec(branch);
        QFAIL("no error");
    } catch (const StoreError& error) {
        QCOMPARE(int(error.kind()), int(StoreErrorKind::Busy));
    }
}

// A text is one statement, whatever a driver would do with more; semicolons inside literals,
// at the end, and inside a trigger's body belong to that one statement.
void TestConnection::oneStatementPerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("two statements") << "insert into notes values ('a'); delete from notes" << true;
    QTest::newRow("a second after blanks") << "insert into notes values ('a') ;\n  delete from notes" << true;
    // The engine would stop at the first one's fault: the refusal comes before it.
    QTest::newRow("a second after a faulty first") << "insert into nosuch values ('a'); delete from notes" << true;
    // An empty statement or a comment after the first semicolon still counts as a second
    // statement; only blanks may follow it.
    QTest::newRow("an empty second") << "insert into notes values ('a');;" << true;
    QTest::newRow("a comment after the end") << "insert into notes values ('a'); -- done" << true;
    QTest::newRow("one trailing semicolon") << "insert into notes values ('a');" << false;
    QTest::newRow("a trailing semicolon and blanks") << "insert into notes values ('a') ; \n" << false;
    // Semicolons inside quoted literals, after doubled quotes and inside bracketed names do not
    // end the statement.
    QTest::newRow("a semicolon in a literal") << "insert into notes values ('a;b')" << false;
    QTest::newRow("a doubled quote before it") << "insert into notes values ('it''s; fine')" << false;
    QTest::newRow("a semicolon in a bracketed name") << "select [a;b] from (select 1 as [a;b])" << false;
    QTest::newRow("a trigger's body")
        << "create trigger trNotes after insert on notes begin delete from notes where a = 'x'; "
           "update notes set a = case when a = 'y' then 'z' else a end where a = 'y'; end"
        << false;
    // The trigger's own end closes its body, so the delete after it is a second statement.
    QTest::newRow("a statement after a trigger")
        << "create trigger trNotes after insert on notes begin delete from notes where a = 'x'; end; delete from notes"
        << true;
}

void TestConnection::oneStatementPerText()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("notes.db"));
    QFile(file).open(QIODevice::WriteOnly);
    Connection db(QStringLiteral("notes"));
    db.setConnectionText(QStringLiteral("Data Source=") + file);
    db.exec(QStringLiteral("create table notes (a text)"));
    db.exec(QStringLiteral("insert into notes values ('kept')"));
    // Each text goes through exec and then through query on the engine's own terms; both paths
    // must refuse with the same words.
    for (const bool native : {false, true}) {
        try {
            native ? db.query(text).numRowsAffected() : db.exec(text);
            QVERIFY2(!refused, native ? "the engine's own statement ran" : "the Jet statement ran");
        } catch (const StoreError& error) {
            QVERIFY2(refused, qPrintable(error.text()));
            QCOMPARE(error.text(), QStringLiteral("Unable to execute multiple statements at a time"));
        }
        // The trigger that was accepted is dropped after each pass, so the second pass can create
        // it again.
        if (text.startsWith(QLatin1String("create trigger")))
            db.query(QStringLiteral("drop trigger if exists trNotes"));
    }
    // The row stored before the loop is still there exactly once, so no refused delete ran on
    // either path.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from notes where a = 'kept'")).toLongLong(), 1);
}

// A row set names a stored row by the id the store gave it.
void TestConnection::newRowsAreNamedByTheirRowId()
{
    BookInstallation installation;
    Connection& db = installation.db();
    db.exec(QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_note)"
                           " values (1, 1, 1, 1, 'first ')"));
    // Two rows are inserted so that the id read back must be the second one's.
    db.exec(QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_note)"
                           " values (1, 1, 1, 2, 'second ')"));
    const qint64 id = db.lastInsertedRowId();
    // The dialect names the row id column, so the same select fits either engine.
    const QString rowId = db.dialect().rowIdColumn();
    QCOMPARE(db.scalar(QStringLiteral("select acd_note from QorAccTransDet where %1 = %2").arg(rowId).arg(id))
                 .toString()
                 .trimmed(),
             QStringLiteral("second"));
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
