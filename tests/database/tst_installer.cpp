// The installer's database: built aside and moved into place whole, and a file at its name that
// is not a book of ours refused rather than kept.
#include "BookInstaller.h"
#include "Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <chrono>
#include <future>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one compare equal.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opened read-only, as another program looking at the folder would.
qint64 branchesIn(const QString& path)
{
    // QSqlDatabase keeps connections by name, so the name is taken from the address of the
    // caller's path string to keep this connection apart from any other open under a fixed name.
    const QString name = QStringLiteral("look-%1").arg(quintptr(&path));
    // Stays -1 when the file cannot be opened, has no QorBranches table or returns no row, so a
    // comparison with 3 fails instead of throwing.
    qint64 branches = -1;
    {
        // The connection and query live in this inner block so both are gone before removeDatabase
        // runs, which Qt expects of a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("select count(*) from QorBranches")) && query.next())
            branches = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return branches;
}

} // namespace

class TestInstaller : public QObject {
    Q_OBJECT
private slots:
    void databaseAppearsOnlyWhenComplete();
    void foreignFileIsRefusedAndLeftAlone_data();
    void foreignFileIsRefusedAndLeftAlone();
    void ourDatabaseIsKept();
    void interruptedBuildsAreTakenAway();
};

// Runs the install on another thread and watches the final path meanwhile: whenever a file is
// there it must already hold all three branches, so a database filled in at its own name could be
// caught partway.
void TestInstaller::databaseAppearsOnlyWhenComplete()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("install"));
    const QString database = folder + QStringLiteral("/Data/") + QLatin1String(DatabaseFileName);
    std::future<InstallReport> install = std::async(std::launch::async, [&] { return layOutBook(folder, true); });
    int looks = 0;
    // A zero wait polls the future without blocking; once layOutBook has returned or thrown, get()
    // below hands back its report or rethrows.
    while (install.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (QFileInfo::exists(database)) {
            ++looks;
            QCOMPARE(branchesIn(database), 3); // the demo company is there in full, or no file at all
        }
        QThread::usleep(200);
    }
    QVERIFY(install.get().createdDatabase);
    QCOMPARE(branchesIn(database), 3);
    // Nothing matching *.new* may be left beside the database once the install has finished.
    QCOMPARE(QDir(folder + QStringLiteral("/Data")).entryList({QStringLiteral("*.new*")}, QDir::Files), QStringList());
    qInfo() << "looked at the finished file" << looks << "times while the install was returning";
}

// Each row names how the file at the database path is made and the words that must follow the path
// in the refusal.
void TestInstaller::foreignFileIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("left empty by an interrupted install") << "empty"
                                                          << "is empty, not a Qor Accounts database";
    QTest::newRow("not a database") << "text"
                                    << "is not a Qor Accounts database";
    QTest::newRow("another program's database") << "foreign"
                                                << "holds no Qor Accounts tables";
}

void TestInstaller::foreignFileIsRefusedAndLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("install"));
    const QString database = folder + QStringLiteral("/Data/") + QLatin1String(DatabaseFileName);
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Data")));
    // A real SQLite database with one unrelated table, its connection closed and removed before
    // the install opens the same file.
    if (kind == QLatin1String("foreign")) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("create table Notes (line text)")));
            QVERIFY(query.exec(QStringLiteral("insert into Notes values ('mine')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else {
        // Opening for writing creates the file at zero length; only the text kind writes anything
        // into it.
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            file.write("a shopping list\n");
    }
    const QByteArray before = contentOf(database);
    try {
        layOutBook(folder, true);
        QFAIL("the file was kept as a database");
    } catch (const InstallError& error) {
        // The message reads as the path, a space and the refusal, and closes with the advice to
        // move the file away.
        QVERIFY2(error.text().contains(database + u' ' + refusal), qPrintable(error.text()));
        QVERIFY2(error.text().endsWith(QStringLiteral("; move it away and install again")), qPrintable(error.text()));
    }
    QCOMPARE(contentOf(database), before);
    // The Data folder holds only the refused file afterwards, so no build file was left behind
    // either.
    QCOMPARE(QDir(folder + QStringLiteral("/Data")).entryList(QDir::Files),
             QStringList{QLatin1String(DatabaseFileName)});
}

// Build leftovers start with the database name and a token and end in .new, .new-wal or
// .new-journal; each is removed, while notes.new, which does not start with the name, stays.
void TestInstaller::interruptedBuildsAreTakenAway()
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("install/Data"));
    QVERIFY(QDir().mkpath(data));
    const QString book = QLatin1String(DatabaseFileName);
    const QStringList leftovers{book + ".1f2e.new", book + ".1f2e.new-wal", book + ".77aa.new-journal"};
    for (const QString& name : leftovers + QStringList{"notes.new"}) {
        QFile file(data + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // With false as the second argument a database is still created here, since none is in place.
    QVERIFY(layOutBook(root.filePath(QStringLiteral("install")), false).createdDatabase);
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name), (QStringList{book, "notes.new"}));
}

// A second install over our own database keeps it: nothing is created and the three branches from
// the first run are still there.
void TestInstaller::ourDatabaseIsKept()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("install"));
    QVERIFY(layOutBook(folder, true).createdDatabase);
    const InstallReport again = layOutBook(folder, false);
    QVERIFY(!again.createdDatabase);
    QCOMPARE(branchesIn(folder + QStringLiteral("/Data/") + QLatin1String(DatabaseFileName)), 3);
}

QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
