// The statement of account window driven by keys: the account check (blank covers every
// account), the formula with only the upper date bound, the two report types and their
// parameters.
#include "ChartFixture.h"
#include "Globals.h"
#include "ReportRecorder.h"
#include "ReportRun.h"
#include "SearchHandOver.h"
#include "UQorAccRepSOAcc.h"
#include "UZNPAccSearch.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Drives the statement of account window through keys and clicks and checks what it hands to the
// report recorder or to the message boxes. Each test gets a fresh fixture from init, with a small
// chart under 3100 and 3101 and a second branch. openWindow sets the upper date to 2016/12/31 and
// puts focus on the account field, so every expected formula starts with toEndOf2016. The
// data-driven tests pair an account as typed with either the one message expected or the account
// clauses added after the date clause. An empty message means the report must run exactly once.
const QString notCorrect = QString::fromUtf8("Account Number is not Correct\rرقم الحساب خطا");
const QString nonNumeric = QString::fromUtf8("non numeric - غير رقمي");
// Only the upper date bound is in the record-selection formula; the from-date travels as a
// parameter, as eachReportTypeGetsBothDates checks.
const QString toEndOf2016 = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");
} // namespace

class TestStatementWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnTheAccount();
    void accountFormula_data();
    void accountFormula();
    void accountCheckOnEnter_data();
    void accountCheckOnEnter();
    void enterChain();
    void eachReportTypeGetsBothDates_data();
    void eachReportTypeGetsBothDates();
    void accountPickListsEveryAccount();

private:
    TFQorAccRepSOAcc* openWindow();
    // Pressing BitPrn is how every test asks for the report; the recorder or the message list then
    // shows the outcome.
    void preview() { QTest::mouseClick(m_window->BitPrn, Qt::LeftButton); }

    // Recreated in init and dropped in cleanup, so each test function starts from a database
    // holding only the rows added in init.
    std::unique_ptr<WindowFixture> m_fixture;
    // Set only by openWindow; tests that open the window themselves keep a local pointer instead.
    TFQorAccRepSOAcc* m_window = nullptr;
};

void TestStatementWindow::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // English captions and the yyyy/MM/dd format are set before any window opens, so typed dates
    // and expected captions match.
    LanguageFlag = EnglishLanguage;
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    Connection& db = m_fixture->db();
    // The chart holds 3100, 3101, 3101-2, 3101-2-0-5 and 3101-0-4; the refusal rows rely on
    // 3101-9, 3102 and the one-digit 3 being absent.
    addAccount(db, parts(3100), QStringLiteral("Revenue"), 1);
    addAccount(db, parts(3101), QStringLiteral("Sales"), 1);
    addAccount(db, parts(3101, 2), QStringLiteral("Local Sales"), 1);
    addAccount(db, parts(3101, 2, 0, 5), QStringLiteral("Retail"));
    addAccount(db, parts(3101, 0, 4), QStringLiteral("Export"));
    // Branch 2 exists so a from-branch of 2 passes the check, while 6 is refused in the branch
    // row.
    db.exec(QString::fromUtf8("insert into QorBranches values ('0002', 2, 'فرع 2 ', 'Branch 2 ')"));
}

void TestStatementWindow::cleanup()
{
    // The pointer is cleared with the fixture so no test reaches a window left over from the
    // previous one.
    m_window = nullptr;
    m_fixture.reset();
}

TFQorAccRepSOAcc* TestStatementWindow::openWindow()
{
    m_window = m_fixture->open<TFQorAccRepSOAcc>();
    // This to-date produces the single upper bound that toEndOf2016 expects.
    retype(m_window->Edit2, QStringLiteral("2016/12/31"));
    m_window->Edit11->setFocus();
    return m_window;
}

void TestStatementWindow::opensOnTheAccount()
{
    // Opened without openWindow so the focus and from-date checked are the window's own defaults.
    TFQorAccRepSOAcc* window = m_fixture->open<TFQorAccRepSOAcc>();
    QVERIFY(window->Edit11->hasFocus());
    QCOMPARE(window->Edit1->text(), QStringLiteral("2016/01/01"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Statement of Accounts"));
    // Only report types 1 and 2 can be chosen; types 3 to 12 are present but disabled.
    QVERIFY(window->RB(1)->isChecked() && window->RB(2)->isEnabled());
    for (int type = 3; type <= 12; ++type)
        QVERIFY(!window->RB(type)->isEnabled());
    QCOMPARE(window->RB(12)->text(), QStringLiteral("Statement of Cash Transaction for a day"));
    QVERIFY(!window->findChild<QLineEdit*>(QStringLiteral("Edit15")));
}

// The account as typed, the branch range, and the formula's account clauses or the refusal.
void TestStatementWindow::accountFormula_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("fromBranch");
    QTest::addColumn<QString>("message"); // empty: the report runs
    QTest::addColumn<QString>("clauses"); // after the date clause
    // 3101-2 splits on the dash into level 1 = 3101 and level 2 = 2, and each level adds one acd_L
    // clause in order.
    QTest::newRow("3101-2") << "3101-2"
                            << ""
                            << ""
                            << " and {vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2";
    // A part of 0 adds no clause, so 3101-0-4 gives clauses for L1 and L3 only.
    QTest::newRow("a part that is 0 has no clause")
        << "3101-0-4"
        << ""
        << ""
        << " and {vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L3} = 4";
    // Leading zeros drop out of the numbers: 02 becomes 2 and 005 becomes 5, and the 0 third part
    // adds no L3 clause.
    QTest::newRow("leading zeros") << "3101-02-0-005"
                                   << ""
                                   << ""
                                   << " and {vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2"
                                      " and {vwQorAccTransHedDet.acd_L4} = 5";
    // With a blank account only the date clause remains, so every account is covered.
    QTest::newRow("blank covers every account") << ""
                                                << ""
                                                << ""
                                                << "";
    // A from-branch of 2 puts its ach_brn clause ahead of the account clauses.
    QTest::newRow("branch before the account")
        << "3101"
        << "2"
        << ""
        << " and {vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.acd_L1} = 3101";
    // An empty part between two dashes is refused as non numeric rather than as an unknown
    // account.
    QTest::newRow("3101--2") << "3101--2"
                             << "" << nonNumeric << "";
    QTest::newRow("unknown account") << "3101-9"
                                     << "" << notCorrect << "";
    QTest::newRow("one digit") << "3"
                               << "" << notCorrect << "";
    // This row has both a bad branch and a bad account, yet only the branch message appears, so
    // the branch is checked first.
    QTest::newRow("branches are checked before the account")
        << "3101--2"
        << "6" << QString::fromUtf8("From Branch Number Error \rمن الفرع خطا") << "";
}

void TestStatementWindow::accountFormula()
{
    QFETCH(QString, account);
    QFETCH(QString, fromBranch);
    QFETCH(QString, message);
    QFETCH(QString, clauses);
    ReportRecorder reports;
    openWindow();
    // The account is set directly rather than typed, so only the checks made on preview decide the
    // outcome.
    m_window->Edit11->setText(account);
    retype(m_window->Edit5, fromBranch);
    preview();
    // A refusal shows exactly one message and sends no report request.
    if (!message.isEmpty()) {
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    QCOMPARE(reports.requests.size(), 1);
    // The formula is compared whole, so the clause order and spacing matter.
    QCOMPARE(reports.requests.first().formula, toEndOf2016 + clauses);
}

void TestStatementWindow::accountCheckOnEnter_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    // The name chains the account and its parents 3101 and 3101-2 with dashes; 3100 is a separate
    // account and is not part of it.
    QTest::newRow("detail account") << "3101-2-0-5"
                                    << ""
                                    << "Sales-Local Sales-Retail";
    QTest::newRow("summary account") << "3101"
                                     << ""
                                     << "Sales";
    QTest::newRow("blank") << ""
                           << ""
                           << "";
    QTest::newRow("empty part") << "3101--2" << nonNumeric << "";
    QTest::newRow("unknown") << "3102" << notCorrect << "";
}

void TestStatementWindow::accountCheckOnEnter()
{
    QFETCH(QString, account);
    QFETCH(QString, message);
    QFETCH(QString, name);
    TFQorAccRepSOAcc* window = openWindow();
    // A stale name is set first, so a blank or refused account must clear the label to pass.
    window->LabAcc->setText(QStringLiteral("a name shown before"));
    typeText(window->Edit11, account);
    press(window, Qt::Key_Return);
    QCOMPARE(window->LabAcc->text(), name);
    if (message.isEmpty()) {
        QVERIFY(m_fixture->messages().boxes().isEmpty());
        // An accepted account sends focus on to the from-date field.
        QVERIFY(window->Edit1->hasFocus());
    } else {
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
        // On refusal focus stays on the account field and the stored parts are reset to an empty
        // AccountParts.
        QVERIFY(window->Edit11->hasFocus());
        QCOMPARE(window->accountParts(), AccountParts());
    }
}

void TestStatementWindow::enterChain()
{
    ReportRecorder reports;
    TFQorAccRepSOAcc* window = openWindow();
    typeText(window->Edit11, QStringLiteral("3101-2"));
    // Return moves focus through the fields in this order, and from the last code field on to the
    // print button.
    for (QLineEdit* edit :
         {window->Edit11, window->Edit1, window->Edit2, window->Edit5, window->Edit6, window->Edit7, window->Edit8}) {
        QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName()));
        press(window, Qt::Key_Return);
    }
    QVERIFY(window->BitPrn->hasFocus());
    // The account field takes "-"; the code fields do not.
    window->Edit5->setFocus();
    typeText(window->Edit5, QStringLiteral("-"));
    QCOMPARE(m_fixture->messages().texts(), QStringList{nonNumeric});
    QCOMPARE(window->Edit11->text(), QStringLiteral("3101-2"));
}

void TestStatementWindow::eachReportTypeGetsBothDates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // Each report type selects its own template under RepsE1Dir.
    QTest::newRow("statement") << 1 << "QorAccRepSOAcc.rpt";
    QTest::newRow("balance confirmation") << 2 << "QorAccRepBalConf.rpt";
}

void TestStatementWindow::eachReportTypeGetsBothDates()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    ReportRecorder reports;
    openWindow();
    typeText(m_window->Edit11, QStringLiteral("3101-2"));
    retype(m_window->Edit1, QStringLiteral("2016/04/01"));
    m_window->RB(type)->click();
    preview();
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    QCOMPARE(request.templatePath, RepsE1Dir + file);
    // Both report types ask for drill-down on engine instance 1.
    QVERIFY(request.drillDown);
    QCOMPARE(request.instance, 1);
    // The from-date reaches the template only as a parameter.
    QCOMPARE(request.formula,
             toEndOf2016
                 + QStringLiteral(" and {vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2"));
    // The parameters come in the order frDate then toDate, each in the window's yyyy/MM/dd format.
    QCOMPARE(request.parameters.size(), 2);
    QCOMPARE(request.parameters.at(0).first, QStringLiteral("frDate"));
    QCOMPARE(parameterText(request.parameters.at(0).second), QStringLiteral("2016/04/01"));
    QCOMPARE(request.parameters.at(1).first, QStringLiteral("toDate"));
    QCOMPARE(parameterText(request.parameters.at(1).second), QStringLiteral("2016/12/31"));
}

void TestStatementWindow::accountPickListsEveryAccount()
{
    TFQorAccRepSOAcc* window = openWindow();
    typeText(window->Edit11, QStringLiteral("3101"));
    // Ctrl+F5 on the account field opens the account search dialog as a child of the window.
    press(window, Qt::Key_F5, Qt::ControlModifier);
    auto* dialog = window->findChild<TFZNPAccSearch*>();
    QVERIFY(dialog);
    // The search uses the all-accounts query whatever was typed, and its pick goes back to Edit11.
    QCOMPARE(AccSearchSql, AllAccountsSql);
    QCOMPARE(SearchTargetEdit.data(), window->Edit11);
    // The typed 3101 is cleared once the pick list opens.
    QVERIFY(window->Edit11->text().isEmpty());
    // The dialog is deleted here so it does not outlive the test.
    delete dialog;
}

QTEST_MAIN(TestStatementWindow)
#include "tst_statementwindow.moc"
