#include "BookInstallation.h"

#include "BookInstaller.h"
#include "Schema.h"
#include "Store.h"

#include <QUuid>

BookInstallation::BookInstallation(Contents contents)
{
    m_folder = layOutBook(m_root.filePath(QStringLiteral("install")), contents != Empty).folder;
    if (contents == DemoChart)
        db().execInTransaction({QStringLiteral("delete from QorAccTransDet"), QStringLiteral("delete from QorAccTransHed")});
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

Connection& BookInstallation::db()
{
    if (!m_db) {
        m_db = std::make_unique<Connection>(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_db->setConnectionText(QStringLiteral("Data Source=") + databaseFile());
    }
    return *m_db;
}
