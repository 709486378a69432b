// The chart window driven by keys and tree clicks: opening, proposals, saving each level with
// its index row and its parent's flag, refusals, a failing save, deletion, search and print.
#include "ChartFixture.h"
#include "ChartTree.h"
#include "EngineInspection.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportRecorder.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"
#include "UQorAccChart.h"
#include "UZNPAccSearch.h"
#include "UZNPDataModule.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Drives the chart-of-accounts window TFQorAccChart and the account search dialog TFZNPAccSearch
// under Qt Test, with one fresh WindowFixture per test. Each test seeds accounts with addAccount
// and parts, sometimes posts a line with postLine, and opens the window. It then works the window
// with tree clicks and function keys: F6 toggles between browsing and insert mode, F7 saves, F9
// deletes, F10 prints and Ctrl+F1/F2/F3 search. Results are read back from widgets, from the
// fixture's message recorder, from SQL captured by StatementRecorder and from the database through
// count.
class TestChartWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheLevelOneAccounts();
    void levelSixUnderLevelThreeOpensOnPageSix();
    void treeKeysMoveAndStopAtTheEnds();
    void proposalsForANewChild_data();
    void proposalsForANewChild();
    void savesEveryLevelWithItsIndexRowAndParentFlag();
    void failingSaveLeavesNothingBehind();
    void refusals_data();
    void refusals();
    void levelTwoEntryMayNameAnotherLevelOne();
    void emailCheck_data();
    void emailCheck();
    void apostropheInANameIsSavedAndShownBack();
    void deleteResetsTheParentFlag();
    void deleteRefusesAccountsWithChildrenOrLines();
    void typedNumberJumpsOnPageThree();
    void searchOnTheCurrentPage();
    void printsTheWholeChart();
    void accountSearchFillsFourGridColumns();
    void accountSearchTakesAQuoteLiterally();

private:
    TFQorAccChart* openWindow();
    void clickNode(const QString& beginning);
    // Returns the first value of the statement's result as a 64-bit integer, so it serves both
    // count(*) queries and acc_typ lookups; a null value also comes back as 0, which is why the
    // save test checks for null separately.
    qint64 count(const QString& statement) { return m_fixture->installation().db().scalar(statement).toLongLong(); }

    // Rebuilt by init and released by cleanup, so every test starts from the same seeded
    // installation, whose level one holds five accounts from 1000 Assets to 5000 Equity.
    std::unique_ptr<WindowFixture> m_fixture;
    // Set by openWindow and read by clickNode, so clickNode only works after a window has been
    // opened.
    TFQorAccChart* m_window = nullptr;
};

void TestChartWindow::init()
{
    // A new fixture per test keeps accounts and recorded messages from one test out of the next.
    m_fixture = std::make_unique<WindowFixture>();
    // English is chosen before any window opens; many messages still carry both languages, as the
    // expected strings show.
    LanguageFlag = EnglishLanguage;
}

void TestChartWindow::cleanup()
{
    // Statement recording is stopped here because the tests that start it never stop it, and a
    // test that fails part way leaves early.
    m_window = nullptr;
    m_fixture.reset();
    StatementRecorder::stop();
}

TFQorAccChart* TestChartWindow::openWindow()
{
    // Keeping the opened window in m_window lets clickNode reach its tree.
    m_window = m_fixture->open<TFQorAccChart>();
    return m_window;
}

void TestChartWindow::clickNode(const QString& beginning)
{
    // Clicks a node whose text begins with the given words; on failure those words are reported,
    // and since QVERIFY2 only returns from this helper, the calling test goes on and fails at its
    // next check.
    QVERIFY2(::clickNode(m_window->TreeView1, beginning), qPrintable(beginning));
}

void TestChartWindow::opensOnTheLevelOneAccounts()
{
    TFQorAccChart* window = openWindow();
    // Tree texts are the code, two spaces and the name, as in "1000  Assets".
    QCOMPARE(window->TreeView1->topLevelItemCount(), 5);
    QCOMPARE(window->TreeView1->topLevelItem(0)->text(0), QStringLiteral("1000  Assets"));
    QCOMPARE(window->level(), 1);
    QCOMPARE(window->PageControl1->currentIndex(), 0);
    // Page one shows the selected level-one account read-only, and StaticTot counts the accounts
    // on the current level, here five.
    QCOMPARE(window->Edit32->text(), QStringLiteral("Assets"));
    QCOMPARE(window->Edit30->text(), QStringLiteral("1"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("5"));
    QVERIFY(window->Edit32->isReadOnly());
    // Page 2 has no account yet: it opens in insert mode with the first proposal.
    window->PageControl1->setCurrentIndex(1);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->level(), 2);
    // The level-2 proposal is two digits: with the level-one digit 1 in Edit33, "11" stands for
    // account 1100.
    QCOMPARE(window->Edit34->text(), QStringLiteral("11"));
    QCOMPARE(window->Edit33->text(), QStringLiteral("1"));
    QCOMPARE(window->LabLvl1_2->text(), QStringLiteral("Assets"));
    // A tab click does nothing in insert mode.
    window->PageControl1->setCurrentIndex(4);
    QCOMPARE(window->PageControl1->currentIndex(), 1);
    // Save 1100; under it, with no level-3 account yet, 1101 is proposed.
    typeText(window->Edit36, QStringLiteral("Current Assets"));
    // F7 saves 1100, F6 leaves insert mode and rebuilds the tree so 1100 can be clicked, and the
    // second F6 opens insert mode one level below the selected node.
    press(window, Qt::Key_F7);
    press(window, Qt::Key_F6);
    clickNode(QStringLiteral("1100"));
    press(window, Qt::Key_F6);
    QCOMPARE(window->level(), 3);
    // With no level-3 account under 1100 yet, the first proposal is the parent code plus one: 1100
    // gives 1101.
    QCOMPARE(window->Edit1->text(), QStringLiteral("1101"));
    QCOMPARE(window->LabLvl2_3->text(), QStringLiteral("Current Assets"));
    QVERIFY(window->Edit2->hasFocus());
}

void TestChartWindow::levelSixUnderLevelThreeOpensOnPageSix()
{
    Connection& db = m_fixture->installation().db();
    // The trailing 1 is passed only for accounts that get children, matching the acc_typ 1 the
    // window writes for parents; parts(1103, 0, 0, n) leaves the level-4 and level-5 parts at
    // zero, so these accounts hang directly under 1103 at level 6.
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1103), QStringLiteral("Customers"), 1);
    addAccount(db, parts(1103, 0, 0, 1), QStringLiteral("Al Noor"));
    addAccount(db, parts(1103, 0, 0, 2), QStringLiteral("Gulf Co"));
    openWindow();
    QTreeWidgetItem* customers = findNode(m_window->TreeView1, QStringLiteral("1103"));
    QCOMPARE(customers->childCount(), 2);
    QCOMPARE(customers->child(1)->text(0), QStringLiteral("0002  Gulf Co"));
    clickNode(QStringLiteral("0002  Gulf Co"));
    // Level 6 is page index 5; Edit13 to Edit16 show the four parts 1103, 0, 0, 2, and the labels
    // show the names of the level-3 and level-2 ancestors.
    QCOMPARE(m_window->level(), 6);
    QCOMPARE(m_window->PageControl1->currentIndex(), 5);
    QCOMPARE(m_window->Edit13->text(), QStringLiteral("1103"));
    QCOMPARE(m_window->Edit14->text(), QStringLiteral("0"));
    QCOMPARE(m_window->Edit15->text(), QStringLiteral("0"));
    QCOMPARE(m_window->Edit16->text(), QStringLiteral("2"));
    QCOMPARE(m_window->Edit18->text(), QStringLiteral("Gulf Co"));
    QCOMPARE(m_window->LabLvl3_6->text(), QStringLiteral("Customers"));
    QCOMPARE(m_window->LabLvl2_6->text(), QStringLiteral("Current"));
    // Gulf Co is the second of two siblings, so Next is disabled while Previous stays enabled.
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("2"));
    QCOMPARE(m_window->StaticTot->text(), QStringLiteral("2"));
    QVERIFY(!m_window->BitNext->isEnabled());
    QVERIFY(m_window->BitPrev->isEnabled());
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestChartWindow::treeKeysMoveAndStopAtTheEnds()
{
    openWindow();
    QTreeWidget* tree = m_window->TreeView1;
    tree->setFocus();
    // Up on the first item keeps it current, and the account fields follow whichever tree item is
    // current.
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("1000  Assets"));
    QCOMPARE(m_window->Edit32->text(), QStringLiteral("Assets"));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("2000  Liabilities"));
    QCOMPARE(m_window->Edit32->text(), QStringLiteral("Liabilities"));
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("2"));
    // Five more Down presses from item two would pass the end; the current item stops at the
    // fifth, 5000 Equity, and StaticCur stops at 5.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("5000  Equity"));
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("5"));
}

void TestChartWindow::proposalsForANewChild_data()
{
    // Each row names the node to click, the object name of the line edit that holds the proposal,
    // and the proposal expected after F6.
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("proposal");
    // With 1100 seeded under 1000, the next level-2 proposal is 12, meaning 1200; under 2000,
    // where 2100 is seeded, it is 22.
    QTest::newRow("next level 2 under 1000") << "1000"
                                             << "Edit34"
                                             << "12";
    QTest::newRow("next level 2 under 2000") << "2000"
                                             << "Edit34"
                                             << "22";
    // The level-3 proposal follows the highest child rather than the first gap: with 1101 and 1103
    // present it is 1104, not 1102.
    QTest::newRow("next level 3 under 1100") << "1100"
                                             << "Edit1"
                                             << "1104";
    QTest::newRow("first level 3 under 2100") << "2100"
                                              << "Edit1"
                                              << "2101";
    // Level-4 and level-6 proposals are a plain count from 1: no child under 1101 gives 1, one
    // child under 1103 gives 2. The level-6 row clicks "0001  Customer one" by the start of its
    // text and so proposes a sibling.
    QTest::newRow("first level 4 under 1101") << "1101"
                                              << "Edit5"
                                              << "1";
    QTest::newRow("next level 6 under 1103") << "0001  Cust"
                                             << "Edit16"
                                             << "2";
}

void TestChartWindow::proposalsForANewChild()
{
    QFETCH(QString, node);
    QFETCH(QString, edit);
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"));
    addAccount(db, parts(1103), QStringLiteral("Customers"), 1);
    addAccount(db, parts(1103, 0, 0, 1), QStringLiteral("Customer one"));
    addAccount(db, parts(2100), QStringLiteral("Short"), 1);
    openWindow();
    clickNode(node);
    press(m_window, Qt::Key_F6);
    QCOMPARE(m_window->mode(), QStringLiteral("Insert"));
    // QTEST compares the edit's text with the "proposal" column of the current row.
    QTEST(m_window->findChild<QLineEdit*>(edit)->text(), "proposal");
}

void TestChartWindow::savesEveryLevelWithItsIndexRowAndParentFlag()
{
    TFQorAccChart* window = openWindow();
    // Level 2 under 1000: "12" makes 1200.
    press(window, Qt::Key_F6);
    retype(window->Edit34, QStringLiteral("12"));
    typeText(window->Edit36, QStringLiteral("Fixed"));
    // Recording starts just before the save, so the captured list holds only the save's
    // statements.
    StatementRecorder::start();
    press(window, Qt::Key_F7);
    // An empty message list means the save raised no box at all.
    QCOMPARE(m_fixture->messages().texts(), QStringList());
    // The account's rows, then its audit row.
    const QStringList inserts = StatementRecorder::statements().filter(QStringLiteral("insert into"));
    // The key is sixteen digits, the four-digit code followed by four digits for each of the three
    // lower parts: 1200, 0000, 0000, 0000. The English name gains a trailing space, and a level-2
    // account is written with acc_typ 1.
    QCOMPARE(inserts.mid(0, 2),
             (QStringList{"insert into QorAccL1(L1_key ,L1_num ,L1_arb ,L1_eng) Values ( '1200'  ,1200,' ','Fixed ')",
                          "insert into QorAccounts (acc_key, acc_L1, acc_L2, acc_L3, acc_L4, acc_typ) Values "
                          "('1200000000000000', 1200, 0, 0, 0, 1 )"}));
    // Three inserts in all: the code row, the index row and the audit row.
    QCOMPARE(inserts.size(), 3);
    QVERIFY2(inserts.last().startsWith(QStringLiteral("insert into QorAudit")), qPrintable(inserts.last()));
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->Edit34->text(), QStringLiteral("13")); // ready for the next sibling

    // Leave insert mode: the tree shows 1200; add its level 3, 4, 5 and 6 children in turn.
    press(window, Qt::Key_F6);
    QVERIFY(findNode(window->TreeView1, QStringLiteral("1200  Fixed")));
    // Each step clicks a node and inserts a child one level down. It names the query for the new
    // child's acc_typ and, except on the first step, the query for its parent's.
    const struct {
        const char* node;
        const char* name;
        const char* accountsRow;
        const char* parentFlag;
    } steps[] = {
        {"1200", "Buildings", "select acc_typ from QorAccounts where acc_key = '1201000000000000'", nullptr},
        {"1201", "Riyadh building", "select acc_typ from QorAccounts where acc_key = '1201000100000000'",
         "select acc_typ from QorAccounts where acc_key = '1201000000000000'"},
        {"0001  Riyadh", "Floor 1", "select acc_typ from QorAccounts where acc_key = '1201000100010000'",
         "select acc_typ from QorAccounts where acc_key = '1201000100000000'"},
        {"0001  Floor", "Room 1", "select acc_typ from QorAccounts where acc_key = '1201000100010001'",
         "select acc_typ from QorAccounts where acc_key = '1201000100010000'"},
    };
    // The first step checks no parent flag because 1200 already got acc_typ 1 when saved at level
    // 2; the later parents start at 0 and are set to 1 by their child's save.
    for (const auto& step : steps) {
        clickNode(QLatin1String(step.node));
        press(window, Qt::Key_F6);
        QCOMPARE(window->mode(), QStringLiteral("Insert"));
        // The name field depends on the level: at level 3 focus lands in Edit2 and the name goes
        // in Edit3, while levels 4, 5 and 6 use Edit7, Edit12 and Edit18.
        typeText(window->focusWidget() == window->Edit2
                     ? window->Edit3
                     : window->findChild<QLineEdit*>(window->level() == 4   ? QStringLiteral("Edit7")
                                                     : window->level() == 5 ? QStringLiteral("Edit12")
                                                                            : QStringLiteral("Edit18")),
                 QLatin1String(step.name));
        press(window, Qt::Key_F7);
        QVERIFY2(m_fixture->messages().boxes().isEmpty(), qPrintable(m_fixture->messages().lastText()));
        QCOMPARE(count(QLatin1String(step.accountsRow)), 0); // a new account is a detail account
        // count turns a null into 0, so this second check proves the row exists and its flag
        // really is 0.
        QCOMPARE(m_fixture->installation().db().scalar(QLatin1String(step.accountsRow)).isNull(), false);
        if (step.parentFlag)
            QCOMPARE(count(QLatin1String(step.parentFlag)), 1);
        press(window, Qt::Key_F6); // back to browsing, the tree rebuilt
    }
    // The level-6 key 1201000100010001 is 1201 followed by 0001 for each lower part, and level 6
    // also writes a QorAccL4 row.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL4 where L4_key = '1201000100010001'")), 1);
    QVERIFY(findNode(window->TreeView1, QStringLiteral("0001  Room 1")));
}

void TestChartWindow::failingSaveLeavesNothingBehind()
{
    // An index row that is already there makes the second statement of the save fail.
    Connection& db = m_fixture->installation().db();
    db.exec(QStringLiteral("insert into QorAccounts values ('1100000000000000', 1100, 0, 0, 0, 1)"));
    TFQorAccChart* window = openWindow();
    press(window, Qt::Key_F6);
    retype(window->Edit34, QStringLiteral("11"));
    typeText(window->Edit36, QStringLiteral("Current"));
    press(window, Qt::Key_F7);
    // The failure reaches the user as exactly one information box.
    QCOMPARE(m_fixture->messages().boxes().size(), 1);
    QCOMPARE(m_fixture->messages().boxes().first().kind, MessageRecorder::Kind::Information);
    // In the engine's own words: the program has none of its own for a clash it never expected.
    QVERIFY2(m_fixture->messages().lastText().contains(engine::words(db, "UNIQUE", "violates unique constraint")),
             qPrintable(m_fixture->messages().lastText()));
    // The QorAccL1 row from the first statement is gone as well, so the save's statements are
    // undone together.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL1 where L1_num = 1100")), 0);
    // The window stays in insert mode with the typed number and name kept, so the entry can be
    // changed and saved again.
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->Edit34->text(), QStringLiteral("11"));
    QCOMPARE(window->Edit36->text(), QStringLiteral("Current"));
}

void TestChartWindow::refusals_data()
{
    // Each row names the node to click, the edit to overwrite (empty keeps the proposal), the
    // value typed and the one message expected.
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("level 2 entry 10") << "1000"
                                      << "Edit34"
                                      << "10" << QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");
    QTest::newRow("level 2 entry 1") << "1000"
                                     << "Edit34"
                                     << "1" << QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");
    // With 1900 seeded, the next level-2 proposal under 1000 is 20, and saving it is refused.
    QTest::newRow("level 2 proposal 20 after 1900")
        << "1000"
        << ""
        << "" << QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");
    QTest::newRow("level 2 exists") << "1000"
                                    << "Edit34"
                                    << "11" << QString::fromUtf8("Level Number 2 exists\rرقم المستوى 2 موجود");
    // 999 is outside the range of four-digit level-3 codes.
    QTest::newRow("level 3 out of range") << "1100"
                                          << "Edit1"
                                          << "999" << QString::fromUtf8("Level Number 1 Error \rمستوى رقم 1 خطأ");
    // 1201 needs the level-2 account 1200, which is not seeded.
    QTest::newRow("level 3 without its level 2") << "1100"
                                                 << "Edit1"
                                                 << "1201" << QStringLiteral("Summarry Account not found ");
    // 1101 has a posted line, so no child may be added under it; 1103 already has level-6 children
    // directly, so a level-4 child there is refused.
    QTest::newRow("level 4 under a posted level 3")
        << "1101"
        << ""
        << "" << QString::fromUtf8("Level 2 has Transaction \rمستوى 2 لة حركات");
    QTest::newRow("level 4 beside level 6") << "1103"
                                            << ""
                                            << "" << QStringLiteral("Check Level 6 ");
    QTest::newRow("level 4 number 0") << "1102"
                                      << "Edit5"
                                      << "0" << QStringLiteral("Number should 1..9999 ");
    // Drawer is level 5 under 1102; with Edit14 and Edit15 set to 0, the new level-6 account would
    // sit directly under 1102, which already has level-4 children.
    QTest::newRow("level 6 under a level 3 with level 4 children")
        << "0001  Drawer"
        << "Edit14"
        << "0" << QString::fromUtf8("Level Number 4 error \rرقم مستوى 4 خطأ");
    // Each part names an existing account of exactly the level above.
    const QString level3Error = QString::fromUtf8("Level Number 3 error \rرقم مستوى 3 خطأ");
    // 05 and 63 give the codes 0500 and 6300, whose level-one accounts are not among the five
    // seeded.
    QTest::newRow("level 2 entry with no level 1")
        << "1000"
        << "Edit34"
        << "05" << QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");
    QTest::newRow("level 2 entry under a missing level 1")
        << "1000"
        << "Edit34"
        << "63" << QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");
    QTest::newRow("level 3 under a level-1 code") << "1100"
                                                  << "Edit1"
                                                  << "1050" << QStringLiteral("Summarry Account not found ");
    // A part that names an account of the wrong level is refused like a missing one: 1100 and 1900
    // are level 2 and 1000 is level 1, so none of them is level 3.
    QTest::newRow("level 4 under a level-2 code") << "1102"
                                                  << "Edit4"
                                                  << "1100" << level3Error;
    QTest::newRow("level 5 under a level-2 code") << "0001  National"
                                                  << "Edit8"
                                                  << "1100" << level3Error;
    QTest::newRow("level 6 under a level-2 code") << "0001  Customer one"
                                                  << "Edit13"
                                                  << "1900" << level3Error;
    QTest::newRow("level 6 under a level-1 code") << "0001  Customer one"
                                                  << "Edit13"
                                                  << "1000" << level3Error;
}

void TestChartWindow::refusals()
{
    QFETCH(QString, node);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1900), QStringLiteral("Other"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"));
    addAccount(db, parts(1102), QStringLiteral("Banks"), 1);
    addAccount(db, parts(1102, 1), QStringLiteral("National"), 1);
    addAccount(db, parts(1102, 1, 1), QStringLiteral("Drawer"));
    addAccount(db, parts(1103), QStringLiteral("Customers"), 1);
    addAccount(db, parts(1103, 0, 0, 1), QStringLiteral("Customer one"));
    postLine(db, parts(1101));
    TFQorAccChart* window = openWindow();
    clickNode(node);
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    // Rows with no edit save whatever the window proposed.
    if (!edit.isEmpty())
        retype(window->findChild<QLineEdit*>(edit), typed);
    if (edit == QLatin1String("Edit14")) // a level-6 account directly under 1102
        retype(window->Edit15, QStringLiteral("0"));
    // Gives these name fields a name before saving, so the message checked is the one about the
    // number.
    for (const char* english : {"Edit36", "Edit3", "Edit7", "Edit18"})
        window->findChild<QLineEdit*>(QLatin1String(english))->setText(QStringLiteral("Name"));
    // The row count is taken just before the save; afterwards it must be unchanged, and the
    // message list must hold exactly the expected text.
    const qint64 before = count(QStringLiteral("select count(*) from QorAccounts"));
    press(window, Qt::Key_F7);
    QCOMPARE(m_fixture->messages().texts(), QStringList{message});
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccounts")), before);
}

void TestChartWindow::levelTwoEntryMayNameAnotherLevelOne()
{
    TFQorAccChart* window = openWindow();
    press(window, Qt::Key_F6);
    // Edit33 still shows the level-one digit 1, but the saved code comes from the two typed digits
    // alone: 23 gives 2300.
    QCOMPARE(window->Edit33->text(), QStringLiteral("1"));
    retype(window->Edit34, QStringLiteral("23"));
    typeText(window->Edit36, QStringLiteral("Loans"));
    press(window, Qt::Key_F7);
    QCOMPARE(m_fixture->messages().texts(), QStringList());
    QCOMPARE(count(QStringLiteral("select acc_typ from QorAccounts where acc_key = '2300000000000000'")), 1);
    press(window, Qt::Key_F6);
    QTreeWidgetItem* loans = findNode(window->TreeView1, QStringLiteral("2300  Loans"));
    QVERIFY(loans);
    // After F6 rebuilds the tree, 2300 sits under 2000 Liabilities rather than under the level one
    // shown at entry.
    QCOMPARE(loans->parent()->text(0), QStringLiteral("2000  Liabilities"));
}

void TestChartWindow::emailCheck_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    // Empty passes, as does any text with at least one character on each side of an @; a missing
    // side or a missing @ fails.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("one character each side") << "a@b" << true;
    QTest::newRow("ordinary") << "accounts@example.com" << true;
    QTest::newRow("nothing before") << "@example.com" << false;
    QTest::newRow("nothing after") << "accounts@" << false;
    QTest::newRow("no at sign") << "accounts.example.com" << false;
}

void TestChartWindow::emailCheck()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1103), QStringLiteral("Customers"), 1);
    addAccount(db, parts(1103, 0, 0, 1), QStringLiteral("Customer one"));
    TFQorAccChart* window = openWindow();
    clickNode(QStringLiteral("0001  Customer one"));
    press(window, Qt::Key_F6);
    // Clicking a level-6 account and pressing F6 opens level-6 insert with the next number, 2.
    QCOMPARE(window->level(), 6);
    QCOMPARE(window->Edit16->text(), QStringLiteral("2"));
    typeText(window->Edit18, QStringLiteral("Customer two"));
    window->Edit25->setText(address);
    window->Edit25->setFocus();
    // Return in Edit25 moves focus on to Edit26 only when the address passes.
    press(window, Qt::Key_Return);
    QCOMPARE(window->Edit26->hasFocus(), accepted);
    // Clearing the recorder leaves only the save's messages to check.
    m_fixture->messages().clear();
    press(window, Qt::Key_F7);
    // 1103000000000002 is the new sibling's key; a rejected address stops the save with one
    // message.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL4 where L4_key = '1103000000000002'")),
             accepted ? 1 : 0);
    QCOMPARE(m_fixture->messages().texts(),
             accepted ? QStringList() : QStringList{QStringLiteral("not a Valid e-mail ")});
    if (accepted)
        QCOMPARE(count(QStringLiteral("select L4_crlmt from QorAccL4 where L4_key = '1103000000000002'")), 0);
}

void TestChartWindow::apostropheInANameIsSavedAndShownBack()
{
    TFQorAccChart* window = openWindow();
    press(window, Qt::Key_F6);
    typeText(window->Edit36, QStringLiteral("O'Neil's Assets"));
    press(window, Qt::Key_F7);
    // The name is stored as typed plus a trailing space, with its apostrophes intact.
    QCOMPARE(m_fixture->installation()
                 .db()
                 .scalar(QStringLiteral("select L1_eng from QorAccL1 where L1_num = 1100"))
                 .toString(),
             QStringLiteral("O'Neil's Assets "));
    press(window, Qt::Key_F6);
    clickNode(QStringLiteral("1100"));
    // The edit and the tree show the name back without the trailing space.
    QCOMPARE(window->Edit36->text(), QStringLiteral("O'Neil's Assets"));
    QCOMPARE(findNode(window->TreeView1, QStringLiteral("1100"))->text(0), QStringLiteral("1100  O'Neil's Assets"));
}

void TestChartWindow::deleteResetsTheParentFlag()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    addAccount(db, parts(1101, 1), QStringLiteral("Box"), 1);
    addAccount(db, parts(1101, 1, 1), QStringLiteral("Drawer"), 1);
    addAccount(db, parts(1101, 1, 1, 1), QStringLiteral("Envelope 1"));
    addAccount(db, parts(1101, 1, 1, 2), QStringLiteral("Envelope 2"));
    TFQorAccChart* window = openWindow();
    const QString drawerFlag = QStringLiteral("select acc_typ from QorAccounts where acc_key = '1101000100010000'");
    // Envelope 2 is the second of the two level-6 children of Drawer, 1101-1-1.
    clickNode(QStringLiteral("0002  Envelope 2"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    press(window, Qt::Key_F9);
    // The one recorded message is the confirmation question; the checks that follow show the
    // delete went ahead.
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("Delete ? \rحذف ؟")});
    QCOMPARE(count(drawerFlag), 1); // one child left
    // After the delete the window shows the remaining sibling, and the total drops to 1.
    QCOMPARE(window->Edit18->text(), QStringLiteral("Envelope 1"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    press(window, Qt::Key_F9);
    // Deleting the last child resets Drawer's acc_typ to 0 and leaves no QorAccL4 rows.
    QCOMPARE(count(drawerFlag), 0);
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL4")), 0);
    QCOMPARE(window->mode(), QStringLiteral("Insert")); // the level is empty now
    // The deleted node stays in the tree until it is rebuilt.
    QVERIFY(findNode(window->TreeView1, QStringLiteral("0001  Envelope 1")));
}

void TestChartWindow::deleteRefusesAccountsWithChildrenOrLines()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    addAccount(db, parts(1101, 1), QStringLiteral("Box"));
    postLine(db, parts(1101, 1));
    TFQorAccChart* window = openWindow();
    // 1101 has the child Box, Box has a posted line, and 1000 is refused with the transaction
    // message.
    clickNode(QStringLiteral("1101"));
    press(window, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(), QStringList{QStringLiteral("Record has Sub Record ")});
    m_fixture->messages().clear();
    clickNode(QStringLiteral("0001  Box"));
    press(window, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(),
             QStringList{QString::fromUtf8("Can't delete has transaction \rلا يمكن إلغاءه لوجود حركة")});
    m_fixture->messages().clear();
    clickNode(QStringLiteral("1000"));
    press(window, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(),
             QStringList{QString::fromUtf8("Can't delete has transaction \rلا يمكن إلغاءه لوجود حركة")});
    // Eight rows, the five seeded level-one accounts plus 1100, 1101 and Box, so nothing was
    // deleted.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccounts")), 8);
}

void TestChartWindow::typedNumberJumpsOnPageThree()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    for (int code : {1101, 1105, 1120})
        addAccount(db, parts(code), QStringLiteral("Account %1").arg(code));
    TFQorAccChart* window = openWindow();
    clickNode(QStringLiteral("1101"));
    // 1103 does not exist; Return moves from 1101 to 1105, the second of three, and makes it
    // current in the tree.
    retype(window->Edit1, QStringLiteral("1103"));
    press(window, Qt::Key_Return);
    QCOMPARE(window->Edit1->text(), QStringLiteral("1105"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    QCOMPARE(window->TreeView1->currentItem()->text(0), QStringLiteral("1105  Account 1105"));
    // From 1105, the missing number 1104 brings the window back to 1101, the first.
    retype(window->Edit1, QStringLiteral("1104"));
    press(window, Qt::Key_Return);
    QCOMPARE(window->Edit1->text(), QStringLiteral("1101"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
}

void TestChartWindow::searchOnTheCurrentPage()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    for (int code : {1101, 1105, 1120})
        addAccount(db, parts(code),
                   code == 1105 ? QStringLiteral("Bank O'Neil") : QStringLiteral("Account %1").arg(code));
    TFQorAccChart* window = openWindow();
    clickNode(QStringLiteral("1101"));
    // Ctrl+F1 enters search mode, and the name typed in Edit3 becomes the LIKE pattern.
    press(window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(window->mode(), QStringLiteral("Search"));
    typeText(window->Edit3, QStringLiteral("O'N"));
    StatementRecorder::start();
    // Ctrl+F2 runs the search; its count statement keeps codes whose last two digits are not zero
    // (the level-3 codes here) and doubles the apostrophe.
    press(window, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(StatementRecorder::statements().first(),
             QStringLiteral("select count(*) from QorAccL1 where L1_num mod 100 <> 0 and L1_eng like '%O''N%'"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1105"));
    QCOMPARE(window->StaticSearch->text(), QStringLiteral("Result"));
    // Ctrl+F3 drops the search and shows all three level-3 accounts again.
    press(window, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("3"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1101"));
}

void TestChartWindow::printsTheWholeChart()
{
    // Captures the report requests made while it exists.
    ReportRecorder reports;
    TFQorAccChart* window = openWindow();
    press(window, Qt::Key_F6);
    press(window, Qt::Key_F10); // prints in insert mode too
    QCOMPARE(reports.requests.size(), 1);
    // The request names the chart template under RepsE1Dir, with no selection formula and
    // drill-down off.
    QCOMPARE(reports.requests.first().templatePath, RepsE1Dir + QStringLiteral("QorAccChart.rpt"));
    QCOMPARE(reports.requests.first().formula, QString());
    QVERIFY(!reports.requests.first().drillDown);
}

void TestChartWindow::accountSearchFillsFourGridColumns()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("Cash"), 1);
    addAccount(db, parts(1101, 3), QStringLiteral("Vault"), 1);
    addAccount(db, parts(1101, 3, 0, 7), QStringLiteral("Box 7"));
    addAccount(db, parts(1102), QStringLiteral("Banks"));
    QWidget owner;
    // A one-row, eight-column model with the current cell in column 1 acts as the target grid.
    QStandardItemModel lines(1, 8);
    QTableView grid(&owner);
    grid.setModel(&lines);
    grid.setCurrentIndex(lines.index(0, 1));
    owner.show();
    // DetailAccountsSql lists only accounts added without the trailing 1: of the five seeded,
    // 1101-3-0-7 and 1102.
    TFZNPAccSearch* dialog = openAccountSearchForGrid(&owner, &grid, 1, DetailAccountsSql);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The QPointer becomes null once the dialog is destroyed, which is how its closing is
    // detected.
    QPointer<TFZNPAccSearch> alive(dialog);
    // Only detail accounts are listed.
    QCOMPARE(dialog->DBGrid1->model()->rowCount(), 2);
    dialog->RadioButton1->click();
    // With RadioButton1 chosen, typing the dashed number 1101-3 makes row 0 current.
    typeText(dialog->Edit1, QStringLiteral("1101-3"));
    QCOMPARE(dialog->DBGrid1->currentIndex().row(), 0);
    dialog->DBGrid1->setFocus();
    QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    // QTRY_VERIFY keeps processing events until the dialog is gone.
    QTRY_VERIFY(alive.isNull());
    // The four parts 1101, 3, 0 and 7 fill columns 1 to 4, and the current cell moves on to column
    // 5.
    QCOMPARE(lines.index(0, 1).data().toLongLong(), 1101);
    QCOMPARE(lines.index(0, 2).data().toLongLong(), 3);
    QCOMPARE(lines.index(0, 3).data().toLongLong(), 0);
    QCOMPARE(lines.index(0, 4).data().toLongLong(), 7);
    QCOMPARE(grid.currentIndex().column(), 5);
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestChartWindow::accountSearchTakesAQuoteLiterally()
{
    Connection& db = m_fixture->installation().db();
    addAccount(db, parts(1100), QStringLiteral("Current"), 1);
    addAccount(db, parts(1101), QStringLiteral("O'Neil Cash"));
    addAccount(db, parts(1102), QStringLiteral("Banks"));
    QWidget owner;
    QLineEdit target(&owner);
    owner.show();
    TFZNPAccSearch* dialog = openAccountSearch(&owner, &target, AllAccountsSql);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Acc Number"));
    // The apostrophe is matched literally: only O'Neil Cash is listed, and no message box is
    // raised.
    typeText(dialog->Edit1, QStringLiteral("O'Neil"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    QCOMPARE(dialog->DBGrid1->model()->rowCount(), 1);
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->model()->index(0, 0));
    // pick writes the chosen account into the target as its four parts joined by dashes.
    dialog->pick();
    QCOMPARE(target.text(), QStringLiteral("1101-0-0-0"));
}

// Creates the application object and runs every private slot in turn, feeding each data-driven
// test one row at a time.
QTEST_MAIN(TestChartWindow)
#include "tst_chartwindow.moc"
