// The journal voucher, statement and balance confirmation templates run from their windows on
// the hand-worked vouchers: brought-forward, running and closing balances, voucher and grand
// totals, one line per voucher in the summary, one letter per account, in both languages, and
// what a click on their lines hands to drill-down.
#include "Globals.h"
#include "HandWorkedVouchers.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRunner.h"
#include "UQorAccRepJVs.h"
#include "UQorAccRepSOAcc.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// Runs the statement, balance confirmation and journal voucher reports end to end through their
// windows, on the demo chart with the hand-worked vouchers, and checks the pages that the report
// engine lays out. init installs a real report engine, and cleanup removes the report service
// after dropping the fixture. runStatement and runJournal open a window, can switch it to Arabic,
// fill in the dates, pick a report type, press print and return the dump of engine instance 1's
// document. The tests then filter that dump by line kind (band, group, detail, footer, summary) or
// walk a page's items. The drill-down tests connect to the engine's signals and call itemClicked
// on an item they found, to see which keys a click hands over.
class TestVoucherTemplates : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statementBringsTheBalanceForward();
    void statementInArabicHasTheSameFigures();
    void statementLinesNameTheirVoucher();
    void journalListingTotalsEachVoucher();
    void journalListingCsvNamesEachVoucher_data();
    void journalListingCsvNamesEachVoucher();
    void journalSummaryHasOneLinePerVoucher();
    void summaryVoucherLineGivesItsThreeKeys();
    void arabicSummaryHeadingsReadFromTheRight();
    void balanceConfirmationStatesTheBalanceAtTheDate_data();
    void balanceConfirmationStatesTheBalanceAtTheDate();

private:
    // type 1 is the statement and 2 the balance confirmation, matching the window's radio buttons;
    // the to-date is always 2016/12/31.
    QString runStatement(const QString& account, const QString& from, int type = 1, bool arabic = false);
    QString runJournal(int type, bool arabic = false);
    // Every run here reads engine instance 1, the instance these windows report through.
    ReportDocument* document(QWidget* window) { return engineOf(window, 1)->document(); }

    std::unique_ptr<WindowFixture> m_fixture;
    QWidget* m_window = nullptr;
};

void TestVoucherTemplates::init()
{
    // The demo chart supplies the account and branch names the expected lines contain, such as Al
    // Noor Trading Est. and the Riyadh and Jeddah branches.
    m_fixture = std::make_unique<WindowFixture>(TestInstallation::DemoChart);
    addHandWorkedVouchers(m_fixture->db());
    LanguageFlag = EnglishLanguage;
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    // A real engine is installed so the templates are laid out into pages instead of only
    // recorded.
    installReportEngine();
}

void TestVoucherTemplates::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
    // The service is reset after the fixture, so the next test's init installs an engine from
    // scratch.
    installReportService(nullptr);
}

QString TestVoucherTemplates::runStatement(const QString& account, const QString& from, int type, bool arabic)
{
    auto* window = m_fixture->open<TFQorAccRepSOAcc>();
    m_window = window;
    if (arabic)
        QTest::mouseClick(window->BitLang, Qt::LeftButton);
    typeText(window->Edit11, account);
    retype(window->Edit1, from);
    retype(window->Edit2, QStringLiteral("2016/12/31"));
    window->RB(type)->click();
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    // Messages are logged rather than failed on, so a refused run shows up through the comparisons
    // that follow.
    if (!m_fixture->messages().boxes().isEmpty())
        qWarning() << m_fixture->messages().texts();
    return dump(*document(window), true);
}

QString TestVoucherTemplates::runJournal(int type, bool arabic)
{
    auto* window = m_fixture->open<TFQorAccRepJVs>();
    m_window = window;
    if (arabic)
        QTest::mouseClick(window->BitLang, Qt::LeftButton);
    // Only the to-date is set; the from-date stays at the window's default, which the summary's
    // band shows as 01/01/2016.
    retype(window->Edit2, QStringLiteral("2016/12/31"));
    window->RB(type)->click();
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    return dump(*document(window), true);
}

void TestVoucherTemplates::statementBringsTheBalanceForward()
{
    // 3,750.50 is brought forward from before 2016/03/01, and each line carries it on: 3,750.50 −
    // 1,000.00 = 2,750.50, + 300.25 = 3,050.75, − 50.00 = 3,000.75.
    const QString pages = runStatement(QStringLiteral("1103-0-0-1"), QStringLiteral("2016/03/01"));
    QCOMPARE(linesOf(pages, QStringLiteral("band")), QStringList{"band: | From 01/03/2016 to 31/12/2016"});
    QCOMPARE(linesOf(pages, QStringLiteral("group")), (QStringList{"group: | Account 1103-0-0-1  Al Noor Trading Est.",
                                                                   "group: | Balance brought forward | 3,750.50"}));
    QCOMPARE(
        linesOf(pages, QStringLiteral("detail")),
        (QStringList{"detail: | 05/03/2016 | Cash Receipt Voucher 1 | Collection from Al Noor |  | 1,000.00 | 2,750.50",
                     "detail: | 20/03/2016 | Journal Voucher 1 | Invoice J-7 | 300.25 |  | 3,050.75",
                     "detail: | 15/04/2016 | Journal Voucher 2 | Return R-3 |  | 50.00 | 3,000.75"}));
    // The closing line totals only the period's movements, debit 300.25 and credit 1,000.00 +
    // 50.00 = 1,050.00, then repeats the last running balance 3,000.75.
    QCOMPARE(linesOf(pages, QStringLiteral("footer")),
             (QStringList{"footer: | Closing balance | 300.25 | 1,050.00 | 3,000.75"}));
}

void TestVoucherTemplates::statementInArabicHasTheSameFigures()
{
    const QString pages = runStatement(QStringLiteral("1103-0-0-1"), QStringLiteral("2016/03/01"), 1, true);
    // An Arabic run loads the same template name from RepsA1Dir instead of the English directory.
    QCOMPARE(engineOf(m_window, 1)->reportName(), RepsA1Dir + QStringLiteral("QorAccRepSOAcc.rpt"));
    // The pages are read from left to right: the Arabic columns come in the opposite order.
    const QStringList groups = linesOf(pages, QStringLiteral("group"));
    QCOMPARE(groups.size(), 2);
    QVERIFY2(groups.first().contains(QString::fromUtf8("الحساب 1103-0-0-1")), qPrintable(groups.first()));
    QCOMPARE(groups.last(), QString::fromUtf8("group: | 3,750.50 | رصيد منقول"));
    QCOMPARE(linesOf(pages, QStringLiteral("detail")),
             (QStringList{
                 QString::fromUtf8("detail: | 2,750.50 | 1,000.00 |  | تحصيل من النور | سند قبض نقدي 1 | 05/03/2016"),
                 QString::fromUtf8("detail: | 3,050.75 |  | 300.25 | Invoice J-7 | قيد يومية 1 | 20/03/2016"),
                 QString::fromUtf8("detail: | 3,000.75 | 50.00 |  | Return R-3 | قيد يومية 2 | 15/04/2016")}));
    QCOMPARE(linesOf(pages, QStringLiteral("footer")),
             QStringList{QString::fromUtf8("footer: | 3,000.75 | 1,050.00 | 300.25 | الرصيد الختامي")});
}

// Every account of the statement starts a page of its own, its balance from nought.
void TestVoucherTemplates::statementLinesNameTheirVoucher()
{
    // Read from 2016/01/01, nothing is brought forward. Each footer balance is debit minus credit:
    // 4,050.75 − 1,050.00 = 3,000.75 is 1103-0-0-1 again, with its earlier 3,750.50 now counted as
    // debit, and 50.00 − 2,250.50 = −2,200.50.
    runStatement(QString(), QStringLiteral("2016/01/01"));
    ReportDocument* report = document(m_window);
    const QString pages = dump(*report, true);
    QCOMPARE(linesOf(pages, QStringLiteral("footer")),
             (QStringList{"footer: | Closing balance | 3,000.00 |  | 3,000.00",
                          "footer: | Closing balance | 4,050.75 | 1,050.00 | 3,000.75",
                          "footer: | Closing balance |  | 3,500.00 | -3,500.00",
                          "footer: | Closing balance | 50.00 | 2,250.50 | -2,200.50",
                          "footer: | Closing balance |  | 300.25 | -300.25"}));
    QCOMPARE(report->pageCount(), 5);

    // A click on a statement line hands over its voucher's keys and serial.
    DrillDetailEvent clicked;
    connect(engineOf(m_window, 1), &ReportEngine::drillDetail, this,
            [&clicked](ReportEngine*, DrillDetailEvent& event) { clicked = event; });
    // page(1) carries the second footer above, the one for 1103-0-0-1; the loop clicks the first
    // drillable detail cell reading Invoice J-7 and stops.
    for (const PageItem& item : report->page(1).items) {
        if (item.drill && item.style == ItemStyle::Detail && item.text == QStringLiteral("Invoice J-7")) {
            engineOf(m_window, 1)->itemClicked(*item.drill, item.fieldIndex);
            break;
        }
    }
    // Looks a field up by its full {vwQorAccTransHedDet.name} form in the event's parallel name
    // and value lists; a missing name yields an empty string.
    const auto value = [&clicked](const char* field) {
        return clicked.fieldValues.value(
            clicked.fieldNames.indexOf(QStringLiteral("{vwQorAccTransHedDet.%1}").arg(QLatin1String(field))));
    };
    // Invoice J-7 belongs to the 300.25 voucher of branch 2, listed in the summary as journal
    // voucher 1 with serial 1.
    QCOMPARE(value("ach_brn"), QStringLiteral("2"));
    QCOMPARE(value("ach_typ"), QStringLiteral("1"));
    QCOMPARE(value("ach_num"), QStringLiteral("1"));
    QCOMPARE(value("ach_srl"), QStringLiteral("1"));
}

// The detailed listing is the printed voucher itself (the two share one template): a voucher a
// page, each with its own total and its amount in words.
void TestVoucherTemplates::journalListingTotalsEachVoucher()
{
    // Five vouchers give five pages and five pairs of total and amount-in-words lines, branch 1
    // first (opening, two journals, receipt), then the branch 2 journal.
    const QString pages = runJournal(1);
    QCOMPARE(linesOf(pages, QStringLiteral("footer")),
             (QStringList{"footer: | Total | 3,500.00 | 3,500.00",
                          "footer: | Amount in words: Three thousand five hundred riyals only",
                          "footer: | Total | 2,250.50 | 2,250.50",
                          "footer: | Amount in words: Two thousand two hundred fifty riyals and fifty halalas only",
                          "footer: | Total | 50.00 | 50.00", "footer: | Amount in words: Fifty riyals only",
                          "footer: | Total | 1,000.00 | 1,000.00",
                          "footer: | Amount in words: One thousand riyals only", "footer: | Total | 300.25 | 300.25",
                          "footer: | Amount in words: Three hundred riyals and twenty-five halalas only"}));
    QCOMPARE(pages.count(QStringLiteral("== page")), 5);
    const QStringList lines = linesOf(pages, QStringLiteral("detail"));
    // The 11 detail lines are the accounting lines of all five vouchers together.
    QCOMPARE(lines.size(), 11);
    // The debit sits in the fourth column; a blank credit leaves the last cell empty.
    QCOMPARE(lines.first(), QStringLiteral("detail: | 1101-1-0-0 | Main Cash Box | Cash on hand | 2,000.00 | "));
    QVERIFY(linesOf(pages, QStringLiteral("group"))
                .contains(QStringLiteral("group: | Branch: Riyadh - Head Office | Voucher Type: Opening Voucher")));
}

void TestVoucherTemplates::journalListingCsvNamesEachVoucher_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("heading"); // the CSV lines of the sale's heading
    QTest::newRow("English") << false
                             << QStringList{"group 1,Journal Voucher,,,,",
                                            "group 1,Voucher No.: 1,,Serial: 2,Date: 2016-02-10,",
                                            "group 1,Branch: Riyadh - Head Office,,,,",
                                            "group 1,Description: Credit sale to Al Noor,,,,",
                                            "group 1,Account No.,Account Name,Details,Debit,Credit"};
    QTest::newRow("Arabic") << true
                            << QStringList{QString::fromUtf8("group 1,قيد يومية,,,,"),
                                           QString::fromUtf8("group 1,رقم السند: 1,,التسلسل: 2,التاريخ: 2016-02-10,"),
                                           QString::fromUtf8("group 1,الفرع: الرياض - المركز الرئيسي,,,,"),
                                           QString::fromUtf8("group 1,البيان: بيع آجل للنور,,,,"),
                                           QString::fromUtf8("group 1,رقم الحساب,اسم الحساب,التفاصيل,مدين,دائن")};
}

// The listing's voucher heading stacks its lines in the same columns; in the CSV each of them
// is a line of its own, so every block of lines says which voucher it belongs to.
void TestVoucherTemplates::journalListingCsvNamesEachVoucher()
{
    QFETCH(bool, arabic);
    QFETCH(QStringList, heading);
    runJournal(1, arabic);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("listing.csv"));
    // The whole document is exported, and the file is split on CRLF line ends.
    QVERIFY(engineOf(m_window, 1)->exportCsv(path));
    const QStringList lines = readFile(path).split(QStringLiteral("\r\n"));
    // The voucher-number line is found first, since its serial 2 and date pick out the credit
    // sale. Requiring a position above 0 leaves room for the title line above it when the heading
    // block is cut out.
    const qsizetype numbered = lines.indexOf(heading.at(1));
    QVERIFY2(numbered > 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.mid(numbered - 1, heading.size()), heading);
    // The line after the heading block is the voucher's first detail line, on account 1103-0-0-1.
    QVERIFY(lines.at(numbered - 1 + heading.size()).startsWith(QStringLiteral("detail,1103-0-0-1,")));
}

void TestVoucherTemplates::journalSummaryHasOneLinePerVoucher()
{
    // Vouchers are grouped by branch and then by voucher type; each voucher takes one group line
    // with number, serial, date, description and its two totals.
    const QString pages = runJournal(2);
    QCOMPARE(linesOf(pages, QStringLiteral("band")), QStringList{"band: | From 01/01/2016 to 31/12/2016"});
    QCOMPARE(
        linesOf(pages, QStringLiteral("group")),
        (QStringList{
            "group: | Branch 1  Riyadh - Head Office", "group: | Opening Voucher",
            "group: | 1 | 1 | 01/01/2016 | Opening balances | 3,500.00 | 3,500.00", "group: | Journal Voucher",
            "group: | 1 | 2 | 10/02/2016 | Credit sale to Al Noor | 2,250.50 | 2,250.50",
            "group: | 2 | 4 | 15/04/2016 | Goods returned by Al Noor | 50.00 | 50.00", "group: | Cash Receipt Voucher",
            "group: | 1 | 3 | 05/03/2016 | Collection from Al Noor | 1,000.00 | 1,000.00", "group: | Branch 2  Jeddah",
            "group: | Journal Voucher", "group: | 1 | 1 | 20/03/2016 | Sale on account, Jeddah | 300.25 | 300.25"}));
    // Type totals add their voucher lines: branch 1 journals 2,250.50 + 50.00 = 2,300.50, and
    // branch 1 as a whole 3,500.00 + 2,300.50 + 1,000.00 = 6,800.50.
    QCOMPARE(linesOf(pages, QStringLiteral("footer")),
             (QStringList{"footer: | Total of Opening Voucher | 3,500.00 | 3,500.00",
                          "footer: | Total of Journal Voucher | 2,300.50 | 2,300.50",
                          "footer: | Total of Cash Receipt Voucher | 1,000.00 | 1,000.00",
                          "footer: | Total of branch 1 | 6,800.50 | 6,800.50",
                          "footer: | Total of Journal Voucher | 300.25 | 300.25",
                          "footer: | Total of branch 2 | 300.25 | 300.25"}));
    // The grand total adds both branches: 6,800.50 + 300.25 = 7,100.75.
    QCOMPARE(linesOf(pages, QStringLiteral("summary")), QStringList{"summary: | Grand total | 7,100.75 | 7,100.75"});
}

void TestVoucherTemplates::summaryVoucherLineGivesItsThreeKeys()
{
    runJournal(2);
    DrillGroupEvent clicked;
    connect(engineOf(m_window, 1), &ReportEngine::drillGroup, this,
            [&clicked](ReportEngine*, DrillGroupEvent& event) { clicked = event; });
    for (const PageItem& item : document(m_window)->page(0).items) {
        if (item.drill && item.text == QStringLiteral("Goods returned by Al Noor")) {
            engineOf(m_window, 1)->itemClicked(*item.drill, item.fieldIndex);
            break;
        }
    }
    // The voucher line is the third group level, so the click hands over branch 1, voucher type 1
    // and voucher number 2 for the goods returned by Al Noor.
    QCOMPARE(clicked.level, 3);
    QCOMPARE(clicked.groupValues, (QStringList{"1", "1", "2"}));
}

// The period and the branch headings stand in the summary's column of voucher numbers; they
// are Arabic text all the same, and read from the right.
void TestVoucherTemplates::arabicSummaryHeadingsReadFromTheRight()
{
    runJournal(2, true);
    QCOMPARE(engineOf(m_window, 1)->reportName(), RepsA1Dir + QStringLiteral("QorAccRepJVsSum.rpt"));
    QStringList rightToLeft, leftToRight;
    for (const PageItem& item : document(m_window)->page(0).items) {
        // Only text items in page bands and group heads are sorted, by each item's own direction
        // flag.
        if (item.kind != PageItem::Text || (item.style != ItemStyle::PageBand && item.style != ItemStyle::GroupHead))
            continue;
        (item.rightToLeft ? rightToLeft : leftToRight) << withoutIsolates(item.text);
    }
    QVERIFY2(rightToLeft.contains(QString::fromUtf8("من 01/01/2016 الى 31/12/2016")),
             qPrintable(rightToLeft.join(" | ")));
    // Each of the two branches has its heading among the right-to-left items.
    QCOMPARE(rightToLeft.filter(QRegularExpression(QString::fromUtf8("^الفرع \\d"))).size(), 2);
    // A voucher's number, serial, date and amounts stay left to right.
    QVERIFY2(leftToRight.contains(QStringLiteral("2,250.50")) && leftToRight.contains(QStringLiteral("10/02/2016")),
             qPrintable(leftToRight.join(" | ")));
    // No left-to-right item holds any character from the Arabic block U+0600 to U+06FF.
    QVERIFY(leftToRight.filter(QRegularExpression(QString::fromUtf8("[\\x{0600}-\\x{06FF}]"))).isEmpty());
}

void TestVoucherTemplates::balanceConfirmationStatesTheBalanceAtTheDate_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English")
        << false
        << QStringList{"the balance of account 1103-0-0-1 on 31/12/2016 was 3,000.75 in our favour (debit)",
                       "To: Al Noor Trading Est.", "balance of our account 1103-0-0-1 with "};
    QTest::newRow("Arabic") << true
                            << QStringList{QString::fromUtf8("بتاريخ 31/12/2016 بمبلغ 3,000.75 مدين لصالحنا"),
                                           QString::fromUtf8("السادة: مؤسسة النور التجارية"),
                                           QString::fromUtf8("رقم الحساب 1103-0-0-1")};
}

void TestVoucherTemplates::balanceConfirmationStatesTheBalanceAtTheDate()
{
    QFETCH(bool, arabic);
    QFETCH(QStringList, expected);
    // Type 2 is the balance confirmation; the 3,000.75 expected matches the statement's closing
    // balance for the same account and dates.
    const QString pages = runStatement(QStringLiteral("1103-0-0-1"), QStringLiteral("2016/03/01"), 2, arabic);
    // A single account gives a single confirmation page.
    QCOMPARE(document(m_window)->pageCount(), 1);
    // Line breaks become spaces, so an expected sentence still matches when the page wraps it
    // across lines.
    const QString text = QString(pages).replace(u'\n', u' ');
    for (const QString& part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n in \n") + pages));
}

QTEST_MAIN(TestVoucherTemplates)
#include "tst_vouchertemplates.moc"
