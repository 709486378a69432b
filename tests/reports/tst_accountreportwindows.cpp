// The trial balance and profit and loss windows driven by keys: the trial balance's account
// field (a level prefix of one or two digits or a full account number), its level and
// zero-balance choices and their parameters; the profit and loss statement's fixed account
// range with both date bounds; the refusals of each.
#include "ChartFixture.h"
#include "Globals.h"
#include "ReportRecorder.h"
#include "ReportRun.h"
#include "SqlLiteral.h"
#include "UQorAccRepPrfLoss.h"
#include "UQorAccRepTrailBal.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// The one refusal shared by every data row whose account or prefix has no row in the chart. Texts
// are compared whole, so the window must join its two languages with this exact carriage return.
const QString notCorrect = QString::fromUtf8("Account Number is not Correct\rرقم الحساب خطا");
// Every trial balance formula starts with only the upper date bound, which openTrialBalance types
// into Edit2. The from-date reaches the report only as the frDate parameter, never as a formula
// clause.
const QString upTo2016 = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");

// Flattens a request's parameters into name=value strings in the order the request holds them.
// Comparing against a list therefore also checks the order in which the window passes them.
QStringList parameterTexts(const ReportRequest& request)
{
    QStringList texts;
    for (const auto& [name, value] : request.parameters)
        texts << name + u'=' + parameterText(value);
    return texts;
}
} // namespace

// Each slot runs on a fresh fixture built by init, so windows, messages and database rows from one
// data row never reach the next.
class TestAccountReportWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void trialBalanceOpensOnTheAccount();
    void trialBalanceFormula_data();
    void trialBalanceFormula();
    void trialBalanceAccountOnEnter_data();
    void trialBalanceAccountOnEnter();
    void trialBalanceEnterChain();
    void trialBalanceSecondLayout();
    void profitAndLossOpensOnTheDate();
    void profitAndLossFormula_data();
    void profitAndLossFormula();
    void profitAndLossEnterChain();

private:
    TFQorAccRepTrailBal* openTrialBalance();
    TFQorAccRepPrfLoss* openProfitAndLoss();

    // Owned here and reset in cleanup, so each data row starts from a new database and an empty
    // message log.
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestAccountReportWindows::init()
{
    // The fixture comes first because the globals and chart rows below all go through it or its
    // connection.
    m_fixture = std::make_unique<WindowFixture>();
    // The language and date format are set before any window opens. The slash-separated yyyy/MM/dd
    // format matches the dates the rows type and the date clauses they expect.
    LanguageFlag = EnglishLanguage;
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    Connection& db = m_fixture->db();
    // The chart gives the two-digit prefix 31 a row at 3100, with full accounts under 3101. Rows
    // can then tell the known prefix "31" from unknown ones such as "39" or "7".
    addAccount(db, parts(3100), QStringLiteral("Operating Revenue"), 1);
    addAccount(db, parts(3101), QStringLiteral("Sales"), 1);
    // Account 3101-2 is what the Enter test names "Sales-Local Sales": the parent's name, a dash,
    // then the child's name.
    addAccount(db, parts(3101, 2), QStringLiteral("Local Sales"));
    // The middle part is zero. The "3101-0-5" formula row relies on this to show that a zero part
    // adds no clause.
    addAccount(db, parts(3101, 0, 5), QStringLiteral("Export"));
    // Branches 2, 3 and 4 exist so the branch rows pass, while branch 9 in the trial balance rows
    // has no row and is refused. The key column takes the number padded to width 4 by sql::pad.
    for (int branch : {2, 3, 4})
        db.exec(QStringLiteral("insert into QorBranches values ('%1', %2, 'ف ', 'Branch %2 ')")
                    .arg(sql::pad(branch, 4))
                    .arg(branch));
}

void TestAccountReportWindows::cleanup()
{
    // Destroys the fixture and with it the windows it opened, so no window outlives its row.
    m_fixture.reset();
}

// Presets the to-date so a row types only what it varies. Focus then goes back to the account
// field, where the window opens, so typing and Enter presses start there.
TFQorAccRepTrailBal* TestAccountReportWindows::openTrialBalance()
{
    auto* window = m_fixture->open<TFQorAccRepTrailBal>();
    retype(window->Edit2, QStringLiteral("2016/12/31"));
    window->Edit11->setFocus();
    return window;
}

TFQorAccRepPrfLoss* TestAccountReportWindows::openProfitAndLoss()
{
    // No preset here: every profit and loss row types both of its own dates.
    return m_fixture->open<TFQorAccRepPrfLoss>();
}

void TestAccountReportWindows::trialBalanceOpensOnTheAccount()
{
    // Opened directly, without openTrialBalance, so the initial focus is the window's own and not
    // one set by the helper.
    TFQorAccRepTrailBal* window = m_fixture->open<TFQorAccRepTrailBal>();
    QVERIFY(window->Edit11->hasFocus());
    QCOMPARE(window->windowTitle(), QStringLiteral("Trail Balance"));
    QCOMPARE(window->Edit11->maxLength(), 11);
    // Only report types 1 and 2 are usable; the loop below checks that types 3 to 13 stay
    // disabled.
    QVERIFY(window->RB(1)->isChecked() && window->RB(2)->isEnabled());
    for (int type = 3; type <= 13; ++type)
        QVERIFY(!window->RB(type)->isEnabled());
    QCOMPARE(window->RB(13)->text(), QStringLiteral("Trial Balance for Branches"));
    // Levels 3 to 6 are enabled and 6 is checked. This default is why rows that keep the level
    // expect grplvl=6.
    for (int level = 1; level <= 9; ++level) {
        QCOMPARE(window->LRB(level)->isEnabled(), level >= 3 && level <= 6);
        QCOMPARE(window->LRB(level)->isChecked(), level == 6);
    }
    QVERIFY(!window->CheckBox1->isChecked());
    QCOMPARE(window->CheckBox1->text(), QStringLiteral("Hide Zero Balance"));
    QVERIFY(!window->BitCusPrn->isEnabled());
    // Edit7 must not exist among the window's children at all.
    QVERIFY(!window->findChild<QLineEdit*>(QStringLiteral("Edit7")));
    // Switching to Arabic relabels the controls; the checkbox text and the level group title are
    // checked afterwards.
    window->BitLang->click();
    QCOMPARE(window->CheckBox1->text(), QString::fromUtf8("إخفاء ارصدة الصفرية"));
    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("GroupBoxLevel"))->title(), QString::fromUtf8("مستوى"));
}

// The account as typed, the level and the zero-balance choice, the from-branch; the message or
// the clauses after the date and branch clauses, and the level parameters.
void TestAccountReportWindows::trialBalanceFormula_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("hideZero");
    QTest::addColumn<QString>("fromBranch");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("clauses");
    QTest::addColumn<QStringList>("levelParameters");
    // Rows that keep the default level and the zero choice expect grplvl=6 and No0Bal=0 after the
    // two date parameters.
    const QStringList level6{"grplvl=6", "No0Bal=0"};
    QTest::newRow("every account") << "" << 6 << false << ""
                                   << ""
                                   << "" << level6;
    // A one-digit prefix is matched on acd_lvl1 and padded to four digits, so 3 becomes 3000.
    QTest::newRow("level-1 prefix 3") << "3" << 6 << false << ""
                                      << ""
                                      << " and {vwQorAccTransHedDet.acd_lvl1} = 3000" << level6;
    // A two-digit prefix is matched on acd_lvl2, so 31 becomes 3100.
    QTest::newRow("level-2 prefix 31") << "31" << 6 << false << ""
                                       << ""
                                       << " and {vwQorAccTransHedDet.acd_lvl2} = 3100" << level6;
    // A full account is split on its dashes and each nonzero part gives an acd_L<n> clause. So
    // 3101-0-5 yields L1 = 3101 and L3 = 5, with nothing for L2.
    QTest::newRow("3101-0-5: no clause for the 0")
        << "3101-0-5" << 6 << false << ""
        << ""
        << " and {vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L3} = 5" << level6;
    // The level and the zero-balance choice change only the parameters (grplvl=4, No0Bal=1), never
    // the formula.
    QTest::newRow("level 4, zero balances hidden") << "" << 4 << true << ""
                                                   << ""
                                                   << "" << QStringList{"grplvl=4", "No0Bal=1"};
    // With only a from-branch, the branch clause is an equality, and it comes before the account
    // clause.
    QTest::newRow("branch before the prefix")
        << "3" << 3 << false << "2"
        << ""
        << " and {vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.acd_lvl1} = 3000"
        << QStringList{"grplvl=3", "No0Bal=0"};
    // Prefix 7 has no level-1 row and 39 no level-2 row, so both are refused like malformed text
    // or an unknown account.
    QTest::newRow("prefix without its level row") << "7" << 6 << false << "" << notCorrect << "" << QStringList();
    QTest::newRow("level-2 prefix without its row") << "39" << 6 << false << "" << notCorrect << "" << QStringList();
    QTest::newRow("a lone dash") << "-" << 6 << false << "" << notCorrect << "" << QStringList();
    QTest::newRow("a digit and a dash") << "3-" << 6 << false << "" << notCorrect << "" << QStringList();
    QTest::newRow("unknown account") << "3101-9" << 6 << false << "" << notCorrect << "" << QStringList();
    // An empty part between two dashes gives the non-numeric message rather than the not-correct
    // one.
    QTest::newRow("empty part") << "3101--2" << 6 << false << "" << QString::fromUtf8("non numeric - غير رقمي") << ""
                                << QStringList();
    // Both the branch 9 and the account 7 are wrong, yet only the branch message shows, so
    // branches are checked first and the check stops there.
    QTest::newRow("branches come before the account")
        << "7" << 6 << false << "9" << QString::fromUtf8("From Branch Number Error \rمن الفرع خطا") << ""
        << QStringList();
}

void TestAccountReportWindows::trialBalanceFormula()
{
    QFETCH(QString, account);
    QFETCH(int, level);
    QFETCH(bool, hideZero);
    QFETCH(QString, fromBranch);
    QFETCH(QString, message);
    QFETCH(QString, clauses);
    QFETCH(QStringList, levelParameters);
    // Collects the report requests the print sends during this row; an empty list means nothing
    // was printed.
    ReportRecorder reports;
    TFQorAccRepTrailBal* window = openTrialBalance();
    typeText(window->Edit11, account);
    // The from-date is typed after the account, matching the order of the Enter chain.
    retype(window->Edit1, QStringLiteral("2016/04/01"));
    retype(window->Edit5, fromBranch);
    // Clicking level 6 when it is already checked leaves it checked, so every row can click its
    // level unconditionally.
    window->LRB(level)->click();
    window->CheckBox1->setChecked(hideZero);
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    // A refusal must show exactly one message and send no request.
    if (!message.isEmpty()) {
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    // On success no message box may appear, and exactly one request goes out: layout 1, instance
    // 1, drill-down on.
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    QCOMPARE(request.formula, upTo2016 + clauses);
    QCOMPARE(request.templatePath, RepsE1Dir + QStringLiteral("QorAccRepTrlBal1.rpt"));
    QCOMPARE(request.instance, 1);
    QVERIFY(request.drillDown);
    // Date parameters come first, then the level parameters.
    QCOMPARE(parameterTexts(request), QStringList({"frDate=2016/04/01", "toDate=2016/12/31"}) + levelParameters);
}

void TestAccountReportWindows::trialBalanceAccountOnEnter_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::newRow("level-1 prefix") << "3"
                                    << ""
                                    << "Revenues";
    QTest::newRow("level-2 prefix") << "31"
                                    << ""
                                    << "Operating Revenue";
    QTest::newRow("full account") << "3101-2"
                                  << ""
                                  << "Sales-Local Sales";
    QTest::newRow("blank") << ""
                           << ""
                           << "";
    QTest::newRow("missing prefix") << "8" << notCorrect << "";
}

void TestAccountReportWindows::trialBalanceAccountOnEnter()
{
    QFETCH(QString, account);
    QFETCH(QString, message);
    QFETCH(QString, name);
    TFQorAccRepTrailBal* window = openTrialBalance();
    // Stale text is preset so the test proves Enter overwrites the label, and blanks it for a
    // blank or unknown account.
    window->LabAcc->setText(QStringLiteral("a name shown before"));
    typeText(window->Edit11, account);
    press(window, Qt::Key_Return);
    QCOMPARE(window->LabAcc->text(), name);
    QCOMPARE(m_fixture->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Focus moves on to the from-date only when no message was shown; a refusal keeps focus on the
    // account field.
    QCOMPARE(window->Edit1->hasFocus(), message.isEmpty());
    // A prefix keeps no parts: its clause is on the level column.
    QCOMPARE(window->accountParts(), account == QLatin1String("3101-2") ? parts(3101, 2) : AccountParts());
    // In Arabic the prefix names itself in Arabic.
    if (account == QLatin1String("3")) {
        // The first Enter moved focus to Edit1, so the field is refocused before Enter is pressed
        // again in Arabic.
        window->BitLang->click();
        window->Edit11->setFocus();
        press(window, Qt::Key_Return);
        QCOMPARE(window->LabAcc->text(), QString::fromUtf8("الإيرادات"));
    }
}

void TestAccountReportWindows::trialBalanceEnterChain()
{
    TFQorAccRepTrailBal* window = openTrialBalance();
    // A valid prefix is typed because an account that is refused keeps focus and would stop the
    // chain at its first step.
    typeText(window->Edit11, QStringLiteral("31"));
    // Each Enter moves focus to the next field in this order, and the last Enter lands on the
    // print button.
    for (QLineEdit* edit : {window->Edit11, window->Edit1, window->Edit2, window->Edit5, window->Edit6}) {
        QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName()));
        press(window, Qt::Key_Return);
    }
    QVERIFY(window->BitPrn->hasFocus());
}

void TestAccountReportWindows::trialBalanceSecondLayout()
{
    ReportRecorder reports;
    TFQorAccRepTrailBal* window = openTrialBalance();
    // Report type 2 changes only the layout file, from QorAccRepTrlBal1 to QorAccRepTrlBal2.
    window->RB(2)->click();
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    QCOMPARE(reports.requests.size(), 1);
    QCOMPARE(reports.requests.first().templatePath, RepsE1Dir + QStringLiteral("QorAccRepTrlBal2.rpt"));
}

void TestAccountReportWindows::profitAndLossOpensOnTheDate()
{
    TFQorAccRepPrfLoss* window = openProfitAndLoss();
    QVERIFY(window->Edit1->hasFocus());
    QCOMPARE(window->windowTitle(), QStringLiteral("Profit and Loss"));
    QVERIFY(window->RB(1)->isChecked());
    // Types 2 and 3 are disabled, and the cost-center field exists but is disabled as well.
    QVERIFY(!window->RB(2)->isEnabled() && !window->RB(3)->isEnabled());
    QCOMPARE(window->RB(2)->text(), QStringLiteral("P/L by Cost Center"));
    QVERIFY(!window->BitCusPrn->isEnabled());
    QVERIFY(!window->findChild<QLineEdit*>(QStringLiteral("EditCostCenter1"))->isEnabled());
    // This window has no account field: its Edit11 member is null.
    QVERIFY(!window->Edit11);
}

void TestAccountReportWindows::profitAndLossFormula_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromBranch");
    QTest::addColumn<QString>("toBranch");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("branchClauses");
    // A from-branch and a to-branch give a closed range with >= and <=.
    QTest::newRow("first quarter, branches 2 to 4")
        << "2016/01/01"
        << "2016/03/31"
        << "2"
        << "4"
        << ""
        << " and {vwQorAccTransHedDet.ach_brn} >= 2 and {vwQorAccTransHedDet.ach_brn} <= 4";
    // A from-branch alone gives an equality, as in the trial balance.
    QTest::newRow("one branch") << "2016/01/01"
                                << "2016/03/31"
                                << "3"
                                << ""
                                << ""
                                << " and {vwQorAccTransHedDet.ach_brn} = 3";
    QTest::newRow("every branch") << "2016/01/01"
                                  << "2016/03/31"
                                  << ""
                                  << ""
                                  << ""
                                  << "";
    // Equal bounds are accepted; only a from-date later than the to-date is refused.
    QTest::newRow("one day") << "2016/03/31"
                             << "2016/03/31"
                             << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("dates reversed") << "2016/04/01"
                                    << "2016/03/31"
                                    << ""
                                    << "" << QString::fromUtf8("Date Order Error \rالتاريخ : خطا في الترتيب") << "";
    // A day past the end of its month makes the to-date invalid.
    QTest::newRow("to-date invalid") << "2016/01/01"
                                     << "2016/02/30"
                                     << ""
                                     << "" << QString::fromUtf8("invalid date \r التاريخ خطا") << "";
    // A to-branch without a from-branch is refused rather than read as an upper bound alone.
    QTest::newRow("to-branch without from") << "2016/01/01"
                                            << "2016/03/31"
                                            << ""
                                            << "4" << QString::fromUtf8("To branch Error \rالى الفرع خطا") << "";
    QTest::newRow("branches reversed") << "2016/01/01"
                                       << "2016/03/31"
                                       << "4"
                                       << "2" << QString::fromUtf8("Branch Order Error \rالفرع  : خطا في الترتيب")
                                       << "";
}

void TestAccountReportWindows::profitAndLossFormula()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fromBranch);
    QFETCH(QString, toBranch);
    QFETCH(QString, message);
    QFETCH(QString, branchClauses);
    ReportRecorder reports;
    TFQorAccRepPrfLoss* window = openProfitAndLoss();
    retype(window->Edit1, from);
    retype(window->Edit2, to);
    retype(window->Edit5, fromBranch);
    retype(window->Edit6, toBranch);
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    if (!message.isEmpty()) {
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    // Unlike the trial balance, both date bounds are formula clauses. They follow a fixed acd_L1
    // range of 3000 to 4999, and the branch clauses come last.
    QCOMPARE(request.formula,
             QStringLiteral("{vwQorAccTransHedDet.acd_L1} >= 3000 and {vwQorAccTransHedDet.acd_L1} <= 4999"
                            " and {vwQorAccTransHedDet.ach_dat} >= '%1'"
                            " and {vwQorAccTransHedDet.ach_dat} <= '%2'")
                     .arg(from, to)
                 + branchClauses);
    QCOMPARE(request.templatePath, RepsE1Dir + QStringLiteral("QorAccRepPrfLoss.rpt"));
    // Only the two dates are passed as parameters; there are no level parameters here.
    QCOMPARE(parameterTexts(request), (QStringList{"frDate=" + from, "toDate=" + to}));
}

void TestAccountReportWindows::profitAndLossEnterChain()
{
    TFQorAccRepPrfLoss* window = openProfitAndLoss();
    // Without an account field the chain starts at the from-date and passes four fields before
    // reaching the print button.
    for (QLineEdit* edit : {window->Edit1, window->Edit2, window->Edit5, window->Edit6}) {
        QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName()));
        press(window, Qt::Key_Return);
    }
    QVERIFY(window->BitPrn->hasFocus());
}

// QTEST_MAIN rather than the GUI-less variant, since these tests open widgets.
QTEST_MAIN(TestAccountReportWindows)
#include "tst_accountreportwindows.moc"
