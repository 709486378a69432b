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

void writeInstallation(const QString& installDir, const QString& password, const QString& company)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSettings store(path, QSettings::IniFormat);
        store.setValue(QStringLiteral("dir"), installDir);
        if (!password.isEmpty())
            store.setValue(QStringLiteral("password"), password);
        if (!company.isEmpty())
            store.setValue(QStringLiteral("company"), company);
        store.sync();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace settings
