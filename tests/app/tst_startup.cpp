// Start-up: the installation setting read into the globals, or the program ends.
#include "BookUpgradeWindow.h"
#include "EngineInspection.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "SettingsStore.h"
#include "StatementRecorder.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

namespace {

// A machine without a screen: no display of any kind and no platform chosen. A runtime folder
// of its own keeps Qt's remark about a missing one off the error stream.
QProcessEnvironment withoutDisplay(const QString& configHome, const QTemporaryDir& runtime)
{
    // Starts from this process's environment and strips the three variables through which Qt would
    // find a display or be told a platform.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // Points the program's setting file into the test's folder, so the user's own setting is never
    // read or written.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

// `exitCode` stays -1 when the program did not end normally, for example after a crash.
struct Finished {
    int exitCode = -1;
    QString out;
    QString errors;
};

// Starts the built program and waits for it to end. Both streams are read only once it has
// finished.
Finished runProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QOR_PROGRAM), arguments);
    program.waitForFinished(120000);
    // A crash reports -1 instead of whatever exit code QProcess holds for a crashed process.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

// Server settings as an administrator types them after --server or --copy-book: no password.
QString serverArgument(const ConnectionSettings& server)
{
    // The last `arg` fills %3 and %4 in one call. A server with host /tmp, port 5432, database
    // books and user me gives "host=/tmp port=5432 dbname=books user=me".
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(server.host)
        .arg(server.port)
        .arg(server.database, server.user);
}

const char* const needsServer = "Needs the test server (QOR_TEST_SERVER_HOST, _PORT, _USER: the test command's "
                                "second run): the book goes into a database there";

// Writes the bytes exactly as given, so a row can control the INI text down to quotes and blanks.
// The `Qor` folder is created first, because a fresh config home has none.
void writeSettingFile(const QString& configHome, const QByteArray& contents)
{
    QDir().mkpath(configHome + QStringLiteral("/Qor"));
    QFile file(configHome + QStringLiteral("/Qor/Qor.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void missingSettingEndsTheProgramWithoutTouchingTheDatabase();
    void foldersFollowTheSetting_data();
    void foldersFollowTheSetting();
    void installedProgramReachesItsDatabase();
    void programExitsNonZeroWhenNotInstalled_data();
    void programExitsNonZeroWhenNotInstalled();
    void installCommandNeverOverwritesADatabase();
    void installCommandRefusesAnEmptyDatabase();
    void startMendsTheBookOrSaysWhatIsWrong_data();
    void startMendsTheBookOrSaysWhatIsWrong();
    void anOlderBookIsUpgradedWithProgressOrLeftOnCancel();
    void upgradeWindowSpeaksBothLanguages_data();
    void upgradeWindowSpeaksBothLanguages();
    void commandLineWorksWithoutADisplay_data();
    void commandLineWorksWithoutADisplay();
    void reportToStandardOutputIsTheFileItWouldWrite_data();
    void reportToStandardOutputIsTheFileItWouldWrite();
    void installCommandPutsTheBookOnAServer();
    void copyBookCommandCopiesOrSaysWhy();
    void checkBookNamesARaisedDayTotalAndRepairMendsIt();
};

// The fresh config home holds no Qor.conf. The start must show one Plain box, with the two
// languages joined by a carriage return, and then return false. It must also run no statement and
// leave the connection closed with an empty connection text.
void TestStartUp::missingSettingEndsTheProgramWithoutTouchingTheDatabase()
{
    QTemporaryDir home;
    ConfigHome config(home.filePath(QStringLiteral("config")));
    MessageRecorder recorder;
    // Recording starts before the window and the data module are built, so statements run while
    // they are constructed count too.
    StatementRecorder::start();
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(!window.FormShow());
    StatementRecorder::stop();
    QCOMPARE(recorder.boxes().size(), 1);
    QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Plain);
    QCOMPARE(recorder.lastText(), QString::fromUtf8("Qorim Systems not Installed\rبرنامج قوريم ليس مركب"));
    QVERIFY(StatementRecorder::statements().isEmpty());
    QVERIFY(!dataModule.ADOConnectionGen1.isOpen());
    QVERIFY(dataModule.ADOConnectionGen1.connectionText().isEmpty());
}

// The folder is joined to the sub-folder names as stored. With a slash, "/opt/acc/" + "Data" gives
// "/opt/acc/Data"; without one, "/opt/Acc" + "Data" gives "/opt/AccData". The quoted "   /srv/qor/
// " is trimmed to "/srv/qor/". A missing value leaves InstallDir empty and relative paths such as
// "RepsA1/", with no box shown.
void TestStartUp::foldersFollowTheSetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("repsA1Dir");
    QTest::addColumn<QString>("repsE2Dir");
    QTest::newRow("trailing slash") << QByteArray("[General]\ndir=/opt/acc/\n") << "/opt/acc/"
                                    << "/opt/acc/Data"
                                    << "/opt/acc/RepsA1/"
                                    << "/opt/acc/RepsE2/";
    QTest::newRow("no trailing slash used as stored") << QByteArray("[General]\ndir=/opt/Acc\n") << "/opt/Acc"
                                                      << "/opt/AccData"
                                                      << "/opt/AccRepsA1/"
                                                      << "/opt/AccRepsE2/";
    QTest::newRow("blanks trimmed") << QByteArray("[General]\ndir=\"   /srv/qor/  \"\n") << "/srv/qor/"
                                    << "/srv/qor/Data"
                                    << "/srv/qor/RepsA1/"
                                    << "/srv/qor/RepsE2/";
    QTest::newRow("value missing: relative paths, no message") << QByteArray("[General]\nother=1\n") << ""
                                                               << "Data"
                                                               << "RepsA1/"
                                                               << "RepsE2/";
}

// A successful start sets every folder global from InstallDir and the English language and title.
// Both connections are pointed at the file QorimTrial.mdb under DataDir, for example
// "/opt/acc/Data/QorimTrial.mdb".
void TestStartUp::foldersFollowTheSetting()
{
    QFETCH(QByteArray, setting);
    QTemporaryDir home;
    ConfigHome config(home.filePath(QStringLiteral("config")));
    writeSettingFile(home.filePath(QStringLiteral("config")), setting);
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    QVERIFY(recorder.boxes().isEmpty());
    // QTEST compares the global with the named column of the current row.
    QTEST(InstallDir, "installDir");
    QTEST(DataDir, "dataDir");
    QTEST(RepsA1Dir, "repsA1Dir");
    QTEST(RepsE2Dir, "repsE2Dir");
    // RepsA2 and RepsE1 follow the same joining rule, so they are checked against InstallDir
    // itself rather than given their own columns.
    QCOMPARE(RepsA2Dir, InstallDir + QStringLiteral("RepsA2/"));
    QCOMPARE(RepsE1Dir, InstallDir + QStringLiteral("RepsE1/"));
    QCOMPARE(LanguageFlag, EnglishLanguage);
    QCOMPARE(window.windowTitle(), TFQorAccMain::englishTitle());
    QCOMPARE(Connection::dataSourceOf(dataModule.ADOConnectionGen1.connectionText()),
             DataDir + QStringLiteral("/QorimTrial.mdb"));
    // The search connection uses the same global ConnectionText as the one the main connection was
    // built from.
    QCOMPARE(dataModule.ADOConnectionSearch1.connectionText(), ConnectionText);
    QVERIFY(ConnectionText.startsWith(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")));
}

// A real installation: the start finds its folder, and the connection text carries the setting's
// password. On a server that is the installation's settings plus the sign-in password; for a file
// it is a trailing "Database Password=" part. The demo book's six voucher types then prove the
// book was reached.
void TestStartUp::installedProgramReachesItsDatabase()
{
    TestInstallation installation;
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    QCOMPARE(InstallDir, installation.folder());
    // The setting's password opens the book: the file's, or the sign-in to the book's server.
    if (BookInstallation::onServer()) {
        ConnectionSettings book = installation.settings();
        book.password = QStringLiteral("test-password");
        QCOMPARE(ConnectionText, book.text());
    } else {
        QVERIFY(ConnectionText.endsWith(QStringLiteral("Database Password=test-password")));
    }
    QCOMPARE(dataModule.ADOConnectionGen1.scalar(QStringLiteral("select count(*) from QorAccVchrTypes")).toLongLong(),
             6);
}

void TestStartUp::programExitsNonZeroWhenNotInstalled_data()
{
    // A true row sets the offscreen platform. A false row leaves no platform at all, so the
    // program finds no display.
    QTest::addColumn<bool>("offscreen"); // the headless platform; otherwise no display at all
    QTest::newRow("offscreen platform") << true;
    QTest::newRow("no display") << false;
}

// Without a screen nobody can fill in the first start's dialog: the program says how to set up
// an installation instead, and fails.
void TestStartUp::programExitsNonZeroWhenNotInstalled()
{
    QFETCH(bool, offscreen);
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcessEnvironment environment = withoutDisplay(home.filePath(QStringLiteral("config")), runtime);
    // The offscreen row adds the variable back after `withoutDisplay` removed it.
    if (offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Finished finished = runProgram({}, environment);
    // Exit code 1, with the not-installed text and the install command to type both on the error
    // stream.
    QCOMPARE(finished.exitCode, 1);
    QVERIFY2(finished.errors.contains(QStringLiteral("Qorim Systems not Installed")), qPrintable(finished.errors));
    QVERIFY2(finished.errors.contains(QStringLiteral("qoraccounts --install ~/QorAccounts --demo")),
             qPrintable(finished.errors));
    // A failed start writes no setting file.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config/Qor/Qor.conf"))));
}

// The first install with --demo creates the book and the setting. A branch is then added and the
// install run again without --demo. It must exit 0, keep the branch and the account count, and
// have created each of the five sub-folders.
void TestStartUp::installCommandNeverOverwritesADatabase()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString folder = home.filePath(QStringLiteral("Qor Install"));
    // Each run gets the same environment and folder plus the extra arguments. Only the exit code
    // is returned.
    const auto install = [&](const QStringList& extra) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QOR_PROGRAM), QStringList{QStringLiteral("--install"), folder} + extra);
        program.waitForFinished(30000);
        return program.exitCode();
    };
    QCOMPARE(install({QStringLiteral("--demo")}), 0);
    {
        // The braces keep this ConfigHome to the one read of the install folder, which ends in a
        // slash.
        ConfigHome config(home.filePath(QStringLiteral("config")));
        QCOMPARE(settings::installDir(), folder + u'/');
    }
    const QString database = folder + QStringLiteral("/Data/QorimTrial.mdb");
    Connection db(QStringLiteral("check"));
    db.setConnectionText(QStringLiteral("Data Source=") + database);
    const qint64 demoAccounts = db.scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong();
    // More than five accounts shows the demo company was loaded, so the later count detects a
    // reload.
    QVERIFY(demoAccounts > 5);
    // Branch 99 would vanish if the second install replaced the book.
    db.exec(QStringLiteral("insert into QorBranches values ('0099', 99, 'x ', 'y ')"));
    db.close();
    // Run without --demo while the book already exists; it still reports success.
    QCOMPARE(install({}), 0);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches where brn_num = 99")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong(), demoAccounts);
    for (const char* sub : {"RepsA1", "RepsA2", "RepsE1", "RepsE2", "JVPic"})
        QVERIFY(QFileInfo(folder + u'/' + QLatin1String(sub)).isDir());
}

// What an install killed at its first statement used to leave behind.
void TestStartUp::installCommandRefusesAnEmptyDatabase()
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Qor Install"));
    const QString database = folder + QStringLiteral("/Data/QorimTrial.mdb");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Data")));
    QFile empty(database);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QOR_PROGRAM), {QStringLiteral("--install"), folder, QStringLiteral("--demo")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(!QString::fromUtf8(program.readAllStandardOutput()).contains(QStringLiteral("kept")));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(
                 database + QStringLiteral(" is empty, not a Qor Accounts database; move it away and install again")),
             qPrintable(errors));
    // The refused install did not write into the empty file.
    QCOMPARE(QFileInfo(database).size(), 0);
    ConfigHome config(home.filePath(QStringLiteral("config")));
    QVERIFY(!settings::installationExists()); // the setting never points at a broken book
}

// Each row damages a fresh book before the start. Dropping the day totals table is mended with no
// box. Losing the banks table gives an Error box beginning with the quoted text, while the start
// still returns true.
void TestStartUp::startMendsTheBookOrSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said"); // in the standard error box; empty: nothing
    QTest::newRow("the day totals table dropped") << "DROP TABLE QorAccDayBal"
                                                  << "";
    QTest::newRow("a table lost")
        << "DROP TABLE QorAccBanks"
        << "The book could not be brought up to date:\nThe book has lost its table QorAccBanks;"
           " restore the book from a copy.\r";
}

// The day totals' table dropped used to leave its triggers refusing every save from then on.
void TestStartUp::startMendsTheBookOrSaysWhatIsWrong()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    TestInstallation installation;
    // The damage statement goes through `engine::drop` for this connection before it runs on the
    // installation's book.
    installation.db().exec(engine::drop(installation.db(), damage));
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    // An empty `said` means no box at all; otherwise exactly one.
    QCOMPARE(recorder.boxes().size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty()) {
        QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Error);
        QVERIFY2(recorder.lastText().startsWith(said), qPrintable(recorder.lastText()));
    }
    Connection& book = dataModule.ADOConnectionGen1;
    // Header and detail go in one transaction. The detail line debits 5 to account 1101 in branch
    // 1 on 2026/03/01, and the day totals are checked after it.
    book.execInTransaction({"insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_dat) values "
                            "('00010001000001', 1, 1, 1, '2026/03/01')",
                            "insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, "
                            "acd_L4, acd_dr, acd_cr)"
                            " values (1, 1, 1, 1, 1101, 0, 0, 0, 5, 0)"});
    // The debit of 5 is held as 50000, ten thousand times the voucher amount. This holds after
    // either row, so the mended or kept day totals really take new lines.
    QCOMPARE(book.scalar("select adb_dr from QorAccDayBal where adb_L1 = 1101").toLongLong(), 50000);
}

namespace {

// Presses Cancel in the upgrade window once it has shown a part done.
class CancelWhenShown : public QObject {
public:
    // Installed on the application, so it sees every object's events. On the first Show of an
    // upgrade window it connects to `stepShown`. It returns false, so no event is stopped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<TFQorBookUpgrade*>(watched);
        // `seen` keeps the connection to the first window shown; the test also reads it to prove a
        // window appeared.
        if (window && event->type() == QEvent::Show && !seen) {
            seen = true;
            connect(window, &TFQorBookUpgrade::stepShown, window, [window](qint64 done) {
                // Waits for a step past zero, so the cancel lands after some work has been done.
                // It clicks only while the window is not yet canceled, so later steps do not click
                // again.
                if (done > 0 && !window->wasCanceled())
                    QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
            });
        }
        return false;
    }
    bool seen = false;
};

// Removes the view, the six triggers and then the day totals table, leaving the schema of a book
// made before the day totals.
QStringList dayTotalsDropped()
{
    return {"DROP VIEW vwQorAccDayTotals", "DROP TRIGGER trDetAdded", "DROP TRIGGER trDetRemoved",
            "DROP TRIGGER trDetChanged",   "DROP TRIGGER trHedAdded", "DROP TRIGGER trHedRemoved",
            "DROP TRIGGER trHedChanged",   "DROP TABLE QorAccDayBal"};
}

} // namespace

// A book made before the day totals: the start shows the summing in a window; Cancel there
// leaves the book as it was (said in a box) and the program usable, and the next start sums it.
void TestStartUp::anOlderBookIsUpgradedWithProgressOrLeftOnCancel()
{
    TestInstallation installation(TestInstallation::Demo);
    Connection& db = installation.db();
    // The drops go in one transaction, after `engine::drops` has shaped them for this connection.
    db.execInTransaction(engine::drops(db, dayTotalsDropped()));
    // The schema objects of the older book, compared after the cancel to show nothing was left
    // half made.
    const QStringList older = engine::schemaObjects(db);
    const QString perAccount =
        QStringLiteral("select acd_L1, ach_brn, count(*), sum(acd_dr), sum(acd_cr) from vwQorAccTransHedDet"
                       " group by acd_L1, ach_brn order by acd_L1, ach_brn");
    // One line per account and branch, with line count and debit and credit sums, so the voucher
    // figures can be compared as lists before and after.
    const auto figures = [&](Connection& book) {
        QStringList rows;
        for (const Record& row : book.select(perAccount))
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                             row.value(3).toString(), row.value(4).toString());
        return rows;
    };
    const QStringList before = figures(db);
    {
        MessageRecorder recorder;
        CancelWhenShown canceller;
        // The filter is installed before the window is built, because the upgrade window appears
        // during `FormShow`. It is removed right after.
        qApp->installEventFilter(&canceller);
        TFQorAccMain window;
        TZNPDataModule dataModule;
        QVERIFY(window.FormShow());
        qApp->removeEventFilter(&canceller);
        QVERIFY(canceller.seen);
        // Exactly one Information box, holding the upgrade window's own cancelled text. The start
        // still returns true.
        QCOMPARE(recorder.boxes().size(), 1);
        QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Information);
        QCOMPARE(recorder.lastText(), TFQorBookUpgrade::cancelledText());
        QCOMPARE(engine::schemaObjects(dataModule.ADOConnectionGen1), older);
        QCOMPARE(figures(dataModule.ADOConnectionGen1), before);
    }
    // A second start without the canceller sums the book silently. The view exists, the day
    // totals' line count equals the voucher lines, and the debit total matches the lines' debits
    // converted to ten-thousandths.
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    QCOMPARE(recorder.boxes().size(), 0);
    Connection& book = dataModule.ADOConnectionGen1;
    QVERIFY(book.holds(QStringLiteral("vwQorAccDayTotals")));
    QCOMPARE(book.scalar("select count(*) from vwQorAccTransHedDet").toLongLong(),
             book.scalar("select sum(adb_lines) from QorAccDayBal").toLongLong());
    QCOMPARE(book.scalar("select sum(" + book.dialect().tenThousandths(QStringLiteral("acd_dr"))
                         + ") from vwQorAccTransHedDet")
                 .toLongLong(),
             book.scalar("select sum(adb_dr) from QorAccDayBal").toLongLong());
}

void TestStartUp::upgradeWindowSpeaksBothLanguages_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << false << TFQorBookUpgrade::englishCaption() << "Cancel";
    QTest::newRow("Arabic") << true << TFQorBookUpgrade::arabicCaption() << QString::fromUtf8("إلغاء");
}

// The progress window in the interface's language and direction; a step after Cancel says stop.
void TestStartUp::upgradeWindowSpeaksBothLanguages()
{
    QFETCH(bool, arabic);
    QFETCH(QString, caption);
    QFETCH(QString, cancel);
    // A first step of 250 out of 1000 must return true and show the window with value 250. The
    // label must contain 1000 as written by that language's QLocale.
    TFQorBookUpgrade window(arabic);
    QVERIFY(window.step(250, 1000));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(window.value(), 250);
    auto* button = window.findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->text(), cancel);
    QVERIFY(window.labelText().contains(QLocale(arabic ? QLocale::Arabic : QLocale::English).toString(1000)));
    QTest::mouseClick(button, Qt::LeftButton);
    // After Cancel the next step returns false, telling the caller to stop.
    QVERIFY(!window.step(500, 1000));
}

void TestStartUp::commandLineWorksWithoutADisplay_data()
{
    // Every row runs on a demo installation without a display, from an empty working folder.
    QTest::addColumn<QStringList>("arguments"); // "TB" stands for the trial balance template of the installation
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");   // the whole of standard output, or "*" for anything
    QTest::addColumn<QString>("error"); // a part of standard error (a usage error: its only line)

    // A trial balance with its grouping level, zero-balance flag and end date. It has no output
    // option and no start date, so rows add those.
    const QStringList trialBalance{"--report", "TB",       "--param", "grplvl=6",
                                   "--param",  "No0Bal=1", "--param", "toDate=2026/12/31"};
    const QString usage = QStringLiteral("qoraccounts: ");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "*"
                          << "";
    // QOR_VERSION is joined to the literal at compile time, so the whole output is one line with
    // the build's version.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "qoraccounts " QOR_VERSION "\n"
                             << "";
    QTest::newRow("an unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                       << usage + "Unknown option 'frobnicate'";
    QTest::newRow("a stray word") << QStringList{"ledger"} << 2 << "" << usage + "Unexpected argument 'ledger'";
    QTest::newRow("an option of another command")
        << QStringList{"--pdf", "out.pdf"} << 2 << "" << usage + "--pdf is an option of --report";
    // A report with no output is a usage error, not an empty run.
    QTest::newRow("a report without an output")
        << QStringList{"--report", "TB"} << 2 << "" << usage + "--report needs --pdf OUT or --csv OUT";
    QTest::newRow("a date parameter that is no date")
        << trialBalance + QStringList{"--param", "frDate=notadate", "--csv", "tb.csv"} << 2 << ""
        << usage + "The value \"notadate\" of parameter frDate is not a date";
    QTest::newRow("a date parameter out of the calendar")
        << trialBalance + QStringList{"--param", "frDate=2026/13/45", "--csv", "tb.csv"} << 2 << ""
        << usage + "The value \"2026/13/45\" of parameter frDate is not a date";
    QTest::newRow("a number parameter that is no number")
        << trialBalance + QStringList{"--param", "grplvl=six", "--csv", "tb.csv"} << 2 << ""
        << usage + "The value \"six\" of parameter grplvl is not a number";
    // The report template's own message comes through after the usage prefix.
    QTest::newRow("a parameter the template lacks")
        << trialBalance + QStringList{"--param", "month=3", "--csv", "tb.csv"} << 2 << ""
        << usage + "202:Parameter Name could not be found";
    QTest::newRow("a parameter without a value") << trialBalance + QStringList{"--param", "frDate", "--csv", "tb.csv"}
                                                 << 2 << "" << usage + "A parameter is written NAME=VALUE: 'frDate'.";
    QTest::newRow("both outputs to standard output")
        << trialBalance + QStringList{"--csv", "-", "--pdf", "-"} << 2 << ""
        << usage + "Only one of --pdf and --csv can write to standard output.";
    // The only row expected to exit 0 and leave tb.csv in the working folder.
    QTest::newRow("a sound report") << trialBalance + QStringList{"--param", "frDate=2026/02/01", "--csv", "tb.csv"}
                                    << 0 << ""
                                    << "";
    // A password typed into server settings is refused, and never repeated (the test looks for it).
    const QString password = QStringLiteral("A password on the command line is visible to every user of this machine: "
                                            "leave it out and put it in ~/.pgpass (libpq's password file) or the "
                                            "PGPASSWORD environment variable.");
    QTest::newRow("--server outside --install")
        << QStringList{"--server", "dbname=books"} << 2 << "" << usage + "--server is an option of --install";
    // Every row that carries a password includes the word Hunter2. The test then checks that the
    // error stream never contains it, so the refusal does not echo the secret.
    QTest::newRow("a password in the server settings")
        << QStringList{"--install", "dir", "--server", "host=/tmp dbname=books password=Hunter2-secret"} << 2 << ""
        << usage + password;
    QTest::newRow("--password beside --server")
        << QStringList{"--install", "dir", "--server", "dbname=books", "--password", "Hunter2-secret"} << 2 << ""
        << usage + "--password does not go with --server. " + password;
    QTest::newRow("an unknown server setting") << QStringList{"--install", "dir", "--server", "dbname=books hots=x"}
                                               << 2 << "" << usage + "Unknown server setting: hots.";
    // Settings are numbered from 1: "dbname=books" is the first and "Hunter2-secret" the second.
    QTest::newRow("a server setting that is not key=value")
        << QStringList{"--install", "dir", "--server", "dbname=books Hunter2-secret"} << 2 << ""
        << usage + "Server setting 2 is not written key=value.";
    QTest::newRow("server settings without a database")
        << QStringList{"--install", "dir", "--server", "host=/tmp user=me"} << 2 << ""
        << usage + "The server settings name no database (dbname=...).";
    QTest::newRow("--copy-book without TO")
        << QStringList{"--copy-book", "a.mdb"} << 2 << "" << usage + "--copy-book needs FROM and TO.";
    QTest::newRow("--copy-book beside --install")
        << QStringList{"--install", "dir", "--copy-book", "a.mdb", "b.mdb"} << 2 << ""
        << usage + "--install and --copy-book cannot be given together.";
    QTest::newRow("a password in the settings copied to")
        << QStringList{"--copy-book", "a.mdb", "dbname=books password=Hunter2-secret"} << 2 << "" << usage + password;
    // With no book named, the installation's book is checked.
    QTest::newRow("a sound book checked") << QStringList{"--check-book"} << 0 << "The book is sound.\n"
                                          << "";
    QTest::newRow("--check-book of two books")
        << QStringList{"--check-book", "a.mdb", "b.mdb"} << 2 << "" << usage + "Unexpected argument 'b.mdb'.";
    QTest::newRow("--repair-totals beside --check-book")
        << QStringList{"--check-book", "--repair-totals"} << 2 << ""
        << usage + "--check-book and --repair-totals cannot be given together.";
    // A missing book exits 3 rather than 2, and only part of the error is checked.
    QTest::newRow("--check-book of a book that is not there") << QStringList{"--check-book", "missing.mdb"} << 3 << ""
                                                              << "Could not find file";
    // No arguments means the windows, and without a display that is exit 1 with the usage prefix.
    QTest::newRow("windows without a display")
        << QStringList{} << 1 << "" << usage + "no display to show the windows on";
}

// Run as a user would run it on a server: the commands answer, and a usage error exits 2
// with one line that says what is wrong; nothing aborts.
void TestStartUp::commandLineWorksWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, error);
    TestInstallation installation(TestInstallation::Demo);
    QTemporaryDir work;
    // Anchored, so only an argument that is exactly "TB" becomes the template path; "tb.csv" is
    // untouched.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^TB$")),
                               installation.folder() + QStringLiteral("RepsE1/QorAccRepTrlBal1.rpt"));
    QProcess program;
    // The work folder doubles as the runtime folder. The working directory points there too, so a
    // relative output path lands in it.
    program.setProcessEnvironment(withoutDisplay(installation.configHome(), work));
    program.setWorkingDirectory(work.path());
    program.start(QStringLiteral(QOR_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(errors));
    // "*" accepts any help text that lists --version and the report option.
    if (out != QLatin1String("*"))
        QCOMPARE(output, out);
    else
        QVERIFY(output.contains(QStringLiteral("--version")) && output.contains(QStringLiteral("--report <TEMPLATE>")));
    // No row's error output may repeat the password word.
    QVERIFY2(!errors.contains(QStringLiteral("Hunter2")), qPrintable(errors));
    // A usage error must be the whole stream, one line starting with the row's text. Other exit
    // codes only need the text somewhere, and an empty text always matches.
    if (exitCode == 2) {
        QVERIFY2(errors.startsWith(error), qPrintable(errors));
        QCOMPARE(errors.count(u'\n'), 1);
    } else {
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }
    // A refused report writes nothing; a sound one its file.
    QCOMPARE(QFileInfo::exists(work.filePath(QStringLiteral("tb.csv"))),
             exitCode == 0 && arguments.contains(QStringLiteral("tb.csv")));
}

// The CSV row expects an empty prefix, which any output starts with, so only non-empty output is
// checked. A PDF must begin with "%PDF".
void TestStartUp::reportToStandardOutputIsTheFileItWouldWrite_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("csv") << "--csv" << QByteArray();
    QTest::newRow("pdf") << "--pdf" << QByteArray("%PDF");
}

// "-" is standard output, not a file of that name; what comes out is what the file would hold.
void TestStartUp::reportToStandardOutputIsTheFileItWouldWrite()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, start);
    TestInstallation installation(TestInstallation::Demo);
    QTemporaryDir work;
    const QStringList report{"--report", installation.folder() + QStringLiteral("RepsE1/QorAccRepTrlBal1.rpt"),
                             "--param",  "frDate=2026/02/01",
                             "--param",  "toDate=2026/03/31",
                             "--param",  "grplvl=6"};
    const auto run = [&](const QString& output) {
        QProcess program;
        program.setProcessEnvironment(withoutDisplay(installation.configHome(), work));
        program.setWorkingDirectory(work.path());
        program.start(QStringLiteral(QOR_PROGRAM), report + QStringList{option, output});
        program.waitForFinished(60000);
        // A failed run yields "failed", which can never pass as the empty output of a file run or
        // start with "%PDF".
        return program.exitCode() == 0 ? program.readAllStandardOutput() : QByteArray("failed");
    };
    const QByteArray written = run(QStringLiteral("-"));
    QVERIFY2(!written.isEmpty() && written != "failed" && written.startsWith(start), written.left(200).constData());
    // "-" must not leave a file of that name in the working folder.
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("-"))));
    // Writing to a file prints nothing on standard output.
    QCOMPARE(run(QStringLiteral("report.out")), QByteArray());
    QFile file(work.filePath(QStringLiteral("report.out")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (option == QLatin1String("--csv"))
        QCOMPARE(written, file.readAll());
    else // a PDF carries its moment of making: the same size, give or take the date's digits
        QVERIFY(qAbs(written.size() - file.size()) < 64);
}

// An administrator installs onto a server database as a role whose password is in PGPASSWORD
// (never on the command line); the program then starts on that book.
void TestStartUp::installCommandPutsTheBookOnAServer()
{
    if (!BookInstallation::onServer())
        QSKIP(needsServer);
    // The process id goes into the database and role names, so runs at the same time on one server
    // do not meet.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    ConnectionSettings server = BookInstallation::serverDatabase(QStringLiteral("qor_installed_") + pid);
    server.user = QStringLiteral("qor_installer_") + pid;
    const QByteArray secret("Install-Pass-1");
    BookInstallation::runOnServer(
        QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0").arg(server.database));
    // The role's password reaches the program only through PGPASSWORD in its environment, never as
    // an argument.
    BookInstallation::runOnServer(
        QStringLiteral("create role %1 login superuser password '%2'").arg(server.user, QString::fromLatin1(secret)));
    // The guard drops the database however the test ends, including a failed check.
    const auto dropped = qScopeGuard(
        [&] { BookInstallation::runOnServer(QStringLiteral("drop database %1 with (force)").arg(server.database)); });
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Qor Install"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(secret));
    const Finished installed = runProgram({QStringLiteral("--install"), folder, QStringLiteral("--server"),
                                           serverArgument(server), QStringLiteral("--demo")},
                                          environment);
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.errors));
    // The program names the folder with a slash and the server place in one line on standard
    // output.
    QCOMPARE(installed.out,
             QStringLiteral("Installed in %1/ with the book on %2 (new database with the demo company)\n")
                 .arg(folder, server.place()));

    ConfigHome config(home.filePath(QStringLiteral("config")));
    QCOMPARE(settings::installDir(), folder + u'/');
    const ConnectionSettings written = settings::serverSettings();
    QCOMPARE(written.engine, ConnectionSettings::Server);
    // The stored settings match the server argument: host, port, database and user, with no
    // password.
    QCOMPARE(written.text(), server.text()); // host, port, database, user; no password
    // The in-process start below reads the password from this process's environment. The guard
    // removes it at the end.
    qputenv("PGPASSWORD", secret);
    const auto forgotten = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    QVERIFY(recorder.boxes().isEmpty());
    // Three branches: the demo company on the server book.
    QCOMPARE(dataModule.ADOConnectionGen1.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 3);
}

// The copy as an administrator runs it: one line on standard output when it is done, one on the
// error stream when it is refused. The installation's book (a file, or on the test server a
// database) goes into a new file, and on the server from that file into a new database.
void TestStartUp::copyBookCommandCopiesOrSaysWhy()
{
    TestInstallation installation(TestInstallation::Demo);
    QTemporaryDir work;
    QTemporaryDir runtime;
    const QProcessEnvironment environment = withoutDisplay(installation.configHome(), runtime);
    const ConnectionSettings book = installation.settings();
    // A server book is named by its settings; a file book by its path.
    const QString from = book.engine == ConnectionSettings::Server ? serverArgument(book) : book.file;
    const QString copy = work.filePath(QStringLiteral("copy.mdb"));
    const qint64 lines = installation.db().scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong();
    // The book must have lines, so an equal count in the copy means the rows were really copied.
    QVERIFY(lines > 0);

    Finished copied = runProgram({QStringLiteral("--copy-book"), from, copy}, environment);
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.errors));
    // One line reporting exactly 14 tables and any row count. Both places are escaped, since paths
    // and settings may contain regex characters.
    const QRegularExpression summary(
        QStringLiteral("^Copied 14 tables, \\d+ rows, from %1 to %2\n$")
            .arg(QRegularExpression::escape(book.place()), QRegularExpression::escape(copy)));
    QVERIFY2(summary.match(copied.out).hasMatch(), qPrintable(copied.out));
    Connection copyDb(QStringLiteral("copy"));
    copyDb.setConnectionText(QStringLiteral("Data Source=") + copy);
    QCOMPARE(copyDb.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong(), lines);
    copyDb.close();

    // A second copy onto the now full file is refused with exit 1, nothing on standard output, and
    // one error line.
    const Finished refused = runProgram({QStringLiteral("--copy-book"), from, copy}, environment);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QString());
    QVERIFY2(refused.errors.startsWith(QStringLiteral("qoraccounts: The book at %1 is not empty: ").arg(copy))
                 && refused.errors.count(u'\n') == 1,
             qPrintable(refused.errors));

    // Without a server only the file copy is checked; the rest needs a database.
    if (!BookInstallation::onServer())
        QSKIP(needsServer);
    const ConnectionSettings server =
        BookInstallation::serverDatabase(QStringLiteral("qor_copied_%1").arg(QCoreApplication::applicationPid()));
    BookInstallation::runOnServer(
        QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0").arg(server.database));
    const auto dropped = qScopeGuard(
        [&] { BookInstallation::runOnServer(QStringLiteral("drop database %1 with (force)").arg(server.database)); });
    // The file made above is copied into the new, empty server database and counted there.
    copied = runProgram({QStringLiteral("--copy-book"), copy, serverArgument(server)}, environment);
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.errors));
    Connection serverDb(QStringLiteral("copied-to-server"));
    serverDb.setConnectionText(server.text());
    QCOMPARE(serverDb.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong(), lines);
}

// A day total raised by hand: the check names its account, branch and day and fails, on the
// installation's book and on the same book named on the command line; the repair mends it.
void TestStartUp::checkBookNamesARaisedDayTotalAndRepairMendsIt()
{
    TestInstallation installation(TestInstallation::Demo);
    QTemporaryDir work;
    const QProcessEnvironment environment = withoutDisplay(installation.configHome(), work);
    Connection& db = installation.db();
    // The latest day with lines, first by account, read with its debit for the comparison after
    // the repair.
    const Record day = db.select("select adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr from QorAccDayBal"
                                 " where adb_lines > 0 order by adb_dat desc, adb_L1")
                           .front();
    // Built from the row's own key. The date is trimmed before it is placed in quotes.
    const QString where = QStringLiteral(" where adb_L1 = %1 and adb_L2 = %2 and adb_L3 = %3 and adb_L4 = %4"
                                         " and adb_brn = %5 and adb_dat = '%6'")
                              .arg(day.text("adb_L1"), day.text("adb_L2"), day.text("adb_L3"), day.text("adb_L4"),
                                   day.text("adb_brn"), day.text("adb_dat").trimmed());
    // Its running sum raised with it (the account's last day): the day total alone is wrong.
    db.exec("update QorAccDayBal set adb_dr = adb_dr + 10000000, adb_rdr = adb_rdr + 10000000" + where);
    // The expected start of the check's single output line: the account's four levels, the branch
    // and the day.
    const QString named = QStringLiteral("day-totals (A day total that differs from its lines): account %1-%2-%3-%4,"
                                         " branch %5, day %6, ")
                              .arg(day.text("adb_L1"), day.text("adb_L2"), day.text("adb_L3"), day.text("adb_L4"),
                                   day.text("adb_brn"), day.text("adb_dat").trimmed());
    const QString book =
        BookInstallation::onServer() ? serverArgument(installation.settings()) : installation.databaseFile();
    // The installation's book and the same book named explicitly must each exit 1 with one line
    // naming the raised day.
    for (const QStringList& arguments : {QStringList{"--check-book"}, QStringList{"--check-book", book}}) {
        const Finished checked = runProgram(arguments, environment);
        QVERIFY2(checked.exitCode == 1, qPrintable(checked.errors));
        QVERIFY2(checked.out.startsWith(named), qPrintable(checked.out));
        QCOMPARE(checked.out.count(u'\n'), 1);
    }
    // The repair prints two lines, then a check of the book.
    const Finished repaired = runProgram({"--repair-totals"}, environment);
    QVERIFY2(repaired.exitCode == 0, qPrintable(repaired.out + repaired.errors));
    QCOMPARE(repaired.out, QStringLiteral("The day totals were summed again from the voucher lines.\n"
                                          "The book is sound.\n"));
    // The raised debit is back to the value read before the update.
    QCOMPARE(db.scalar("select adb_dr from QorAccDayBal" + where).toLongLong(), day.value("adb_dr").toLongLong());
    QCOMPARE(runProgram({"--check-book"}, environment).exitCode, 0);
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
