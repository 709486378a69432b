// qoraccounts                      start the program on the installed database
// qoraccounts --install DIR [--demo] [--password TEXT]
//                                  lay out an installation folder and point the setting at it
#include "Globals.h"
#include "Installer.h"
#include "MasterWindows.h"
#include "Messages.h"
#include "SettingsStore.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Lays out the folder, then points the setting at the folder the report returns, keeping the
// password there. The summary line picks one of three endings from createdDatabase and addedDemo.
// It returns 0, or 2 with the error's text on stderr when an InstallError is thrown; no other
// exception is caught here.
int install(const QString& folder, bool demo, const QString& password)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const InstallReport report = layOutInstallation(folder, demo);
        settings::writeInstallation(report.folder, password);
        out << "Installed in " << report.folder
            << (report.createdDatabase ? (report.addedDemo ? " (new database with the demo company)" : " (new database)")
                                       : " (existing database kept)")
            << Qt::endl;
        return 0;
    } catch (const InstallError& error) {
        err << error.text() << Qt::endl;
        return 2;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QorApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Qorim Accounts"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption installOption(QStringLiteral("install"), QStringLiteral("Lay out an installation folder."),
                                           QStringLiteral("DIR"));
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Add the demo company to a new database."));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The database password to keep in the setting."),
                                            QStringLiteral("TEXT"));
    parser.addOptions({installOption, demoOption, passwordOption});
    // QCommandLineParser::process prints the help and exits on --help, and prints the error and
    // exits on an unknown option, before anything below runs.
    parser.process(app);

    // --install never opens a window or data module: the setting is written and the program ends
    // with install's code.
    if (parser.isSet(installOption))
        return install(parser.value(installOption), parser.isSet(demoOption), parser.value(passwordOption));

    registerMasterWindows();
    TFQorAccMain mainWindow;
    // Made after the main window, the data module is destroyed before it when main returns.
    TZNPDataModule dataModule;
    // When FormShow reports false the program ends with 1 and never enters the event loop.
    if (!mainWindow.FormShow())
        return 1;
    mainWindow.showMaximized();
    return app.exec();
}
