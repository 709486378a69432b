#include "TestInstallation.h"

#include "Globals.h"
#include "Installer.h"
#include "Schema.h"
#include "SettingsStore.h"
#include "Store.h"
#include "UZNPDataModule.h"

#include <QDir>
#include <QUuid>

#include <filesystem>
#include <map>

ConfigHome::ConfigHome(const QString& folder)
    : m_previous(qgetenv("XDG_CONFIG_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    QDir().mkpath(folder);
    qputenv("XDG_CONFIG_HOME", folder.toUtf8());
}

ConfigHome::~ConfigHome()
{
    if (m_hadPrevious)
        qputenv("XDG_CONFIG_HOME", m_previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

namespace {

// Installing (schema, triggers, demo company, day totals) costs far more than copying its
// result, so each test program installs each kind of contents once and copies it per test.
QString preparedInstallation(TestInstallation::Contents contents)
{
    static std::map<TestInstallation::Contents, std::unique_ptr<QTemporaryDir>> prepared;
    auto& folder = prepared[contents];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QString installed = layOutInstallation(folder->filePath(QStringLiteral("install")),
                                                     contents != TestInstallation::Empty).folder;
        if (contents == TestInstallation::DemoChart) {
            Connection connection(QStringLiteral("prepare-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
            connection.setConnectionText(QStringLiteral("Data Source=") + installed + QStringLiteral("Data/")
                                         + QLatin1String(DatabaseFileName));
            connection.execInTransaction({QStringLiteral("delete from QorAccTransDet"),
                                          QStringLiteral("delete from QorAccTransHed")});
        }
    }
    return folder->filePath(QStringLiteral("install"));
}

}  // namespace

TestInstallation::TestInstallation(Contents contents) : m_configHome(m_root.filePath(QStringLiteral("config")))
{
    const QString copy = m_root.filePath(QStringLiteral("install"));
    std::filesystem::copy(preparedInstallation(contents).toStdString(), copy.toStdString(),
                          std::filesystem::copy_options::recursive);
    m_folder = copy + QLatin1Char('/');
    settings::writeInstallation(m_folder, QStringLiteral("test-password"));
}

void TestInstallation::addBranches(const QList<int>& numbers)
{
    QStringList rows;
    for (int number : numbers)
        rows << QStringLiteral("insert into QorBranches values ('%1', %2, '%3 %2 ', 'Branch %2 ')")
                    .arg(number, 4, 10, QLatin1Char('0'))
                    .arg(number)
                    .arg(QString::fromUtf8("فرع"));
    db().execInTransaction(rows);
}

QList<int> TestInstallation::numbersFrom(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number < last; ++number)
        numbers << number;
    return numbers;
}

TestInstallation::~TestInstallation()
{
    m_db.reset();
    m_dataModule.reset();
}

QString TestInstallation::databaseFile() const
{
    return m_folder + QStringLiteral("Data/") + QLatin1String(DatabaseFileName);
}

QString TestInstallation::configHome() const
{
    return m_root.filePath(QStringLiteral("config"));
}

TZNPDataModule& TestInstallation::startUp()
{
    loadGlobalSettings();
    LanguageFlag = EnglishLanguage;
    if (!m_dataModule)
        m_dataModule = std::make_unique<TZNPDataModule>();
    m_dataModule->setConnectionText(ConnectionText);
    ZNPDataModule = m_dataModule.get();
    return *m_dataModule;
}

Connection& TestInstallation::db()
{
    if (!m_db) {
        m_db = std::make_unique<Connection>(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_db->setConnectionText(QStringLiteral("Data Source=") + databaseFile());
    }
    return *m_db;
}
