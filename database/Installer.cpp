#include "Installer.h"

#include "Dialect.h"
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
    for (const QString& folder :
         {QStringLiteral("RepsA1"), QStringLiteral("RepsA2"), QStringLiteral("RepsE1"), QStringLiteral("RepsE2")}) {
        QDirIterator shipped(QStringLiteral(":/templates/") + folder, QDir::Files);
        while (shipped.hasNext()) {
            const QString source = shipped.next();
            const QString target = installFolder + folder + u'/' + QFileInfo(source).fileName();
            if (!QFileInfo::exists(target)) {
                QFile::copy(source, target);
                QFile::setPermissions(target,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            }
        }
    }
}

void removeDatabaseFiles(const QString& path)
{
    for (const QString& file : sqliteDialect().filesOfBook(path))
        QFile::remove(file);
}

// What an install that died half way left beside the book: never a book, always safe to take away.
void removeInterruptedBuilds(const QString& path)
{
    const QFileInfo book(path);
    const QStringList leftovers = book.dir().entryList(
        {book.fileName() + QStringLiteral(".*.new"), book.fileName() + QStringLiteral(".*.new-*")}, QDir::Files);
    for (const QString& leftover : leftovers)
        QFile::remove(book.dir().filePath(leftover));
}

// The database is built under a name of its own in the same folder and moved into place only
// once it is complete, so an install that dies half way never leaves a book that looks kept.
void createDatabaseFile(const QString& path, const DemoWriter& demo)
{
    const QString building =
        path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
    QFile file(building);
    if (!file.open(QIODevice::WriteOnly))
        throw InstallError(QStringLiteral("Cannot create %1: %2").arg(building, file.errorString()));
    file.close();
    try {
        Connection connection(QStringLiteral("installer-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        connection.setConnectionText(QStringLiteral("Data Source=") + building);
        createDatabase(connection);
        if (demo)
            demo(connection);
    } catch (const StoreError& error) {
        removeDatabaseFiles(building);
        throw InstallError(QStringLiteral("Cannot create the database %1: %2").arg(path, error.text()));
    }
    // Closing checkpoints the log into the file, so the file alone is the whole book.
    if (!QFile::rename(building, path)) {
        removeDatabaseFiles(building);
        throw InstallError(QStringLiteral("Cannot move the new database into place as %1").arg(path));
    }
}

// A file at the database's name that is not a book of ours (left empty by an interrupted
// install, or something else altogether) must not be reported as kept: every window would fail.
void checkExistingDatabase(const QString& path)
{
    const QString advice = QStringLiteral("; move it away and install again");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InstallError(QStringLiteral("Cannot read the existing database %1: %2").arg(path, file.errorString()));
    const QByteArray header = file.read(16);
    file.close();
    if (header.isEmpty())
        throw InstallError(QStringLiteral("The existing database %1 is empty, not a Qor Accounts database").arg(path)
                           + advice);
    if (!sqliteDialect().isBookFile(header))
        throw InstallError(QStringLiteral("The existing file %1 is not a Qor Accounts database").arg(path) + advice);
    const QStringList ourTables{QStringLiteral("QorAccounts"), QStringLiteral("QorAccVchrTypes"),
                                QStringLiteral("QorAccTransDet")};
    if (!sqliteDialect().holdsTables(path, ourTables))
        throw InstallError(QStringLiteral("The existing database %1 holds no Qor Accounts tables").arg(path) + advice);
}

// A book kept from an earlier installation gets what this version adds to the schema.
QStringList upgradeKeptDatabase(const QString& path)
{
    Connection connection(QStringLiteral("installer-upgrade-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    connection.setConnectionText(QStringLiteral("Data Source=") + path);
    return upgradeDatabase(connection);
}

} // namespace

QStringList installationFolders()
{
    return {QStringLiteral("Data/"),   QStringLiteral("RepsA1/"), QStringLiteral("RepsA2/"),
            QStringLiteral("RepsE1/"), QStringLiteral("RepsE2/"), QStringLiteral("JVPic/")};
}

InstallReport layOutInstallation(const QString& folder, const DemoWriter& demo)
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
    removeInterruptedBuilds(database);
    if (QFileInfo::exists(database)) {
        checkExistingDatabase(database);
        report.bookProblems = upgradeKeptDatabase(database);
    } else {
        createDatabaseFile(database, demo);
        report.createdDatabase = true;
        report.addedDemo = bool(demo);
    }
    return report;
}
