// The trial balances and the profit and loss statement as shipped, run on a small book whose
// figures were worked out by hand: opening vouchers of two branches, movements before, within
// and after the period, a voucher dated on the to-date, an account whose balance comes back to
// nought; then the click chain from the profit and loss statement down to a voucher's PDF.
#include "ChartFixture.h"
#include "DesktopRecorder.h"
#include "Globals.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRunner.h"
#include "SqlLiteral.h"
#include "UQorAccRepPrfLoss.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

namespace {

// One detail line. The amounts are whole numbers, and they are inserted as integers.
struct Line {
    AccountParts account;
    int debit, credit;
};

// The chart of the book: summaries of every level above the accounts posted to.
void addChart(Connection& db)
{
    // The third argument 1 is given only to accounts that have sub-accounts in this chart.
    addAccount(db, parts(1100), QStringLiteral("Current Assets"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    addAccount(db, parts(1101, 1), QStringLiteral("Main Cash"));
    addAccount(db, parts(1101, 2), QStringLiteral("Petty Cash"));
    addAccount(db, parts(1102), QStringLiteral("Banks"), 1);
    addAccount(db, parts(1102, 1), QStringLiteral("National Bank"), 1);
    addAccount(db, parts(1102, 1, 0, 1), QStringLiteral("Current Account"));
    addAccount(db, parts(2100), QStringLiteral("Current Liabilities"), 1);
    addAccount(db, parts(2101), QStringLiteral("Suppliers"));
    addAccount(db, parts(2102), QStringLiteral("Accruals"));
    addAccount(db, parts(3100), QStringLiteral("Operating Revenue"), 1);
    addAccount(db, parts(3101), QStringLiteral("Sales"), 1);
    addAccount(db, parts(3101, 1), QStringLiteral("Local Sales"));
    addAccount(db, parts(3101, 2), QStringLiteral("Export Sales"));
    addAccount(db, parts(3102), QStringLiteral("Services"));
    addAccount(db, parts(4100), QStringLiteral("Operating Expenses"), 1);
    addAccount(db, parts(4101), QStringLiteral("Salaries"));
    addAccount(db, parts(4102), QStringLiteral("Rent"));
    addAccount(db, parts(5100), QStringLiteral("Owners"), 1);
    addAccount(db, parts(5101), QStringLiteral("Capital"));
}

// Writes a header and its numbered lines in one transaction. The key is built from padded branch,
// type and number, and ach_srlkey from padded branch and serial. The date is parsed as yyyy/MM/dd
// and goes in as sql::date returns it; the template adds no quotes around it. Lines are numbered
// from 1 in the order given.
void addVoucher(Connection& db, int branch, int type, int number, int serial, const QString& date,
                const QList<Line>& lines)
{
    QStringList statements;
    statements << QStringLiteral(
                      "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
                      " ach_val) values ('%1', %2, %3, %4, %5, '%6', %7, 0)")
                      .arg(sql::pad(branch, 4) + sql::pad(type, 4) + sql::pad(number, 6))
                      .arg(branch)
                      .arg(type)
                      .arg(number)
                      .arg(serial)
                      .arg(sql::pad(branch, 4) + sql::pad(serial, 9))
                      .arg(sql::date(QDate::fromString(date, QStringLiteral("yyyy/MM/dd"))));
    int lineNumber = 0;
    for (const Line& line : lines)
        statements << QStringLiteral(
                          "insert into QorAccTransDet values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, ' ', 0)")
                          .arg(branch)
                          .arg(type)
                          .arg(number)
                          .arg(++lineNumber)
                          .arg(line.account.L1())
                          .arg(line.account.L2())
                          .arg(line.account.L3())
                          .arg(line.account.L4())
                          .arg(line.debit)
                          .arg(line.credit);
    db.execInTransaction(statements);
}

// The period is February and March 2016. Worked by hand, up to 2016/03/31:
//   opening (before 02/01): Main Cash 1,500 Dr, Petty Cash 200 Dr, Capital 1,200 Cr, Local Sales 500 Cr;
//   movements: Salaries 380 Dr, Main Cash 380 Cr, Petty Cash 150 Dr, Export Sales 150 Cr,
//              Bank 400 Dr, Services 400 Cr, Rent 100 Dr, Suppliers 100 Cr, Accruals 80 Dr and 80 Cr;
//   closing: Dr 1,120 + 350 + 400 + 380 + 100 = 2,350; Cr 100 + 500 + 150 + 400 + 1,200 = 2,350.
void addBook(Connection& db)
{
    const AccountParts mainCash = parts(1101, 1), pettyCash = parts(1101, 2), bank = parts(1102, 1, 0, 1);
    const AccountParts localSales = parts(3101, 1), exportSales = parts(3101, 2), capital = parts(5101);
    // The opening vouchers of both branches are type 0, dated 1900/01/01, before any period.
    addVoucher(db, 1, 0, 1, 0, "1900/01/01", {{mainCash, 1000, 0}, {capital, 0, 1000}});
    addVoucher(db, 2, 0, 1, 0, "1900/01/01", {{pettyCash, 200, 0}, {capital, 0, 200}});
    addVoucher(db, 1, 1, 1, 1, "2016/01/15", {{mainCash, 500, 0}, {localSales, 0, 500}});
    addVoucher(db, 1, 1, 2, 2, "2016/02/10", {{parts(4101), 300, 0}, {mainCash, 0, 300}});
    // Accruals are credited 80 here and debited 80 on 03/10, so the balance comes back to nought.
    // A No0Bal of "1" then hides it.
    addVoucher(db, 1, 1, 3, 3, "2016/02/20", {{parts(4101), 80, 0}, {parts(2102), 0, 80}});
    addVoucher(db, 2, 2, 1, 1, "2016/03/05", {{pettyCash, 150, 0}, {exportSales, 0, 150}});
    addVoucher(db, 1, 1, 4, 4, "2016/03/10", {{parts(2102), 80, 0}, {mainCash, 0, 80}});
    addVoucher(db, 1, 3, 1, 5, "2016/03/20", {{bank, 400, 0}, {parts(3102), 0, 400}});
    // This voucher is dated on the to-date and is kept, because the formulas compare with <=.
    addVoucher(db, 2, 1, 1, 2, "2016/03/31", {{parts(4102), 100, 0}, {parts(2101), 0, 100}});
    // Dated after the to-date, so every formula with 2016/03/31 excludes it.
    addVoucher(db, 1, 1, 5, 6, "2016/04/02", {{mainCash, 999, 0}, {localSales, 0, 999}});
}

QString toDateFormula(const QString& to)
{
    // Dates are compared as yyyy/MM/dd strings, where string order follows calendar order.
    return QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '%1'").arg(to);
}

QString profitAndLossFormula(const QString& from, const QString& to)
{
    // In this chart, L1 from 3000 to 4999 covers the revenue and expense accounts. Both ends of
    // the date range are inclusive.
    return QStringLiteral("{vwQorAccTransHedDet.acd_L1} >= 3000 and {vwQorAccTransHedDet.acd_L1} <= 4999"
                          " and {vwQorAccTransHedDet.ach_dat} >= '%1' and {vwQorAccTransHedDet.ach_dat} <= '%2'")
        .arg(from, to);
}

// The heading (or line) items of a page whose text is `text`.
const PageItem* itemShowing(ReportEngine& engine, const QString& text, ItemStyle style)
{
    // Returns the first item on any page that has the style, a drill target, and the text once
    // isolates are stripped. The pointer points into the engine's document.
    ReportDocument& document = *engine.document();
    for (int page = 0; page < document.pageCount(); ++page)
        for (const PageItem& item : document.page(page).items)
            if (item.style == style && item.drill && withoutIsolates(item.text) == text)
                return &item;
    return nullptr;
}

} // namespace

class TestAccountReports : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void trialBalance1_data();
    void trialBalance1();
    void trialBalance2();
    void profitAndLoss_data();
    void profitAndLoss();
    void arabicTemplatesRun();
    void clickChainFromProfitAndLossToTheAttachment();

private:
    ReportEngine* run(const QString& file, const QString& formula, const QList<QPair<QString, QString>>& parameters,
                      const QString& folder = RepsE1Dir);

    // cleanup drops `m_owner` before `m_fixture`, the reverse of the order init creates them.
    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<QWidget> m_owner;
};

void TestAccountReports::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    LanguageFlag = EnglishLanguage;
    // This format matches the yyyy/MM/dd literals used in the formulas and parameters.
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    addChart(m_fixture->db());
    addBook(m_fixture->db());
    m_owner = std::make_unique<QWidget>();
}

void TestAccountReports::cleanup()
{
    m_owner.reset();
    m_fixture.reset();
}

ReportEngine* TestAccountReports::run(const QString& file, const QString& formula,
                                      const QList<QPair<QString, QString>>& parameters, const QString& folder)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    // The report runs without showing a preview, so the tests read its pages directly.
    engine->setPreviewShown(false);
    ReportRequest request;
    request.templatePath = folder + file;
    request.formula = formula;
    request.drillDown = true;
    for (const auto& [name, value] : parameters)
        request.parameters.append({name, value});
    runSteps(*engine, request);
    return engine;
}

// grplvl and No0Bal are passed as strings, the way the report's parameters take them.
void TestAccountReports::trialBalance1_data()
{
    QTest::addColumn<QString>("grplvl");
    QTest::addColumn<QString>("noZero");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("totals");
    // Account, name, opening Dr and Cr, the period's Dr and Cr, closing Dr and Cr.
    const QString a1000 = "group: | 1000 | Assets | 1,700.00 |  | 550.00 | 380.00 | 1,870.00 | ";
    const QString a1100 = "group: | 1100 | Current Assets | 1,700.00 |  | 550.00 | 380.00 | 1,870.00 | ";
    // For example, Cash opens at 1,500 + 200 = 1,700 Dr. The period adds 150 Dr (petty cash) and
    // 380 Cr (main cash, 300 + 80), so it closes at 1,700 + 150 - 380 = 1,470 Dr.
    const QString a1101 = "group: | 1101 | Cash | 1,700.00 |  | 150.00 | 380.00 | 1,470.00 | ";
    const QString a11011 = "group: | 1101-1 | Main Cash | 1,500.00 |  |  | 380.00 | 1,120.00 | ";
    const QString a11012 = "group: | 1101-2 | Petty Cash | 200.00 |  | 150.00 |  | 350.00 | ";
    const QString a1102 = "group: | 1102 | Banks |  |  | 400.00 |  | 400.00 | ";
    const QString a11021 = "group: | 1102-1 | National Bank |  |  | 400.00 |  | 400.00 | ";
    const QString a1102101 = "group: | 1102-1-0-1 | Current Account |  |  | 400.00 |  | 400.00 | ";
    const QString l2000 = "group: | 2000 | Liabilities |  |  | 80.00 | 180.00 |  | 100.00";
    const QString l2100 = "group: | 2100 | Current Liabilities |  |  | 80.00 | 180.00 |  | 100.00";
    const QString l2101 = "group: | 2101 | Suppliers |  |  |  | 100.00 |  | 100.00";
    const QString l2102 = "group: | 2102 | Accruals |  |  | 80.00 | 80.00 |  | ";
    const QString r3000 = "group: | 3000 | Revenues |  | 500.00 |  | 550.00 |  | 1,050.00";
    const QString r3100 = "group: | 3100 | Operating Revenue |  | 500.00 |  | 550.00 |  | 1,050.00";
    const QString r3101 = "group: | 3101 | Sales |  | 500.00 |  | 150.00 |  | 650.00";
    const QString r31011 = "group: | 3101-1 | Local Sales |  | 500.00 |  |  |  | 500.00";
    const QString r31012 = "group: | 3101-2 | Export Sales |  |  |  | 150.00 |  | 150.00";
    const QString r3102 = "group: | 3102 | Services |  |  |  | 400.00 |  | 400.00";
    const QString e4000 = "group: | 4000 | Expenses |  |  | 480.00 |  | 480.00 | ";
    const QString e4100 = "group: | 4100 | Operating Expenses |  |  | 480.00 |  | 480.00 | ";
    const QString e4101 = "group: | 4101 | Salaries |  |  | 380.00 |  | 380.00 | ";
    const QString e4102 = "group: | 4102 | Rent |  |  | 100.00 |  | 100.00 | ";
    const QString q5000 = "group: | 5000 | Equity |  | 1,200.00 |  |  |  | 1,200.00";
    const QString q5100 = "group: | 5100 | Owners |  | 1,200.00 |  |  |  | 1,200.00";
    const QString q5101 = "group: | 5101 | Capital |  | 1,200.00 |  |  |  | 1,200.00";
    // The opening is 1,500 + 200 on the Dr side against 1,200 + 500 on the Cr side. The period's
    // debits are 300 + 80 + 150 + 80 + 400 + 100 = 1,110, matched by the credits. The closing is
    // 2,350 on each side.
    const QString balanced = "summary: | Total | 1,700.00 | 1,700.00 | 1,110.00 | 1,110.00 | 2,350.00 | 2,350.00";
    // The formula reaches back to the start of the book. frDate splits what falls before 02/01
    // into the opening columns and the rest into the period.
    const QString all = toDateFormula("2016/03/31");

    QTest::newRow("every level, zero balances shown")
        << "6"
        << "0" << all
        << QStringList{a1000, a1100, a1101,  a11011, a11012, a1102, a11021, a1102101, l2000, l2100, l2101, l2102, r3000,
                       r3100, r3101, r31011, r31012, r3102,  e4000, e4100,  e4101,    e4102, q5000, q5100, q5101}
        << balanced;
    // Level 3 drops the account lines below 1101, 1102 and 3101. No0Bal "1" drops Accruals (2102),
    // whose period debit and credit cancel.
    QTest::newRow("down to level 3, zero balances hidden")
        << "3"
        << "1" << all << QStringList{a1000, a1100, a1101, a1102, l2000, l2100, l2101, r3000, r3100,
                                     r3101, r3102, e4000, e4100, e4101, e4102, q5000, q5100, q5101}
        << balanced;
    // Branch 2 alone: its opening, the export sale and the rent of the to-date.
    QTest::newRow("branch 2, level 4")
        << "4"
        << "0" << all + " and {vwQorAccTransHedDet.ach_brn} = 2"
        << QStringList{"group: | 1000 | Assets | 200.00 |  | 150.00 |  | 350.00 | ",
                       "group: | 1100 | Current Assets | 200.00 |  | 150.00 |  | 350.00 | ",
                       "group: | 1101 | Cash | 200.00 |  | 150.00 |  | 350.00 | ",
                       a11012,
                       "group: | 2000 | Liabilities |  |  |  | 100.00 |  | 100.00",
                       "group: | 2100 | Current Liabilities |  |  |  | 100.00 |  | 100.00",
                       l2101,
                       "group: | 3000 | Revenues |  |  |  | 150.00 |  | 150.00",
                       "group: | 3100 | Operating Revenue |  |  |  | 150.00 |  | 150.00",
                       "group: | 3101 | Sales |  |  |  | 150.00 |  | 150.00",
                       r31012,
                       "group: | 4000 | Expenses |  |  | 100.00 |  | 100.00 | ",
                       "group: | 4100 | Operating Expenses |  |  | 100.00 |  | 100.00 | ",
                       e4102,
                       "group: | 5000 | Equity |  | 200.00 |  |  |  | 200.00",
                       "group: | 5100 | Owners |  | 200.00 |  |  |  | 200.00",
                       "group: | 5101 | Capital |  | 200.00 |  |  |  | 200.00"}
        << "summary: | Total | 200.00 | 200.00 | 250.00 | 250.00 | 450.00 | 450.00";
    // The day before the rent: everything but the voucher of 03/31.
    QTest::newRow("up to the day before, level 1")
        << "1"
        << "0" << toDateFormula("2016/03/30")
        << QStringList{a1000, "group: | 2000 | Liabilities |  |  | 80.00 | 80.00 |  | ", r3000,
                       "group: | 4000 | Expenses |  |  | 380.00 |  | 380.00 | ", q5000}
        << "summary: | Total | 1,700.00 | 1,700.00 | 1,010.00 | 1,010.00 | 2,250.00 | 2,250.00";
}

void TestAccountReports::trialBalance1()
{
    QFETCH(QString, grplvl);
    QFETCH(QString, noZero);
    QFETCH(QString, formula);
    QFETCH(QStringList, groups);
    QFETCH(QString, totals);
    ReportEngine* engine =
        run(QStringLiteral("QorAccRepTrlBal1.rpt"), formula,
            {{"frDate", "2016/02/01"}, {"toDate", "2016/03/31"}, {"grplvl", grplvl}, {"No0Bal", noZero}});
    // Blanks are kept, so empty cells show as "|  |" and each figure keeps its column.
    const QString dumped = dump(*engine->document(), true);
    QCOMPARE(linesOf(dumped, "group"), groups);
    QCOMPARE(linesOf(dumped, "summary"), QStringList{totals});
    // These runs print group and summary rows only, and no detail row.
    QVERIFY(linesOf(dumped, "detail").isEmpty());
}

// The second layout: the opening balance as one signed figure.
void TestAccountReports::trialBalance2()
{
    // Only the revenue accounts, at every level. The 500 credit opening of Local Sales shows as
    // -500.00 in a single opening column.
    ReportEngine* engine = run(QStringLiteral("QorAccRepTrlBal2.rpt"),
                               toDateFormula("2016/03/31") + " and {vwQorAccTransHedDet.acd_lvl1} = 3000",
                               {{"frDate", "2016/02/01"}, {"toDate", "2016/03/31"}, {"grplvl", "6"}, {"No0Bal", "0"}});
    const QString dumped = dump(*engine->document(), true);
    QCOMPARE(linesOf(dumped, "group"), (QStringList{
                                           "group: | 3000 | Revenues | -500.00 |  | 550.00 |  | 1,050.00",
                                           "group: | 3100 | Operating Revenue | -500.00 |  | 550.00 |  | 1,050.00",
                                           "group: | 3101 | Sales | -500.00 |  | 150.00 |  | 650.00",
                                           "group: | 3101-1 | Local Sales | -500.00 |  |  |  | 500.00",
                                           "group: | 3101-2 | Export Sales |  |  | 150.00 |  | 150.00",
                                           "group: | 3102 | Services |  |  | 400.00 |  | 400.00",
                                       }));
    QCOMPARE(linesOf(dumped, "summary"), QStringList{"summary: | Total | -500.00 | 0.00 | 550.00 | 0.00 | 1,050.00"});
}

void TestAccountReports::profitAndLoss_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("body");
    const QString revenues = "group: | 3000 | Revenues | 550.00";
    // Revenues 150 + 400 = 550 less expenses 380 + 100 = 480 gives a net profit of 70.
    QTest::newRow("February and March: a profit") << profitAndLossFormula("2016/02/01", "2016/03/31")
                                                  << QStringList{revenues,
                                                                 "group: | 3100 | Operating Revenue | 550.00",
                                                                 "group: | 3101 | Sales | 150.00",
                                                                 "group: | 3101-2 | Export Sales | 150.00",
                                                                 "group: | 3102 | Services | 400.00",
                                                                 "footer: | Total Revenues | 550.00",
                                                                 "group: | 4000 | Expenses | 480.00",
                                                                 "group: | 4100 | Operating Expenses | 480.00",
                                                                 "group: | 4101 | Salaries | 380.00",
                                                                 "group: | 4102 | Rent | 100.00",
                                                                 "footer: | Total Expenses | 480.00",
                                                                 "summary: | Total Revenues | 550.00",
                                                                 "summary: | Total Expenses | 480.00",
                                                                 "summary: | Net Profit for the Period | 70.00"};
    // Branch 2: the export sale of 150 less the rent of 100 gives 50.
    QTest::newRow("branch 2") << profitAndLossFormula("2016/02/01", "2016/03/31")
                                     + " and {vwQorAccTransHedDet.ach_brn} = 2"
                              << QStringList{"group: | 3000 | Revenues | 150.00",
                                             "group: | 3100 | Operating Revenue | 150.00",
                                             "group: | 3101 | Sales | 150.00",
                                             "group: | 3101-2 | Export Sales | 150.00",
                                             "footer: | Total Revenues | 150.00",
                                             "group: | 4000 | Expenses | 100.00",
                                             "group: | 4100 | Operating Expenses | 100.00",
                                             "group: | 4102 | Rent | 100.00",
                                             "footer: | Total Expenses | 100.00",
                                             "summary: | Total Revenues | 150.00",
                                             "summary: | Total Expenses | 100.00",
                                             "summary: | Net Profit for the Period | 50.00"};
    // February alone holds only the salaries (300 + 80 = 380) and no revenue. No revenue group is
    // printed, Total Revenues reads 0.00, and the result is a loss of 380.
    QTest::newRow("February: a loss") << profitAndLossFormula("2016/02/01", "2016/02/29")
                                      << QStringList{"group: | 4000 | Expenses | 380.00",
                                                     "group: | 4100 | Operating Expenses | 380.00",
                                                     "group: | 4101 | Salaries | 380.00",
                                                     "footer: | Total Expenses | 380.00",
                                                     "summary: | Total Revenues | 0.00",
                                                     "summary: | Total Expenses | 380.00",
                                                     "summary: | Net Loss for the Period | 380.00"};
}

void TestAccountReports::profitAndLoss()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, body);
    // frDate and toDate stay fixed, and only the formula changes the period between rows.
    ReportEngine* engine =
        run(QStringLiteral("QorAccRepPrfLoss.rpt"), formula, {{"frDate", "2016/02/01"}, {"toDate", "2016/03/31"}});
    const QString dumped = dump(*engine->document(), true);
    // Only the group, footer and summary rows are compared, in printed order.
    QCOMPARE(dumped.split(u'\n').filter(QRegularExpression(QStringLiteral("^(group|footer|summary):"))), body);
}

void TestAccountReports::arabicTemplatesRun()
{
    for (const QString& folder : {RepsA1Dir, RepsA2Dir, RepsE2Dir}) {
        // grplvl and No0Bal are left to the template here.
        ReportEngine* engine = run(QStringLiteral("QorAccRepTrlBal1.rpt"), toDateFormula("2016/03/31"),
                                   {{"frDate", "2016/02/01"}, {"toDate", "2016/03/31"}}, folder);
        // Right to left, the closing columns come first.
        QVERIFY(linesOf(dump(*engine->document(), true), "summary").first().contains("2,350.00 | 2,350.00"));
        engine = run(QStringLiteral("QorAccRepPrfLoss.rpt"), profitAndLossFormula("2016/02/01", "2016/03/31"),
                     {{"frDate", "2016/02/01"}, {"toDate", "2016/03/31"}}, folder);
        // The last summary row carries the net profit of 70.
        QVERIFY(linesOf(dump(*engine->document(), true), "summary").last().contains("| 70.00"));
    }
    ReportEngine* engine =
        run(QStringLiteral("QorAccRepTrlBal2.rpt"), toDateFormula("2016/03/31"), {{"frDate", "2016/02/01"}}, RepsA1Dir);
    const QStringList groups = linesOf(dump(*engine->document(), true), "group");
    // In this layout the cells of a row run the other way: figures first, name and code last.
    QVERIFY(groups.contains(QString::fromUtf8("group: | 150.00 |  | 150.00 |  |  | ح Export Sales | 3101-2")));
}

// The user previews the profit and loss statement and clicks down: the sales group, an
// account of its trial balance, a line of the statement, a line of the voucher.
void TestAccountReports::clickChainFromProfitAndLossToTheAttachment()
{
    // An empty file at the path the final click is expected to open.
    QDir().mkpath(InstallDir + QStringLiteral("JVPic/2"));
    QFile pdf(InstallDir + QStringLiteral("JVPic/2/1.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    // Records what gets opened, and the test reads it back through opened().
    DesktopRecorder desktop;
    installReportEngine();
    auto* window = m_fixture->open<TFQorAccRepPrfLoss>();
    retype(window->Edit1, QStringLiteral("2016/02/01"));
    retype(window->Edit2, QStringLiteral("2016/03/31"));
    // Printing from the window runs the report as engine instance 1. Each click below opens the
    // next instance.
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    auto instance = [window](int number) {
        // Instances are found by object name, "Crpe1", "Crpe2" and so on.
        return window->findChild<ReportEngine*>(QStringLiteral("Crpe%1").arg(number));
    };

    const PageItem* sales = itemShowing(*instance(1), QStringLiteral("3101"), ItemStyle::GroupHead);
    QVERIFY(sales);
    // Clicking the 3101 group opens the second trial balance for that account up to the to-date,
    // at level 6. Both previews remain.
    instance(1)->itemClicked(*sales->drill, sales->fieldIndex);
    QCOMPARE(instance(2)->reportName(), RepsE1Dir + QStringLiteral("QorAccRepTrlBal2.rpt"));
    QCOMPARE(instance(2)->selectionFormula(),
             QStringLiteral("{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.ach_dat} <= '2016/03/31'"));
    QCOMPARE(instance(2)->parameterValue(QStringLiteral("grplvl")), QStringLiteral("6"));
    QVERIFY(instance(1)->preview() && instance(2)->preview());

    const PageItem* exportSales = itemShowing(*instance(2), QStringLiteral("3101-2"), ItemStyle::GroupHead);
    QVERIFY(exportSales);
    // Clicking the 3101-2 group opens that account's statement with L1 and L2 fixed.
    instance(2)->itemClicked(*exportSales->drill, exportSales->fieldIndex);
    QCOMPARE(instance(3)->reportName(), RepsE1Dir + QStringLiteral("QorAccRepSOAcc.rpt"));
    QCOMPARE(instance(3)->selectionFormula(),
             QStringLiteral("{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2"
                            " and {vwQorAccTransHedDet.ach_dat} <= '2016/03/31'"));

    const PageItem* line = itemShowing(*instance(3), QStringLiteral("150.00"), ItemStyle::Detail);
    QVERIFY(line);
    // The 150.00 line is the export sale of branch 2, type 2, number 1, so the next report selects
    // that voucher.
    instance(3)->itemClicked(*line->drill, line->fieldIndex);
    QCOMPARE(instance(4)->selectionFormula(),
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_typ} = 2"
                            " and {vwQorAccTransHedDet.ach_num} = 1"));

    const PageItem* voucherLine = itemShowing(*instance(4), QStringLiteral("150.00"), ItemStyle::Detail);
    QVERIFY(voucherLine);
    // Clicking a voucher line opens the attachment created at the start, and no message box
    // appears.
    instance(4)->itemClicked(*voucherLine->drill, voucherLine->fieldIndex);
    QCOMPARE(desktop.opened(), QStringList{InstallDir + QStringLiteral("JVPic/2/1.pdf")});
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    // Every level keeps its own preview visible after the deeper ones open.
    for (int number = 1; number <= 4; ++number)
        QVERIFY2(instance(number)->preview()->isVisible(), "every level keeps its own preview");
}

// QTEST_MAIN supplies main(), and each data-driven test runs once per row.
QTEST_MAIN(TestAccountReports)
#include "tst_accountreports.moc"
