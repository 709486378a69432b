#pragma once
// A fresh installation in a temporary folder, laid out as the program lays it out: the
// database, the template folders, the attachment folder. It needs no window and no setting:
// the book's tests use it as it is, the window tests through TestInstallation.
#include "ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;

class BookInstallation {
public:
    // DemoChart: the demo's chart and masters without its vouchers, for tests that bring their own.
    enum Contents { Empty, Demo, DemoChart };
    explicit BookInstallation(Contents contents = Empty);
    virtual ~BookInstallation();
    BookInstallation(const BookInstallation&) = delete;
    BookInstallation& operator=(const BookInstallation&) = delete;

    QString folder() const { return m_folder; } // ends in "/"
    QString databaseFile() const;
    // What every connection to the installation's book takes (ConnectionSettings::text).
    QString connectionText() const;
    ConnectionSettings settings() const;

    // The tests run on the test server when its settings are in the environment
    // (QOR_TEST_SERVER_HOST, _PORT, _USER: what scripts/pg-test-server.sh prints); the book of
    // each installation is then a database of its own there, and databaseFile() names no book.
    static bool onServer();

    // A connection of its own to the installation's database, for checking rows.
    Connection& db();
    // Branches numbered as given, named "Branch N" and "فرع N": enough of them fill many pages.
    void addBranches(const QList<int>& numbers);
    static QList<int> numbersFrom(int first, int last); // first .. last - 1

protected:
    // A path below the temporary folder that holds the installation.
    QString scratchPath(const QString& name) const { return m_root.filePath(name); }
    void closeConnection();

private:
    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<Connection> m_db;
    QString m_serverDatabase; // on the test server: this installation's own database
};
