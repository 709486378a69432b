#include "Installer.h"

#include "DemoCompany.h"
#include "Schema.h"
#include "Store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Templates travel inside the program as resources and are copied where none exists yet,
// so that a user's own layouts survive a new installation over the old folder.
void copyShippedTemplates(const QString& installFolder)
{
    for (const QString& folder : {QStringLiteral("RepsA1"), QStringLiteral("RepsA2"), QStringLiteral("RepsE1"),
                                  QStringLiteral("RepsE2")}) {
        QDirIterator shipped(QStringLiteral(":/templates/") + folder, QDir::Files);
        while (shipped.hasNext()) {
            const QString source = shipped.next();
            const QString target = installFolder + folder + u'/' + QFileInfo(source).fileName();
            if (!QFileInfo::exists(target)) {
                QFile::copy(source, target);
                QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            }
        }
    }
}

void createDatabaseFile(const QString& path, bool demo)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw InstallError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    file.close();
    try {
        Connection connection(QStringLiteral("installer-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        connection.setConnectionText(QStringLiteral("Data Source=") + path);
        createDatabase(connection);
        if (demo)
            addDemoCompany(connection);
    } catch (const StoreError& error) {
        QFile::remove(path);
        throw InstallError(QStringLiteral("Cannot create the database %1: %2").arg(path, error.text()));
    }
}

} // namespace

QStringList installationFolders()
{
    return {QStringLiteral("Data/"), QStringLiteral("RepsA1/"), QStringLiteral("RepsA2/"), QStringLiteral("RepsE1/"),
            QStringLiteral("RepsE2/"), QStringLiteral("JVPic/")};
}

InstallReport layOutInstallation(const QString& folder, bool demo)
{
    if (folder.trimmed().isEmpty())
        throw InstallError(QStringLiteral("No installation folder given"));
    InstallReport report;
    report.folder = QDir::cleanPath(QFileInfo(folder.trimmed()).absoluteFilePath()) + u'/';
    for (const QString& sub : installationFolders()) {
        if (!QDir().mkpath(report.folder + sub))
            throw InstallError(QStringLiteral("Cannot create the folder %1").arg(report.folder + sub));
    }
    copyShippedTemplates(report.folder);
    const QString database = report.folder + QStringLiteral("Data/") + QLatin1String(DatabaseFileName);
    if (!QFileInfo::exists(database)) {
        createDatabaseFile(database, demo);
        report.createdDatabase = true;
        report.addedDemo = demo;
    }
    return report;
}
