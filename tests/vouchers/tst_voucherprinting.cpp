// What a voucher window prints: the formula of the shown voucher or of a search result, the
// template each window and print choice names, and the folder by the window's direction.
#include "Globals.h"
#include "SqlLiteral.h"
#include "VoucherKindNames.h"
#include "VoucherPrinting.h"
#include "VoucherStatements.h"

#include <QtTest>

using Choice = VoucherPrintChoice;

// Registering these types lets QTest data columns carry VoucherPrintChoice values and lists of
// PrintCriterion through addColumn and QFETCH.
Q_DECLARE_METATYPE(VoucherPrintChoice)
Q_DECLARE_METATYPE(QList<PrintCriterion>)

class TestVoucherPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shownVoucher();
    void shownVoucherRefusesWhatIsNotANumber();
    void searchResult_data();
    void searchResult();
    void searchNumberMustBeANumber();
    void templates_data();
    void templates();
    void request_data();
    void request();
};

void TestVoucherPrinting::initTestCase()
{
    // This sets the base folder from which request() builds template paths, and the request rows
    // expect RepsE1 or RepsA1 beneath "/opt/qor/". It has to run before request().
    composeFolders(QStringLiteral("/opt/qor/"));
}

void TestVoucherPrinting::shownVoucher()
{
    // The keys go in the order branch, type, number and map to ach_brn, ach_typ and ach_num joined
    // by " and ". Each key is trimmed first, so " 1" and "25 " become 1 and 25.
    QCOMPARE(voucherPrinting::shownVoucherFormula({" 1", "1", "25 "}),
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 1 and {vwQorAccTransHedDet.ach_typ} = 1 and "
                            "{vwQorAccTransHedDet.ach_num} = 25"));
}

void TestVoucherPrinting::shownVoucherRefusesWhatIsNotANumber()
{
    // A number followed by more text is refused as a whole, so none of the trailing text reaches
    // the selection formula.
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherPrinting::shownVoucherFormula({"1", "1", "25 or 1=1"}));
    // An empty key is refused as well, instead of being left out of the formula.
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherPrinting::shownVoucherFormula({"", "1", "25"}));
}

void TestVoucherPrinting::searchResult_data()
{
    // In each criterion the first member is the column and the second member marks a number. A
    // number is compared with "=", and a text is matched as a containment with like '*...*'.
    QTest::addColumn<QList<PrintCriterion>>("criteria");
    QTest::addColumn<QString>("formula");

    // A numeric criterion with an empty value is skipped, so only the branch and the description
    // take part here.
    QTest::newRow("branch 2 and a description text")
        << QList<PrintCriterion>{{"ach_brn", true, "2"}, {"ach_num", true, ""}, {"ach_deseng", false, "abc"}}
        << "{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_deseng} like '*abc*'";
    // When every criterion is blank (spaces only or empty), the result is an empty formula and not
    // a formula with no terms.
    QTest::newRow("no criterion prints every voucher")
        << QList<PrintCriterion>{{"ach_brn", true, "  "}, {"ach_deseng", false, ""}} << "";
    QTest::newRow("number 7 is an equality, a text 7 a containment")
        << QList<PrintCriterion>{{"ach_num", true, "7"}, {"ach_desarb", false, "7"}}
        << "{vwQorAccTransHedDet.ach_num} = 7 and {vwQorAccTransHedDet.ach_desarb} like '*7*'";
    // Each single quote in the text is doubled, so the whole value stays one quoted literal. For
    // example, "O'Neil' or 'x" becomes "O''Neil'' or ''x".
    QTest::newRow("a quote stays inside the text") << QList<PrintCriterion>{{"ach_prsn", false, "O'Neil' or 'x"}}
                                                   << "{vwQorAccTransHedDet.ach_prsn} like '*O''Neil'' or ''x*'";
    // The search's % becomes *, its _ becomes ?, and a literal * or ? is escaped with a backslash.
    // For example, "10%_a*b?" becomes "*10*?a\*b\?*" inside the like.
    QTest::newRow("the search's wildcards, the formula's own made plain")
        << QList<PrintCriterion>{{"ach_deseng", false, "10%_a*b?"}}
        << "{vwQorAccTransHedDet.ach_deseng} like '*10*?a\\*b\\?*'";
    QTest::newRow("a date matched as its text")
        << QList<PrintCriterion>{{"ach_dat", false, "2026/02"}} << "{vwQorAccTransHedDet.ach_dat} like '*2026/02*'";
    // A criterion with an empty column is dropped whatever its value, and the numeric " 12 " is
    // trimmed to 12.
    QTest::newRow("a field without a column takes no part")
        << QList<PrintCriterion>{{"", false, "x"}, {"ach_srl", true, " 12 "}} << "{vwQorAccTransHedDet.ach_srl} = 12";
    // The fourth member allows decimals in a numeric value. Without it, "1.5" is refused, as
    // searchNumberMustBeANumber checks.
    QTest::newRow("an amount with decimals")
        << QList<PrintCriterion>{{"ach_val", true, "500.5", true}} << "{vwQorAccTransHedDet.ach_val} = 500.5";
}

void TestVoucherPrinting::searchResult()
{
    QFETCH(QList<PrintCriterion>, criteria);
    QFETCH(QString, formula);
    QCOMPARE(voucherPrinting::searchResultFormula(criteria), formula);
}

void TestVoucherPrinting::searchNumberMustBeANumber()
{
    // Formula text after a number is refused in a search criterion just as it is for the shown
    // voucher.
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherPrinting::searchResultFormula(
                                                  {{"ach_brn", true, "2 or {vwQorAccTransHedDet.ach_brn} > 0"}}));
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherPrinting::searchResultFormula({{"ach_brn", true, "1.5"}}));
    // Even with decimals allowed, only the number itself is accepted.
    QVERIFY_THROWS_EXCEPTION(
        sql::NotANumber,
        voucherPrinting::searchResultFormula({{"ach_val", true, "500.5 or {vwQorAccTransHedDet.ach_val} > 0", true}}));
}

void TestVoucherPrinting::templates_data()
{
    // attachmentDrill is what drillsToAttachment returns for the window and choice pair.
    QTest::addColumn<WindowKind>("window");
    QTest::addColumn<VoucherPrintChoice>("choice");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("attachmentDrill");

    QTest::newRow("journal") << Kind::Journal << Choice::journalVoucher() << "QorAccJV.rpt" << true;
    // The journal window prints QorAccJV.rpt whatever the choice is.
    QTest::newRow("journal ignores a choice") << Kind::Journal << Choice::voucher() << "QorAccJV.rpt" << true;
    QTest::newRow("opening") << Kind::Opening << Choice::journalVoucher() << "QorAccOpnVchr.rpt" << false;
    // Cash and cheque receipts share one receipt template, and cash payments and cheque issues
    // share one payment template.
    QTest::newRow("cash receipt voucher") << Kind::CashReceipt << Choice::voucher() << "QorAccRcptVchr.rpt" << false;
    QTest::newRow("cheque receipt voucher")
        << Kind::ChequeReceipt << Choice::voucher() << "QorAccRcptVchr.rpt" << false;
    QTest::newRow("cash payment voucher") << Kind::CashPayment << Choice::voucher() << "QorAccPmntVchr.rpt" << false;
    QTest::newRow("cheque issue voucher") << Kind::ChequeIssue << Choice::voucher() << "QorAccPmntVchr.rpt" << false;
    // A money window asked for its journal voucher gets the journal template and the attachment
    // drill, like the journal window itself.
    QTest::newRow("cash receipt JV") << Kind::CashReceipt << Choice::journalVoucher() << "QorAccJV.rpt" << true;
    QTest::newRow("cheque issue JV") << Kind::ChequeIssue << Choice::journalVoucher() << "QorAccJV.rpt" << true;
    // Forms 1 to 8 map to QorAccChqPV1.rpt through QorAccChqPV8.rpt without an attachment drill.
    for (int form = 1; form <= 8; ++form)
        QTest::addRow("cheque form %d", form)
            << Kind::ChequeIssue << Choice::cheque(form) << QStringLiteral("QorAccChqPV%1.rpt").arg(form) << false;
    // A form outside 1 to 8, or a cheque form asked of a cash payment window, yields an empty file
    // name.
    QTest::newRow("no cheque form 9") << Kind::ChequeIssue << Choice::cheque(9) << "" << false;
    QTest::newRow("no cheque form 0") << Kind::ChequeIssue << Choice::cheque(0) << "" << false;
    QTest::newRow("no cheque forms for a payment in cash") << Kind::CashPayment << Choice::cheque(3) << "" << false;
}

void TestVoucherPrinting::templates()
{
    QFETCH(WindowKind, window);
    QFETCH(VoucherPrintChoice, choice);
    QFETCH(QString, file);
    QFETCH(bool, attachmentDrill);
    QCOMPARE(voucherPrinting::templateFile(*window, choice), file);
    QCOMPARE(voucherPrinting::drillsToAttachment(*window, choice), attachmentDrill);
}

void TestVoucherPrinting::request_data()
{
    QTest::addColumn<WindowKind>("window");
    QTest::addColumn<VoucherPrintChoice>("choice");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("drillDown");

    // The English run reads from RepsE1 and the right-to-left run from RepsA1, both under the
    // folder set in initTestCase.
    QTest::newRow("journal, English") << Kind::Journal << Choice::journalVoucher() << false
                                      << "/opt/qor/RepsE1/QorAccJV.rpt" << true;
    QTest::newRow("journal, Arabic") << Kind::Journal << Choice::journalVoucher() << true
                                     << "/opt/qor/RepsA1/QorAccJV.rpt" << true;
    // Here drillDown is true for cheque form 3, although templates() expects drillsToAttachment to
    // be false for the same form, so the two flags are separate.
    QTest::newRow("cheque form 3, Arabic")
        << Kind::ChequeIssue << Choice::cheque(3) << true << "/opt/qor/RepsA1/QorAccChqPV3.rpt" << true;
    QTest::newRow("opening has no drill-down")
        << Kind::Opening << Choice::journalVoucher() << false << "/opt/qor/RepsE1/QorAccOpnVchr.rpt" << false;
}

void TestVoucherPrinting::request()
{
    QFETCH(WindowKind, window);
    QFETCH(VoucherPrintChoice, choice);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, path);
    QFETCH(bool, drillDown);

    // The formula is built once and must come back unchanged in the request.
    const QString formula = voucherPrinting::shownVoucherFormula({"1", "5", "25"});
    const ReportRequest run = voucherPrinting::request(*window, choice, formula, rightToLeft);
    // Every row here expects instance 1 and an empty parameter list.
    QCOMPARE(run.instance, 1);
    QCOMPARE(run.templatePath, path);
    QCOMPARE(run.formula, formula);
    QVERIFY(run.parameters.isEmpty());
    QCOMPARE(run.drillDown, drillDown);
}

QTEST_GUILESS_MAIN(TestVoucherPrinting)
#include "tst_voucherprinting.moc"
