/*
 * Reads and writes the installation's INI file under the user's generic configuration folder. Each
 * reader opens a fresh QSettings on filePath(), so a changed location or a newly written file is
 * seen on the next call. writeInstallation creates the folder, writes the keys and syncs. It
 * closes the store before limiting the file to its owner, and serverSettings reads the server keys
 * back.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {
QString value(const char* key)
{
    // A missing key comes back as an empty string.
    QSettings store(filePath(), QSettings::IniFormat);
    return store.value(QLatin1String(key)).toString();
}
} // namespace

// Worked out on every call: tests and users point XDG_CONFIG_HOME elsewhere.
QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Qor/Qor.conf");
}

bool installationExists()
{
    return QFileInfo(filePath()).isFile();
}

QString installDir()
{
    return value("dir");
}

QString databasePassword()
{
    return value("password");
}

QString companyName()
{
    return value("company");
}

ConnectionSettings serverSettings()
{
    QSettings store(filePath(), QSettings::IniFormat);
    ConnectionSettings server;
    // Any other engine value, including none, returns the default-constructed settings untouched.
    if (store.value(QStringLiteral("engine")).toString() != QLatin1String("server"))
        return server;
    server.engine = ConnectionSettings::Server;
    server.host = store.value(QStringLiteral("host")).toString();
    // When absent, port falls back to 5432 and sslmode to prefer.
    server.port = store.value(QStringLiteral("port"), 5432).toInt();
    server.database = store.value(QStringLiteral("database")).toString();
    server.user = store.value(QStringLiteral("user")).toString();
    server.sslMode = store.value(QStringLiteral("sslmode"), QStringLiteral("prefer")).toString();
    server.standby = store.value(QStringLiteral("standby")).toString();
    server.password = store.value(QStringLiteral("password")).toString();
    return server;
}

void writeInstallation(const QString& installDir, const QString& password, const QString& company,
                       const ConnectionSettings* server)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings store(path, QSettings::IniFormat);
        store.setValue(QStringLiteral("dir"), installDir);
        // An empty password, company or standby leaves any value already in the file as it was.
        if (!password.isEmpty())
            store.setValue(QStringLiteral("password"), password);
        if (!company.isEmpty())
            store.setValue(QStringLiteral("company"), company);
        if (server) {
            store.setValue(QStringLiteral("engine"), QStringLiteral("server"));
            store.setValue(QStringLiteral("host"), server->host);
            store.setValue(QStringLiteral("port"), server->port);
            store.setValue(QStringLiteral("database"), server->database);
            store.setValue(QStringLiteral("user"), server->user);
            store.setValue(QStringLiteral("sslmode"), server->sslMode);
            if (!server->standby.isEmpty())
                store.setValue(QStringLiteral("standby"), server->standby);
            // This is the same password key as the book password above, so a non-empty server
            // password replaces it.
            if (!server->password.isEmpty())
                store.setValue(QStringLiteral("password"), server->password);
        }
        store.sync();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace settings
