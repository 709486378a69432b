/*
 * Fills the program-wide folder paths and the database connection text from the stored settings.
 * loadGlobalSettings returns false with nothing set when no installation exists.
 */
#include "Globals.h"

#include "Dates.h"
#include "Schema.h"
#include "SettingsStore.h"

QString InstallDir;
QString DataDir;
QString RepsA1Dir;
QString RepsA2Dir;
QString RepsE1Dir;
QString RepsE2Dir;
int LanguageFlag = EnglishLanguage;
QString ConnectionText;

void composeFolders(const QString& installDir)
{
    InstallDir = installDir;
    // Names are appended directly, so the install folder must end with a separator:
    // "/home/u/QorAccounts/" gives "/home/u/QorAccounts/Data". Data has no trailing slash, and
    // composeConnectionText adds one.
    DataDir = InstallDir + QStringLiteral("Data");
    RepsA1Dir = InstallDir + QStringLiteral("RepsA1/");
    RepsA2Dir = InstallDir + QStringLiteral("RepsA2/");
    RepsE1Dir = InstallDir + QStringLiteral("RepsE1/");
    RepsE2Dir = InstallDir + QStringLiteral("RepsE2/");
}

QString composeConnectionText(const QString& dataDir, const QString& password)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dataDir + u'/'
           + QLatin1String(DatabaseFileName)
           + QStringLiteral(";Persist Security Info=True;Jet OLEDB:Database Password=") + password;
}

bool loadGlobalSettings()
{
    if (!settings::installationExists())
        return false;
    composeFolders(settings::installDir().trimmed());
    SavedDateFormat = dates::regionalShortFormat();
    const ConnectionSettings server = settings::serverSettings();
    // A server engine brings its own connection text; any other engine opens the database file in
    // DataDir with the stored password.
    ConnectionText = server.engine == ConnectionSettings::Server
                         ? server.text()
                         : composeConnectionText(DataDir, settings::databasePassword());
    return true;
}
