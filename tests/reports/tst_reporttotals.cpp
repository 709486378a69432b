// A report that shows only totals by account reads the day totals the database keeps instead
// of the lines, but only when its sums add up the same way over them: whichever it reads, the
// pages are the same.
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportQuery.h"
#include "TestInstallation.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The parts of the report that differ from one data row to the next; templateText places them into
// one fixed report template.
struct Layout {
    QString groupBy;
    QString sum; // the amount printed per group and in the summary
    // When true, the detail band prints each line's voucher number and its debit less credit; when
    // false, the band is written as hidden.
    bool detailShown = false;
    QString shown; // a value printed beside it on each group's heading, if any
};

// Builds the report XML. The lines file and the totals file differ only in the totals element
// inside the source, so any difference in their pages comes from what the engine chooses to read.
QString templateText(const Layout& layout, bool withTotals)
{
    // Empty when withTotals is false, so the %2 placeholder leaves nothing in the source.
    const QString totals =
        withTotals ? QStringLiteral("<totals view=\"vwQorAccDayTotals\" summed=\"acd_dr, acd_cr\" lines=\"adb_lines\""
                                    " running=\"vwQorAccDayRunning\" keys=\"vwQorAccDayKeys\""
                                    " unkeyed=\"vwQorAccDayUnkeyed\"/>")
                   : QString();
    const QString detail = layout.detailShown
                               ? QStringLiteral("<detail><cell column=\"a\" text=\"{ach_num}\"/>"
                                                "<cell column=\"b\" value=\"acd_dr - acd_cr\"/></detail>")
                               : QStringLiteral("<detail hidden=\"true\"/>");
    // A single multi-argument arg() replaces %1 to %5 in one pass, so a percent sign inside a
    // substituted value is not replaced again. The groupBy value fills %1 in three places: the
    // source order, the group key and the heading text. The sum is escaped because formulas such
    // as "ach_dat < frDate" would otherwise put a raw '<' inside an XML attribute. An empty shown
    // value leaves the heading without column c.
    return QStringLiteral(R"x(<?xml version="1.0" encoding="UTF-8"?>
<report title="Totals" direction="ltr">
  <source name="vwQorAccTransHedDet" order="%1, ach_dat, ach_num, acd_lne">
    <computed name="account" sql="acd_L1 || '-' || acd_L2 || '-' || acd_L3 || '-' || acd_L4"/>
    <computed name="size" sql="CASE WHEN acd_dr + acd_cr &gt;= 1000 THEN 'large' ELSE 'small' END"/>
    <computed name="month" sql="substr(ach_dat, 1, 7)"/>
    %2
  </source>
  <parameter name="frDate" type="date" default="2026/04/01"/>
  <columns>
    <column name="a" caption="Group" width="40" align="leading" format="text"/>
    <column name="b" caption="Amount" width="30" align="trailing" format="amount"/>
    <column name="c" caption="Shown" width="30" align="trailing" format="text"/>
  </columns>
  <group by="%1"><header><cell column="a" text="{%1}"/><cell column="b" value="%3"/>%5</header></group>
  %4
  <summary><cell column="b" value="%3"/></summary>
</report>
)x")
        .arg(layout.groupBy, totals, layout.sum.toHtmlEscaped(), detail,
             layout.shown.isEmpty() ? QString()
                                    : QStringLiteral("<cell column=\"c\" value=\"%1\"/>").arg(layout.shown));
}

} // namespace

// A data-driven test. For each row it checks whether the query reads day totals and running
// totals, and that both report files print the same pages.
class TestReportTotals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void totalsReadOnlyWhenTheyAddUp_data();
    void totalsReadOnlyWhenTheyAddUp();

private:
    // Runs one report file through the engine and returns its document as text, so two runs can be
    // compared as strings.
    QString run(const QString& path, const QString& formula);

    // Created in initTestCase and released in cleanupTestCase. Every row reads the same database,
    // with the extra vouchers added once.
    std::unique_ptr<TestInstallation> m_installation;
    // Holds lines.rpt and totals.rpt. Each data row overwrites both files.
    QTemporaryDir m_folder;
};

void TestReportTotals::initTestCase()
{
    // All the inserts below run in one transaction on the demo database, before any row runs.
    m_installation = std::make_unique<TestInstallation>(TestInstallation::Demo);
    // Counts, constants per line and a line's size tell lines and day totals apart only where
    // a day holds several lines of one account: a large and a small one here.
    m_installation->db().execInTransaction({
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val)"
        " values ('00010001000900', 1, 1, 900, 900, '2026/02/15 ', 1520)",
        "insert into QorAccTransDet values (1, 1, 900, 1, 1201, 0, 0, 0, 1500, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 900, 2, 1201, 0, 0, 0, 20, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 900, 3, 5101, 0, 0, 1, 0, 1520, ' ', 0)",
        // The same accounts a few days on, and on the day the reports compare with, so that a
        // stretch between two dates holds more than one day and a day falls on a date compared.
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat, ach_val)"
        " values ('00010001000901', 1, 1, 901, 901, '0001000000901 ', '2026/02/20 ', 7)",
        "insert into QorAccTransDet values (1, 1, 901, 1, 1201, 0, 0, 0, 7, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 901, 2, 5101, 0, 0, 1, 0, 7, ' ', 0)",
        // A line of an account with a part missing (a book written outside the program).
        "insert into QorAccTransDet values (1, 1, 901, 3, 1201, 0, null, 0, 5, 0, ' ', 0)",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat, ach_val)"
        " values ('00010001000902', 1, 1, 902, 902, '0001000000902 ', '2026/04/01 ', 3)",
        "insert into QorAccTransDet values (1, 1, 902, 1, 1201, 0, 0, 0, 3, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 902, 2, 5101, 0, 0, 1, 0, 3, ' ', 0)",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat, ach_val)"
        " values ('00010001000903', 1, 1, 903, 903, '0001000000903 ', '2026/04/10 ', 2)",
        "insert into QorAccTransDet values (1, 1, 903, 1, 1201, 0, 0, 0, 2, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 903, 2, 5101, 0, 0, 1, 0, 2, ' ', 0)",
    });
}

void TestReportTotals::cleanupTestCase()
{
    // Releases the installation when the test case ends, not when the test object is destroyed.
    m_installation.reset();
}

// With the preview off, the engine runs the report against the installation's database, using the
// row's selection formula.
QString TestReportTotals::run(const QString& path, const QString& formula)
{
    ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
    engine.setPreviewShown(false);
    engine.setReportName(path);
    engine.setConnectionText(m_installation->connectionText());
    engine.setSelectionFormula(formula);
    engine.execute();
    return dump(*engine.document());
}

// Each row gives a layout and a selection formula, plus the two reading choices the query is
// expected to make for them.
void TestReportTotals::totalsReadOnlyWhenTheyAddUp_data()
{
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("detailShown");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("readsTotals");
    QTest::addColumn<bool>("readsRunning"); // the running sums at the dates compared, not every day

    // Every voucher added in initTestCase is dated on or before this date.
    const QString toSeptember = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2026/09/30'");
    // Sums only lines on or after frDate. The test sets frDate to 2026/04/01, so voucher 902,
    // dated that very day, checks that the comparison includes the boundary day.
    const QString movement = QStringLiteral("sum(acd_dr - acd_cr if ach_dat >= frDate)");
    QTest::newRow("movement by account, dates and branches")
        << "acd_L1" << movement << false
        << toSeptember + " and {vwQorAccTransHedDet.ach_brn} >= 1 and {vwQorAccTransHedDet.ach_brn} <= 2" << QString()
        << true << true;
    QTest::newRow("balance brought forward and lines counted")
        << "account"
        << "sum(acd_dr if ach_dat < frDate) - sum(acd_cr if ach_dat < frDate) + count()" << false << toSeptember
        << QString() << true << true;
    QTest::newRow("headings over shown lines")
        << "account" << movement << true << toSeptember << QString() << true << true;
    QTest::newRow("a formula on a computed column")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.account} like '11*'" << QString()
        << true << true;
    // A total's absolute value equals the sum of its lines' absolute values only when the lines
    // share a sign, so this row expects the lines.
    QTest::newRow("each line's size") << "acd_L1"
                                      << "sum(abs(acd_dr - acd_cr))" << false << toSeptember << QString() << false
                                      << false;
    // Whether the credit is zero is a property of each line. A day's total can hide it.
    QTest::newRow("a condition on an amount")
        << "acd_L1"
        << "sum(acd_dr if acd_cr = 0)" << false << toSeptember << QString() << false << false;
    QTest::newRow("a formula on the voucher type")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.ach_typ} = 1" << QString() << false
        << false;
    QTest::newRow("grouped by voucher") << "ach_num" << movement << false << toSeptember << QString() << false << false;
    // The lines, not the totals, whenever a day's total would tell another story than its lines.
    QTest::newRow("grouped by a size worked out from the amount")
        << "size" << movement << false << toSeptember << QString() << false << false;
    QTest::newRow("a size worked out from the amount shown")
        << "acd_L1" << movement << false << toSeptember << "size" << false << false;
    QTest::newRow("a formula on a size worked out from the amount")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.size} = 'small'" << QString()
        << false << false;
    // On 2026/02/15, account 1201 has two lines of 1500 and 20. The lines give 1501 + 21 = 1522,
    // while the one day total gives 1520 + 1 = 1521.
    QTest::newRow("a constant added per line")
        << "acd_L1"
        << "sum(acd_dr + 1)" << false << toSeptember << QString() << false << false;
    QTest::newRow("a constant added per shown line")
        << "account"
        << "sum(acd_dr + 1)" << true << toSeptember << QString() << false << false;
    // The same day shows the difference: the lines give 1500 + 0 = 1500, but the day total of 1520
    // passes the test and gives 1520.
    QTest::newRow("an if on an amount inside the sum")
        << "acd_L1"
        << "sum(if acd_dr > 500 then acd_dr else 0)" << false << toSeptember << QString() << false << false;
    // A bare amount on the heading is a single line's value, not a sum, so the totals cannot
    // supply it.
    QTest::newRow("an amount shown as a plain field")
        << "acd_L1" << movement << false << toSeptember << "acd_dr" << false << false;
    // Counting over the totals adds up the lines behind each day: two lines of one account on
    // one day count two.
    QTest::newRow("lines counted") << "account"
                                   << "count()" << false << toSeptember << QString() << true << true;
    // The condition is on the branch, not on an amount, so counting over the totals still adds up
    // the lines behind each day.
    QTest::newRow("lines counted under a condition")
        << "account"
        << "count(ach_brn = 1)" << false << toSeptember << QString() << true << true;

    // The date read other than by comparing it with given dates: every day's total, never a stretch's.
    QTest::newRow("grouped by the date") << "ach_dat" << movement << false << toSeptember << QString() << true << false;
    QTest::newRow("grouped by a month worked out from the date")
        << "month" << movement << false << toSeptember << QString() << true << false;
    QTest::newRow("the date shown beside each account")
        << "acd_L1" << movement << false << toSeptember << "ach_dat" << true << false;
    // The year is in Arabic-Indic digits and the month and day in Latin ones. The row expects the
    // totals still to be read, but not the running sums.
    QTest::newRow("a date written in other digits")
        << "acd_L1" << movement << false << QString::fromUtf8("{vwQorAccTransHedDet.ach_dat} <= '٢٠٢٦/09/30'")
        << QString() << true << false;
    // Every way of comparing the date, either way round, with dates inside and around the book's.
    QTest::newRow("a period and the day before it")
        << "account"
        << "sum(acd_dr if ach_dat < frDate) - sum(acd_cr if frDate > ach_dat) + sum(acd_dr - acd_cr)" << false
        << "{vwQorAccTransHedDet.ach_dat} >= '2026/02/15' and {vwQorAccTransHedDet.ach_dat} <= '2026/05/31'"
        << QString() << true << true;
    // Equal, not-equal and later-than comparisons with frDate, alongside a selection formula that
    // leaves out exactly the book's first day.
    QTest::newRow("one day, and every day but one")
        << "acd_L1"
        << "sum(acd_dr if ach_dat = frDate) + 2 * sum(acd_cr if ach_dat <> frDate) + count(ach_dat > frDate)" << false
        << "{vwQorAccTransHedDet.ach_dat} <> '2026/02/15'" << QString() << true << true;
    QTest::newRow("after the day, written the other way round")
        << "acd_L1"
        << "sum(acd_dr if frDate < ach_dat)" << false << "{vwQorAccTransHedDet.ach_dat} >= '2026/02/15'" << QString()
        << true << true;
    // Both periods lie outside every inserted date, and each comes with its own branch condition.
    QTest::newRow("either of two periods, by branch")
        << "acd_L1" << movement << false
        << "({vwQorAccTransHedDet.ach_dat} < '2026/02/01' and {vwQorAccTransHedDet.ach_brn} = 1) or"
           " ({vwQorAccTransHedDet.ach_dat} > '2026/06/30' and {vwQorAccTransHedDet.ach_brn} = 2)"
        << QString() << true << true;
    // The comparison date lies beyond the last day of the book.
    QTest::newRow("dates past every day of the book")
        << "account" << movement << false << "{vwQorAccTransHedDet.ach_dat} <= '2099/12/31'" << QString() << true
        << true;
}

// Writes both report files, checks the query's choice against the row's expectations, then
// compares the pages of the two runs.
void TestReportTotals::totalsReadOnlyWhenTheyAddUp()
{
    QFETCH(QString, groupBy);
    QFETCH(QString, sum);
    QFETCH(bool, detailShown);
    QFETCH(QString, formula);
    QFETCH(QString, shown);
    QFETCH(bool, readsTotals);
    QFETCH(bool, readsRunning);
    const Layout layout{groupBy, sum, detailShown, shown};
    const QString lines = m_folder.filePath(QStringLiteral("lines.rpt"));
    const QString totals = m_folder.filePath(QStringLiteral("totals.rpt"));
    // Truncate matters because the previous row's text, if longer, would otherwise remain at the
    // end of the file.
    for (const auto& [path, withTotals] : {std::pair{lines, false}, std::pair{totals, true}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(templateText(layout, withTotals).toUtf8());
    }

    // The query is built from the totals file, since only that template carries a totals element
    // to choose from.
    const ReportTemplate report = ReportTemplate::load(totals);
    DatabaseNames names(m_installation->db().database());
    // frDate is passed with the same value as the template's default.
    const ReportQuery query(names, report, formula, {{QStringLiteral("frDate"), QStringLiteral("2026/04/01")}});
    // When the detail is shown, each line is printed anyway, so the check is whether the level-1
    // headings take their sums from the totals. Otherwise it is whether the whole group rows do.
    QCOMPARE(detailShown ? query.headingTotalsFromTotals(1) : query.groupRowsFromTotals(), readsTotals);
    QCOMPARE(detailShown ? query.headingTotalsFromRunningTotals(1) : query.groupRowsFromRunningTotals(), readsRunning);

    const QString fromLines = run(lines, formula);
    // At least two groups must appear, so that matching pages say more than a single grand total.
    QVERIFY(fromLines.count(QStringLiteral("group:")) > 1);
    // Whichever source the totals report reads, its dump must equal the dump of the lines report
    // line for line.
    QCOMPARE(run(totals, formula), fromLines);
}

// Provides main(), which runs every private slot and repeats the data-driven test once for each
// row.
QTEST_MAIN(TestReportTotals)
#include "tst_reporttotals.moc"
