// The sample company installed on the server and on a file gives the same figures in every
// shipped report, in both languages, compared as the exported text.
#include "BookInstallation.h"
#include "BookInstaller.h"
#include "ConnectionSettings.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportExport.h"
#include "ReportTemplate.h"
#include "Schema.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Parameters = QList<QPair<QString, QString>>;

// Builds one engine per call, runs the template against the given connection with no preview,
// writes the result as CSV into a temporary folder and returns the file's bytes. Failures return a
// short marker text instead, so a broken export shows up in the comparison message rather than
// stopping the test. The file is read before `folder` goes out of scope and removes it.
QByteArray exported(const QString& templatePath, const QString& connectionText, const Parameters& parameters)
{
    ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
    engine.setPreviewShown(false);
    engine.setReportName(templatePath);
    engine.setConnectionText(connectionText);
    const ReportTemplate declared = ReportTemplate::load(templatePath);
    // Only parameters the template declares are set, so one parameter list can be used for every
    // report, whatever each one asks for.
    for (const auto& [name, value] : parameters)
        if (declared.parameter(name))
            engine.setParameter(name, value);
    engine.execute();
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("report.csv"));
    if (!writeCsv(*engine.document(), csv))
        return QByteArrayLiteral("(not written)");
    QFile file(csv);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(not read)");
}

} // namespace

class TestDemoOnBothEngines : public QObject {
    Q_OBJECT
private slots:
    void everyReportGivesTheFileBooksFigures_data();
    void everyReportGivesTheFileBooksFigures();
};

void TestDemoOnBothEngines::everyReportGivesTheFileBooksFigures_data()
{
    QTest::addColumn<Parameters>("parameters");
    // An empty list leaves every template with its own stored parameter values.
    QTest::newRow("as the template sets them") << Parameters{};
    QTest::newRow("part of the year, every level")
        << Parameters{{"frDate", "2026/02/01"}, {"toDate", "2026/03/15"}, {"grplvl", "6"}, {"No0Bal", "1"}};
    QTest::newRow("the whole year, the top levels")
        << Parameters{{"frDate", "2026/01/01"}, {"toDate", "2026/12/31"}, {"grplvl", "2"}};
}

void TestDemoOnBothEngines::everyReportGivesTheFileBooksFigures()
{
    if (!BookInstallation::onServer())
        QSKIP("compares the server's book with a file's: no test server is set");
    QFETCH(Parameters, parameters);
    BookInstallation server(BookInstallation::Demo);
    QTemporaryDir fileFolder;
    // The file installation lives inside `fileFolder`, so it is removed when the test ends; the
    // folder text is joined to "Data/" with no separator added.
    const QString fileInstallation = layOutBook(fileFolder.filePath(QStringLiteral("install")), true).folder;
    ConnectionSettings file;
    file.file = fileInstallation + QStringLiteral("Data/") + QLatin1String(DatabaseFileName);

    int compared = 0;
    for (const char* folder : {"RepsE1", "RepsE2", "RepsA1", "RepsA2"}) {
        QDirIterator templates(server.folder() + QLatin1String(folder), {QStringLiteral("*.rpt")}, QDir::Files);
        while (templates.hasNext()) {
            const QString path = templates.next();
            // The audit trail records when, by whom and from which copy each book was written:
            // two books made apart never agree there.
            if (path.endsWith(QLatin1String("QorAudit.rpt")))
                continue;
            // The same template and parameters run once per connection; only the connection text
            // differs between the two exports.
            const QByteArray onServer = exported(path, server.connectionText(), parameters);
            const QByteArray onFile = exported(path, file.text(), parameters);
            // Neither marker text holds a newline, so this also fails when the server export could
            // not be written or read.
            QVERIFY2(onServer.count('\n') > 0, qPrintable(path));
            // On a mismatch the message carries both exports in full for a side-by-side reading.
            QVERIFY2(onServer == onFile, qPrintable(path + "\nserver:\n" + onServer + "\nfile:\n" + onFile));
            ++compared;
        }
    }
    // Guards against the folders being empty or misplaced, which would otherwise pass with nothing
    // compared.
    QVERIFY(compared >= 40);
}

QTEST_MAIN(TestDemoOnBothEngines)
#include "tst_demoonbothengines.moc"
