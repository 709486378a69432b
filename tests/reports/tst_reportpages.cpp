// Pages of long reports: headings kept with what follows them, "continued" headings, page
// totals, a logo; pages laid out on demand and never all kept (an export's memory whatever the
// length is measured in bench/); exports that can be stopped and
// leave no partial file; CSV; searchable PDF text.
#include "EngineError.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportExport.h"
#include "ReportFixture.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "TestInstallation.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// Fixture folder from QOR_FIXTURES, as in the engine tests.
const QString fixtures = QStringLiteral(QOR_FIXTURES);

// Lines straight into the line table: `count` lines of account `account`, amounts 1, 2, 3 ...
QString accountLines(int account, int count, int voucher)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO QorAccTransDet SELECT 9, 1, %3 + i / 1000, i % 1000, %2, 0, 0, 0, i, 0, 'line ' "
                          "|| i, 0 FROM n")
        .arg(count)
        .arg(account)
        .arg(voucher);
}

// Lines are ordered by acd_L1, acd_num and acd_lne and grouped by acd_L1. The page header shows
// the brought-forward sum only when it is not zero (&lt;&gt; is <> escaped for XML), so the first
// page has none; the page footer prints the page total. continued is the heading a group gets when
// it carries over to a new page. The dr column is trailing-aligned, which
// pageTotalsAndBroughtForward uses to pick out amounts.
const char* LongTemplate =
    "<report title='Lines'><source name='QorAccTransDet' order='acd_L1, acd_num, acd_lne'/>\n"
    "<columns><column name='acc' width='20'/><column name='note' width='40'/><column name='dr' format='amount' "
    "align='trailing' width='20'/></columns>\n"
    "<page-header><cell column='note' text='Brought forward' visible='sum(acd_dr) &lt;&gt; 0'/>"
    "<cell column='dr' value='sum(acd_dr)' visible='sum(acd_dr) &lt;&gt; 0'/></page-header>\n"
    "<page-footer><cell column='note' text='Page total'/><cell column='dr' value='sum(acd_dr)'/></page-footer>\n"
    "<group by='acd_L1'><header><cell column='acc' text='Account {acd_L1}'/></header>"
    "<continued><cell column='acc' text='Account {acd_L1} (continued)'/></continued>"
    "<footer><cell column='note' text='Total'/><cell column='dr' value='sum(acd_dr)'/></footer></group>\n"
    "<detail><cell column='acc' value='acd_L1'/><cell column='note' value='acd_note'/><cell column='dr' "
    "value='acd_dr'/></detail>\n"
    "</report>\n";

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headingsKeepWithTheirLinesAndContinue();
    void pageTotalsAndBroughtForward();
    void logoPrintsWhenInstalled();
    void pagesAreLaidOutAgainNotKept();
    void cancelLeavesNoPartialFile_data();
    void cancelLeavesNoPartialFile();
    void previewExportCanBeCancelled();
    void exportProgressReachesTheEnd();
    void findAndLastPageOnALongReport();
    void aCancelledFindSaysNothing();
    void closingThePreviewFreesTheRun();
    void csvHoldsGroupLinesWithTheirTotals();
    void csvCellsReadAsTheyPrint_data();
    void csvCellsReadAsTheyPrint();
    void headlessCommandWritesCsv();
    void pdfTextIsSearchable();

private:
    // Unlike the engine tests' helper, this one sets the parameters and executes, so callers
    // receive a finished run.
    ReportEngine* run(const QString& templatePath, const QString& formula = {},
                      const QList<QPair<QString, QString>>& parameters = {}, bool preview = false);

    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<QWidget> m_owner;
    // One temporary folder for the whole test object, which QtTest keeps across all slots. Tests
    // rewrite long.rpt in it each time, and folder listings filter on their own name prefixes
    // (out*, preview*).
    QTemporaryDir m_folder;
};

void TestReportPages::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    m_installation->startUp();
    m_owner = std::make_unique<QWidget>();
    installReportEngine();
    // LanguageFlag is a global, so each slot sets it back to English.
    LanguageFlag = EnglishLanguage;
}

void TestReportPages::cleanup()
{
    m_owner.reset();
    m_installation.reset();
}

ReportEngine* TestReportPages::run(const QString& templatePath, const QString& formula,
                                   const QList<QPair<QString, QString>>& parameters, bool preview)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->setPreviewShown(preview);
    engine->reset();
    engine->setButtons(true, true, true);
    engine->setDrillDown(true, true);
    engine->setReportName(templatePath);
    engine->setConnectionText(m_installation->connectionText());
    engine->setSelectionFormula(formula);
    // Parameters are set before execute(); setParameter throws EngineError for a name the template
    // lacks.
    for (const auto& [name, value] : parameters)
        engine->setParameter(name, value);
    engine->execute();
    return engine;
}

void TestReportPages::headingsKeepWithTheirLinesAndContinue()
{
    // Account 1101 ends a few lines above a page's foot, so 1102's heading would sit alone there.
    m_installation->db().execInTransaction(
        {accountLines(1101, 44, 0), accountLines(1102, 70, 10), accountLines(1103, 3, 20)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate));
    ReportDocument& document = *engine->document();
    const QString dumped = dump(document);
    // The dump is cut at each "== page N" marker into one text per page.
    const QStringList pages = dumped.split(QRegularExpression("== page \\d+\n"), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 3);
    int continued = 0;
    for (int index = 0; index < pages.size(); ++index) {
        // Only heading, detail and footer lines are kept, with the page bands around them left
        // out, so the first and last entries are the page's real body.
        const QStringList body = pages.at(index).split(u'\n').filter(QRegularExpression("^(group|detail|footer):"));
        QVERIFY2(!body.isEmpty() && !body.last().startsWith("group:"),
                 qPrintable("a heading alone at a page's foot:\n" + pages.at(index)));
        // A page opens on a heading: the account's own, or its "continued" one.
        QVERIFY2(body.first().startsWith("group: | Account"),
                 qPrintable("a page opens without a heading:\n" + pages.at(index)));
        // Counts pages that open on a continued heading; at least one is expected.
        continued += body.first().endsWith("(continued)") ? 1 : 0;
    }
    QVERIFY(continued >= 1);
}

void TestReportPages::pageTotalsAndBroughtForward()
{
    m_installation->db().execInTransaction({accountLines(1101, 130, 0)});
    ReportDocument& document = *run(writeFile(m_folder.filePath("long.rpt"), LongTemplate))->document();
    const int total = document.pageCount();
    QVERIFY(total >= 3);
    Amount broughtForward;
    for (int index = 0; index < total; ++index) {
        Amount printed;
        QString pageTotal, forward;
        for (const PageItem& item : document.page(index).items) {
            // Amounts are the right-aligned, non-empty detail cells. The group footer's Total has
            // a different style and is left out.
            if (item.style == ItemStyle::Detail && item.align.testFlag(Qt::AlignRight) && !item.text.isEmpty())
                printed += Amount::parse(item.text, QLocale(QLocale::English)).amount();
            // Right-aligned page-band cells in the top half are the brought-forward sum; those in
            // the bottom half are the page total.
            if (item.style == ItemStyle::PageBand && item.align.testFlag(Qt::AlignRight))
                (item.rect.top() < document.pageSize().height() / 2 ? forward : pageTotal) = item.text;
        }
        QCOMPARE(pageTotal, printed.format(2, QLocale(QLocale::English)));
        // From the second page on, the brought-forward figure must equal the sum of the lines on
        // all earlier pages.
        if (index > 0)
            QCOMPARE(forward, broughtForward.format(2, QLocale(QLocale::English)));
        broughtForward += printed;
    }
    // The 130 amounts 1 .. 130 sum to 130 × 131 / 2 = 8515.
    QCOMPARE(broughtForward, Amount::fromTenThousandths(qint64(130 * 131 / 2) * Amount::Scale));
}

void TestReportPages::logoPrintsWhenInstalled()
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString folder = m_folder.filePath("templates");
    QDir().mkpath(folder);
    // The template is copied into a fresh folder, so whether a logo.png sits beside it is up to
    // this test alone.
    QFile::copy(fixtures + "/voucher.rpt", folder + "/voucher.rpt");
    addVouchers(m_installation->db());
    // Runs the copied template and counts the 40×20 images, the test logo's size, on its first
    // page.
    const auto images = [&] {
        ReportDocument& document = *run(folder + "/voucher.rpt")->document();
        int count = 0;
        for (const PageItem& item : document.page(0).items)
            if (item.kind == PageItem::Image && item.image && item.image->size() == QSize(40, 20))
                ++count;
        return count;
    };
    QCOMPARE(images(), 0);
    // The second run picks up a logo saved after the first run, so the file is looked for on every
    // run.
    QVERIFY(logo.save(folder + "/logo.png"));
    QCOMPARE(images(), 1);
}

void TestReportPages::pagesAreLaidOutAgainNotKept()
{
    // 5000 lines make the report many times longer than the number of pages a document keeps.
    m_installation->db().execInTransaction({accountLines(1101, 3000, 0), accountLines(1102, 2000, 10)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    ReportDocument& document = *engine->document();
    const int total = document.pageCount();
    // More than three times KeptPages pages exist, yet at most KeptPages are held at once.
    QVERIFY(total > 3 * ReportDocument::KeptPages);
    QVERIFY(document.pagesHeld() <= ReportDocument::KeptPages);
    // A page laid out again is the page it was.
    const QString first = dump(document);
    // A second full dump lays the pages out again and must give the same text.
    QCOMPARE(dump(document), first);
    // A page asked for alone is laid out from the nearest start kept before it, and is the page
    // the export writes at its place.
    const auto textOf = [](const Page& page) {
        QStringList texts;
        for (const PageItem& item : page.items)
            texts << item.text;
        return texts.join(u'|');
    };
    QStringList inOrder;
    // The callback returns true on every page, and all total pages arrive in index order.
    document.forEachPage(0, [&](int, const Page& page) {
        inOrder << textOf(page);
        return true;
    });
    QCOMPARE(inOrder.size(), total);
    // Pages fetched one at a time must match the walk's text at the same index: the last page,
    // three past a start, an early page and a start itself.
    for (const int index : {total - 1, ReportDocument::PagesPerStart + 3, 5, 2 * ReportDocument::PagesPerStart})
        QCOMPARE(textOf(document.page(index)), inOrder.at(index));
    ReportPreview* preview = engine->preview();
    preview->lastPage();
    QCOMPARE(preview->currentPage(), total - 1);
    // The search from the last page lands on a page in the middle, and the held pages stay within
    // KeptPages afterwards.
    QVERIFY(preview->findText(QStringLiteral("line 1999")));
    QVERIFY(preview->currentPage() > 0 && preview->currentPage() < total - 1);
    QVERIFY(document.pagesHeld() <= ReportDocument::KeptPages);
}

void TestReportPages::cancelLeavesNoPartialFile_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("existing");
    QTest::newRow("PDF") << true << false;
    QTest::newRow("CSV") << false << false;
    // Third row: an older file at the target must survive a cancelled export unchanged.
    QTest::newRow("PDF over an older file") << true << true;
}

void TestReportPages::cancelLeavesNoPartialFile()
{
    QFETCH(bool, pdf);
    QFETCH(bool, existing);
    m_installation->db().execInTransaction({accountLines(1101, 6000, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate));
    const QString path = m_folder.filePath(pdf ? "out.pdf" : "out.csv");
    if (existing)
        writeFile(path, "older");
    int calls = 0;
    // Answers true while done is below 3, so the export is stopped on the call that reports 3
    // pages done.
    const auto stopSoon = [&](int done, int) {
        ++calls;
        return done < 3;
    };
    // Once cancelled, both exports return false.
    QVERIFY(!(pdf ? engine->exportPdf(path, stopSoon) : engine->exportCsv(path, stopSoon)));
    QVERIFY(calls >= 1);
    QCOMPARE(QFile::exists(path), existing);
    if (existing)
        QCOMPARE(readFile(path), QStringLiteral("older"));
    // Hidden files are listed too, and nothing but the older file may remain under out*, so no
    // partial or temporary file is left.
    QCOMPARE(QDir(m_folder.path()).entryList({"out*"}, QDir::Files | QDir::Hidden).size(), existing ? 1 : 0);
}

void TestReportPages::previewExportCanBeCancelled()
{
    m_installation->db().execInTransaction({accountLines(1101, 6000, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    ReportPreview* preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    const QString path = m_folder.filePath("preview.pdf");
    // Cancel pressed while the pages are being written.
    QTimer::singleShot(50, preview, [&] {
        auto* box = preview->findChild<QProgressDialog*>("ExportProgress");
        if (box)
            box->cancel();
        else
            preview->cancelExport();
    });
    // The cancelled export returns false and leaves no file behind.
    QVERIFY(!preview->exportPdf(path));
    QVERIFY(!QFile::exists(path));
    // The preview goes on working: other exports, and the same one again, are written whole.
    QVERIFY(preview->exportCsv(m_folder.filePath("preview.csv")));
    QVERIFY(preview->exportPdf(path));
    QVERIFY(QFileInfo(path).size() > 0);
    // Only the two complete exports are in the folder.
    QCOMPARE(QDir(m_folder.path()).entryList({"preview*"}, QDir::Files | QDir::Hidden),
             QStringList({"preview.csv", "preview.pdf"}));
}

// An export tells how far it is: the pages laid out so far while it counts them, then each
// page written of them all, up to the last.
void TestReportPages::exportProgressReachesTheEnd()
{
    m_installation->db().execInTransaction({accountLines(1101, 6000, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate));
    QList<int> counted, written;
    // A total of 0 marks the counting phase, with done being the pages laid out so far; a total
    // equal to the page count marks writing. Any other total returns false and so fails the
    // export, and so does a counting call after writing began.
    QVERIFY(engine->exportPdf(m_folder.filePath("out.pdf"), [&](int done, int total) {
        if (total == 0)
            counted.append(done);
        else if (total == engine->document()->pageCount())
            written.append(done);
        else
            return false;
        return written.isEmpty() || total > 0; // no counting once writing began
    }));
    const int pages = engine->document()->pageCount();
    QVERIFY(!counted.isEmpty() && counted.first() > 0);
    QVERIFY(std::is_sorted(counted.cbegin(), counted.cend()) && counted.last() <= pages);
    // Writing must report each page once, in order: 1, 2, ... up to the page count.
    QList<int> everyPage(pages);
    std::iota(everyPage.begin(), everyPage.end(), 1);
    QCOMPARE(written, everyPage);
}

// A hit near the start is found without laying the report out to its end; going to the last
// page, or searching for what is not there, can be cancelled and leaves the page shown.
void TestReportPages::findAndLastPageOnALongReport()
{
    m_installation->db().execInTransaction({accountLines(1101, 20000, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    ReportPreview* preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(preview->findText(QStringLiteral("line 120")));
    const int hit = preview->currentPage();
    QVERIFY(hit > 0);
    QVERIFY(!engine->document()->isComplete());

    // Queues a cancel that fires once lastPage or findText runs the event loop. It cancels the
    // progress box if one is shown, otherwise the preview's export.
    const auto cancelSoon = [preview] {
        QTimer::singleShot(0, preview, [preview] {
            if (auto* box = preview->findChild<QProgressDialog*>("ExportProgress"))
                box->cancel();
            else
                preview->cancelExport();
        });
    };
    cancelSoon();
    preview->lastPage();
    // A cancelled jump to the last page leaves the page where the find put it and leaves the
    // document incomplete.
    QCOMPARE(preview->currentPage(), hit);
    QVERIFY(!engine->document()->isComplete());
    cancelSoon();
    QVERIFY(!preview->findText(QStringLiteral("Nowhere at all")));
    QCOMPARE(preview->currentPage(), hit);
}

// The user stops a search part way: the text may well be further on, so the preview must not
// say it is not there.
void TestReportPages::aCancelledFindSaysNothing()
{
    m_installation->db().execInTransaction({accountLines(1101, 20000, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    ReportPreview* preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // A recorder local to this test catches any box the preview raises.
    MessageRecorder messages;
    auto* findEdit = preview->findChild<QLineEdit*>(QStringLiteral("SearchText"));
    QVERIFY(findEdit);
    findEdit->setText(QStringLiteral("Nowhere at all"));
    // Only a progress box that is shown gets cancelled here.
    QTimer::singleShot(50, preview, [preview] {
        if (auto* box = preview->findChild<QProgressDialog*>("ExportProgress"))
            box->cancel();
    });
    QTest::keyClick(findEdit, Qt::Key_Return);
    QVERIFY(preview->findCancelled()); // stopped before the end
    // No message at all: a cancelled search must not report the text as not found.
    QCOMPARE(messages.texts(), QStringList());
}

void TestReportPages::closingThePreviewFreesTheRun()
{
    m_installation->db().execInTransaction({accountLines(1101, 500, 0)});
    ReportEngine* engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    QPointer<ReportPreview> preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(engine->document());
    // Closing the preview deletes it later from the event loop; once it is gone, the engine holds
    // no document.
    preview->close();
    QTRY_VERIFY(preview.isNull());
    QVERIFY(!engine->document());
    // The next run of the same instance is not touched by the old preview going.
    engine = run(writeFile(m_folder.filePath("long.rpt"), LongTemplate), {}, {}, true);
    QVERIFY(engine->document());
}

void TestReportPages::csvHoldsGroupLinesWithTheirTotals()
{
    addVouchers(m_installation->db());
    ReportEngine* engine = run(fixtures + "/trial.rpt", "{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'",
                               {{"frDate", "2016/02/01"}, {"toDate", "2016/12/31"}, {"grplvl", "2"}});
    const QString path = m_folder.filePath("trial.csv");
    QVERIFY(engine->exportCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xef\xbb\xbf")); // a UTF-8 mark, so spreadsheets read the Arabic names
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Rows split on CRLF, each led by its line type, and there are only group and summary lines.
    // Closing equals opening plus movement, e.g. 100 + 60.25 = 160.25 for 1000. The summary's
    // Closing Dr of 180.25 is 160.25 + 20.
    QCOMPARE(
        text.split("\r\n", Qt::SkipEmptyParts),
        (QStringList{"Line type,Account,Opening Dr,Opening Cr,Debit,Credit,Closing Dr,Closing Cr",
                     "group 1,1000,100,,60.25,,160.25,", "group 2,1100,100,,60.25,,160.25,",
                     "group 1,3000,,100,,80.25,,180.25", "group 2,3100,,100,,80.25,,180.25", "group 1,4000,,,20,,20,",
                     "group 2,4100,,,20,,20,", "summary,Total,100,100,80.25,80.25,180.25,180.25"}));
}

void TestReportPages::csvCellsReadAsTheyPrint_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("field"); // the note as the CSV holds it
    QTest::addColumn<QString>("heading");
    const QString english = QStringLiteral("Line type");
    // A note that starts with =, +, -, @, a tab or a carriage return goes out behind an apostrophe
    // and inside quotes. The same sign later in the text changes nothing, and a comma or quotes
    // get plain CSV quoting with the quotes doubled.
    QTest::newRow("a formula") << "ltr"
                               << "=1+2"
                               << "\"'=1+2\"" << english;
    QTest::newRow("a plus sign") << "ltr"
                                 << "+1"
                                 << "\"'+1\"" << english;
    QTest::newRow("a minus sign") << "ltr"
                                  << "-2+3"
                                  << "\"'-2+3\"" << english;
    QTest::newRow("an at sign") << "ltr"
                                << "@SUM(A1)"
                                << "\"'@SUM(A1)\"" << english;
    QTest::newRow("a tab") << "ltr"
                           << "\t=1"
                           << "\"'\t=1\"" << english;
    QTest::newRow("a carriage return") << "ltr"
                                       << "\r=1"
                                       << "\"'\r=1\"" << english;
    QTest::newRow("a formula sign later on") << "ltr"
                                             << "Rent=1+2"
                                             << "Rent=1+2" << english;
    QTest::newRow("a comma and quotes") << "ltr"
                                        << "Rent, \"March\""
                                        << "\"Rent, \"\"March\"\"\"" << english;
    // The Arabic row changes only the direction, and with it the language of the first heading.
    QTest::newRow("an Arabic report") << "rtl"
                                      << "=1+2"
                                      << "\"'=1+2\"" << QString::fromUtf8("نوع السطر");
}

// A spreadsheet opening the CSV takes a cell that starts like a formula for one: such a text
// goes out quoted behind an apostrophe, while amounts, negative ones too, stay numbers. Dates
// go out as yyyy-mm-dd, which no spreadsheet reads day-for-month.
void TestReportPages::csvCellsReadAsTheyPrint()
{
    QFETCH(QString, direction);
    QFETCH(QString, note);
    QFETCH(QString, field);
    QFETCH(QString, heading);
    // The summary prints the note parameter as text, a negative amount, the integer 0 - 3, the
    // date parameter's default, and that same date inside a text.
    const QString path = writeFile(
        m_folder.filePath("cells.rpt"),
        QStringLiteral(
            "<report title='C' direction='%1'><source name='QorBranches' order='brn_num'/>"
            "<parameter name='note'/><parameter name='amt' type='number'/>"
            "<parameter name='day' type='date' default='2026/03/05'/>"
            "<columns><column name='note' caption='Note'/><column name='amt' caption='Amount' format='amount'/>"
            "<column name='n' caption='No.' format='integer'/><column name='day' caption='Date' format='date'/>"
            "<column name='said' caption='Said'/></columns>"
            "<summary><cell column='note' text='{note}'/><cell column='amt' value='amt'/>"
            "<cell column='n' value='0 - 3'/><cell column='day' value='day'/>"
            "<cell column='said' text='Due {date(day)}'/></summary></report>")
            .arg(direction)
            .toUtf8());
    ReportEngine* engine = run(path, {}, {{"note", note}, {"amt", "-37500.5"}});
    const QString csv = m_folder.filePath("cells.csv");
    QVERIFY(engine->exportCsv(csv));
    // The amount -37500.5 and the integer -3 begin with a minus yet stay bare numbers; only the
    // text cell gets the apostrophe. The date column and the date inside the text both go out as
    // year-month-day.
    QCOMPARE(readFile(csv).split("\r\n", Qt::SkipEmptyParts),
             (QStringList{heading + ",Note,Amount,No.,Date,Said",
                          "summary," + field + ",-37500.5,-3,2026-03-05,Due 2026-03-05"}));
    // The pages keep the reader's own way of writing a date.
    QVERIFY(dump(*engine->document()).contains("Due 05/03/2026"));
}

void TestReportPages::headlessCommandWritesCsv()
{
    QTemporaryDir out;
    const QString csv = out.filePath("branches.csv");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As in the engine tests, the child reads this installation's settings through
    // XDG_CONFIG_HOME.
    environment.insert("XDG_CONFIG_HOME", m_installation->configHome());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QOR_PROGRAM),
                  {"--report", RepsE1Dir + "QorBranches.rpt", "--formula", "{QorBranches.brn_num} >= 2", "--csv", csv});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines = readFile(csv).split("\r\n", Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
    QVERIFY(lines.at(1).startsWith("detail,2,"));
}

// Text in the PDF reads back as printed: no ligature glyph, and the Arabic words as words.
void TestReportPages::pdfTextIsSearchable()
{
    const QString reader = QStandardPaths::findExecutable("pdftotext");
    // Skipped where pdftotext is not on the search path.
    if (reader.isEmpty())
        QSKIP("pdftotext is not installed");
    // The name holds ffi, fi and ff, letter runs a font may set as the ligatures U+FB03, U+FB01
    // and U+FB00; the extracted text must show the plain letters instead.
    m_installation->db().execInTransaction(
        {"update QorBranches set brn_eng = 'Office affiliate fifty' where brn_num = 2"});
    ReportEngine* engine = run(RepsE2Dir + "QorBranches.rpt");
    const QString pdf = m_folder.filePath("branches.pdf");
    QVERIFY(engine->exportPdf(pdf));
    QProcess program;
    // "-" sends the extracted text to standard output.
    program.start(reader, {pdf, "-"});
    QVERIFY(program.waitForFinished(30000));
    const QString text = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(text.contains("Office affiliate fifty"), qPrintable(text));
    QVERIFY(!text.contains(QChar(0xfb03)) && !text.contains(QChar(0xfb01)) && !text.contains(QChar(0xfb00)));
}

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
