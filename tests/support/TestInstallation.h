#pragma once
// A fresh installation in a temporary folder: its own configuration folder with the setting,
// the database, the template folders.
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;
class TZNPDataModule;

// Points XDG_CONFIG_HOME at a folder for the life of the object.
class ConfigHome {
public:
    explicit ConfigHome(const QString& folder);
    ~ConfigHome();

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

class TestInstallation {
public:
    // DemoChart: the demo's chart and masters without its vouchers, for tests that bring their own.
    enum Contents { Empty, Demo, DemoChart };
    explicit TestInstallation(Contents contents = Empty);
    ~TestInstallation();

    QString folder() const { return m_folder; }          // ends in "/"
    QString databaseFile() const;
    QString configHome() const;

    // What the start-up step does: the globals and a data module with the connection text.
    TZNPDataModule& startUp();
    // A connection of its own to the installation's database, for checking rows.
    Connection& db();
    // Branches numbered as given, named "Branch N" and "فرع N": enough of them fill many pages.
    void addBranches(const QList<int>& numbers);
    static QList<int> numbersFrom(int first, int last);   // first .. last - 1

private:
    QTemporaryDir m_root;
    ConfigHome m_configHome;
    QString m_folder;
    std::unique_ptr<TZNPDataModule> m_dataModule;
    std::unique_ptr<Connection> m_db;
};

