// Backups and restores through the program: --backup and --restore, the program killed in the
// middle of either (the book stays whole and the previous copy still opens), and the restore
// on both menus, its question and refusals in the message service.
#include "BookBackup.h"
#include "BookPresence.h"
#include "DesktopRecorder.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>

#include <filesystem>

namespace {

// An exit code of -1 marks a run that did not end normally, such as a crash or a kill.
struct Finished {
    int exitCode = -1;
    QString out;
    QString errors;
};

// Runs the program to completion, waiting up to two minutes, and collects both output streams as
// UTF-8 for the checks on its messages.
Finished runProgram(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(QOR_PROGRAM), arguments);
    program.waitForFinished(120000);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

// Starts the program and kills it (SIGKILL) `delayMs` after it started; true when it was
// still running then.
bool killDuring(const QStringList& arguments, int delayMs)
{
    QProcess program;
    program.start(QStringLiteral(QOR_PROGRAM), arguments);
    if (!program.waitForStarted(10000))
        return false;
    // True here means the program ended within the delay, before the kill could interrupt
    // anything; kill() then has nothing to stop.
    const bool finishedFirst = program.waitForFinished(delayMs);
    program.kill();
    // Waits for the killed process, so the next check does not run alongside it.
    program.waitForFinished(10000);
    return !finishedFirst;
}

ConnectionSettings fileBook(const QString& path)
{
    ConnectionSettings settings;
    settings.file = path;
    return settings;
}

// What tells a book apart, read through a connection of its own (which mends what a killed
// program left in the log, as the program's next start would): lines, or -1 when damaged.
qint64 wholeBookLines(const QString& file)
{
    Connection book(QStringLiteral("inspect"));
    book.setConnectionText(fileBook(file).text());
    try {
        QSqlDatabase db = book.database();
        // A book with storage problems counts as damaged and gives -1, as does any StoreError
        // while opening or counting.
        if (!book.dialect().storageProblems(db, 100).isEmpty())
            return -1;
        return book.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong();
    } catch (const StoreError&) {
        return -1;
    }
}

// Enough lines that a backup or a restore takes long enough to be killed in the middle.
void growBook(Connection& db, int lines)
{
    // A 200-character note makes each line larger, so fewer lines are needed to make the book slow
    // to copy.
    const QString note = sql::text(QString(200, u'n'));
    QStringList statements;
    // Lines go in batches of 200 rows per insert, so the count is rounded up to a multiple of 200.
    // 120000 lines make 600 statements, all run in one transaction.
    for (int start = 0; start < lines; start += 200) {
        QList<QStringList> rows;
        for (int i = start; i < start + 200; ++i)
            rows << QStringList{sql::integer(1),
                                sql::integer(3),
                                sql::integer(20000 + i / 2 % 10000),
                                sql::integer(i % 2 + 1),
                                sql::integer(1),
                                sql::integer(1),
                                sql::integer(0),
                                sql::integer(0),
                                sql::amount(i % 2 ? 0.0 : 7.25),
                                sql::amount(i % 2 ? 7.25 : 0.0),
                                note};
        QStringList values;
        for (const QStringList& row : rows)
            values << u'(' + row.join(QStringLiteral(", ")) + u')';
        statements << QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, "
                                     "acd_L2, acd_L3, acd_L4, acd_dr, acd_cr, acd_note) values ")
                          + values.join(QStringLiteral(", "));
    }
    db.execInTransaction(statements);
}

// The skip reason shared by every test that needs a book kept in a file.
const char* const fileOnly = "The embedded book's backups (a server's book: serverBooksAreRefused)";

} // namespace

class TestBackupCommands : public QObject {
    Q_OBJECT
private slots:
    void backupCommandWritesACheckedCopy();
    void restoreCommandShowsThenReplaces();
    void restoreIsRefusedWhileAnotherCopyHasTheBook();
    void killedBackupsAndRestoresLeaveTheBookWhole();
    void menuRestoresInBothLanguages_data();
    void menuRestoresInBothLanguages();
    void menuRefusesWhileWindowsOrOtherCopiesHaveTheBook();
    void theLastCopyToCloseLeavesABackup();
    void serverBooksAreRefused();
};

void TestBackupCommands::backupCommandWritesACheckedCopy()
{
    // These tests run only against a file book; serverBooksAreRefused covers the server run.
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    // The line count before the backup. The copy must match it and open without storage problems,
    // both of which wholeBookLines checks.
    const qint64 lines = wholeBookLines(installation.databaseFile());
    const QString copy = installation.folder() + QStringLiteral("on demand.mdb");
    const Finished made = runProgram({QStringLiteral("--backup"), copy});
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.out.contains(copy), qPrintable(made.out));
    QCOMPARE(wholeBookLines(copy), lines);
    // A backup never replaces a file.
    const Finished again = runProgram({QStringLiteral("--backup"), copy});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.errors.contains(QLatin1String("already exists")), qPrintable(again.errors));
}

void TestBackupCommands::restoreCommandShowsThenReplaces()
{
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    // The backup is taken before the lines are deleted, so the copy holds the demo's lines and the
    // book holds none, which tells the two apart after the restore.
    backups::writeBackup(installation.settings(), copy);
    const qint64 vouchers =
        installation.db().scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong();
    installation.db().exec(QStringLiteral("delete from QorAccTransDet"));
    installation.db().close();
    // Without --yes it only shows what the copy holds.
    const Finished shown = runProgram({QStringLiteral("--restore"), copy});
    // Showing without --yes exits with 1, and the emptied book stays at 0 lines.
    QCOMPARE(shown.exitCode, 1);
    QVERIFY2(shown.out.contains(QStringLiteral("vouchers: %1").arg(vouchers)), qPrintable(shown.out));
    QVERIFY2(shown.out.contains(QLatin1String("made:")) && shown.out.contains(QLatin1String("branches:")),
             qPrintable(shown.out));
    QVERIFY2(shown.out.contains(QLatin1String("Nothing was changed")), qPrintable(shown.out));
    QCOMPARE(wholeBookLines(installation.databaseFile()), 0);

    const Finished restored = runProgram({QStringLiteral("--restore"), copy, QStringLiteral("--yes")});
    QCOMPARE(restored.exitCode, 0);
    QCOMPARE(wholeBookLines(installation.databaseFile()), wholeBookLines(copy));
    QVERIFY(wholeBookLines(copy) > 0);
    // The restore keeps the replaced book in the backups folder under a name ending in
    // -before-restore.mdb. Exactly one such file appears, and it holds the emptied book's 0 lines.
    const QStringList kept =
        QDir(backups::folderFor(installation.databaseFile())).entryList({QStringLiteral("*-before-restore.mdb")});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(wholeBookLines(backups::folderFor(installation.databaseFile()) + u'/' + kept.first()), 0);
}

void TestBackupCommands::restoreIsRefusedWhileAnotherCopyHasTheBook()
{
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    backups::writeBackup(installation.settings(), copy);
    installation.db().exec(QStringLiteral("delete from QorAccTransDet"));
    installation.db().close();
    {
        // BookPresence shares the book as a second running copy would, for the length of this
        // block. The restore is refused and the book stays empty until the presence goes out of
        // scope.
        BookPresence running(installation.databaseFile());
        QVERIFY(running.share());
        const Finished refused = runProgram({QStringLiteral("--restore"), copy, QStringLiteral("--yes")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains(QLatin1String("Another copy of the program has the book open")),
                 qPrintable(refused.errors));
        QCOMPARE(wholeBookLines(installation.databaseFile()), 0);
    }
    QCOMPARE(runProgram({QStringLiteral("--restore"), copy, QStringLiteral("--yes")}).exitCode, 0);
    QVERIFY(wholeBookLines(installation.databaseFile()) > 0);
}

// Killed at any moment of a backup or a restore, the program leaves the book whole (the old one
// or, once the restore got that far, the copy), no half-made file under a backup's name, and
// the previous backup as it was.
void TestBackupCommands::killedBackupsAndRestoresLeaveTheBookWhole()
{
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    const QString book = installation.databaseFile();
    // previous is backed up before the book grows, so its line count differs from the grown
    // book's. Each kill's outcome therefore shows which book is in place.
    const QString previous = installation.folder() + QStringLiteral("previous.mdb");
    backups::writeBackup(installation.settings(), previous);
    const qint64 previousLines = wholeBookLines(previous);
    growBook(installation.db(), 120000);
    installation.db().close();
    const qint64 lines = wholeBookLines(book);
    const QString grown = installation.folder() + QStringLiteral("grown.mdb");
    // A copy of the grown book, put back after each restore kill so every restore starts from the
    // same book.
    QFile::copy(book, grown);

    int killedInTheMiddle = 0;
    const QList<int> delays{20, 80, 200, 400, 700, 1100};
    for (int delay : delays) {
        const QString target = installation.folder() + QStringLiteral("killed-%1.mdb").arg(delay);
        killedInTheMiddle += killDuring({QStringLiteral("--backup"), target}, delay);
        QCOMPARE(wholeBookLines(book), lines);
        // A kill may come before the target is created. If the target exists at all, it must be a
        // whole copy.
        if (QFileInfo::exists(target))
            QCOMPARE(wholeBookLines(target), lines);
        QCOMPARE(wholeBookLines(previous), previousLines);
    }
    for (int delay : delays) {
        killedInTheMiddle += killDuring({QStringLiteral("--restore"), previous, QStringLiteral("--yes")}, delay);
        const qint64 after = wholeBookLines(book);
        // Either the restore had not yet replaced the book, or it had and the book is the previous
        // copy; any other count fails.
        QVERIFY2(after == lines || after == previousLines,
                 qPrintable(QStringLiteral("%1 lines after a kill at %2 ms").arg(after).arg(delay)));
        QCOMPARE(wholeBookLines(previous), previousLines);
        // The grown book back in place for the next kill.
        for (const QString& name : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()})
            QFile::remove(book + name);
        // The loop above removes the -wal and -shm files and, through the empty suffix, the book
        // itself. QFile::copy does not overwrite, so all three must be gone first.
        QVERIFY(QFile::copy(grown, book));
    }
    // The book as it was before each restore that got that far: whole, never half-made.
    for (const QFileInfo& kept : QDir(backups::folderFor(book)).entryInfoList({QStringLiteral("*.mdb")}))
        QCOMPARE(wholeBookLines(kept.absoluteFilePath()), lines);
    // Kills that all came after the work was done would prove nothing.
    qInfo("killed in the middle: %d of %d", killedInTheMiddle, int(delays.size() * 2));
    // At least three of the twelve kills, half the number of delays, must have landed while the
    // program was still running.
    QVERIFY2(killedInTheMiddle >= delays.size() / 2, qPrintable(QString::number(killedInTheMiddle)));
}

void TestBackupCommands::menuRestoresInBothLanguages_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    // Each row gives the language, the action's object name in that menu, and the caption it must
    // show.
    QTest::newRow("English") << false << "RestoreBackup1"
                             << "Restore a Backup...";
    QTest::newRow("Arabic") << true << "N82" << QString::fromUtf8("استرجاع نسخة احتياطية...");
}

// The question names the copy's date, vouchers and branches; yes replaces the book and the
// program's own connections read the restored one at once.
void TestBackupCommands::menuRestoresInBothLanguages()
{
    QFETCH(bool, arabic);
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    // This fixed time goes into the copy's file name through backups::fileName, and the question
    // must show it as 2026-12-01 18:30:05.
    const QDateTime made(QDate(2026, 12, 1), QTime(18, 30, 5));
    backups::writeBackup(installation.settings(), copy);
    const QString named = installation.folder() + backups::fileName(installation.databaseFile(), made);
    QVERIFY(QFile::rename(copy, named));
    const qint64 vouchers =
        installation.db().scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong();
    installation.db().close();

    MessageRecorder messages;
    DesktopRecorder desktopRecorder;
    // The picked file handed to the restore is the renamed copy.
    desktopRecorder.setPickedFile(named);
    installation.startUp();
    TFQorAccMain window;
    QVERIFY(window.FormShow());
    Connection& general = generalConnection();
    // Emptied through the running program's own connection, so the restore's effect can be read
    // through the connections it already holds.
    general.exec(QStringLiteral("delete from QorAccTransDet"));
    general.exec(QStringLiteral("delete from QorAccTransHed"));
    // For the Arabic row, N1Click runs first and the action is found in MainMenu2 instead of
    // MainMenu1.
    if (arabic)
        window.N1Click();
    QMenuBar* bar = arabic ? window.MainMenu2 : window.MainMenu1;
    QAction* restore = bar->findChild<QAction*>(entry);
    QVERIFY(restore);
    QCOMPARE(restore->text(), caption);

    // The first question is answered no, giving one confirmation box, and the book stays empty.
    // The Arabic wording is checked in both rows.
    messages.answer({false});
    restore->trigger();
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes().first().kind, MessageRecorder::Kind::Confirm);
    const QString question = messages.lastText();
    for (const QString& part : {QStringLiteral("2026-12-01 18:30:05"), QStringLiteral("%1 vouchers").arg(vouchers),
                                QString::fromUtf8("هل تريد استرجاع")})
        QVERIFY2(question.contains(part), qPrintable(question));
    QCOMPARE(general.scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong(), 0);

    messages.clear();
    // After clear(), the second trigger gives two boxes. The last is an information box naming the
    // kept -before-restore.mdb file.
    restore->trigger();
    QCOMPARE(messages.boxes().size(), 2);
    QCOMPARE(messages.boxes().last().kind, MessageRecorder::Kind::Information);
    QVERIFY2(messages.lastText().contains(QLatin1String("-before-restore.mdb")), qPrintable(messages.lastText()));
    // Both the general connection and ADOConnectionSearch1 read the restored vouchers without the
    // test reopening either.
    QCOMPARE(general.scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong(), vouchers);
    QCOMPARE(
        ZNPDataModule->ADOConnectionSearch1.scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong(),
        vouchers);
    // The program counts itself in again: another restore is refused while it runs.
    QCOMPARE(runProgram({QStringLiteral("--restore"), named, QStringLiteral("--yes")}).exitCode, 1);
}

void TestBackupCommands::menuRefusesWhileWindowsOrOtherCopiesHaveTheBook()
{
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    backups::writeBackup(installation.settings(), copy);
    installation.db().exec(QStringLiteral("delete from QorAccTransDet"));
    installation.db().close();
    MessageRecorder messages;
    DesktopRecorder desktopRecorder;
    desktopRecorder.setPickedFile(copy);
    installation.startUp();
    // The window registry is cleared and TFQorBranch is registered as a plain label, so opening it
    // gives a child window without a real form.
    TFQorAccMain::unregisterAllWindows();
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBranch"),
                                 [](TFQorAccMain*) { return new QLabel(QStringLiteral("branches")); });
    TFQorAccMain window;
    QVERIFY(window.FormShow());
    QAction* restore = window.MainMenu1->findChild<QAction*>(QStringLiteral("RestoreBackup1"));

    window.openWindow(QStringLiteral("TFQorBranch"));
    // With a child window open, the restore is refused before any file dialog is recorded.
    restore->trigger();
    QVERIFY2(messages.lastText().startsWith(QLatin1String("Close every window")), qPrintable(messages.lastText()));
    QVERIFY(desktopRecorder.dialogs().isEmpty());
    window.mdiArea()->closeAllSubWindows();
    QTRY_COMPARE(window.childWindowCount(), 0);

    {
        BookPresence otherCopy(installation.databaseFile());
        QVERIFY(otherCopy.share());
        messages.clear();
        restore->trigger();
        QVERIFY2(messages.lastText().startsWith(QLatin1String("Another copy of the program has the book open")),
                 qPrintable(messages.lastText()));
        QCOMPARE(wholeBookLines(installation.databaseFile()), 0);
    }
    // A copy that is no book: the standard error box, the book as it was.
    QFile text(installation.folder() + QStringLiteral("notes.mdb"));
    // A file with a .mdb name that holds plain text, picked as the copy. It must give a single
    // Error box and leave the book unchanged.
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a book");
    text.close();
    desktopRecorder.setPickedFile(text.fileName());
    messages.clear();
    restore->trigger();
    QCOMPARE(messages.boxes().size(), 1);
    QCOMPARE(messages.boxes().first().kind, MessageRecorder::Kind::Error);
    QCOMPARE(wholeBookLines(installation.databaseFile()), 0);
    // Cleared again, so the label does not stay registered for later tests.
    TFQorAccMain::unregisterAllWindows();
}

// Exit makes the closing backup only when no other copy of the program has the book open.
void TestBackupCommands::theLastCopyToCloseLeavesABackup()
{
    if (TestInstallation::onServer())
        QSKIP(fileOnly);
    TestInstallation installation(TestInstallation::Demo);
    installation.db().close();
    const QString folder = backups::folderFor(installation.databaseFile());
    MessageRecorder messages;
    installation.startUp();
    // The other copy's presence is shared only in the first pass. Backups accumulate in one
    // folder, so 0 after the first pass and 1 after the second shows that only the exit without
    // another copy made one.
    for (const bool otherCopy : {true, false}) {
        BookPresence other(installation.databaseFile());
        if (otherCopy)
            QVERIFY(other.share());
        TFQorAccMain window;
        QVERIFY(window.FormShow());
        window.show();
        window.Exit1Click();
        QCOMPARE(messages.boxes().size(), 0);
        const QStringList made = QDir(folder).entryList({QStringLiteral("*.mdb")});
        QCOMPARE(made.size(), otherCopy ? 0 : 1);
    }
    QVERIFY(backups::hasBackupOf(installation.databaseFile(), QDate::currentDate()));
}

void TestBackupCommands::serverBooksAreRefused()
{
    if (!TestInstallation::onServer())
        QSKIP("Needs the test server (QOR_TEST_SERVER_HOST, _PORT, _USER: the test command's second run)");
    TestInstallation installation(TestInstallation::Demo);
    const QString copy = installation.folder() + QStringLiteral("copy.mdb");
    // Both commands are refused with exit 1 and a message pointing to the server's own tools. The
    // check after the loop confirms no copy file was written.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--backup"), copy},
                                         QStringList{QStringLiteral("--restore"), copy, QStringLiteral("--yes")}}) {
        const Finished refused = runProgram(arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains(QLatin1String("server's own tools")), qPrintable(refused.errors));
    }
    QVERIFY(!QFileInfo::exists(copy));
    MessageRecorder messages;
    installation.startUp();
    TFQorAccMain window;
    QVERIFY(window.FormShow());
    // The menu's restore, found as N82 in MainMenu2, is refused with a message that the book is on
    // a server.
    window.MainMenu2->findChild<QAction*>(QStringLiteral("N82"))->trigger();
    QVERIFY2(messages.lastText().contains(QLatin1String("The book is on a server")), qPrintable(messages.lastText()));
}

QTEST_MAIN(TestBackupCommands)
#include "tst_backupcommands.moc"
