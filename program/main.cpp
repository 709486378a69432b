// qoraccounts                      start the program on the installed database; when none is
//                                  installed, offer to set one up (without a screen: say how)
// qoraccounts --install DIR [--demo] [--password TEXT | --server SETTINGS] [--company NAME]
//                                  lay out an installation folder and point the setting at it; with
//                                  --server ("host=... dbname=... user=...") the book is that database
// qoraccounts --copy-book FROM TO  copy a book between a file and a server database (or two files)
// qoraccounts --report TEMPLATE [--formula TEXT] [--param NAME=VALUE]... [--pdf OUT] [--csv OUT]
//                                  run a template on the installed database into a PDF and/or a CSV file
//                                  ("-" is standard output)
// qoraccounts --backup FILE       write a checked backup of the installed book to FILE
// qoraccounts --restore FILE [--yes]
//                                  show the backup's date, branches and vouchers; with --yes put it in
//                                  place of the installed book (refused while a copy of the program has it open)
// qoraccounts --check-book [BOOK]  check the book (the installation's, or BOOK: a file or server settings);
//                                  prints what breaks each rule, exits 1 when anything does
// qoraccounts --repair-totals [BOOK]  sum the day totals again from the lines, then check as above
// qoraccounts --help | --version
// A usage error (an unknown option, a stray word, a parameter the template refuses) exits 2.
#include "BookBackup.h"
#include "BookCheck.h"
#include "BookCopy.h"
#include "BookInstaller.h"
#include "BookPresence.h"
#include "ChartWindows.h"
#include "CommandLine.h"
#include "EngineError.h"
#include "FirstStart.h"
#include "Globals.h"
#include "Installation.h"
#include "MasterWindows.h"
#include "Messages.h"
#include "ProgramIdentity.h"
#include "ProgramInfo.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "ReportWindows.h"
#include "SettingsStore.h"
#include "Store.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"
#include "VoucherWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace {

const QString programName = QStringLiteral("qoraccounts");

int installCommand(const CommandLine& line)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const InstallReport report = install({.folder = line.value(QStringLiteral("install")),
                                              .demo = line.isSet(QStringLiteral("demo")),
                                              .password = line.value(QStringLiteral("password")),
                                              .company = line.value(QStringLiteral("company")),
                                              .server = line.installServer()});
        out << "Installed in " << report.folder;
        if (line.installServer())
            out << " with the book on " << line.installServer()->place();
        out << (report.createdDatabase
                    ? (report.addedDemo ? " (new database with the demo company)" : " (new database)")
                    : " (existing database kept)")
            << Qt::endl;
        for (const QString& problem : report.bookProblems)
            err << "Warning: " << problem << Qt::endl;
        return 0;
    } catch (const InstallError& error) {
        err << error.text() << Qt::endl;
        return 2;
    }
}

int copyBook(const CommandLine& line)
{
    try {
        const BookCopyReport report = copyBook(line.copyFrom(), line.copyTo());
        QTextStream(stdout) << "Copied " << report.tables << " tables, " << report.rows << " rows, from "
                            << line.copyFrom().place() << " to " << line.copyTo().place() << Qt::endl;
        return 0;
    } catch (const BookCopyError& error) {
        QTextStream(stderr) << programName << ": " << error.text() << Qt::endl;
        return 1;
    }
}

// The installed book, for the commands that back it up or restore it; false after saying why.
bool installedBook(ConnectionSettings& book)
{
    if (!loadGlobalSettings()) {
        QTextStream(stderr) << "Qorim Systems not Installed" << Qt::endl;
        return false;
    }
    book = ConnectionSettings::fromText(ConnectionText);
    try {
        backups::requireFileBook(book);
    } catch (const BackupError& error) {
        QTextStream(stderr) << programName << ": " << error.text() << Qt::endl;
        return false;
    }
    return true;
}

// A copy of an unsound book is kept all the same; what the book check found in it is told.
void printFindings(const QList<BookFinding>& findings)
{
    if (findings.isEmpty())
        return;
    QTextStream err(stderr);
    err << "The book check found in it:" << Qt::endl;
    for (const BookFinding& finding : findings)
        err << "  " << findingLine(finding) << Qt::endl;
}

// A backup on demand counts as a copy of the program using the book: no restore replaces the
// book under it.
int backUp(const CommandLine& line)
{
    ConnectionSettings book;
    if (!installedBook(book))
        return 1;
    const QString target = QFileInfo(line.value(QStringLiteral("backup"))).absoluteFilePath();
    try {
        BookPresence presence(book.file);
        presence.share();
        const QList<BookFinding> findings = backups::writeBackup(book, target);
        QTextStream(stdout) << "Backed up " << book.place() << " to " << target << Qt::endl;
        printFindings(findings);
        return 0;
    } catch (const BackupError& error) {
        QTextStream(stderr) << programName << ": " << error.text() << Qt::endl;
        return 1;
    }
}

void describe(QTextStream& out, const QString& file, const backups::CopyDescription& copy)
{
    out << "Backup " << file << Qt::endl
        << "  made:     " << copy.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << Qt::endl
        << "  vouchers: " << copy.vouchers << Qt::endl
        << "  branches: " << copy.branches.size() << Qt::endl;
    for (const auto& [number, name] : copy.branches)
        out << "    " << number << "  " << name << Qt::endl;
    printFindings(copy.findings);
}

// Without --yes the command only shows what the backup holds, and changes nothing.
int restore(const CommandLine& line)
{
    ConnectionSettings book;
    if (!installedBook(book))
        return 1;
    QTextStream out(stdout);
    const QString copy = QFileInfo(line.value(QStringLiteral("restore"))).absoluteFilePath();
    try {
        BookPresence presence(book.file);
        if (!presence.tryAlone())
            throw BackupError(QStringLiteral("Another copy of the program has the book open: close it first. The book "
                                             "was left as it was."));
        backups::Restore restore(book, copy);
        describe(out, copy, restore.description());
        if (!line.isSet(QStringLiteral("yes"))) {
            out << "Nothing was changed: add --yes to put this backup in place of the book." << Qt::endl;
            return 1;
        }
        const QString kept = restore.replaceBook();
        out << "Restored " << book.place() << " from " << copy << "; the book as it was is kept in " << kept
            << Qt::endl;
        return 0;
    } catch (const BackupError& error) {
        QTextStream(stderr) << programName << ": " << error.text() << Qt::endl;
        return 1;
    }
}

// The check of a book: its findings on standard output, one a line; exit 0 for a sound book,
// 1 when a rule is broken, 3 when the book could not be reached at all.
int checkBookCommand(const CommandLine& line)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString connectionText;
    if (line.checkedBook()) {
        connectionText = line.checkedBook()->text();
    } else if (loadGlobalSettings()) {
        connectionText = ConnectionText;
    } else {
        err << "Qorim Systems not Installed" << Qt::endl;
        return 3;
    }
    try {
        Connection book(QStringLiteral("book-check"));
        book.setConnectionText(connectionText);
        if (line.command() == CommandLine::Command::RepairTotals) {
            repairDayTotals(book);
            out << "The day totals were summed again from the voucher lines." << Qt::endl;
        }
        const QList<BookFinding> findings = checkBook(book);
        for (const BookFinding& finding : findings)
            out << findingLine(finding) << Qt::endl;
        if (findings.isEmpty())
            out << "The book is sound." << Qt::endl;
        return findings.isEmpty() ? 0 : 1;
    } catch (const StoreError& error) {
        err << programName << ": " << error.text() << Qt::endl;
        return 3;
    }
}

// A report written to "-" goes to standard output: the engine writes whole files, so it writes
// one in a folder of its own that is then copied out.
bool exportTo(ReportEngine& engine, const QString& path,
              bool (ReportEngine::*write)(const QString&, const ExportProgress&))
{
    if (!CommandLine::isStandardOutput(path))
        return (engine.*write)(path, {});
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report"));
    if (!folder.isValid() || !(engine.*write)(file, {}))
        return false;
    QFile written(file);
    QFile out;
    if (!written.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        throw EngineError(QStringLiteral("Cannot write the report to standard output"));
    return out.write(written.readAll()) == written.size() && out.flush();
}

int runHeadless(const CommandLine& line)
{
    QTextStream err(stderr);
    if (!loadGlobalSettings()) {
        err << "Qorim Systems not Installed" << Qt::endl;
        return 1;
    }
    try {
        ReportRequest request;
        request.templatePath = line.value(QStringLiteral("report"));
        request.formula = line.value(QStringLiteral("formula"));
        for (const auto& [name, value] : line.parameters())
            request.parameters.append({name, value});
        ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
        engine.setPreviewShown(false);
        runSteps(engine, request);
        const QString pdf = line.value(QStringLiteral("pdf"));
        const QString csv = line.value(QStringLiteral("csv"));
        if (!pdf.isEmpty() && !exportTo(engine, pdf, &ReportEngine::exportPdf))
            throw EngineError(QStringLiteral("Cannot write %1").arg(pdf));
        if (!csv.isEmpty() && !exportTo(engine, csv, &ReportEngine::exportCsv))
            throw EngineError(QStringLiteral("Cannot write %1").arg(csv));
        return 0;
    } catch (const ParameterError& error) {
        err << programName << ": " << error.text() << Qt::endl;
        return 2;
    } catch (const EngineError& error) {
        err << error.text() << Qt::endl;
    } catch (const StoreError& error) {
        err << error.text() << Qt::endl;
    }
    return 1;
}

// Windows need a screen; without one Qt would abort the program.
bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Help, version, usage errors, the installation and the copy need no screen: a core application serves them.
int runWithoutScreen(int argc, char* argv[], const CommandLine& line)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(programName);
    switch (line.command()) {
    case CommandLine::Command::Help:
        QTextStream(stdout) << line.helpText();
        return 0;
    case CommandLine::Command::Version:
        QTextStream(stdout) << programName << ' ' << ProgramVersion << Qt::endl;
        return 0;
    case CommandLine::Command::Install:
        return installCommand(line);
    case CommandLine::Command::CopyBook:
        return copyBook(line);
    case CommandLine::Command::Backup:
        return backUp(line);
    case CommandLine::Command::Restore:
        return restore(line);
    case CommandLine::Command::CheckBook:
    case CommandLine::Command::RepairTotals:
        return checkBookCommand(line);
    default:
        QTextStream(stderr) << programName << ": " << line.usageError() << " (see " << programName << " --help)"
                            << Qt::endl;
        return 2;
    }
}

// The start-up benchmark's measure (QOR_QUIT_WHEN_SHOWN): the program ends as soon as its main
// window is on the screen.
class QuitWhenShown : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine line(argumentsOf(argc, argv));
    if (line.command() != CommandLine::Command::Windows && line.command() != CommandLine::Command::Report)
        return runWithoutScreen(argc, argv, line);
    if (line.command() == CommandLine::Command::Report) {
        // The report is laid out with fonts, which need a platform: one without a screen will do.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QorApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Qorim Accounts"));
        return runHeadless(line);
    }
    if (!displayAvailable()) {
        QTextStream err(stderr);
        if (!settings::installationExists())
            err << "Qorim Systems not Installed" << Qt::endl << installAdvice(programName) << Qt::endl;
        else
            err << programName << ": no display to show the windows on (DISPLAY is not set)" << Qt::endl;
        return 1;
    }
    QorApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Qorim Accounts"));
    presentAsInstalledProgram();
    registerMasterWindows();
    registerChartWindows();
    registerVoucherWindows();
    registerReportWindows();
    installReportEngine();
    TFQorAccMain mainWindow;
    TZNPDataModule dataModule;
    if (!mainWindow.FormShow()) {
        // Only a missing installation is offered one; a setting whose book fails was said above.
        const bool installedNow = !settings::installationExists() && offerFirstInstallation(programName);
        if (!installedNow || !mainWindow.FormShow())
            return 1;
    }
    QuitWhenShown quitWhenShown;
    if (qEnvironmentVariableIsSet("QOR_QUIT_WHEN_SHOWN")) {
        mainWindow.winId();
        mainWindow.windowHandle()->installEventFilter(&quitWhenShown);
    }
    mainWindow.showMaximized();
    return app.exec();
}
