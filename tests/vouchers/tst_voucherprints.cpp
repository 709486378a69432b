// The shipped voucher and cheque templates, run as the voucher windows run them on the demo
// company: a page per voucher with its heading, lines, totals, amount in words and signatures,
// in both languages.
#include "Globals.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRunner.h"
#include "TestInstallation.h"
#include "VoucherKindNames.h"
#include "VoucherPrinting.h"
#include "VoucherStatements.h"

#include <QtTest>

// Registration lets the choice travel through the QTest data columns.
Q_DECLARE_METATYPE(VoucherPrintChoice)

using Choice = VoucherPrintChoice;

class TestVoucherTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void voucherPages_data();
    void voucherPages();
    void everyChequeFormPrintsTheCheque_data();
    void everyChequeFormPrintsTheCheque();
    void searchResultPrintsAPagePerVoucher();
    void previewClicksReachTheWindowOfTheRun();

private:
    // This helper builds and runs the request a window would make, and returns the pages as text.
    // It returns an empty string when the page count differs from expectedPages.
    QString print(WindowKind window, Choice choice, const QString& formula, bool arabic, int expectedPages);

    // One demo installation serves all the tests, and its connection text is what print hands to
    // each engine.
    std::unique_ptr<TestInstallation> m_installation;
    // This is the widget under which engineOf finds the report engines.
    std::unique_ptr<QWidget> m_owner;
};

void TestVoucherTemplates::initTestCase()
{
    // The demo installation is created and started once, before any template runs.
    m_installation = std::make_unique<TestInstallation>(TestInstallation::Demo);
    m_installation->startUp();
    m_owner = std::make_unique<QWidget>();
}

void TestVoucherTemplates::cleanupTestCase()
{
    // Teardown happens in the reverse order of creation: the owner of the engines goes first, then
    // the installation.
    m_owner.reset();
    m_installation.reset();
}

// The request a voucher window makes, run on the installation's own templates; the pages as text.
QString TestVoucherTemplates::print(WindowKind window, Choice choice, const QString& formula, bool arabic,
                                    int expectedPages)
{
    const ReportRequest request = voucherPrinting::request(*window, choice, formula, arabic);
    // engineOf returns the engine for the request's instance under the owner widget.
    ReportEngine* engine = engineOf(m_owner.get(), request.instance);
    // With the preview turned off, execute builds the document without showing a window.
    engine->setPreviewShown(false);
    // The reset comes before any setting, so nothing from an earlier run on this engine carries
    // over.
    engine->reset();
    // Both drill-down arguments take the request's single drillDown flag.
    engine->setDrillDown(request.drillDown, request.drillDown);
    engine->setReportName(request.templatePath);
    engine->setConnectionText(m_installation->connectionText());
    // The fixed company name appears in the page heading, for example as "band: | Qor Test
    // Traders".
    engine->setCompanyName(QStringLiteral("Qor Test Traders"));
    engine->setSelectionFormula(request.formula);
    engine->execute();
    // The dump renders each band as text lines such as "detail: | ..." and "footer: | ...", and
    // the tests search these lines for substrings.
    const QString pages = dump(*engine->document());
    // On a wrong count, the whole dump goes into the warning, so the failure shows what was
    // printed.
    if (engine->document()->pageCount() != expectedPages)
        qWarning("%d pages, not %d:\n%s", engine->document()->pageCount(), expectedPages, qPrintable(pages));
    // The empty result on a wrong count makes the callers' QVERIFY(!pages.isEmpty()) fail.
    return engine->document()->pageCount() == expectedPages ? pages : QString();
}

void TestVoucherTemplates::voucherPages_data()
{
    QTest::addColumn<WindowKind>("window");
    QTest::addColumn<VoucherPrintChoice>("choice");
    QTest::addColumn<QString>("voucher"); // branch type number
    QTest::addColumn<bool>("arabic");
    // shown lists substrings that must appear somewhere in the pages, and absent lists substrings
    // that must not.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");

    // For example, "1 1 4" is branch 1, type 1, number 4. The journal window's own voucher prints
    // no "Voucher Type" line, while the receipt printed as its journal voucher below does.
    QTest::newRow("journal voucher") << Kind::Journal << Choice::journalVoucher() << "1 1 4" << false
                                     << QStringList{"band: | Qor Test Traders",
                                                    "Journal Voucher",
                                                    "Voucher No.: 4",
                                                    "Serial: 8",
                                                    "Date: 28/02/2026",
                                                    "Branch: Riyadh - Head Office",
                                                    "Description: Rent and utilities for February",
                                                    "detail: | 4102-0-0-0 | Rent | إيجار المعرض | 24,000.00",
                                                    "detail: | 1102-1-0-1 | Current Account",
                                                    "footer: | Total | 25,700.00 | 25,700.00",
                                                    "Amount in words: Twenty-five thousand seven hundred riyals only",
                                                    "band: | Prepared by | Reviewed by | Approved by",
                                                    "Page 1 of 1"}
                                     << QStringList{"Voucher Type"};
    // In Arabic the account number must print as written, "4102-0-0-0", and not reversed, and the
    // English title must not appear.
    QTest::newRow("journal voucher in Arabic")
        << Kind::Journal << Choice::journalVoucher() << "1 1 4" << true
        << QStringList{QString::fromUtf8("قيد يومية"),
                       "4102-0-0-0",
                       QString::fromUtf8("الإيجارات"),
                       QString::fromUtf8("المبلغ كتابة: فقط خمسة وعشرون ألفاً وسبعمائة ريال لا غير"),
                       QString::fromUtf8("المحاسب"),
                       QString::fromUtf8("المدير المالي")}
        << QStringList{"0-0-0-4102", "Journal"};
    QTest::newRow("a receipt printed as its journal voucher")
        << Kind::CashReceipt << Choice::journalVoucher() << "1 2 2" << false
        << QStringList{"Journal Voucher", "Voucher Type: Cash Receipt Voucher", "detail: | 1101-1-0-0 | Main Cash Box",
                       "footer: | Total | 30,600.00 | 30,600.00"}
        << QStringList{};
    // The opening voucher prints no description, serial or amount in words, and it has two
    // signatures instead of three.
    QTest::newRow("opening voucher") << Kind::Opening << Choice::journalVoucher() << "1 0 1" << false
                                     << QStringList{"Opening Voucher", "Branch: Riyadh - Head Office",
                                                    "detail: | 5101-0-0-2", "footer: | Total | 700,000.00 | 700,000.00",
                                                    "Prepared by | Approved by"}
                                     << QStringList{"Description:", "Serial", "in words"};
    QTest::newRow("cash receipt voucher")
        << Kind::CashReceipt << Choice::voucher() << "1 2 2" << false
        << QStringList{"Receipt Voucher",
                       "Cash Receipt Voucher",
                       "Received from: " + QString::fromUtf8("عميل نقدي") + " - Walk-in customer",
                       "30,600.00",
                       "The sum of: Thirty thousand six hundred riyals only",
                       "In cash: Main Cash Box",
                       "Being: Cash sales",
                       "detail: | 3101-1-0-0 | Sales - Riyadh Branch",
                       "detail: | 3102-0-0-0",
                       "footer: | Total | 30,600.00",
                       "band: | Cashier | Accountant | Approved by"}
        << QStringList{"By cheque", "1101-1-0-0"}; // the cash line is the receipt itself, not an account it spreads to
    // A cheque receipt must not print the cash line label.
    QTest::newRow("cheque receipt voucher in Arabic")
        << Kind::ChequeReceipt << Choice::voucher() << "1 3 1" << true
        << QStringList{QString::fromUtf8("سند قبض"),
                       QString::fromUtf8("بشيك رقم 100457 بتاريخ 15/02/2026 على البنك الأهلي"),
                       QString::fromUtf8("فقط أربعة وخمسون ألف ريال لا غير"), "1103-0-0-1"}
        << QStringList{QString::fromUtf8("نقدا:")};
    // This is branch 2, type 5, number 1, which is the cheque issue on the second branch.
    QTest::newRow("cheque issue voucher")
        << Kind::ChequeIssue << Choice::voucher() << "2 5 1" << false
        << QStringList{"Payment Voucher", "Paid to:", "By cheque No. 552018 dated 28/02/2026 drawn on Gulf Bank",
                       "detail: | 2101-0-0-1", "band: | Accountant | Approved by | Receiver's signature"}
        << QStringList{"Paid in cash"};
    QTest::newRow("cash payment voucher")
        << Kind::CashPayment << Choice::voucher() << "1 4 1" << false
        << QStringList{"Payment Voucher", "Paid in cash from Main Cash Box", "footer: | Total | 2,490.00",
                       "detail: | 4201-0-0-0", "detail: | 4105-0-0-0"}
        << QStringList{"By cheque", "1101-1-0-0"};
}

void TestVoucherTemplates::voucherPages()
{
    QFETCH(WindowKind, window);
    QFETCH(VoucherPrintChoice, choice);
    QFETCH(QString, voucher);
    QFETCH(bool, arabic);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);

    // The voucher column is split on single spaces into branch, type and number, and exactly one
    // page is expected.
    const QStringList parts = voucher.split(u' ');
    const QString pages =
        print(window, choice, voucherPrinting::shownVoucherFormula({parts[0], parts[1], parts[2]}), arabic, 1);
    QVERIFY(!pages.isEmpty());
    // On a failure, QVERIFY2 prints the text that was sought followed by the whole dump.
    for (const QString& text : shown)
        QVERIFY2(pages.contains(text), qPrintable(text + "\n" + pages));
    for (const QString& text : absent)
        QVERIFY2(!pages.contains(text), qPrintable(text + "\n" + pages));
}

void TestVoucherTemplates::everyChequeFormPrintsTheCheque_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("special"); // what sets the form apart

    // Each of the eight entries is the text of one English form, taken at index form - 1, so the
    // list must hold at least ChequeForms entries.
    const QStringList english{"Gulf Bank",
                              "A/C Payee Only",
                              "Counterfoil",
                              QString::fromUtf8("فقط خمسة وأربعون ألف ريال لا غير"),
                              "",
                              "Payment advice - Voucher No. 1",
                              "A/C Payee Only",
                              "COPY - NOT NEGOTIABLE"};
    for (int form = 1; form <= voucherPrinting::ChequeForms; ++form) {
        QTest::addRow("form %d", form) << form << false << english.at(form - 1);
        // Arabic rows carry no text of their own, so only the shared checks apply to them.
        QTest::addRow("form %d in Arabic", form) << form << true << QString();
    }
}

void TestVoucherTemplates::everyChequeFormPrintsTheCheque()
{
    QFETCH(int, form);
    QFETCH(bool, arabic);
    QFETCH(QString, special);

    // Cheque issue voucher 1 5 1 is printed with each form, and exactly one page is expected.
    const QString pages = print(Kind::ChequeIssue, Choice::cheque(form),
                                voucherPrinting::shownVoucherFormula({"1", "5", "1"}), arabic, 1);
    QVERIFY(!pages.isEmpty());
    // The amount is framed by asterisks, and the amount in words follows the print's language.
    QVERIFY2(pages.contains("** 45,000.00 **"), qPrintable(pages));
    QVERIFY2(pages.contains("28/02/2026"), qPrintable(pages));
    QVERIFY2(pages.contains(arabic ? QString::fromUtf8("فقط خمسة وأربعون ألف ريال لا غير")
                                   : "Forty-five thousand riyals only"),
             qPrintable(pages));
    QVERIFY2(pages.contains(special), qPrintable(pages));
    // No form may print "Page 1".
    QVERIFY2(!pages.contains("Page 1"), "a cheque carries no page number");
}

void TestVoucherTemplates::searchResultPrintsAPagePerVoucher()
{
    // The search covers type 1 vouchers whose English description contains "Salar".
    const QString formula =
        voucherPrinting::searchResultFormula({{"ach_typ", true, "1"}, {"ach_deseng", false, "Salar"}});
    // This search yields three vouchers, each printed on its own page.
    const QString pages = print(Kind::Journal, Choice::journalVoucher(), formula, false, 3);
    QVERIFY(!pages.isEmpty());
    // Each page carries the description once and one "Page " footer, so both counts equal the
    // number of vouchers.
    QCOMPARE(pages.count("Salaries for January"), 3);
    QCOMPARE(pages.count("Page "), 3);
}

// A detail click in the printed voucher hands the window the line's branch and serial; a
// group click is cancelled; a later run without a handler no longer answers with the old one.
void TestVoucherTemplates::previewClicksReachTheWindowOfTheRun()
{
    // The request is the one the journal window makes for voucher 1 1 4, and the handler is
    // attached afterwards.
    ReportRequest request = voucherPrinting::request(*Kind::Journal, Choice::journalVoucher(),
                                                     voucherPrinting::shownVoucherFormula({"1", "1", "4"}), false);
    QStringList answered;
    // The branch and the serial are found by the position of their field names in names.
    // QList::value gives an empty string when indexOf returns -1.
    request.detailClicked = [&answered](const QStringList& names, const QStringList& values, const QString& path) {
        answered = {values.value(names.indexOf("{vwQorAccTransHedDet.ach_brn}")),
                    values.value(names.indexOf("{vwQorAccTransHedDet.ach_srl}")), path};
    };
    // Instance 1 is the instance of the request, and the preview is turned off before runReport
    // executes.
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->setPreviewShown(false);
    runReport(m_owner.get(), request);
    // This searches the first page for the first item whose drill matches the wanted kind and
    // clicks it with its field index. It returns false when no such item exists.
    const auto clickFirst = [engine](bool group) {
        for (const PageItem& item : engine->document()->page(0).items)
            if (item.drill && item.drill->group == group) {
                engine->itemClicked(*item.drill, item.fieldIndex);
                return true;
            }
        return false;
    };
    QVERIFY(clickFirst(false));
    // The detail line of voucher 4 carries branch 1 and serial 8, followed by the path of the
    // template that was run.
    QCOMPARE(answered, (QStringList{"1", "8", request.templatePath}));

    bool cancelled = false;
    // The cancel flag is read from the event that drillGroup hands to its receivers.
    connect(engine, &ReportEngine::drillGroup, this,
            [&cancelled](ReportEngine*, DrillGroupEvent& event) { cancelled = event.cancel; });
    // The group click is checked only when the page has a group drill item.
    if (clickFirst(true))
        QVERIFY(cancelled);

    answered.clear();
    // The handler is removed and the report is run again. The click still finds a detail item, but
    // nothing is answered.
    request.detailClicked = nullptr;
    runReport(m_owner.get(), request);
    QVERIFY(clickFirst(false));
    QCOMPARE(answered, QStringList());
}

QTEST_MAIN(TestVoucherTemplates)
#include "tst_voucherprints.moc"
