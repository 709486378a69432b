#include "BookInstallation.h"

#include "BookInstaller.h"
#include "ConnectionSettings.h"
#include "Schema.h"
#include "Store.h"

#include <QCoreApplication>
#include <QUuid>

#include <filesystem>
#include <map>

namespace {

QString uniqueName(const char* prefix)
{
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A database of the test server (its administrator signs in through the socket).
ConnectionSettings serverDatabase(const QString& database)
{
    ConnectionSettings settings;
    settings.engine = ConnectionSettings::Server;
    settings.host = qEnvironmentVariable("QOR_TEST_SERVER_HOST");
    settings.port = qEnvironmentVariableIntValue("QOR_TEST_SERVER_PORT");
    if (settings.port == 0)
        settings.port = 5432;
    settings.user = qEnvironmentVariable("QOR_TEST_SERVER_USER");
    settings.database = database;
    return settings;
}

// Statements about databases run outside any transaction, on the server's own database.
void onServer(const QString& statement)
{
    Connection admin(uniqueName("server-admin-"));
    admin.setConnectionText(serverDatabase(QStringLiteral("postgres")).text());
    admin.exec(statement);
}

// Names of databases the test program makes: its own process id keeps parallel programs apart.
QString databaseName(const char* kind, int number)
{
    return QStringLiteral("qor_%1_%2_%3").arg(QLatin1String(kind)).arg(QCoreApplication::applicationPid()).arg(number);
}

struct Prepared {
    std::unique_ptr<QTemporaryDir> folder;
    QString templateDatabase; // on the server: what each test's database is copied from
};

void removeVouchers(const QString& connectionText)
{
    Connection connection(uniqueName("prepare-"));
    connection.setConnectionText(connectionText);
    connection.execInTransaction(
        {QStringLiteral("delete from QorAccTransDet"), QStringLiteral("delete from QorAccTransHed")});
}

// Installing (schema, triggers, demo company, day totals) costs far more than copying its
// result, so each test program installs each kind of contents once and copies it per test:
// the folder, and on the server the database, made from the prepared one as a template.
const Prepared& preparedInstallation(BookInstallation::Contents contents)
{
    static std::map<BookInstallation::Contents, Prepared> prepared;
    Prepared& kind = prepared[contents];
    if (kind.folder)
        return kind;
    kind.folder = std::make_unique<QTemporaryDir>();
    const QString folder = kind.folder->filePath(QStringLiteral("install"));
    const bool demo = contents != BookInstallation::Empty;
    if (BookInstallation::onServer()) {
        kind.templateDatabase = databaseName("template", int(contents));
        onServer(QStringLiteral("create database %1 lc_collate 'C' lc_ctype 'C' template template0")
                     .arg(kind.templateDatabase));
        const ConnectionSettings server = serverDatabase(kind.templateDatabase);
        layOutBook(folder, demo, &server);
        if (contents == BookInstallation::DemoChart)
            removeVouchers(server.text());
    } else {
        const QString installed = layOutBook(folder, demo).folder;
        if (contents == BookInstallation::DemoChart) {
            ConnectionSettings file;
            file.file = installed + QStringLiteral("Data/") + QLatin1String(DatabaseFileName);
            removeVouchers(file.text());
        }
    }
    return kind;
}

// A test cannot go on without its book: what went wrong is said, not lost in an exception.
const Prepared& preparedOrSaid(BookInstallation::Contents contents)
{
    try {
        return preparedInstallation(contents);
    } catch (const StoreError& error) {
        qFatal("The test book could not be installed: %s", qPrintable(error.text()));
    } catch (const InstallError& error) {
        qFatal("The test book could not be installed: %s", qPrintable(error.text()));
    }
}

} // namespace

bool BookInstallation::onServer()
{
    return qEnvironmentVariableIsSet("QOR_TEST_SERVER_HOST");
}

BookInstallation::BookInstallation(Contents contents)
{
    const Prepared& prepared = preparedOrSaid(contents);
    const QString copy = m_root.filePath(QStringLiteral("install"));
    std::filesystem::copy(prepared.folder->filePath(QStringLiteral("install")).toStdString(), copy.toStdString(),
                          std::filesystem::copy_options::recursive);
    m_folder = copy + QLatin1Char('/');
    if (onServer()) {
        static int made = 0;
        m_serverDatabase = databaseName("book", ++made);
        ::onServer(QStringLiteral("create database %1 template %2").arg(m_serverDatabase, prepared.templateDatabase));
    }
}

BookInstallation::~BookInstallation()
{
    closeConnection();
    if (!m_serverDatabase.isEmpty()) {
        try {
            ::onServer(QStringLiteral("drop database %1 with (force)").arg(m_serverDatabase));
        } catch (const StoreError&) {
            // The cluster is thrown away after the run; a database left in it harms nothing.
        }
    }
}

void BookInstallation::closeConnection()
{
    m_db.reset();
}

void BookInstallation::addBranches(const QList<int>& numbers)
{
    QStringList rows;
    for (int number : numbers)
        rows << QStringLiteral("insert into QorBranches values ('%1', %2, '%3 %2 ', 'Branch %2 ')")
                    .arg(number, 4, 10, QLatin1Char('0'))
                    .arg(number)
                    .arg(QString::fromUtf8("فرع"));
    db().execInTransaction(rows);
}

QList<int> BookInstallation::numbersFrom(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number < last; ++number)
        numbers << number;
    return numbers;
}

QString BookInstallation::databaseFile() const
{
    return m_folder + QStringLiteral("Data/") + QLatin1String(DatabaseFileName);
}

ConnectionSettings BookInstallation::settings() const
{
    if (!m_serverDatabase.isEmpty())
        return serverDatabase(m_serverDatabase);
    ConnectionSettings file;
    file.file = databaseFile();
    return file;
}

QString BookInstallation::connectionText() const
{
    return settings().text();
}

Connection& BookInstallation::db()
{
    if (!m_db) {
        m_db = std::make_unique<Connection>(uniqueName("test-"));
        m_db->setConnectionText(connectionText());
    }
    return *m_db;
}
