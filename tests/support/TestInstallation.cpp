/*
 * Gives a book installation its own configuration folder and installation settings, then starts
 * the program's data module on them. ConfigHome points XDG_CONFIG_HOME at the scratch "config"
 * folder for the fixture's life and restores, or unsets, the earlier value afterwards. startUp
 * comes after construction: it loads the global settings and hands ConnectionText to one data
 * module kept across calls.
 */
#include "TestInstallation.h"

#include "Globals.h"
#include "SettingsStore.h"
#include "UZNPDataModule.h"

#include <QDir>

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

TestInstallation::TestInstallation(Contents contents)
    : BookInstallation(contents), m_configHome(scratchPath(QStringLiteral("config")))
{
    const ConnectionSettings book = settings();
    // Only a server book passes its settings here; a file book passes nullptr.
    settings::writeInstallation(folder(), QStringLiteral("test-password"), {},
                                book.engine == ConnectionSettings::Server ? &book : nullptr);
}

TestInstallation::~TestInstallation()
{
    closeConnection();
    m_dataModule.reset();
}

QString TestInstallation::configHome() const
{
    return scratchPath(QStringLiteral("config"));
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
