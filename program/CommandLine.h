#pragma once
// The program's command line, read before any application object exists: the commands that
// open no window (help, version, install, a report into files) must work without a display.
#include "ConnectionSettings.h"

#include <QCommandLineParser>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CommandLine {
public:
    enum class Command {
        Windows,
        Help,
        Version,
        Install,
        Report,
        CopyBook,
        Backup,
        Restore,
        CheckBook,
        RepairTotals,
        UsageError
    };

    explicit CommandLine(const QStringList& arguments);

    Command command() const { return m_command; }
    QString usageError() const { return m_error; }           // one line, for UsageError
    QString helpText() const { return m_parser.helpText(); } // needs the application object

    QString value(const QString& option) const { return m_parser.value(option); }
    bool isSet(const QString& option) const { return m_parser.isSet(option); }
    // The --param values split at their first "=", in the order given.
    const QList<QPair<QString, QString>>& parameters() const { return m_parameters; }

    // --install's --server: the book on that server; null for the installation's own file.
    const ConnectionSettings* installServer() const { return m_installServer ? &m_server : nullptr; }
    // --copy-book FROM TO: each a book file or a server's database.
    const ConnectionSettings& copyFrom() const { return m_copyFrom; }
    const ConnectionSettings& copyTo() const { return m_copyTo; }
    // --check-book and --repair-totals [BOOK]: the book named after them (a file or server
    // settings); null for the installation's own book.
    const ConnectionSettings* checkedBook() const { return m_namedBook ? &m_checkedBook : nullptr; }

    // "-" as an output names standard output.
    static bool isStandardOutput(const QString& path) { return path == QLatin1String("-"); }

private:
    Command decide();
    QString optionOutsideItsCommand() const;
    QString commandsTogether() const;
    QString readInstallServer();
    QString readCopyPlaces();
    Command readCheckedBook(Command command);

    QCommandLineParser m_parser;
    Command m_command = Command::Windows;
    QString m_error;
    QList<QPair<QString, QString>> m_parameters;
    bool m_installServer = false;
    bool m_namedBook = false;
    ConnectionSettings m_server;
    ConnectionSettings m_copyFrom;
    ConnectionSettings m_copyTo;
    ConnectionSettings m_checkedBook;
};
