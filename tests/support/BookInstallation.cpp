#include "BookInstallation.h"

#include "BookInstaller.h"
#include "ConnectionSettings.h"
#include "Schema.h"
#include "Store.h"

#include <QUuid>

#include <filesystem>
#include <map>

namespace {

// Installing (schema, triggers, demo company, day totals) costs far more than copying its
// result, so each test program installs each kind of contents once and copies it per test.
QString preparedInstallation(BookInstallation::Contents contents)
{
    static std::map<BookInstallation::Contents, std::unique_ptr<QTemporaryDir>> prepared;
    auto& folder = prepared[contents];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QString installed =
            layOutBook(folder->filePath(QStringLiteral("install")), contents != BookInstallation::Empty).folder;
        if (contents == BookInstallation::DemoChart) {
            Connection connection(QStringLiteral("prepare-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
            connection.setConnectionText(QStringLiteral("Data Source=") + installed + QStringLiteral("Data/")
                                         + QLatin1String(DatabaseFileName));
            connection.execInTransaction(
                {QStringLiteral("delete from QorAccTransDet"), QStringLiteral("delete from QorAccTransHed")});
        }
    }
    return folder->filePath(QStringLiteral("install"));
}

} // namespace

BookInstallation::BookInstallation(Contents contents)
{
    const QString copy = m_root.filePath(QStringLiteral("install"));
    std::filesystem::copy(preparedInstallation(contents).toStdString(), copy.toStdString(),
                          std::filesystem::copy_options::recursive);
    m_folder = copy + QLatin1Char('/');
}

BookInstallation::~BookInstallation()
{
    closeConnection();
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

QString BookInstallation::connectionText() const
{
    ConnectionSettings settings;
    settings.file = databaseFile();
    return settings.text();
}

Connection& BookInstallation::db()
{
    if (!m_db) {
        m_db =
            std::make_unique<Connection>(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_db->setConnectionText(connectionText());
    }
    return *m_db;
}
