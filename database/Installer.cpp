#include "Installer.h"

#include "Dialect.h"
#include "Schema.h"
#include "SqlLiteral.h"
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

// The server's own words for what an installation needs of a database, asked by the installer
// alone (it runs as the server's administrator, before any book is there).
const QStringList bookTables{QStringLiteral("qoraccounts"), QStringLiteral("qoraccvchrtypes"),
                             QStringLiteral("qoracctransdet")};

QStringList tablesOn(Connection& connection)
{
    QStringList tables;
    for (const Record& row : connection.select(
             QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema()")))
        tables << row.text(QStringLiteral("table_name")).toLower();
    return tables;
}

// Keys compare blank-padded and sort by code point only in a database made with the "C" collation.
void refuseOtherCollation(Connection& connection, const ConnectionSettings& server)
{
    const Records rows = connection.select(
        QStringLiteral("select datcollate, datctype from pg_database where datname = current_database()"));
    const QString collation = rows.empty() ? QString() : rows.front().text(QStringLiteral("datcollate"));
    const QString characters = rows.empty() ? QString() : rows.front().text(QStringLiteral("datctype"));
    if (collation != QLatin1String("C") || characters != QLatin1String("C"))
        throw InstallError(QStringLiteral("The database %1 was made with the collation %2 and character type %3; a "
                                          "book needs both \"C\": CREATE DATABASE ... LC_COLLATE 'C' LC_CTYPE 'C' "
                                          "TEMPLATE template0")
                               .arg(server.place(), collation, characters));
}

// A database name becomes part of the role names: only letters, digits and '_' are taken.
QString roleName(const QString& database, const char* suffix)
{
    QString name = database.toLower();
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            c = u'_';
    return name + QLatin1String(suffix);
}

QStringList roleStatements(Connection& connection, const QString& database)
{
    const QString owner = bookOwnerRole(database);
    const QString clerk = bookClerkRole(database);
    QStringList statements;
    for (const QString& role : {owner, clerk})
        if (connection.scalar(QStringLiteral("select count(*) from pg_roles where rolname = ") + sql::text(role))
                .toInt()
            == 0)
            statements << QStringLiteral("create role %1 nologin").arg(role);
    for (const QString& table : tablesOn(connection))
        statements << QStringLiteral("alter table %1 owner to %2").arg(table, owner);
    statements << QStringLiteral("grant select, insert, update, delete on all tables in schema public to %1").arg(clerk)
               // The audit trail only grows: a clerk adds to it and reads it (its triggers refuse
               // a change to anyone).
               << QStringLiteral("revoke update, delete, truncate on QorAudit from %1").arg(clerk)
               << QStringLiteral("grant usage on all sequences in schema public to %1").arg(clerk)
               << QStringLiteral("grant %1 to %2").arg(clerk, owner)
               << QStringLiteral("grant create, usage on schema public to %1").arg(owner);
    return statements;
}

// The whole book, roles and grants included, in the transaction open on the connection.
void addServerBook(Connection& connection, const ConnectionSettings& server)
{
    createDatabase(connection);
    for (const QString& statement : roleStatements(connection, server.database))
        connection.exec(statement);
    // A client that vanishes half way through a save must not hold the book's lock for hours.
    connection.exec(QStringLiteral("alter database %1 set idle_in_transaction_session_timeout = '60s'")
                        .arg(roleName(server.database, "")));
}

// An empty database gets the whole book, or nothing at all.
void createServerBook(Connection& connection, const ConnectionSettings& server, const DemoWriter& demo)
{
    Transaction transaction(connection);
    addServerBook(connection, server);
    transaction.commit();
    if (demo)
        demo(connection);
}

bool isBook(const QStringList& tables)
{
    return std::all_of(bookTables.cbegin(), bookTables.cend(),
                       [&](const QString& table) { return tables.contains(table); });
}

InstallError notABook(const ConnectionSettings& settings, const QStringList& tables, const char* advice)
{
    return InstallError(QStringLiteral("The database %1 holds tables that are not a Qor Accounts book (%2); %3")
                            .arg(settings.place(), tables.mid(0, 5).join(QStringLiteral(", ")), QLatin1String(advice)));
}

InstallReport installOnServer(InstallReport report, const DemoWriter& demo, const ConnectionSettings& server)
{
    Connection connection(QStringLiteral("installer-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    connection.setConnectionText(server.text());
    try {
        refuseOtherCollation(connection, server);
        const QStringList tables = tablesOn(connection);
        if (isBook(tables)) {
            report.bookProblems = upgradeDatabase(connection);
            // What the upgrade added (the audit trail) gets the group roles' grants too.
            connection.execInTransaction(roleStatements(connection, server.database));
        } else if (!tables.isEmpty()) {
            throw notABook(server, tables, "install into an empty database");
        } else {
            createServerBook(connection, server, demo);
            report.createdDatabase = true;
            report.addedDemo = bool(demo);
        }
    } catch (const StoreError& error) {
        throw InstallError(QStringLiteral("Cannot install the book on %1: %2").arg(server.place(), error.text()));
    }
    return report;
}

} // namespace

QString bookOwnerRole(const QString& database)
{
    return roleName(database, "_owner");
}

QString bookClerkRole(const QString& database)
{
    return roleName(database, "_clerk");
}

QStringList installationFolders()
{
    return {QStringLiteral("Data/"),   QStringLiteral("RepsA1/"), QStringLiteral("RepsA2/"),
            QStringLiteral("RepsE1/"), QStringLiteral("RepsE2/"), QStringLiteral("JVPic/")};
}

void prepareCopyTarget(Connection& connection, const ConnectionSettings& target)
{
    const bool onServer = target.engine == ConnectionSettings::Server;
    if (onServer)
        refuseOtherCollation(connection, target);
    QStringList tables = onServer ? tablesOn(connection) : connection.database().tables();
    for (QString& table : tables)
        table = table.toLower();
    if (isBook(tables))
        return;
    if (!tables.isEmpty())
        throw notABook(target, tables, "copy into a new file or an empty database");
    if (onServer)
        addServerBook(connection, target);
    else
        createDatabase(connection);
}

InstallReport layOutInstallation(const QString& folder, const DemoWriter& demo, const ConnectionSettings* server)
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
    if (server)
        return installOnServer(report, demo, *server);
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
