// qoraccounts                      start the program on the installed database
// qoraccounts --install DIR [--demo] [--password TEXT] [--company NAME]
//                                  lay out an installation folder and point the setting at it
// qoraccounts --report TEMPLATE [--formula TEXT] [--param NAME=VALUE]... [--pdf OUT] [--csv OUT]
//                                  run a template on the installed database into a PDF and/or a CSV file
#include "ChartWindows.h"
#include "EngineError.h"
#include "Globals.h"
#include "Installer.h"
#include "MasterWindows.h"
#include "Messages.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "SettingsStore.h"
#include "Store.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstring>

namespace {

const QString demoCompany = QStringLiteral("Al Qor Trading Company - ") + QString::fromUtf8("شركة القور التجارية");

int install(const QString& folder, bool demo, const QString& password, QString company)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const InstallReport report = layOutInstallation(folder, demo);
        if (company.isEmpty() && report.addedDemo)
            company = demoCompany;
        settings::writeInstallation(report.folder, password, company);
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

int runHeadless(const QString& templatePath, const QString& formula, const QStringList& parameters, const QString& pdf,
                const QString& csv)
{
    QTextStream err(stderr);
    if (!loadGlobalSettings()) {
        err << "Qorim Systems not Installed" << Qt::endl;
        return 1;
    }
    try {
        ReportRequest request;
        request.templatePath = templatePath;
        request.formula = formula;
        for (const QString& parameter : parameters) {
            const int equals = int(parameter.indexOf(u'='));
            if (equals <= 0)
                throw EngineError(QStringLiteral("A parameter is written NAME=VALUE: %1").arg(parameter));
            request.parameters.append({parameter.left(equals), parameter.mid(equals + 1)});
        }
        ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
        engine.setPreviewShown(false);
        runSteps(engine, request);
        if (!pdf.isEmpty())
            engine.exportPdf(pdf);
        if (!csv.isEmpty())
            engine.exportCsv(csv);
        return 0;
    } catch (const EngineError& error) {
        err << error.text() << Qt::endl;
    } catch (const StoreError& error) {
        err << error.text() << Qt::endl;
    }
    return 1;
}

// Commands that open no window run on the offscreen platform unless told otherwise.
void preferOffscreenForCommands(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--install") == 0 || std::strcmp(argv[i], "--report") == 0)
            && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace

int main(int argc, char* argv[])
{
    preferOffscreenForCommands(argc, argv);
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
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("The company name reports print."),
                                           QStringLiteral("NAME"));
    const QCommandLineOption reportOption(QStringLiteral("report"), QStringLiteral("Run a report template."),
                                          QStringLiteral("TEMPLATE"));
    const QCommandLineOption formulaOption(QStringLiteral("formula"), QStringLiteral("The record selection formula."),
                                           QStringLiteral("TEXT"));
    const QCommandLineOption paramOption(QStringLiteral("param"), QStringLiteral("A report parameter."),
                                         QStringLiteral("NAME=VALUE"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QStringLiteral("The PDF file to write."), QStringLiteral("OUT"));
    const QCommandLineOption csvOption(QStringLiteral("csv"), QStringLiteral("The CSV file to write."), QStringLiteral("OUT"));
    parser.addOptions({installOption, demoOption, passwordOption, companyOption, reportOption, formulaOption, paramOption,
                       pdfOption, csvOption});
    parser.process(app);

    if (parser.isSet(installOption))
        return install(parser.value(installOption), parser.isSet(demoOption), parser.value(passwordOption),
                       parser.value(companyOption));
    if (parser.isSet(reportOption)) {
        if (!parser.isSet(pdfOption) && !parser.isSet(csvOption)) {
            QTextStream(stderr) << "--report needs --pdf OUT or --csv OUT" << Qt::endl;
            return 2;
        }
        return runHeadless(parser.value(reportOption), parser.value(formulaOption), parser.values(paramOption),
                           parser.value(pdfOption), parser.value(csvOption));
    }

    registerMasterWindows();
    registerChartWindows();
    installReportEngine();
    TFQorAccMain mainWindow;
    TZNPDataModule dataModule;
    if (!mainWindow.FormShow())
        return 1;
    mainWindow.showMaximized();
    return app.exec();
}
