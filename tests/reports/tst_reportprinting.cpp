// Printing a report as it reaches a print queue, and the paper of its PDF. A printer writing a
// PDF file stands in for the queue; the print dialog is the step the program hands over, which
// these tests answer as a user would (a paper, a page range).
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportHost.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "Store.h"
#include "TestInstallation.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What pdfinfo says of a file: its title and each page's size in points, "612x792".
struct PdfFacts {
    // Taken from pdfinfo's "Title:" line, with the six characters of that label cut off and the
    // rest trimmed; it stays empty when no such line is printed.
    QString title;
    // One entry per "Page n size:" line, in page order, with each side rounded to whole points. An
    // empty list is how a failed or unreadable run shows, so each test checks it before comparing
    // sizes.
    QStringList pageSizes;
};

// Asks pdfinfo for pages 1 to 9999 because without a range it reports only the first page's size,
// while a range makes it print a size line for every page. Its stdout is then read line by line
// for the title and those sizes.
PdfFacts pdfFacts(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), path});
    // Waits at most thirty seconds; whatever output exists by then is parsed, so a run that never
    // finished just yields fewer facts or none.
    info.waitForFinished(30000);
    PdfFacts facts;
    // For a line such as "Page    1 size: 595.276 x 841.89 pts (A4)" the captures are 595.276 and
    // 841.89, which round to the "595x842" the tests expect for A4.
    static const QRegularExpression pageSize(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Title:")))
            facts.title = line.mid(6).trimmed();
        const QRegularExpressionMatch size = pageSize.match(line);
        if (size.hasMatch())
            facts.pageSizes << QStringLiteral("%1x%2")
                                   .arg(qRound(size.captured(1).toDouble()))
                                   .arg(qRound(size.captured(2).toDouble()));
    }
    return facts;
}

// The text of page `page` (from 1) of a PDF.
QString pdfPageText(const QString& path, int page)
{
    // Runs pdftotext on the one page given. -layout keeps a line's columns side by side, and "-"
    // sends the text to stdout instead of a file; an unreadable page gives an empty string, which
    // the footer checks then fail to match.
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A list of the branches, long enough for several pages, turned and sized as asked.
QByteArray branchList(const QString& attributes)
{
    // The attributes land inside the report element, so "" keeps the template's defaults, and
    // orientation="landscape" or size="Legal" changes only the paper. The last column always
    // prints the word "end", so finding it on a printed page shows the right-hand edge survived.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Branch List" direction="ltr" %1>
  <source name="QorBranches" order="brn_num"/>
  <columns>
    <column name="num" caption="No." width="10" format="integer"/>
    <column name="eng" caption="Name" width="40"/>
    <column name="arb" caption="Arabic Name" width="40"/>
    <column name="last" caption="Last" width="10"/>
  </columns>
  <detail>
    <cell column="num" value="brn_num"/>
    <cell column="eng" value="brn_eng"/>
    <cell column="arb" value="brn_arb"/>
    <cell column="last" text="end"/>
  </detail>
</report>
)")
        .arg(attributes)
        .toUtf8();
}

// How the print dialog was answered, and what the printer held when it opened.
struct DialogAnswer {
    QPageSize paper;              // invalid: left as the printer had it
    int fromPage = 0, toPage = 0; // 0: all pages
    // The PDF file the dialog hook points the printer at; the tests read the printed pages back
    // from it.
    QString output;
    // Seen when the dialog opened.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // The page size the printer carried into the dialog. It is compared with Legal when the
    // template names that paper and the answer leaves the paper alone.
    QPageSize paperOffered;
    // The printer's document name on opening, which the tests expect to be the report's title.
    QString jobName;
    // Set by the hook; if Ctrl+P never reaches the print dialog it stays false and the test stops
    // at its first check.
    bool asked = false;
};

} // namespace

// Each row gets a fresh installation, owner widget and temporary folder from init. Cleanup puts
// back the report host and the default locale, so one row's dialog hook or locale cannot carry
// into the next.
class TestReportPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printingFromThePreview_data();
    void printingFromThePreview();
    void pdfPaperFollowsTheLocale_data();
    void pdfPaperFollowsTheLocale();

private:
    // Runs a template on the installation's database through the owner widget's engine, with or
    // without the preview, and returns that engine for inspection.
    ReportEngine* run(const QString& templatePath, bool preview);
    // Installs a print dialog hook that fills and obeys `answer`, which is captured by reference,
    // so the DialogAnswer has to live until the printing it answers is done.
    void answerPrintDialog(DialogAnswer& answer);

    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The report host as init found it after installing the engine; cleanup installs it again,
    // undoing the hook answerPrintDialog puts in.
    ReportHost m_host;
};

void TestReportPrinting::initTestCase()
{
    // Checked once for the whole case: every test reads its results through pdfinfo, so without it
    // each row would fail on an empty page list instead of this plain message.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QFAIL("pdfinfo is missing: scripts/setup-debian.sh installs poppler-utils");
}

void TestReportPrinting::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    // The installation is started before branches are added to it, so the lists have the rows that
    // spread them over several pages.
    m_installation->startUp();
    m_installation->addBranches(TestInstallation::numbersFrom(10, 200));
    m_messages = std::make_unique<MessageRecorder>();
    m_owner = std::make_unique<QWidget>();
    // Replacing the folder destroys the previous row's QTemporaryDir, which removes its directory,
    // so each row writes list.rpt and its PDFs afresh.
    m_folder = std::make_unique<QTemporaryDir>();
    installReportEngine();
    // Read only after installReportEngine, so what cleanup restores includes whatever that call
    // installed.
    m_host = installedReportHost();
    // Reports render in English in every row, whatever an earlier test left in this global.
    LanguageFlag = EnglishLanguage;
}

void TestReportPrinting::cleanup()
{
    // The host goes back first, so no later print reaches a hook whose DialogAnswer has already
    // gone out of scope.
    installReportHost(m_host);
    // pdfPaperFollowsTheLocale sets a default locale per row; setting C back here keeps the next
    // row's paper from following the previous country.
    QLocale::setDefault(QLocale::c());
    // The owner widget goes before the installation it was run against.
    m_owner.reset();
    m_messages.reset();
    m_installation.reset();
    installReportService(nullptr);
}

ReportEngine* TestReportPrinting::run(const QString& templatePath, bool preview)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->setPreviewShown(preview);
    // Reset first so settings a previous run left in this engine do not carry over. Every setting
    // below is applied before execute runs the report.
    engine->reset();
    engine->setButtons(true, true, true);
    engine->setReportName(templatePath);
    engine->setConnectionText(m_installation->connectionText());
    engine->discardSavedData();
    engine->execute();
    return engine;
}

void TestReportPrinting::answerPrintDialog(DialogAnswer& answer)
{
    // A copy of the saved host, so every other hook stays as installed and only the print dialog
    // is answered by the test.
    ReportHost hooks = m_host;
    // Records what the printer held before touching it, then sends the output to the PDF file.
    // Returning true plays the user pressing Print.
    hooks.printDialog = [&answer](QPrinter& printer, QWidget*) {
        answer.asked = true;
        answer.orientation = printer.pageLayout().orientation();
        answer.paperOffered = printer.pageLayout().pageSize();
        answer.jobName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.output);
        // An invalid QPageSize means the user kept the paper offered, which is how the
        // size="Legal" row prints on the template's own paper.
        if (answer.paper.isValid())
            printer.setPageSize(answer.paper);
        // A fromPage of 0 leaves the printer's range as it was, so every page prints; otherwise
        // only fromPage to toPage print, e.g. 2 to 3.
        if (answer.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(answer.fromPage, answer.toPage);
        }
        return true;
    };
    installReportHost(hooks);
}

// Ctrl+P in the preview: the dialog opens on the report's own page layout and title; the
// pages go out laid out for the paper chosen, within the range chosen, each with its footer.
void TestReportPrinting::printingFromThePreview_data()
{
    QTest::addColumn<QString>("report"); // "trial": the shipped trial balance
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QPageSize>("paper"); // what the user picks; invalid: keeps it
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<QPageLayout::Orientation>("offered");
    QTest::addColumn<QString>("printedSize");
    QTest::addColumn<int>("firstPrinted"); // the first page's number in its footer

    // A4 is 595 by 842 points and Letter 612 by 792, so a landscape row swaps them, as in
    // "842x595" for the trial balance. Legal is 612 by 1008.
    const QPageSize none, a4(QPageSize::A4), letter(QPageSize::Letter);
    QTest::newRow("a landscape trial balance prints landscape")
        << "trial"
        << "" << a4 << 0 << 0 << QPageLayout::Landscape << "842x595" << 1;
    QTest::newRow("a portrait list on A4")
        << "list"
        << R"(orientation="portrait")" << a4 << 0 << 0 << QPageLayout::Portrait << "595x842" << 1;
    QTest::newRow("a portrait list on Letter")
        << "list"
        << R"(orientation="portrait")" << letter << 0 << 0 << QPageLayout::Portrait << "612x792" << 1;
    QTest::newRow("a landscape list on Letter")
        << "list"
        << R"(orientation="landscape")" << letter << 0 << 0 << QPageLayout::Landscape << "792x612" << 1;
    // A list whose attributes name no orientation is expected to be offered in portrait.
    QTest::newRow("pages 2 to 3") << "list"
                                  << "" << a4 << 2 << 3 << QPageLayout::Portrait << "595x842" << 2;
    QTest::newRow("page 3 on Letter") << "list"
                                      << "" << letter << 3 << 3 << QPageLayout::Portrait << "612x792" << 3;
    QTest::newRow("a named paper is offered")
        << "list"
        << R"(size="Legal")" << none << 0 << 0 << QPageLayout::Portrait << "612x1008" << 1;
}

void TestReportPrinting::printingFromThePreview()
{
    QFETCH(QString, report);
    QFETCH(QString, attributes);
    QFETCH(QPageSize, paper);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(QPageLayout::Orientation, offered);
    QFETCH(QString, printedSize);
    QFETCH(int, firstPrinted);

    // The shipped trial balance is read from the reports folder as it is; the list is written
    // afresh with the row's attributes.
    const QString path = report == QLatin1String("trial")
                             ? RepsE1Dir + QStringLiteral("QorAccRepTrlBal1.rpt")
                             : writeFile(m_folder->filePath("list.rpt"), branchList(attributes));
    ReportEngine* engine = run(path, true);
    ReportPreview* preview = engine->preview();
    // The key click below goes to the preview, so its window has to be active first.
    QVERIFY(QTest::qWaitForWindowActive(preview));
    DialogAnswer answer;
    answer.paper = paper;
    answer.fromPage = fromPage;
    answer.toPage = toPage;
    answer.output = m_folder->filePath("printed.pdf");
    // Installed only once the preview is up, right before the key press that prints.
    answerPrintDialog(answer);

    // The checks below read the answer and the file straight away, so the dialog and the printing
    // have to complete within this key press.
    QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);

    QVERIFY(answer.asked);
    const QString title = engine->document()->reportTemplate().title;
    QCOMPARE(answer.jobName, title);
    QCOMPARE(answer.orientation, offered);
    // The paper offered matters only when the user keeps it; it must then be the Legal the
    // template names.
    if (!paper.isValid())
        QVERIFY(answer.paperOffered.isEquivalentTo(QPageSize(QPageSize::Legal)));
    const PdfFacts printed = pdfFacts(answer.output);
    QVERIFY2(!printed.pageSizes.isEmpty(), "nothing was printed");
    QCOMPARE(printed.title, title);
    for (const QString& size : printed.pageSizes)
        QCOMPARE(size, printedSize);
    // Every page printed carries its own footer: "Page n of m", m counted on the paper used.
    const QRegularExpression footer(QStringLiteral("Page (\\d+) of (\\d+)"));
    // Sizes alone don't show which pages went out; the first printed page's footer gives its
    // number n and the count m on this paper.
    const QRegularExpressionMatch first = footer.match(pdfPageText(answer.output, 1));
    QVERIFY2(first.hasMatch(), "the first printed page lost its footer");
    QCOMPARE(first.captured(1).toInt(), firstPrinted);
    const int pagesOnPaper = first.captured(2).toInt();
    // With a range the file holds exactly toPage - fromPage + 1 pages, e.g. 2 for pages 2 to 3;
    // without one it holds every page, the m of the footer.
    const int expected = fromPage > 0 ? toPage - fromPage + 1 : pagesOnPaper;
    QCOMPARE(printed.pageSizes.size(), expected);
    const QRegularExpressionMatch last = footer.match(pdfPageText(answer.output, expected));
    QVERIFY2(last.hasMatch(), "the last printed page lost its footer");
    // The last page's number follows from the first. For pages 2 to 3, expected is 2 and the last
    // footer must read Page 3.
    QCOMPARE(last.captured(1).toInt(), firstPrinted + expected - 1);
    // The trial balance is not built from branchList and has no "end" column to look for.
    if (report == QLatin1String("list"))
        QVERIFY2(pdfPageText(answer.output, 1).contains(QStringLiteral("end")), "the right-hand column is cut off");
}

// A PDF's paper is the template's when it names one, else the locale's: Letter where the
// country uses it. The preview shows the same pages as the file.
void TestReportPrinting::pdfPaperFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("pdfSize");

    // Rows with no attributes let the locale choose. The last two show a size named by the
    // template winning over the locale either way.
    QTest::newRow("C") << "C"
                       << ""
                       << "595x842";
    QTest::newRow("United States") << "en_US"
                                   << ""
                                   << "612x792";
    QTest::newRow("Canada, French") << "fr_CA"
                                    << ""
                                    << "612x792";
    QTest::newRow("Mexico") << "es_MX"
                            << ""
                            << "612x792";
    QTest::newRow("United Kingdom") << "en_GB"
                                    << ""
                                    << "595x842";
    QTest::newRow("Saudi Arabia") << "ar_SA"
                                  << ""
                                  << "595x842";
    QTest::newRow("United States, landscape") << "en_US"
                                              << R"(orientation="landscape")"
                                              << "792x612";
    QTest::newRow("United States, the template names A4") << "en_US"
                                                          << R"(size="A4")"
                                                          << "595x842";
    QTest::newRow("Saudi Arabia, the template names Letter") << "ar_SA"
                                                             << R"(size="Letter")"
                                                             << "612x792";
}

void TestReportPrinting::pdfPaperFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, attributes);
    QFETCH(QString, pdfSize);
    // Set before the run so the engine lays the pages out for this locale; cleanup resets it to C.
    QLocale::setDefault(QLocale(locale));
    ReportEngine* engine = run(writeFile(m_folder->filePath("list.rpt"), branchList(attributes)), false);
    const QString pdf = m_folder->filePath("list.pdf");
    // There is no preview here; the PDF is exported straight from the run's document.
    QVERIFY(engine->exportPdf(pdf));
    const PdfFacts facts = pdfFacts(pdf);
    QVERIFY(!facts.pageSizes.isEmpty());
    for (const QString& size : facts.pageSizes)
        QCOMPARE(size, pdfSize);
    // The page size the document was laid out for, rounded as pdfFacts rounds, must equal the
    // PDF's, so layout and file agree on paper.
    const QSizeF laidOut = engine->document()->pageSize();
    QCOMPARE(QStringLiteral("%1x%2").arg(qRound(laidOut.width())).arg(qRound(laidOut.height())), pdfSize);
    // The last page's footer must read "Page m of m", with m the number of pages in the file, so
    // the count the layout printed matches the file.
    QVERIFY(
        pdfPageText(pdf, facts.pageSizes.size()).contains(QStringLiteral("Page %1 of %1").arg(facts.pageSizes.size())));
}

QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
