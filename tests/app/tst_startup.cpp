// Start-up: the installation setting read into the globals, or the program ends.
#include "Globals.h"
#include "MessageRecorder.h"
#include "SettingsStore.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {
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
    void programExitsNonZeroWhenNotInstalled();
    void installCommandNeverOverwritesADatabase();
    void installCommandRefusesAnEmptyDatabase();
};

void TestStartUp::missingSettingEndsTheProgramWithoutTouchingTheDatabase()
{
    QTemporaryDir home;
    ConfigHome config(home.filePath(QStringLiteral("config")));
    MessageRecorder recorder;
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

void TestStartUp::foldersFollowTheSetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("repsA1Dir");
    QTest::addColumn<QString>("repsE2Dir");
    QTest::newRow("trailing slash") << QByteArray("[General]\ndir=/opt/acc/\n") << "/opt/acc/" << "/opt/acc/Data"
                                    << "/opt/acc/RepsA1/" << "/opt/acc/RepsE2/";
    QTest::newRow("no trailing slash used as stored") << QByteArray("[General]\ndir=/opt/Acc\n") << "/opt/Acc"
                                                      << "/opt/AccData" << "/opt/AccRepsA1/" << "/opt/AccRepsE2/";
    QTest::newRow("blanks trimmed") << QByteArray("[General]\ndir=\"   /srv/qor/  \"\n") << "/srv/qor/"
                                    << "/srv/qor/Data" << "/srv/qor/RepsA1/" << "/srv/qor/RepsE2/";
    QTest::newRow("value missing: relative paths, no message") << QByteArray("[General]\nother=1\n") << ""
                                                               << "Data" << "RepsA1/" << "RepsE2/";
}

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
    QTEST(InstallDir, "installDir");
    QTEST(DataDir, "dataDir");
    QTEST(RepsA1Dir, "repsA1Dir");
    QTEST(RepsE2Dir, "repsE2Dir");
    QCOMPARE(RepsA2Dir, InstallDir + QStringLiteral("RepsA2/"));
    QCOMPARE(RepsE1Dir, InstallDir + QStringLiteral("RepsE1/"));
    QCOMPARE(LanguageFlag, EnglishLanguage);
    QCOMPARE(window.windowTitle(), TFQorAccMain::englishTitle());
    QCOMPARE(Connection::dataSourceOf(dataModule.ADOConnectionGen1.connectionText()), DataDir + QStringLiteral("/QorimTrial.mdb"));
    QCOMPARE(dataModule.ADOConnectionSearch1.connectionText(), ConnectionText);
    QVERIFY(ConnectionText.startsWith(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")));
}

void TestStartUp::installedProgramReachesItsDatabase()
{
    TestInstallation installation;
    MessageRecorder recorder;
    TFQorAccMain window;
    TZNPDataModule dataModule;
    QVERIFY(window.FormShow());
    QCOMPARE(InstallDir, installation.folder());
    QVERIFY(ConnectionText.endsWith(QStringLiteral("Database Password=test-password")));
    QCOMPARE(dataModule.ADOConnectionGen1.scalar(QStringLiteral("select count(*) from QorAccVchrTypes")).toLongLong(), 6);
}

void TestStartUp::programExitsNonZeroWhenNotInstalled()
{
    // Without a screen the program writes its boxes to the error stream instead.
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QOR_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("Qorim Systems not Installed")));
}

void TestStartUp::installCommandNeverOverwritesADatabase()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString folder = home.filePath(QStringLiteral("Qor Install"));
    const auto install = [&](const QStringList& extra) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QOR_PROGRAM), QStringList{QStringLiteral("--install"), folder} + extra);
        program.waitForFinished(30000);
        return program.exitCode();
    };
    QCOMPARE(install({QStringLiteral("--demo")}), 0);
    {
        ConfigHome config(home.filePath(QStringLiteral("config")));
        QCOMPARE(settings::installDir(), folder + u'/');
    }
    const QString database = folder + QStringLiteral("/Data/QorimTrial.mdb");
    Connection db(QStringLiteral("check"));
    db.setConnectionText(QStringLiteral("Data Source=") + database);
    const qint64 demoAccounts = db.scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong();
    QVERIFY(demoAccounts > 5);
    db.exec(QStringLiteral("insert into QorBranches values ('0099', 99, 'x ', 'y ')"));
    db.close();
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
    QVERIFY2(errors.contains(database + QStringLiteral(" is empty, not a Qor Accounts database; move it away and install again")),
             qPrintable(errors));
    QCOMPARE(QFileInfo(database).size(), 0);
    ConfigHome config(home.filePath(QStringLiteral("config")));
    QVERIFY(!settings::installationExists());   // the setting never points at a broken book
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
