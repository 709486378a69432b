// The store's connection: opening, errors with the engine's text, rows by name, transactions.
#include "StatementRecorder.h"
#include "Store.h"
#include "TestInstallation.h"

#include <QFileInfo>
#include <QtTest>

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsAnErrorAndStaysMissing();
    void engineTextReachesTheCaller();
    void twoStatementsSayWhatIsWrong();
    void readsRowsByNameIgnoringCase();
    void scalarWithoutRowsIsNull();
    void opensWithWalAndWithoutAutomaticIndexes();
    void failedTransactionLeavesNothing();
    void recorderKeepsStatementsAsComposed();
    void secondConnectionSeesCommittedRows();
    void ourBookIsMeasuredOtherFilesAreNot();
};

void TestConnection::missingFileIsAnErrorAndStaysMissing()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Data/QorimTrial.mdb"));
    Connection connection(QStringLiteral("missing"));
    connection.setConnectionText(QStringLiteral("Provider=x;Data Source=") + file + QStringLiteral(";Password=secret"));
    try {
        connection.scalar(QStringLiteral("select count(*) from QorBranches"));
        QFAIL("no error for a missing database file");
    } catch (const StoreError& error) {
        QVERIFY(error.text().contains(file));
        QVERIFY(!error.text().contains(QStringLiteral("secret")));
    }
    QVERIFY(!QFileInfo::exists(file));
}

void TestConnection::engineTextReachesTheCaller()
{
    TestInstallation installation;
    try {
        installation.db().exec(QStringLiteral("select * from NoSuchTable"));
        QFAIL("no error");
    } catch (const StoreError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("no such table")), qPrintable(error.text()));
    }
}

void TestConnection::twoStatementsSayWhatIsWrong()
{
    TestInstallation installation;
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
    TestInstallation installation;
    const Records rows = installation.db().select(QStringLiteral("select vtp_num, vtp_eng from QorAccVchrTypes order by vtp_num"));
    QCOMPARE(int(rows.size()), 6);
    QCOMPARE(rows.at(2).value(QStringLiteral("VTP_NUM")).toLongLong(), 2);
    QCOMPARE(rows.at(2).text(QStringLiteral("vtp_eng")).trimmed(), QStringLiteral("Cash Receipt Voucher"));
    QVERIFY_THROWS_EXCEPTION(StoreError, rows.at(0).value(QStringLiteral("vtp_arbx")));
}

void TestConnection::scalarWithoutRowsIsNull()
{
    TestInstallation installation;
    QVERIFY(installation.db().scalar(QStringLiteral("select brn_num from QorBranches")).isNull());
    // Max over no rows: the windows count first, because this is null, not 1.
    QVERIFY(installation.db().scalar(QStringLiteral("select Max(brn_num) + 1 from QorBranches")).isNull());
    QCOMPARE(installation.db().scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
}

void TestConnection::opensWithWalAndWithoutAutomaticIndexes()
{
    TestInstallation installation;
    QCOMPARE(installation.db().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(installation.db().scalar(QStringLiteral("PRAGMA automatic_index")).toLongLong(), 0);
    QVERIFY(installation.db().scalar(QStringLiteral("PRAGMA busy_timeout")).toLongLong() > 0);
}

void TestConnection::failedTransactionLeavesNothing()
{
    TestInstallation installation;
    Connection& db = installation.db();
    const QStringList statements = {
        QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')"),
        QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'c ', 'd ')"),
    };
    QVERIFY_THROWS_EXCEPTION(StoreError, db.execInTransaction(statements));
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
}

void TestConnection::recorderKeepsStatementsAsComposed()
{
    TestInstallation installation;
    StatementRecorder::start();
    installation.db().scalar(QStringLiteral("select top 1 brn_key from QorBranches where brn_num mod 2 = 0"));
    StatementRecorder::stop();
    installation.db().scalar(QStringLiteral("select count(*) from QorBranches"));
    QCOMPARE(StatementRecorder::statements(),
             QStringList{QStringLiteral("select top 1 brn_key from QorBranches where brn_num mod 2 = 0")});
}

void TestConnection::secondConnectionSeesCommittedRows()
{
    TestInstallation installation;
    Connection other(QStringLiteral("other"));
    other.setConnectionText(QStringLiteral("Data Source=") + installation.databaseFile());
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
    installation.db().begin();
    installation.db().exec(QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')"));
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 0);
    installation.db().commit();
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 1);
}

// The query planner's statistics: a book gets them the first time it is opened; a database
// file that is not a book is never written to.
void TestConnection::ourBookIsMeasuredOtherFilesAreNot()
{
    TestInstallation installation;
    const QString statistics = QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'");
    QCOMPARE(installation.db().scalar(statistics).toInt(), 1);

    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("other.db"));
    {
        QFile(other).open(QIODevice::WriteOnly);
        Connection connection(QStringLiteral("other"));
        connection.setConnectionText(QStringLiteral("Data Source=") + other);
        connection.exec(QStringLiteral("create table notes (a integer)"));
        connection.exec(QStringLiteral("create index ixNotes on notes (a)"));
        connection.scalar(QStringLiteral("select count(*) from notes where a = 1"));
    }
    Connection again(QStringLiteral("other again"));
    again.setConnectionText(QStringLiteral("Data Source=") + other);
    QCOMPARE(again.scalar(statistics).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
