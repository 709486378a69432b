// What templates can express, on the small voucher fixture whose answers were worked out by
// hand: trial balance and statement figures, conditional sums and suppression, the expression
// language, vouchers and letters laid out on their own pages, isolated values in Arabic text.
#include "EngineError.h"
#include "Globals.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRunner.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"

#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

// Path of the fixture templates, set by the build.
const QString fixtures = QStringLiteral(QOR_FIXTURES);
// Keeps lines dated up to the end of 2016; most runs here select through it.
const QString WithinYear = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");

// A fourth account, 1103, whose lines cancel out: a zero balance with movement.
void addZeroBalanceAccount(Connection& db)
{
    // Voucher 4 of branch 1, on 2016/04/01, debits and credits 1103 by 30 each, so the account has
    // 30 of movement on each side and a closing balance of nought.
    db.execInTransaction({
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00010001000004', 1, 1, 4, 4, '2016/04/01 ', 30)",
        "insert into QorAccTransDet values (1, 1, 4, 1, 1103, 0, 0, 0, 30, 0, ' ', 0)",
        "insert into QorAccTransDet values (1, 1, 4, 2, 1103, 0, 0, 0, 0, 30, ' ', 0)",
    });
}

} // namespace

// Each test gets a fresh started installation with the vouchers and account 1103. m_folder lasts
// as long as the test object, and tests reuse file names in it, so each writeFile replaces an
// earlier template.
class TestReportTemplates : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void trialBalanceSplitsOpeningMovementAndClosing_data();
    void trialBalanceSplitsOpeningMovementAndClosing();
    void trialBalanceHeadingRaisesTheGroupDrill();
    void trialBalanceIsSummedByTheDatabase();
    void statementBringsTheBalanceForward();
    void headingTotalsOfShownLines_data();
    void headingTotalsOfShownLines();
    void emptyParametersAreSuppressed_data();
    void emptyParametersAreSuppressed();
    void expressions_data();
    void expressions();
    void expressionRefusals_data();
    void expressionRefusals();
    void voucherPrintsOnePagePerVoucher();
    void letterParagraphWrapsWithItsFields();
    void arabicTextKeepsTheAccountNumberInOrder();
    void paragraphReadsInItsTextsDirection_data();
    void paragraphReadsInItsTextsDirection();
    void cellReadsInItsTextsDirection_data();
    void cellReadsInItsTextsDirection();
    void amountsAreNeverCut();

private:
    ReportEngine* run(const QString& templatePath, const QString& formula,
                      const QList<QPair<QString, QString>>& parameters = {});
    QString summaryOf(const QString& expression);

    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<QWidget> m_owner;
    QTemporaryDir m_folder;
};

void TestReportTemplates::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    m_installation->startUp();
    addVouchers(m_installation->db());
    addZeroBalanceAccount(m_installation->db());
    m_owner = std::make_unique<QWidget>();
    LanguageFlag = EnglishLanguage;
}

void TestReportTemplates::cleanup()
{
    m_owner.reset();
    m_installation.reset();
}

// Runs a template through one engine of the owner widget, with drill-down on, the company name the
// voucher header prints, the selection formula and parameters given as texts, all set before
// execute. Tests that select nothing pass a null QString.
ReportEngine* TestReportTemplates::run(const QString& templatePath, const QString& formula,
                                       const QList<QPair<QString, QString>>& parameters)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->setPreviewShown(false);
    engine->reset();
    engine->setDrillDown(true, true);
    engine->setReportName(templatePath);
    engine->setConnectionText(m_installation->connectionText());
    engine->setCompanyName(QStringLiteral("Qor Test Traders"));
    engine->setSelectionFormula(formula);
    for (const auto& [name, value] : parameters)
        engine->setParameter(name, value);
    engine->execute();
    return engine;
}

void TestReportTemplates::trialBalanceSplitsOpeningMovementAndClosing_data()
{
    // grplvl is the deepest heading level shown, and No0Bal "1" hides accounts that close at
    // nought; both are passed as text.
    QTest::addColumn<QString>("grplvl");
    QTest::addColumn<QString>("noZero");
    QTest::addColumn<QStringList>("groups");
    // Columns: account, opening Dr/Cr, movement Dr/Cr, closing Dr/Cr; blank where nought.
    const QString l1000 = "group: | 1000 | 100.00 |  | 90.25 | 30.00 | 160.25 | ";
    // Heading 1100 adds 1101 and 1103: movement 60.25 + 30.00 = 90.25 debit and 30.00 credit,
    // closing still 160.25.
    const QString l1100 = "group: | 1100 | 100.00 |  | 90.25 | 30.00 | 160.25 | ";
    // 1101 opens with 100.00 debit and moves 60.25 debit (50.25 and 10.00), closing at 100.00 +
    // 60.25 = 160.25.
    const QString a1101 = "group: | 1101-0-0-0 | 100.00 |  | 60.25 |  | 160.25 | ";
    // 1103 moves 30.00 each way, so its opening and closing columns are blank; it is the row
    // No0Bal hides.
    const QString a1103 = "group: | 1103-0-0-0 |  |  | 30.00 | 30.00 |  | ";
    // 3101 and 3102 together move 70.25 + 10.00 = 80.25 credit and close at 100.00 + 80.25 =
    // 180.25.
    const QString l3000 = "group: | 3000 |  | 100.00 |  | 80.25 |  | 180.25";
    const QString l3100 = "group: | 3100 |  | 100.00 |  | 80.25 |  | 180.25";
    const QString a3101 = "group: | 3101-0-0-0 |  | 100.00 |  | 70.25 |  | 170.25";
    const QString a3102 = "group: | 3102-0-0-0 |  |  |  | 10.00 |  | 10.00";
    const QString l4000 = "group: | 4000 |  |  | 20.00 |  | 20.00 | ";
    const QString l4100 = "group: | 4100 |  |  | 20.00 |  | 20.00 | ";
    const QString a4101 = "group: | 4101-1-0-0 |  |  | 20.00 |  | 20.00 | ";
    QTest::newRow("every level, zero balances shown")
        << "3"
        << "0" << QStringList{l1000, l1100, a1101, a1103, l3000, l3100, a3101, a3102, l4000, l4100, a4101};
    QTest::newRow("every level, zero balances hidden")
        << "3"
        << "1" << QStringList{l1000, l1100, a1101, l3000, l3100, a3101, a3102, l4000, l4100, a4101};
    QTest::newRow("down to level 2") << "2"
                                     << "1" << QStringList{l1000, l1100, l3000, l3100, l4000, l4100};
    // At level 1 only the top headings print, whether or not zero balances are hidden.
    QTest::newRow("level 1 alone") << "1"
                                   << "0" << QStringList{l1000, l3000, l4000};
}

void TestReportTemplates::trialBalanceSplitsOpeningMovementAndClosing()
{
    QFETCH(QString, grplvl);
    QFETCH(QString, noZero);
    QFETCH(QStringList, groups);
    ReportEngine* engine =
        run(fixtures + "/trial.rpt", WithinYear,
            {{"frDate", "2016/02/01"}, {"toDate", "2016/12/31"}, {"grplvl", grplvl}, {"No0Bal", noZero}});
    const QString dumped = dump(*engine->document(), true);
    // The group lines must match the row's list in order. The summary is the same in every row:
    // movement 90.25 + 20.00 = 110.25 debit against 30.00 + 80.25 = 110.25 credit, closing 160.25
    // + 20.00 = 180.25 on each side.
    QCOMPARE(linesOf(dumped, "group"), groups);
    // The totals add up every account's balance, shown or not.
    QCOMPARE(linesOf(dumped, "summary"),
             QStringList{"summary: | Total | 100.00 | 100.00 | 110.25 | 110.25 | 180.25 | 180.25"});
    QVERIFY(linesOf(dumped, "detail").isEmpty());
}

void TestReportTemplates::trialBalanceHeadingRaisesTheGroupDrill()
{
    ReportEngine* engine =
        run(fixtures + "/trial.rpt", WithinYear, {{"frDate", "2016/02/01"}, {"toDate", "2016/12/31"}});
    QList<DrillGroupEvent> events;
    // Each drillGroup signal raised by the clicks below is copied into events.
    connect(engine, &ReportEngine::drillGroup, this, [&](ReportEngine*, DrillGroupEvent& event) { events << event; });
    const Page& page = engine->document()->page(0);
    // Every cell of the heading line answers a click, its figures as much as its name.
    for (const PageItem& item : page.items)
        if (item.text == QStringLiteral("170.25") || withoutIsolates(item.text) == QStringLiteral("3101-0-0-0")) {
            QVERIFY(item.drill);
            engine->itemClicked(*item.drill, item.fieldIndex);
        }
    QCOMPARE(events.size(), 2);
    for (const DrillGroupEvent& event : events) {
        // Level 3, carrying the values of every heading above the account and its own, from 3000
        // down to 3101.
        QCOMPARE(event.level, 3);
        QCOMPARE(event.groupValues, (QStringList{"3000", "3100", "3101"}));
    }
}

// The opening, movement and closing figures come from one grouped query with conditional
// sums: the rows never reach the engine one by one.
void TestReportTemplates::trialBalanceIsSummedByTheDatabase()
{
    StatementRecorder::start();
    ReportEngine* engine =
        run(fixtures + "/trial.rpt", WithinYear, {{"frDate", "2016/02/01"}, {"toDate", "2016/12/31"}});
    StatementRecorder::stop();
    // The grouped select is the last statement of the run.
    const QString select = StatementRecorder::statements().last();
    // A conditional sum with the from-date bound as a placeholder, grouped by the two heading
    // levels and the account.
    QVERIFY2(select.contains("SUM(CASE WHEN (\"ach_dat\" >= ?) THEN"), qPrintable(select));
    QVERIFY2(select.contains("GROUP BY \"acd_lvl1\", \"acd_lvl2\", \"acd_L1\"", Qt::CaseInsensitive),
             qPrintable(select));
    QVERIFY2(!select.contains("2016/02/01"), "a parameter is bound, not written into the statement");
    engine->document()->pageCount();
    QCOMPARE(engine->document()->rowCount(), 9); // the lines of 2016 behind the five accounts
}

void TestReportTemplates::statementBringsTheBalanceForward()
{
    ReportEngine* engine =
        run(fixtures + "/statement.rpt", WithinYear, {{"frDate", "2016/02/01"}, {"toDate", "2016/12/31"}});
    // Keeps, in order, the band, heading, detail and footer lines of the dump.
    QStringList body =
        dump(*engine->document(), true).split(u'\n').filter(QRegularExpression("^(group|detail|footer|band):"));
    // Each running balance adds debits to and takes credits from what was brought forward: 1101
    // goes 100.00 + 50.25 = 150.25, then + 10.00 = 160.25, and 3101 goes -100.00 - 70.25 =
    // -170.25. An account with nothing before the from-date brings forward a blank.
    QCOMPARE(body, (QStringList{
                       "band: | From 2016/02/01 to 2016/12/31",
                       "group: | Account 1101-0-0-0 | Brought forward | 100.00",
                       "detail: | 2016/02/10 | 2 |  | 50.25 |  | 150.25",
                       "detail: | 2016/03/01 | 1 |  | 10.00 |  | 160.25",
                       "footer: | Closing balance | 60.25 |  | 160.25",
                       "group: | Account 1103-0-0-0 | Brought forward | ",
                       "detail: | 2016/04/01 | 4 |  | 30.00 |  | 30.00",
                       "detail: | 2016/04/01 | 4 |  |  | 30.00 | 0.00",
                       "footer: | Closing balance | 30.00 | 30.00 | 0.00",
                       "group: | Account 3101-0-0-0 | Brought forward | -100.00",
                       "detail: | 2016/02/10 | 2 |  |  | 70.25 | -170.25",
                       "footer: | Closing balance |  | 70.25 | -170.25",
                       "group: | Account 3102-0-0-0 | Brought forward | ",
                       "detail: | 2016/03/01 | 1 | service |  | 10.00 | -10.00",
                       "footer: | Closing balance |  | 10.00 | -10.00",
                       "group: | Account 4101-1-0-0 | Brought forward | ",
                       "detail: | 2016/02/10 | 2 | salary | 20.00 |  | 20.00",
                       "footer: | Closing balance | 20.00 |  | 20.00",
                   }));
}

void TestReportTemplates::headingTotalsOfShownLines_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("byTheDatabase");
    // The &lt; is written as an entity here because the template below places the total into its
    // attribute as is, without escaping it.
    QTest::newRow("the database sums") << "sum(acd_dr if ach_dat &lt; frDate)" << true;
    // date() is the engine's own: it reads the lines once more itself.
    QTest::newRow("the engine sums") << "sum(acd_dr if date(ach_dat, 'yyyyMMdd') &lt; '20160201')" << false;
}

// A heading over shown lines prints its group's totals before them, summed by one grouped
// query where the database can, by a first pass over the lines where it cannot; alike.
void TestReportTemplates::headingTotalsOfShownLines()
{
    QFETCH(QString, total);
    QFETCH(bool, byTheDatabase);
    // A group header sums the row's total, and the detail prints each line's debit, so the lines
    // are shown under each heading.
    const QString path = writeFile(
        m_folder.filePath("heading.rpt"),
        QStringLiteral("<report title='H'><source name='vwQorAccTransHedDet' order='acd_L1, ach_dat, acd_lne'/>"
                       "<parameter name='frDate' type='date'/>"
                       "<columns><column name='a'/><column name='b' format='amount'/></columns>"
                       "<group by='acd_L1'><header><cell column='a' value='acd_L1'/><cell column='b' "
                       "value=\"%1\"/></header></group>"
                       "<detail><cell column='b' value='acd_dr'/></detail></report>")
            .arg(total)
            .toUtf8());
    StatementRecorder::start();
    ReportEngine* engine = run(path, WithinYear, {{"frDate", "2016/02/01"}});
    StatementRecorder::stop();
    // Only 1101 has debits before 2016/02/01, the 100.00 brought forward; every other account
    // prints 0.00 whichever way it is summed.
    QCOMPARE(linesOf(dump(*engine->document()), "group"),
             (QStringList{"group: | 1101 | 100.00", "group: | 1103 | 0.00", "group: | 3101 | 0.00",
                          "group: | 3102 | 0.00", "group: | 4101 | 0.00"}));
    // One grouped query counts when the database sums, none when the engine does it in its own
    // pass.
    const QStringList grouped = StatementRecorder::statements().filter("GROUP BY \"acd_L1\"", Qt::CaseInsensitive);
    QCOMPARE(grouped.size(), byTheDatabase ? 1 : 0);
}

void TestReportTemplates::emptyParametersAreSuppressed_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("band");
    // The band prints only when both dates are given; an empty or blank-only date suppresses the
    // whole line.
    QTest::newRow("both given") << "2016/01/01"
                                << "2016/12/31" << QStringList{"band: | From 2016/01/01 to 2016/12/31"};
    QTest::newRow("no from-date") << ""
                                  << "2016/12/31" << QStringList{};
    QTest::newRow("no to-date") << "2016/01/01"
                                << "" << QStringList{};
    QTest::newRow("blanks only") << "  "
                                 << "2016/12/31" << QStringList{};
}

void TestReportTemplates::emptyParametersAreSuppressed()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, band);
    ReportEngine* engine = run(fixtures + "/statement.rpt", WithinYear, {{"frDate", from}, {"toDate", to}});
    QCOMPARE(linesOf(dump(*engine->document()), "band"), band);
}

// A one-cell report on the branches prints the expression in its summary.
QString TestReportTemplates::summaryOf(const QString& expression)
{
    // Parameter defaults give the expressions their values: frDate 2016/02/01, grplvl 4, No0Bal 1,
    // and blank with no type or default. The expression is HTML-escaped because it sits in a
    // double-quoted attribute.
    const QString path = writeFile(
        m_folder.filePath("expression.rpt"),
        QStringLiteral(
            "<report title='E'><source name='QorBranches'/>"
            "<parameter name='frDate' type='date' default='2016/02/01'/>"
            "<parameter name='grplvl' type='number' default='4'/>"
            "<parameter name='No0Bal' type='number' default='1'/>"
            "<parameter name='blank'/>"
            "<columns><column name='a'/></columns><summary><cell column='a' value=\"%1\"/></summary></report>")
            .arg(expression.toHtmlEscaped())
            .toUtf8());
    const QStringList summary = linesOf(dump(*run(path, QString())->document()), "summary");
    // Returns what follows "summary: | ", or an empty string when there is no summary line, so a
    // cell that prints nothing and no summary both come back empty.
    return summary.isEmpty() ? QString() : summary.first().mid(QStringLiteral("summary: | ").size());
}

void TestReportTemplates::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("printed");
    QTest::newRow("* before +") << "1 + 2 * 3"
                                << "7";
    QTest::newRow("parentheses") << "(1 + 2) * 3"
                                 << "9";
    // Dividing whole numbers still gives a fraction: 7 / 2 prints 3.5.
    QTest::newRow("division") << "7 / 2"
                              << "3.5";
    // Dividing by nought is not an error here; the cell prints empty.
    QTest::newRow("division by nought prints nothing") << "7 / (2 - 2)"
                                                       << "";
    // In binary floating point 0.1 + 0.2 is not 0.3, so the 1 shows decimals are added exactly;
    // truth values print as 1 and 0.
    QTest::newRow("exact decimals") << "0.1 + 0.2 = 0.3"
                                    << "1";
    // A date parameter compares with a date text: 2016/02/01 falls inside the range.
    QTest::newRow("comparison of dates") << "frDate < '2016/02/10' and frDate >= '2016/02/01'"
                                         << "1";
    QTest::newRow("if then else") << "if grplvl >= 4 then 'deep' else 'shallow'"
                                  << "deep";
    // With grplvl 4, the first test fails and the second, 4 > 3, holds, so "b".
    QTest::newRow("nested if") << "if grplvl > 5 then 'a' else if grplvl > 3 then 'b' else 'c'"
                               << "b";
    // If not took in the whole or, the result would be 0; the 1 shows that not ends before or.
    QTest::newRow("not before or") << "not No0Bal = 1 or grplvl = 4"
                                   << "1";
    // Both comparisons are true, so not of their and gives 0.
    QTest::newRow("not and") << "not (No0Bal = 1 and grplvl = 4)"
                             << "0";
    // A parameter is read alike with or without a leading ?.
    QTest::newRow("bare and ?parameter alike") << "?grplvl = grplvl"
                                               << "1";
    // An untyped parameter with no default reads as an empty text and counts as false.
    QTest::newRow("empty parameter") << "blank = '' and not blank"
                                     << "1";
    QTest::newRow("abs") << "abs(-2.5)"
                         << "2.5";
    QTest::newRow("min and max") << "min(3, 2) & '/' & max(3, 2)"
                                 << "2/3";
    // Halves round away from zero on both sides: 2.345 gives 2.35, -2.345 gives -2.35, and with no
    // digits given 2.5 gives 3.
    QTest::newRow("round half away from zero") << "round(2.345, 2) & ' ' & round(-2.345, 2) & ' ' & round(2.5)"
                                               << "2.35 -2.35 3";
    // Two decimals, rounded, with thousands separators: 1234567.891 prints 1,234,567.89.
    QTest::newRow("amount") << "amount(1234567.891)"
                            << "1,234,567.89";
    // The stored date text's trailing space is accepted before it is formatted day/month/year.
    QTest::newRow("date") << "date('2016/02/01 ', 'dd/MM/yyyy')"
                          << "01/02/2016";
    QTest::newRow("date with month name") << "date(frDate, 'd MMMM yyyy')"
                                          << "1 February 2016";
    // 1250.5 reads as 1,250 riyals and 50 halalas, the fraction taken as hundredths.
    QTest::newRow("words") << "words(1250.5, 'en')"
                           << "One thousand two hundred fifty riyals and fifty halalas";
    QTest::newRow("words, one") << "words(1.01, 'en')"
                                << "One riyal and one halala";
    QTest::newRow("words, tens") << "words(21, 'en')"
                                 << "Twenty-one riyals";
    // 3,000,015 names the millions and the fifteen, with nothing for the empty thousands.
    QTest::newRow("words, millions") << "words(3000015, 'en')"
                                     << "Three million fifteen riyals";
    // A unit pair given as arguments replaces riyals and halalas; a whole amount prints no cents
    // part.
    QTest::newRow("words, own unit") << "words(2, 'en', 'dollar', 'cent')"
                                     << "Two dollars";
    // The Arabic rows cover the same amounts plus the forms that change with the count: two
    // thousand, few and many thousands, two million, and units given by the caller.
    QTest::newRow("Arabic words") << "words(1250.5, 'ar')"
                                  << "ألف ومائتان وخمسون ريالاً وخمسون هللة";
    QTest::newRow("Arabic two thousand") << "words(2000, 'ar')"
                                         << "ألفا ريال";
    QTest::newRow("Arabic thousands, few") << "words(5000, 'ar')"
                                           << "خمسة آلاف ريال";
    QTest::newRow("Arabic thousands, many") << "words(13000, 'ar')"
                                            << "ثلاثة عشر ألف ريال";
    QTest::newRow("Arabic millions") << "words(2000000, 'ar')"
                                     << "مليونا ريال";
    // A unit pair given in Arabic is used exactly as written.
    QTest::newRow("Arabic, own unit as given") << "words(2.03, 'ar', 'دولار', 'سنت')"
                                               << "اثنان دولار وثلاثة سنت";
    QTest::newRow("Arabic twenty-one") << "words(21.75, 'ar')"
                                       << "واحد وعشرون ريالاً وخمس وسبعون هللة";
    QTest::newRow("trim") << "trim('  x ') & '|'"
                          << "x|";
    // Over three branches, consistent with numbers 1 to 3: two have brn_num > 1, and skipping 2
    // sums 1 + 3 = 4.
    QTest::newRow("conditional count") << "count(if brn_num > 1) & ' of ' & count()"
                                       << "2 of 3";
    QTest::newRow("conditional sum") << "sum(brn_num if brn_num <> 2)"
                                     << "4";
}

void TestReportTemplates::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, printed);
    QCOMPARE(summaryOf(expression), printed);
}

void TestReportTemplates::expressionRefusals_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("refusal");
    // Each expected text only has to end the error's text, which may carry more before it.
    QTest::newRow("sum in a sum") << "sum(sum(brn_num))"
                                  << "sum cannot hold another sum";
    QTest::newRow("if without else") << "if 1 then 2"
                                     << "\"if\" without \"else\"";
    QTest::newRow("if without then") << "if 1 else 2"
                                     << "\"if\" without \"then\"";
    // min takes exactly two values; a single value is refused with that count.
    QTest::newRow("too few values") << "min(1)"
                                    << "min takes 2 to 2 values";
    QTest::newRow("dangling operator") << "1 +"
                                       << "a value is missing";
    QTest::newRow("operator word as a value") << "1 and or 2"
                                              << "a value is missing before \"or\"";
    QTest::newRow("unknown function") << "median(1)"
                                      << "unknown function median";
    // 300 ifs nested inside one another, past the limit of 200 that the refusal names.
    QTest::newRow("deep if") << QString("if 1 then ").repeated(300) + "1" + QString(" else 2").repeated(300)
                             << "nested more than 200 deep";
}

void TestReportTemplates::expressionRefusals()
{
    QFETCH(QString, expression);
    QFETCH(QString, refusal);
    // summaryOf must throw EngineError. Returning at all fails the row, and any other exception
    // escapes the test.
    try {
        summaryOf(expression);
        QFAIL("accepted");
    } catch (const EngineError& error) {
        QVERIFY2(error.text().endsWith(refusal), qPrintable(error.text()));
    }
}

void TestReportTemplates::voucherPrintsOnePagePerVoucher()
{
    // Run with no formula, the voucher template is expected to give one page per voucher.
    ReportEngine* engine = run(fixtures + "/voucher.rpt", QString());
    ReportDocument& document = *engine->document();
    QCOMPARE(document.pageCount(), 5);
    const QString dumped = dump(document, true);
    // The dump marks each page with "== page n"; splitting there gives one text per page, and the
    // empty part before the first marker is dropped.
    const QStringList pages = dumped.split(QRegularExpression("== page \\d+\n"), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 5);
    const QString second = pages.at(1);
    // The second page is voucher 2 of 2016/02/10, with 50.25 and 20.00 debited against 70.25
    // credited.
    QCOMPARE(linesOf(second, "group"), QStringList{"group: | Journal Voucher No. 2 | Date 10/02/2016"});
    QCOMPARE(linesOf(second, "detail"),
             (QStringList{"detail: | 1101-0-0-0 |  | 50.25 | ", "detail: | 4101-1-0-0 | salary | 20.00 | ",
                          "detail: | 3101-0-0-0 |  |  | 70.25"}));
    // The footer totals both sides, 50.25 + 20.00 = 70.25, and gives the amount in English and
    // Arabic words.
    QCOMPARE(linesOf(second, "footer"),
             (QStringList{"footer: | Total | 70.25 | 70.25", "footer: | Seventy riyals and twenty-five halalas only",
                          "footer: | فقط سبعون ريالاً وخمس وعشرون هللة لا غير"}));
    // The first and fifth vouchers carry their amounts in words as well, one in English and the
    // other in Arabic.
    QVERIFY(pages.at(0).contains("One hundred riyals only"));
    QVERIFY(pages.at(4).contains("فقط عشرة ريالات لا غير"));
    // The template's own page header and footer, with no logo installed.
    QCOMPARE(linesOf(second, "band"), (QStringList{"band: | Qor Test Traders", "band: | Prepared by | Approved by"}));
    // With the template's own header and footer there is no title line.
    QVERIFY(!second.contains("title:"));
    for (const PageItem& item : document.page(1).items)
        QVERIFY(item.kind != PageItem::Image);
}

void TestReportTemplates::letterParagraphWrapsWithItsFields()
{
    // One letter per account, five counting 1103; the third page is the letter to 3101.
    ReportEngine* engine = run(fixtures + "/letter.rpt", WithinYear, {{"toDate", "2016/12/31"}});
    ReportDocument& document = *engine->document();
    QCOMPARE(document.pageCount(), 5); // one letter per account
    const PageItem* paragraph = nullptr;
    // The last wrapped item on the page is taken as the letter's paragraph.
    for (const PageItem& item : document.page(2).items)
        if (item.wrap)
            paragraph = &item;
    QVERIFY(paragraph);
    // The fields inside the paragraph print as the statement does: 3101's balance on 31/12/2016 is
    // 170.25 credit. The isolate marks around the fields are removed before comparing.
    QVERIFY2(withoutIsolates(paragraph->text)
                 .startsWith("Dear Sir, according to our books the balance of your account 3101-0-0-0 "
                             "on 31/12/2016 was 170.25 credit. Please confirm"),
             qPrintable(paragraph->text));
    // A rectangle taller than three times 10 shows the paragraph wrapped onto several lines.
    QVERIFY2(paragraph->rect.height() > 3 * 10, "the paragraph runs over several lines");
    QVERIFY(paragraph->align.testFlag(Qt::AlignJustify));
}

void TestReportTemplates::paragraphReadsInItsTextsDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reportRightToLeft");
    QTest::addColumn<bool>("rightToLeft");
    // Wraps a value in the isolate marks, as the engine does with fields placed into text.
    const auto isolated = [](const char* value) { return IsolateStart + QString::fromUtf8(value) + IsolateEnd; };
    QTest::newRow("an Arabic note in an English report") << QString::fromUtf8("فاتورة 1042 للعميل") << false << true;
    QTest::newRow("an English note in an Arabic report") << "Rent for March, paid in cash" << true << false;
    // Isolated text does not decide the direction; the English words around the Arabic name do,
    // even in an Arabic report.
    QTest::newRow("an Arabic name put into English text")
        << "Dear " + isolated("شركة النور") + ", please" << true << false;
    // The isolated value is skipped, so the Arabic after it decides: right to left, even in an
    // English report.
    QTest::newRow("a value first, then Arabic")
        << isolated("3101-1-0-0") + QString::fromUtf8(" رقم الحساب") << false << true;
    // A text with no letters takes the report's own direction.
    QTest::newRow("an amount alone, Arabic report") << "-37,500.00" << true << true;
    QTest::newRow("an amount alone, English report") << "-37,500.00" << false << false;
}

void TestReportTemplates::paragraphReadsInItsTextsDirection()
{
    QFETCH(QString, text);
    QFETCH(bool, reportRightToLeft);
    QFETCH(bool, rightToLeft);
    QCOMPARE(paragraphRightToLeft(text, reportRightToLeft), rightToLeft);
}

void TestReportTemplates::cellReadsInItsTextsDirection_data()
{
    QTest::addColumn<QString>("direction"); // the report's
    QTest::addColumn<QString>("format");    // the column's
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("rightToLeft");
    // A period heading in Arabic with two date fields, used by the first four rows.
    const QString period = QString::fromUtf8("text='من {frDate} الى {frDate}'");
    QTest::newRow("Arabic text in an integer column") << "rtl"
                                                      << "integer" << period << true;
    QTest::newRow("Arabic text in an amount column") << "rtl"
                                                     << "amount" << period << true;
    QTest::newRow("Arabic text in a date column") << "rtl"
                                                  << "date" << period << true;
    QTest::newRow("Arabic text in an English report") << "ltr"
                                                      << "integer" << period << true;
    QTest::newRow("English text in an Arabic report") << "rtl"
                                                      << "integer"
                                                      << "text='Branch {grplvl}'" << false;
    // Numbers, amounts and dates in an Arabic report read left to right, whatever the column's
    // format.
    QTest::newRow("a number in an Arabic report") << "rtl"
                                                  << "integer"
                                                  << "value='grplvl'" << false;
    QTest::newRow("a negative amount in an Arabic report") << "rtl"
                                                           << "amount"
                                                           << "value='0 - 37500'" << false;
    QTest::newRow("a date in an Arabic report") << "rtl"
                                                << "date"
                                                << "value='frDate'" << false;
}

// A cell is laid out in its own text's direction, whatever its column's format: an Arabic
// heading spanning a column of numbers still reads from the right.
void TestReportTemplates::cellReadsInItsTextsDirection()
{
    QFETCH(QString, direction);
    QFETCH(QString, format);
    QFETCH(QString, cell);
    QFETCH(bool, rightToLeft);
    // Column a is 50 wide and takes the row's format; the summary cell spans both columns, so its
    // text can run wider than one column.
    const QString path =
        writeFile(m_folder.filePath("direction.rpt"),
                  QStringLiteral("<report title='D' direction='%1'><source name='QorBranches'/>"
                                 "<parameter name='frDate' type='date' default='2016/02/01'/>"
                                 "<parameter name='grplvl' type='number' default='4'/>"
                                 "<columns><column name='a' width='50' format='%2'/><column name='b'/></columns>"
                                 "<summary><cell column='a' span='2' %3/></summary></report>")
                      .arg(direction, format, cell)
                      .toUtf8());
    const Page& page = run(path, QString())->document()->page(0);
    // The first text item in the summary style is the cell under test.
    const auto summary = std::find_if(page.items.cbegin(), page.items.cend(), [](const PageItem& item) {
        return item.style == ItemStyle::Summary && item.kind == PageItem::Text;
    });
    QVERIFY(summary != page.items.cend());
    QCOMPARE(summary->rightToLeft, rightToLeft);
}

// The account number inside Arabic text is isolated, so it reads left to right as typed
// instead of being turned around by the text it stands in.
void TestReportTemplates::arabicTextKeepsTheAccountNumberInOrder()
{
    ReportEngine* engine = run(fixtures + "/letter_ar.rpt", WithinYear, {{"toDate", "2016/12/31"}});
    const PageItem* paragraph = nullptr;
    for (const PageItem& item : engine->document()->page(2).items)
        if (item.wrap)
            paragraph = &item;
    QVERIFY(paragraph);
    // The number as the engine writes it inside text: between isolate marks and followed by a
    // space.
    const QString isolated = IsolateStart + QStringLiteral("3101-0-0-0") + IsolateEnd;
    QVERIFY2(paragraph->text.contains(QString::fromUtf8("حسابكم رقم ") + isolated + u' '), qPrintable(paragraph->text));
    QVERIFY(paragraph->rightToLeft);
    // Laid out right to left, the digits of the number still run left to right on the line.
    QTextLayout layout(paragraph->text);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One very wide line keeps the whole paragraph on it, so every cursor position has an x on
    // that same line.
    line.setLineWidth(1e6);
    layout.endLayout();
    // Cursor places between the number's characters (its two ends border the Arabic text).
    const int start = int(paragraph->text.indexOf(isolated)) + 1;
    QList<double> x;
    // "3101-0-0-0" has ten characters from start, so start+1 to start+9 are the nine places
    // between them; x rising across them means the digits run left to right.
    for (int i = start + 1; i < start + 10; ++i)
        x << line.cursorToX(i);
    QVERIFY2(std::is_sorted(x.cbegin(), x.cend()), "the account number is reversed");
}

void TestReportTemplates::amountsAreNeverCut()
{
    // A debit of 98,765,432,109.99, far too wide for an eight-wide column at the detail size.
    m_installation->db().execInTransaction(
        {"insert into QorAccTransDet values (2, 2, 1, 3, 1101, 0, 0, 0, 98765432109.99, 0, ' ', 0)"});
    const QString path = writeFile(
        m_folder.filePath("narrow.rpt"),
        "<report title='Narrow'><source name='QorAccTransDet' order='acd_dr'/>"
        "<columns><column name='n' width='60'/><column name='dr' width='8' format='amount' align='trailing'/></columns>"
        "<detail><cell column='dr' value='acd_dr'/></detail></report>");
    ReportEngine* engine = run(path, QString());
    const Page& page = engine->document()->page(0);
    const auto widest = std::find_if(page.items.cbegin(), page.items.cend(), [](const PageItem& item) {
        return item.text == QStringLiteral("98,765,432,109.99");
    });
    QVERIFY(widest != page.items.cend());
    // The amount is kept whole rather than cut, and printed in a smaller font than the detail
    // style's.
    QVERIFY(widest->keepWhole);
    QVERIFY2(widest->fontSize > 0 && widest->fontSize < fontPoints(ItemStyle::Detail), "the amount is set smaller");
    // A 1 by 1 image at 2835 dots per meter is 72 dots per inch (2835 × 0.0254 ≈ 72), so the
    // text's advance comes out in points for comparison with the item's width.
    QImage atPoints(1, 1, QImage::Format_ARGB32);
    atPoints.setDotsPerMeterX(2835);
    atPoints.setDotsPerMeterY(2835);
    const QFontMetricsF metrics(reportFont(ItemStyle::Detail, false, widest->fontSize, 72), &atPoints);
    // Allows 2 percent over the item's width for rounding in the measured advance.
    QVERIFY(metrics.horizontalAdvance(widest->text) <= widest->rect.width() * 1.02);
    const auto narrow =
        std::find_if(page.items.cbegin(), page.items.cend(), [](const PageItem& item) { return item.text == "10.00"; });
    QVERIFY(narrow != page.items.cend());
    QCOMPARE(narrow->fontSize, 0.0); // one that fits keeps its size
}

QTEST_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
