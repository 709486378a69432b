// Backups of the embedded book: which are kept, a snapshot taken while another copy writes, a
// copy that is no sound book refused before it touches the book, and a restore refused while
// another copy has the book open. On a server every one of them refuses and says why.
#include "BookBackup.h"
#include "BookInstallation.h"
#include "BookPresence.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

QDateTime at(const char* text)
{
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

QList<QDateTime> times(const QStringList& texts)
{
    QList<QDateTime> made;
    for (const QString& text : texts)
        made << at(qPrintable(text));
    return made;
}

// One balanced pair of lines, as one transaction of another copy of the program would write
// (the number a 16-bit column holds, whatever the count).
QStringList balancedPair(int number)
{
    QStringList pair;
    for (const auto& [lineNumber, debit, credit] : {std::tuple{1, 12.5, 0.0}, std::tuple{2, 0.0, 12.5}})
        pair << QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2,"
                               " acd_L3, acd_L4, acd_dr, acd_cr) values (1, 3, %1, %2, 1, 1, 0, 0, %3, %4)")
                    .arg(sql::integer(number), sql::integer(lineNumber), sql::amount(debit), sql::amount(credit));
    return pair;
}

// Another copy of the program saving vouchers as fast as it can until told to stop.
class Writer : public QThread {
public:
    explicit Writer(QString connectionText) : m_text(std::move(connectionText)) {}
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};

protected:
    void run() override
    {
        Connection connection(QStringLiteral("writer"));
        connection.setConnectionText(m_text);
        while (!stop)
            connection.execInTransaction(balancedPair(30000 + written++ % 2000));
    }

private:
    QString m_text;
};

qint64 count(Connection& db, const char* table)
{
    return db.scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong();
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

ConnectionSettings fileBook(const QString& path)
{
    ConnectionSettings settings;
    settings.file = path;
    return settings;
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT
private slots:
    void retentionKeepsDaysWeeksAndMonths_data();
    void retentionKeepsDaysWeeksAndMonths();
    void backupNamesCarryTheirMoment();
    void backupWhileAnotherCopyWritesIsOneMoment();
    void backUpDropsWhatRetentionLeavesOut();
    void whatIsNoSoundBookIsNeverRestored_data();
    void whatIsNoSoundBookIsNeverRestored();
    void anUnsoundBookIsBackedUpWithWhatTheCheckFound();
    void restoreReplacesTheBookAndKeepsTheOldOne();
    void presenceKnowsWhetherAnotherCopyHasTheBook();
    void serverBooksAreBackedUpByTheServer();
};

void TestBackups::retentionKeepsDaysWeeksAndMonths_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("the newest of a day") << QStringList{"2026-12-14 09:00", "2026-12-14 18:00", "2026-12-14 12:00"}
                                         << QStringList{"2026-12-14 18:00"};
    // Ten days in a row (Sat 5 ... Mon 14): the last seven, and the newest of the weeks and the
    // month before them (Sun 6 ends ISO week 49; 30 Nov is November's).
    QTest::newRow("seven days, then weeks and months")
        << QStringList{"2026-11-30 10:00", "2026-12-05 10:00", "2026-12-06 10:00", "2026-12-07 10:00",
                       "2026-12-08 10:00", "2026-12-09 10:00", "2026-12-10 10:00", "2026-12-11 10:00",
                       "2026-12-12 10:00", "2026-12-13 10:00", "2026-12-14 10:00"}
        << QStringList{"2026-12-14 10:00", "2026-12-13 10:00", "2026-12-12 10:00",
                       "2026-12-11 10:00", "2026-12-10 10:00", "2026-12-09 10:00",
                       "2026-12-08 10:00", "2026-12-06 10:00", "2026-11-30 10:00"};
    // Days without a backup do not count: a book left for weeks keeps its last seven.
    QTest::newRow("counted over the backups, not the calendar")
        << QStringList{"2026-01-05 10:00", "2026-01-06 10:00", "2026-01-07 10:00", "2026-01-08 10:00",
                       "2026-01-09 10:00", "2026-01-10 10:00", "2026-01-11 10:00", "2026-01-12 10:00"}
        << QStringList{"2026-01-12 10:00", "2026-01-11 10:00", "2026-01-10 10:00", "2026-01-09 10:00",
                       "2026-01-08 10:00", "2026-01-07 10:00", "2026-01-06 10:00"};
    // One backup a month for fifteen months: twelve months kept, the weeks add none of their own.
    QStringList monthly;
    for (int month = 0; month < 15; ++month)
        monthly << QDate(2025, 10, 1).addMonths(month).toString(QStringLiteral("yyyy-MM-dd 08:00"));
    QStringList twelve = monthly.mid(3);
    std::reverse(twelve.begin(), twelve.end());
    QTest::newRow("twelve months") << monthly << twelve;
    // Every day from 1 November to Monday 14 December: seven days, then the newest of the
    // four latest weeks (those of the 14th, 13th, 6th and 29 November) and of each month.
    QStringList daily;
    for (QDate day(2026, 11, 1); day <= QDate(2026, 12, 14); day = day.addDays(1))
        daily << day.toString(QStringLiteral("yyyy-MM-dd 10:00"));
    QTest::newRow("four weeks at most") << daily
                                        << QStringList{"2026-12-14 10:00", "2026-12-13 10:00", "2026-12-12 10:00",
                                                       "2026-12-11 10:00", "2026-12-10 10:00", "2026-12-09 10:00",
                                                       "2026-12-08 10:00", "2026-12-06 10:00", "2026-11-30 10:00",
                                                       "2026-11-29 10:00"};
}

void TestBackups::retentionKeepsDaysWeeksAndMonths()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, kept);
    QCOMPARE(backups::toKeep(times(made)), times(kept));
}

void TestBackups::backupNamesCarryTheirMoment()
{
    const QString book = QStringLiteral("/opt/acc/Data/QorimTrial.mdb");
    QCOMPARE(backups::folderFor(book), QStringLiteral("/opt/acc/Backups"));
    const QDateTime made = at("2026-12-14 16:30").addSecs(5);
    const QString name = backups::fileName(book, made);
    QCOMPARE(name, QStringLiteral("QorimTrial-2026-12-14-163005.mdb"));
    QCOMPARE(backups::madeAt(name), made);
    QCOMPARE(backups::madeAt(QStringLiteral("QorimTrial-2026-12-14-163005-2.mdb")), made);
    for (const char* other : {"QorimTrial-2026-12-14-163005-before-restore.mdb", "QorimTrial.mdb",
                              ".QorimTrial-2026-12-14-163005.mdb.backup-1", "notes.txt"})
        QVERIFY2(!backups::madeAt(QLatin1String(other)).isValid(), other);
}

// Saves go on all through the backup; the copy is checked against the book at its own moment,
// so a save committed between the book's figures and the snapshot never makes it differ.
void TestBackups::backupWhileAnotherCopyWritesIsOneMoment()
{
    if (BookInstallation::onServer())
        QSKIP("A server's book is backed up by the server (serverBooksAreBackedUpByTheServer)");
    BookInstallation installation(BookInstallation::Demo);
    Writer writer(installation.connectionText());
    writer.start();
    QTRY_VERIFY(writer.written > 10);
    QStringList made;
    for (int i = 0; i < 5; ++i) {
        const QString target = installation.folder() + QStringLiteral("copy-%1.mdb").arg(i);
        try {
            backups::writeBackup(installation.settings(), target);
        } catch (const BackupError& error) {
            writer.stop = true;
            writer.wait();
            QFAIL(qPrintable(error.text()));
        }
        made << target;
    }
    writer.stop = true;
    writer.wait();
    for (const QString& target : made) {
        Connection copy(QStringLiteral("copy"));
        copy.setConnectionText(fileBook(target).text());
        QSqlDatabase db = copy.database();
        QCOMPARE(copy.dialect().storageProblems(db, 100), QStringList());
        // Whole transactions only: every pair the other copy wrote is there with both its lines.
        QCOMPARE(copy.scalar(QStringLiteral("select count(*) from QorAccTransDet where acd_num >= 30000")).toLongLong()
                     % 2,
                 qint64(0));
        QCOMPARE(
            copy.scalar(QStringLiteral("select sum(acd_dr) - sum(acd_cr) from QorAccTransDet where acd_num >= 30000"))
                .toDouble(),
            0.0);
    }
    QVERIFY(writer.written > 20);
}

void TestBackups::backUpDropsWhatRetentionLeavesOut()
{
    if (BookInstallation::onServer())
        QSKIP("A server's book is backed up by the server (serverBooksAreBackedUpByTheServer)");
    BookInstallation installation(BookInstallation::Demo);
    const QString folder = backups::folderFor(installation.databaseFile());
    QDir().mkpath(folder);
    // Backups of ten days ago and older, a copy kept before a restore and a file of the user's.
    const QString book = installation.databaseFile();
    QStringList old;
    for (int day = 10; day <= 12; ++day)
        old << folder + u'/' + backups::fileName(book, QDateTime::currentDateTime().addDays(-day));
    const QStringList others{folder + QStringLiteral("/QorimTrial-2020-01-01-000000-before-restore.mdb"),
                             folder + QStringLiteral("/notes.txt")};
    for (const QString& path : old + others) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString made = backups::backUp(installation.settings());
    QVERIFY(QFileInfo::exists(made));
    QVERIFY(backups::hasBackupOf(book, QDate::currentDate()));
    QVERIFY(!backups::hasBackupOf(book, QDate::currentDate().addDays(-1)));
    // Ten and eleven days ago are the same ISO week only sometimes: count what the rule keeps.
    QList<QDateTime> all{backups::madeAt(made)};
    for (const QString& path : old)
        all << backups::madeAt(path);
    const QList<QDateTime> kept = backups::toKeep(all);
    for (const QString& path : old)
        QCOMPARE(QFileInfo::exists(path), kept.contains(backups::madeAt(path)));
    for (const QString& path : others)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // Two in the same second get names of their own.
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(backups::backUp(installation.settings(), now) != backups::backUp(installation.settings(), now));
}

void TestBackups::whatIsNoSoundBookIsNeverRestored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a text file") << "text"
                                 << "is not a Qor Accounts book";
    QTest::newRow("a database of something else") << "other tables"
                                                  << "is not a Qor Accounts book: it has no table";
    QTest::newRow("a backup damaged inside") << "damaged"
                                             << "";
    QTest::newRow("a backup cut short") << "truncated"
                                        << "";
    QTest::newRow("no such file") << "missing"
                                  << "Cannot read";
}

// The copy is refused before anything of the book changes: same bytes, nothing left beside it.
void TestBackups::whatIsNoSoundBookIsNeverRestored()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    if (BookInstallation::onServer())
        QSKIP("A server's book is restored by the server (serverBooksAreBackedUpByTheServer)");
    BookInstallation installation(BookInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    if (kind == QLatin1String("other tables")) {
        Connection other(QStringLiteral("other"));
        other.setConnectionText(fileBook(copy).text());
        QFile(copy).open(QIODevice::WriteOnly);
        other.exec(QStringLiteral("create table notes (note integer)"));
    } else if (kind == QLatin1String("text")) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Accounts for 2026\n");
    } else if (kind != QLatin1String("missing")) {
        backups::writeBackup(installation.settings(), copy);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (kind == QLatin1String("truncated")) {
            file.resize(file.size() / 2);
        } else {
            // Garbage over the pages in the middle of the file, the header left as it is.
            file.seek(file.size() / 2);
            file.write(QByteArray(8192, '\x5a'));
        }
    }
    installation.db().close();
    const QString book = installation.databaseFile();
    const QByteArray before = fileHash(book);
    const QStringList dataBefore = QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    try {
        backups::Restore restore(installation.settings(), copy);
        QFAIL("the copy was taken");
    } catch (const BackupError& error) {
        QVERIFY2(error.text().contains(said), qPrintable(error.text()));
    }
    QCOMPARE(fileHash(book), before);
    QCOMPARE(QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden), dataBefore);
    QSqlDatabase db = installation.db().database();
    QCOMPARE(installation.db().dialect().storageProblems(db, 100), QStringList());
}

// A backup of an unsound book is still the copy to go back to: it is kept, and the book check's
// findings come with it, from the backup and from the restore's description.
void TestBackups::anUnsoundBookIsBackedUpWithWhatTheCheckFound()
{
    if (BookInstallation::onServer())
        QSKIP("A server's book is backed up by the server (serverBooksAreBackedUpByTheServer)");
    BookInstallation installation(BookInstallation::Demo);
    installation.db().exec(QStringLiteral("update QorAccDayBal set adb_dr = adb_dr + 1000 where adb_brn = 1"));
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    const QList<BookFinding> found = backups::writeBackup(installation.settings(), copy);
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(!found.isEmpty());
    QCOMPARE(found.first().rule, QLatin1String(bookRule::DayTotals));
    installation.db().close();
    backups::Restore restore(installation.settings(), copy);
    QCOMPARE(restore.description().findings.size(), found.size());
}

void TestBackups::restoreReplacesTheBookAndKeepsTheOldOne()
{
    if (BookInstallation::onServer())
        QSKIP("A server's book is restored by the server (serverBooksAreBackedUpByTheServer)");
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    const qint64 vouchers = count(db, "QorAccTransHed");
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    backups::writeBackup(installation.settings(), copy);
    // Work after the backup, part of it still in the book's log when the restore starts.
    db.exec(QStringLiteral("delete from QorAccTransDet where acd_num = 1"));
    db.exec(QStringLiteral("delete from QorAccTransHed where ach_num = 1"));
    const qint64 linesAfter = count(db, "QorAccTransDet");
    installation.db().close();

    backups::Restore restore(installation.settings(), copy);
    QCOMPARE(restore.description().vouchers, vouchers);
    QVERIFY(restore.description().branches.size() > 0);
    QVERIFY(restore.description().made.isValid());
    const QString kept = restore.replaceBook();

    QCOMPARE(count(db, "QorAccTransHed"), vouchers);
    QSqlDatabase restored = db.database();
    QCOMPARE(db.dialect().storageProblems(restored, 100), QStringList());
    Connection old(QStringLiteral("old"));
    old.setConnectionText(fileBook(kept).text());
    QCOMPARE(count(old, "QorAccTransDet"), linesAfter);
    QVERIFY(kept.endsWith(QLatin1String("-before-restore.mdb")));
    QVERIFY(QFileInfo(kept).absolutePath() == backups::folderFor(installation.databaseFile()));
    // Nothing of the copy's preparation is left beside the book.
    const QStringList data =
        QDir(QFileInfo(installation.databaseFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : data)
        QVERIFY2(!name.contains(QLatin1String("restoring")), qPrintable(name));
}

void TestBackups::presenceKnowsWhetherAnotherCopyHasTheBook()
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("QorimTrial.mdb"));
    auto first = std::make_unique<BookPresence>(book);
    BookPresence second(book);
    QVERIFY(first->share());
    QVERIFY(second.share());
    QVERIFY(!second.tryAlone());
    // A refused try leaves it counted: the first still cannot be alone.
    QVERIFY(!first->tryAlone());
    first.reset(); // a copy that ends, however it ends, no longer counts
    QVERIFY(second.tryAlone());
    // While one holds the book alone no copy comes in.
    BookPresence third(book);
    QVERIFY(!third.share(100));
    QVERIFY(second.share());
    QVERIFY(third.share(100));
}

void TestBackups::serverBooksAreBackedUpByTheServer()
{
    if (!BookInstallation::onServer())
        QSKIP("Needs the test server (QOR_TEST_SERVER_HOST, _PORT, _USER: the test command's second run)");
    BookInstallation installation(BookInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    const auto refused = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const BackupError& error) {
            return error.text().contains(QLatin1String("server's own tools"));
        }
        return false;
    };
    QVERIFY(refused([&] { backups::writeBackup(installation.settings(), copy); }));
    QVERIFY(refused([&] { backups::backUp(installation.settings()); }));
    QVERIFY(refused([&] { backups::Restore(installation.settings(), copy); }));
    QVERIFY(!QFileInfo::exists(copy));
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
