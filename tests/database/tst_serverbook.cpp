// A book on a PostgreSQL server: who may do what (the installer's group roles), signing in
// with a wrong password or to a server that is not there, and a connection the server ends.
// Runs only on the test server (the test command's second run).
#include "BookInstallation.h"
#include "Installer.h"
#include "ReportReading.h"
#include "Store.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

QString unique(const char* prefix)
{
    static int made = 0;
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid()).arg(++made);
}

// A server book of its own, installed by the installer (so its group roles are this book's).
struct InstalledServerBook {
    QTemporaryDir folder;
    ConnectionSettings settings;

    InstalledServerBook() : settings(BookInstallation::serverDatabase(unique("qor_roles")))
    {
        BookInstallation::runOnServer(
            QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0").arg(settings.database));
        layOutInstallation(folder.filePath(QStringLiteral("install")), nullptr, &settings);
    }
    ~InstalledServerBook()
    {
        BookInstallation::runOnServer(QStringLiteral("drop database %1 with (force)").arg(settings.database));
    }

    // A sign-in role of its own with a password, member of `group`.
    ConnectionSettings signIn(const QString& group, const QString& password) const
    {
        ConnectionSettings person = settings;
        person.user = unique("person");
        person.password = password;
        BookInstallation::runOnServer(
            QStringLiteral("create role %1 login password '%2' in role %3").arg(person.user, password, group));
        return person;
    }
};

std::unique_ptr<Connection> openAs(const ConnectionSettings& settings)
{
    auto connection = std::make_unique<Connection>(unique("connection"));
    connection->setConnectionText(settings.text());
    return connection;
}

const QString aBranch =
    QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'a ', 'b ')");
const QString aVoucher[] = {
    QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat)"
                   " values ('00010001000001', 1, 1, 1, 1, '2026/01/05 ')"),
    QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, acd_L4,"
                   " acd_dr, acd_cr) values (1, 1, 1, 1, 1101, 0, 0, 0, 5, 0)"),
};

} // namespace

class TestServerBook : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rolesMayDoWhatTheirGroupMay_data();
    void rolesMayDoWhatTheirGroupMay();
    void theAuditTrailOnlyGrows_data();
    void theAuditTrailOnlyGrows();
    void aRefusedSignInSaysSoWithoutThePassword();
    void anAbsentServerIsNamed();
    void aLostConnectionIsSaidAndTheNextActionConnectsAgain();
    void reportsReadTheStandbyOnceItHasTheSave();
    void reportsReadTheBookWhenTheStandbyIsAway();
};

void TestServerBook::init()
{
    if (!BookInstallation::onServer())
        QSKIP("Needs the test server (the test command's second run)");
}

void TestServerBook::rolesMayDoWhatTheirGroupMay_data()
{
    QTest::addColumn<bool>("owner");
    QTest::newRow("a clerk reads and posts") << false;
    QTest::newRow("an owner changes the schema too") << true;
}

void TestServerBook::rolesMayDoWhatTheirGroupMay()
{
    QFETCH(bool, owner);
    InstalledServerBook book;
    const QString group = owner ? bookOwnerRole(book.settings.database) : bookClerkRole(book.settings.database);
    const auto person = openAs(book.signIn(group, QStringLiteral("s3cret-Pass")));
    person->exec(aBranch);
    {
        Transaction saving(*person);
        for (const QString& statement : aVoucher)
            person->exec(statement);
        saving.commit();
    }
    QCOMPARE(person->scalar(QStringLiteral("select adb_dr from QorAccDayBal")).toLongLong(), 50000);
    QCOMPARE(person->scalar(QStringLiteral("select count(*) from vwQorAccTransHedDet")).toLongLong(), 1);
    try {
        person->exec(QStringLiteral("create index ixMine on QorBranches (brn_eng)"));
        QVERIFY2(owner, "a clerk changed the schema");
    } catch (const StoreError& error) {
        QVERIFY2(!owner, qPrintable(error.text()));
        QVERIFY2(error.text().contains(QStringLiteral("must be owner")), qPrintable(error.text()));
    }
}

void TestServerBook::theAuditTrailOnlyGrows_data()
{
    rolesMayDoWhatTheirGroupMay_data();
}

// Both groups add to the log and read it; a clerk may not even try to change it (no grant), and
// the owner, who may, is refused by its triggers.
void TestServerBook::theAuditTrailOnlyGrows()
{
    QFETCH(bool, owner);
    InstalledServerBook book;
    const QString group = owner ? bookOwnerRole(book.settings.database) : bookClerkRole(book.settings.database);
    const auto person = openAs(book.signIn(group, QStringLiteral("s3cret-Pass")));
    person->exec(QStringLiteral("insert into QorAudit (aud_dat, aud_usr, aud_rec, aud_act) values ('2026/01/05 ',"
                                " session_user, 'voucher ', 'add ')"));
    QCOMPARE(person->scalar(QStringLiteral("select count(*) from QorAudit")).toLongLong(), 1);
    const QString refusal =
        owner ? QStringLiteral("The audit trail cannot be changed") : QStringLiteral("permission denied");
    for (const char* change : {"update QorAudit set aud_usr = 'nobody'", "delete from QorAudit", "truncate QorAudit"}) {
        if (owner && qstrcmp(change, "truncate QorAudit") == 0)
            continue; // an owner's truncate is the administrator's business, as dropping the table is
        try {
            person->exec(QLatin1String(change));
            QFAIL(change);
        } catch (const StoreError& error) {
            QVERIFY2(error.text().contains(refusal), qPrintable(error.text()));
        }
    }
    QCOMPARE(person->scalar(QStringLiteral("select count(*) from QorAudit")).toLongLong(), 1);
}

void TestServerBook::aRefusedSignInSaysSoWithoutThePassword()
{
    InstalledServerBook book;
    ConnectionSettings person = book.signIn(bookClerkRole(book.settings.database), QStringLiteral("right-one"));
    person.password = QStringLiteral("Wrong-Pass-4711");
    try {
        openAs(person)->scalar(QStringLiteral("select count(*) from QorBranches"));
        QFAIL("signed in with a wrong password");
    } catch (const StoreError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("password authentication failed")), qPrintable(error.text()));
        QVERIFY2(error.text().contains(person.place()), qPrintable(error.text()));
        QVERIFY(!error.text().contains(person.password));
        QVERIFY(!error.text().contains(QStringLiteral("right-one")));
    }
}

void TestServerBook::anAbsentServerIsNamed()
{
    ConnectionSettings absent = BookInstallation::serverDatabase(QStringLiteral("books"));
    absent.host = QStringLiteral("/nonexistent/socket-folder");
    absent.port = 5999;
    absent.password = QStringLiteral("Never-Shown-1");
    try {
        openAs(absent)->scalar(QStringLiteral("select 1"));
        QFAIL("reached a server that is not there");
    } catch (const StoreError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("/nonexistent/socket-folder:5999")), qPrintable(error.text()));
        QVERIFY(!error.text().contains(absent.password));
    }
}

// The server ends a connection (a restart, an administrator, a vanished network): the action
// that meets it is told so; inside a transaction nothing more runs until it is rolled back; the
// next action after it opens a new connection.
void TestServerBook::aLostConnectionIsSaidAndTheNextActionConnectsAgain()
{
    BookInstallation installation;
    Connection& db = installation.db();
    const auto endConnection = [&db] {
        const qint64 pid = db.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
        BookInstallation::runOnServer(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    };
    const auto lost = [&db](const QString& statement) {
        try {
            db.exec(statement);
            return false;
        } catch (const StoreError& error) {
            return error.kind() == StoreErrorKind::LostConnection;
        }
    };
    endConnection();
    QVERIFY(lost(aBranch));
    db.exec(aBranch);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 1);

    {
        Transaction saving(db);
        db.exec(aVoucher[0]);
        endConnection();
        QVERIFY(lost(aVoucher[1]));
        QVERIFY(lost(aVoucher[1])); // never on a new connection outside the transaction
        QVERIFY_THROWS_EXCEPTION(StoreError, saving.commit());
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong(), 0);
    {
        Transaction saving(db);
        for (const QString& statement : aVoucher)
            db.exec(statement);
        saving.commit();
    }
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong(), 1);
}

namespace {
// The installation's book with the test server's standby named in its settings.
ConnectionSettings withStandby(const BookInstallation& installation, const QString& standby)
{
    ConnectionSettings settings = installation.settings();
    settings.standby = standby;
    return settings;
}
} // namespace

// A report run right after a save reads the standby, and finds the save there: the run waited
// until the standby had replayed it. What it reads through can only read.
void TestServerBook::reportsReadTheStandbyOnceItHasTheSave()
{
    if (!qEnvironmentVariableIsSet("QOR_TEST_STANDBY"))
        QSKIP("The test server has no standby");
    BookInstallation installation;
    const ConnectionSettings settings =
        withStandby(installation, installation.settings().host + u':' + qEnvironmentVariable("QOR_TEST_STANDBY"));
    Connection writer(QStringLiteral("writer"));
    writer.setConnectionText(settings.text());
    ReportReading reading(QStringLiteral("reports"));
    reading.setConnectionText(settings.text());
    for (int saved = 1; saved <= 3; ++saved) {
        Transaction saving(writer);
        writer.exec(QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng)"
                                   " values ('000%1', %1, 'a ', 'b ')")
                        .arg(saved));
        saving.commit();
        QVERIFY(!Connection::lastWritePosition().isEmpty());
        Connection& report = reading.forReading();
        QVERIFY(reading.readsStandby());
        QCOMPARE(report.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), saved);
    }
    QVERIFY_THROWS_EXCEPTION(StoreError, reading.forReading().exec(QStringLiteral("delete from QorBranches")));
}

void TestServerBook::reportsReadTheBookWhenTheStandbyIsAway()
{
    BookInstallation installation;
    ReportReading reading(QStringLiteral("reports"));
    reading.setConnectionText(withStandby(installation, QStringLiteral("/nonexistent/socket-folder:5999")).text());
    Connection& report = reading.forReading();
    QVERIFY(!reading.readsStandby());
    QCOMPARE(&report, &reading.primary());
    QCOMPARE(report.scalar(QStringLiteral("select count(*) from QorAccL1")).toLongLong(), 5);
}

QTEST_GUILESS_MAIN(TestServerBook)
#include "tst_serverbook.moc"
