// The branch window driven by keys: browsing, adding, changing, deleting, searching, jumping
// and printing, with the statements and messages a user of it meets.
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportRecorder.h"
#include "SelectionFormula.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"
#include "UQorBranch.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// Expected text when a branch number is a duplicate, zero, empty or too long.
const QString numberError = QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ");
// Expected text when neither name holds anything but blanks.
const QString nameError = QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ");

} // namespace

// Each test drives TFQorBranch with keys. F2 to F5 go to the first, previous, next and last
// record, F6 toggles insert mode, F7 saves, F8 edits and F9 deletes. F10 and F11 print the
// standard and custom templates, and F12 flips the language. Ctrl+F1, Ctrl+F2 and Ctrl+F3 enter a
// search, show its result and leave it.
class TestBranchWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyTableOpensInInsertModeWithOne();
    void saveProposesNextNumberAndCounts();
    void duplicateNumberIsRefused_data();
    void duplicateNumberIsRefused();
    void bothNamesEmptyIsRefused();
    void apostropheIsSavedAndShownBack();
    void failedSaveKeepsWhatWasTyped();
    void editAsksAndWritesTheNames();
    void deleteIsRefusedWhileVouchersUseTheBranch();
    void deletePositions_data();
    void deletePositions();
    void browsingStepsThroughTheList();
    void jumpToTypedNumber_data();
    void jumpToTypedNumber();
    void searchWithCriteria();
    void searchWithoutCriteriaShowsEverything();
    void searchWithoutMatchStaysInSearchMode();
    void leaveSearchBrowsesEverythingAgain();
    void keysOfDisabledButtonsDoNothing();
    void numberEditRefusesLetters();
    void printFormulas();
    void customPrintFallsBackToArabicTemplate();
    void opensInTheApplicationLanguage();
    void writesToARecordAnotherCopyDeleted_data();
    void writesToARecordAnotherCopyDeleted();
    void editOfARecordAnotherCopyChangedIsRefused_data();
    void editOfARecordAnotherCopyChangedIsRefused();
    void printSelectsWhatTheSearchFound_data();
    void printSelectsWhatTheSearchFound();
    void movesAfterAJumpFollowThePosition_data();
    void movesAfterAJumpFollowThePosition();
    void stepToARecordAnotherCopyDeleted();
    void pastedInputIsCheckedLikeTypedInput_data();
    void pastedInputIsCheckedLikeTypedInput();

private:
    // Opens the branch window through the fixture and also keeps it in m_window, which cleanup
    // clears before the fixture goes.
    TFQorBranch* openWindow();
    void addBranches(std::initializer_list<int> numbers);
    // Counts branch rows; the where text is appended as is, so it must begin with a blank, as in "
    // where brn_num = 8".
    qint64 count(const QString& where = QString());

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorBranch* m_window = nullptr;
};

void TestBranchWindow::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    LanguageFlag = EnglishLanguage;
}

void TestBranchWindow::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
    // Statement recording is stopped after every test, since several tests start it and none stops
    // it.
    StatementRecorder::stop();
}

TFQorBranch* TestBranchWindow::openWindow()
{
    m_window = m_fixture->open<TFQorBranch>();
    return m_window;
}

void TestBranchWindow::addBranches(std::initializer_list<int> numbers)
{
    // Branches added here carry English names of the form "Branch 7", which later tests compare
    // against.
    m_fixture->installation().addBranches(QList<int>(numbers));
}

qint64 TestBranchWindow::count(const QString& where)
{
    return m_fixture->installation()
        .db()
        .scalar(QStringLiteral("select count(*) from QorBranches") + where)
        .toLongLong();
}

void TestBranchWindow::emptyTableOpensInInsertModeWithOne()
{
    TFQorBranch* window = openWindow();
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->TextStatus->text(), QStringLiteral("Add"));
    // An empty table proposes 1 as the first number, and both position and total read 0.
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("0"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("0"));
    QVERIFY(window->Edit1->hasFocus());
    // With nothing to browse, F6 leaves the window in insert mode and raises no message.
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestBranchWindow::saveProposesNextNumberAndCounts()
{
    TFQorBranch* window = openWindow();
    // Enter moves from the number to the Arabic name, then the English name, then OK, and Enter on
    // OK saves.
    retype(window->Edit1, QStringLiteral("7"));
    press(window, Qt::Key_Return);
    QVERIFY(window->Edit2->hasFocus());
    typeText(window->Edit2, QString::fromUtf8("الفرع السابع"));
    press(window, Qt::Key_Return);
    typeText(window->Edit3, QStringLiteral("Seventh Branch"));
    press(window, Qt::Key_Return);
    QVERIFY(window->BitOK->hasFocus());
    StatementRecorder::start();
    press(window, Qt::Key_Return);
    // The insert pads the key to four digits and appends a blank to each name.
    QVERIFY(StatementRecorder::statements().contains(
        QString::fromUtf8("insert into QorBranches(brn_key ,brn_num ,brn_arb ,brn_eng) values ('0007'  ,7,'الفرع "
                          "السابع ','Seventh Branch ')")));
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    // The next proposal is the saved number plus one: 7 gives 8.
    QCOMPARE(window->Edit1->text(), QStringLiteral("8"));
    QVERIFY(window->Edit2->text().isEmpty());
    QVERIFY(window->Edit1->hasFocus());
    QCOMPARE(m_fixture->installation()
                 .db()
                 .scalar(QStringLiteral("select brn_eng from QorBranches where brn_key = '0007 '"))
                 .toString(),
             QStringLiteral("Seventh Branch "));

    // The second one through F7 directly, with the proposed number.
    typeText(window->Edit3, QStringLiteral("Eighth"));
    // F7 saves from any field, here with the proposed 8 and only an English name.
    press(window, Qt::Key_F7);
    QCOMPARE(count(QStringLiteral(" where brn_num = 8")), 1);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("2"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("9"));
    // Add again now leaves insert mode for the first record.
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("7"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("2"));
}

void TestBranchWindow::duplicateNumberIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    // Both 0007 and 7 must match the stored 7, whether Enter on the number or F7 runs the check.
    // Zero and an empty number get the same refusal.
    QTest::newRow("padded, Enter") << "0007" << true;
    QTest::newRow("plain, Enter") << "7" << true;
    QTest::newRow("padded, F7") << "0007" << false;
    QTest::newRow("plain, F7") << "7" << false;
    QTest::newRow("zero, F7") << "0" << false;
    QTest::newRow("empty, F7") << "" << false;
}

void TestBranchWindow::duplicateNumberIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    addBranches({7});
    TFQorBranch* window = openWindow();
    // The stored branch 7 opens the window in browse mode; F6 switches to insert.
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    retype(window->Edit1, typed);
    typeText(window->Edit3, QStringLiteral("Copy"));
    // Focus goes back to the number so that Enter checks it rather than moving on from the name.
    window->Edit1->setFocus();
    press(window, byEnter ? Qt::Key_Return : Qt::Key_F7);
    QCOMPARE(m_fixture->messages().texts(), QStringList{numberError});
    // The refusal returns focus to the number, keeps the typed name and writes nothing, leaving
    // one row.
    QVERIFY(window->Edit1->hasFocus());
    QCOMPARE(count(), 1);
    QCOMPARE(window->Edit3->text(), QStringLiteral("Copy"));
}

void TestBranchWindow::bothNamesEmptyIsRefused()
{
    TFQorBranch* window = openWindow();
    // A name of blanks only counts as empty.
    typeText(window->Edit2, QStringLiteral("   "));
    press(window, Qt::Key_F7);
    QCOMPARE(m_fixture->messages().texts(), QStringList{nameError});
    QCOMPARE(count(), 0);
    // One name is enough.
    typeText(window->Edit2, QString::fromUtf8("جدة"));
    press(window, Qt::Key_F7);
    QCOMPARE(count(), 1);
}

void TestBranchWindow::apostropheIsSavedAndShownBack()
{
    TFQorBranch* window = openWindow();
    typeText(window->Edit3, QStringLiteral("O'Neil"));
    StatementRecorder::start();
    press(window, Qt::Key_F7);
    // Inside the quoted literal the apostrophe is doubled, and the name still gets its trailing
    // blank.
    QVERIFY(StatementRecorder::statements()
                .filter(QStringLiteral("insert into"))
                .first()
                .endsWith(QStringLiteral(",'O''Neil ')")));
    QCOMPARE(m_fixture->installation().db().scalar(QStringLiteral("select brn_eng from QorBranches")).toString(),
             QStringLiteral("O'Neil "));
    // F6 leaves insert mode for the first record, the one just saved; the name comes back without
    // its blank.
    press(window, Qt::Key_F6);
    QCOMPARE(window->Edit3->text(), QStringLiteral("O'Neil"));
}

void TestBranchWindow::failedSaveKeepsWhatWasTyped()
{
    TFQorBranch* window = openWindow();
    typeText(window->Edit2, QString::fromUtf8("فرع"));
    typeText(window->Edit3, QStringLiteral("Branch"));
    // Dropping the table makes the insert fail. That must raise one error box and leave the
    // number, both names and insert mode untouched.
    m_fixture->installation().db().exec(QStringLiteral("drop table QorBranches"));
    press(window, Qt::Key_F7);
    QCOMPARE(m_fixture->messages().boxes().size(), 1);
    QCOMPARE(m_fixture->messages().boxes().first().kind, MessageRecorder::Kind::Error);
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit2->text(), QString::fromUtf8("فرع"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("Branch"));
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
}

void TestBranchWindow::editAsksAndWritesTheNames()
{
    addBranches({7});
    TFQorBranch* window = openWindow();
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    retype(window->Edit2, QStringLiteral("Arabic name"));
    retype(window->Edit3, QStringLiteral("English name"));
    // The queued false answers the edit question no, so nothing is written and the original name
    // stays.
    m_fixture->messages().answer({false});
    press(window, Qt::Key_F8);
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("Edit ? \rتعديل ؟")});
    QCOMPARE(count(QStringLiteral(" where brn_eng = 'Branch 7'")), 1);

    // A changed number is put back: the number cannot be changed this way.
    retype(window->Edit1, QStringLiteral("9"));
    m_fixture->messages().answer({true});
    StatementRecorder::start();
    press(window, Qt::Key_F8);
    // The stored row is read first, to see that it still holds what the window showed; the
    // change's audit row follows it.
    const QStringList statements = StatementRecorder::statements();
    QCOMPARE(statements.mid(0, 2),
             (QStringList{QStringLiteral("select top 1 * from QorBranches where brn_key = '0007 '"),
                          QStringLiteral("update QorBranches set brn_arb = 'Arabic name ', brn_eng = 'English name ' "
                                         "where brn_key = '0007 '")}));
    // Exactly three statements are run. The update sets only the two names, so the typed 9 never
    // reaches the table.
    QCOMPARE(statements.size(), 3);
    QVERIFY2(statements.last().startsWith(QStringLiteral("insert into QorAudit")), qPrintable(statements.last()));
    // After the edit the window shows the stored number 7 again.
    QCOMPARE(window->Edit1->text(), QStringLiteral("7"));
    QCOMPARE(count(QStringLiteral(" where brn_eng = 'English name'")), 1);
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
}

void TestBranchWindow::deleteIsRefusedWhileVouchersUseTheBranch()
{
    addBranches({1, 2});
    m_fixture->installation().db().exec(QStringLiteral(
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num) values ('00010001000001', 1, 1, 1)"));
    TFQorBranch* window = openWindow();
    // Branch 1 is the one shown and is used by the voucher header, so the delete is refused before
    // any question.
    press(window, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(),
             QStringList{QString::fromUtf8("Can't delete has transaction \rلا يمكن إلغاءه لوجود حركة")});
    QCOMPARE(count(), 2);
    // The other one goes after its question.
    press(window, Qt::Key_F4);
    m_fixture->messages().clear();
    // The question is answered no once; the second F9 is not refused and deletes branch 2.
    m_fixture->messages().answer({false});
    press(window, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("Delete ? \rحذف ؟")});
    QCOMPARE(count(), 2);
    press(window, Qt::Key_F9);
    QCOMPARE(count(), 1);
}

void TestBranchWindow::deletePositions_data()
{
    QTest::addColumn<int>("branches");
    QTest::addColumn<int>("stepsForward");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mode");
    // Columns: branches stored as 1 to n, F4 steps before F9, then the number, position, total and
    // mode shown after the delete. Deleting 2 of 1, 2, 3 shows the next one, 3, at position 2 of
    // 2.
    QTest::newRow("middle of three") << 3 << 1 << "3"
                                     << "2"
                                     << "2"
                                     << "Browse";
    // Deleting the first shows 2, now at position 1.
    QTest::newRow("first of three") << 3 << 0 << "2"
                                    << "1"
                                    << "2"
                                    << "Browse";
    // Deleting the last shows the one before it.
    QTest::newRow("last of two") << 2 << 1 << "1"
                                 << "1"
                                 << "1"
                                 << "Browse";
    // Deleting the only branch empties the list: insert mode with 1 proposed and 0 of 0.
    QTest::newRow("the only one") << 1 << 0 << "1"
                                  << "0"
                                  << "0"
                                  << "Insert";
}

void TestBranchWindow::deletePositions()
{
    QFETCH(int, branches);
    QFETCH(int, stepsForward);
    // Branches are numbered from 1 up to the row's count.
    if (branches == 1)
        addBranches({1});
    else if (branches == 2)
        addBranches({1, 2});
    else
        addBranches({1, 2, 3});
    TFQorBranch* window = openWindow();
    for (int step = 0; step < stepsForward; ++step)
        press(window, Qt::Key_F4);
    // F9 with no queued answer deletes the shown branch.
    press(window, Qt::Key_F9);
    QTEST(window->Edit1->text(), "shown");
    QTEST(window->StaticCur->text(), "position");
    QTEST(window->StaticTot->text(), "total");
    QTEST(window->mode(), "mode");
    QCOMPARE(count(), qint64(branches - 1));
}

void TestBranchWindow::browsingStepsThroughTheList()
{
    addBranches({1, 3, 8});
    TFQorBranch* window = openWindow();
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    // On the first record the first and previous buttons are disabled.
    QVERIFY(!window->BitFirst->isEnabled());
    QVERIFY(!window->BitPrev->isEnabled());
    QCOMPARE(window->Edit3->text(), QStringLiteral("Branch 1"));
    // F5 jumps to the last record, number 8 at position 3; positions count records, not branch
    // numbers.
    press(window, Qt::Key_F5);
    QCOMPARE(window->Edit1->text(), QStringLiteral("8"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("3"));
    QVERIFY(!window->BitNext->isEnabled());
    QVERIFY(!window->BitLast->isEnabled());
    // F3 steps back to 3, at position 2.
    press(window, Qt::Key_F3);
    QCOMPARE(window->Edit1->text(), QStringLiteral("3"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    press(window, Qt::Key_F4);
    press(window, Qt::Key_F4); // disabled at the end: nothing happens
    QCOMPARE(window->Edit1->text(), QStringLiteral("8"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("3"));
    // F2 returns to the first record, with the total unchanged.
    press(window, Qt::Key_F2);
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("3"));
}

void TestBranchWindow::jumpToTypedNumber_data()
{
    QTest::addColumn<bool>("fromLast");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("position");
    // With branches 1, 3 and 8, Enter on a number that is not stored shows the first stored number
    // at or beyond it in the direction of travel from the current record. Forward from 1, typing 5
    // lands on 8.
    QTest::newRow("5 forward from 1") << false << "5"
                                      << "8"
                                      << "3";
    // Backward from 8, typing 5 lands on 3.
    QTest::newRow("5 backward from 8") << true << "5"
                                       << "3"
                                       << "2";
    QTest::newRow("3 exactly") << false << "3"
                               << "3"
                               << "2";
    // Nothing at or above 9, so the last record is shown.
    QTest::newRow("past the end") << false << "9"
                                  << "8"
                                  << "3";
    QTest::newRow("past the end from the last") << true << "9"
                                                << "8"
                                                << "3";
    // Nothing at or below 0, so the first record is shown.
    QTest::newRow("before the start") << true << "0"
                                      << "1"
                                      << "1";
    QTest::newRow("before the start from the first") << false << "0"
                                                     << "1"
                                                     << "1";
}

void TestBranchWindow::jumpToTypedNumber()
{
    QFETCH(bool, fromLast);
    QFETCH(QString, typed);
    addBranches({1, 3, 8});
    TFQorBranch* window = openWindow();
    if (fromLast)
        press(window, Qt::Key_F5);
    retype(window->Edit1, typed);
    press(window, Qt::Key_Return);
    QTEST(window->Edit1->text(), "shown");
    QTEST(window->StaticCur->text(), "position");
    // The English name follows the shown number, so the whole record was loaded and not only the
    // number field.
    QCOMPARE(window->Edit3->text(), QStringLiteral("Branch ") + window->Edit1->text());
    QVERIFY(window->Edit1->hasFocus());
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestBranchWindow::searchWithCriteria()
{
    addBranches({1, 2, 3});
    m_fixture->installation().db().exec(
        QStringLiteral("update QorBranches set brn_eng = 'Main Office ' where brn_num = 2"));
    TFQorBranch* window = openWindow();
    // Ctrl+F1 enters search mode with empty fields; whatever is then typed becomes the criteria.
    press(window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(window->mode(), QStringLiteral("Search"));
    QVERIFY(window->Edit1->text().isEmpty());
    typeText(window->Edit3, QStringLiteral("Main"));
    StatementRecorder::start();
    press(window, Qt::Key_F2, Qt::ControlModifier);
    // The search first counts its matches, wrapping the typed text in % for a contains match.
    QCOMPARE(StatementRecorder::statements().first(),
             QStringLiteral("select count(*) from QorBranches where brn_eng like '%Main%'"));
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    // StaticSearch marks the list as a search result, and the result button is disabled once the
    // result is shown.
    QCOMPARE(window->StaticSearch->text(), QStringLiteral("Result"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("2"));
    QVERIFY(!window->BitResult->isEnabled());
    // The result marker survives insert mode and back.
    press(window, Qt::Key_F6);
    press(window, Qt::Key_F6);
    QCOMPARE(window->StaticSearch->text(), QStringLiteral("Result"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("2"));
}

void TestBranchWindow::searchWithoutCriteriaShowsEverything()
{
    addBranches({1, 2, 3});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F1, Qt::ControlModifier);
    // With no criteria the result is the whole table: no Result marker, and a CountAll with no
    // where.
    press(window, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(window->StaticSearch->text(), QString());
    QCOMPARE(window->StaticTot->text(), QStringLiteral("3"));
    QCOMPARE(window->CountAll, QStringLiteral("select count(*) from QorBranches"));
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
}

void TestBranchWindow::searchWithoutMatchStaysInSearchMode()
{
    addBranches({1, 2});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F1, Qt::ControlModifier);
    // The trailing apostrophe must not raise an error box; the search simply finds nothing.
    typeText(window->Edit3, QStringLiteral("Nowhere'"));
    press(window, Qt::Key_F2, Qt::ControlModifier);
    // No match leaves the window in search mode with 0 of 0 and the typed criteria kept.
    QCOMPARE(window->mode(), QStringLiteral("Search"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("0"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("0"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("Nowhere'"));
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    press(window, Qt::Key_F6); // disabled in search mode
    QCOMPARE(window->mode(), QStringLiteral("Search"));
}

void TestBranchWindow::leaveSearchBrowsesEverythingAgain()
{
    addBranches({1, 2, 3});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F1, Qt::ControlModifier);
    typeText(window->Edit1, QStringLiteral("3"));
    press(window, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    // Branch 4 is added after the search; Ctrl+F3 counts the whole table again, showing 4, and
    // clears the number field's criterion.
    addBranches({4});
    press(window, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(window->StaticSearch->text(), QString());
    QCOMPARE(window->StaticTot->text(), QStringLiteral("4"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(RecordWindow::criterionOf(window->Edit1), QString());
}

void TestBranchWindow::keysOfDisabledButtonsDoNothing()
{
    addBranches({1, 2});
    TFQorBranch* window = openWindow();
    StatementRecorder::start();
    press(window, Qt::Key_F7);                      // save: browse mode
    press(window, Qt::Key_F2, Qt::ControlModifier); // result: not searching... enabled at first
    // Statements from the first Ctrl+F2 are dropped, so only the second press is measured.
    StatementRecorder::clear();
    press(window, Qt::Key_F2, Qt::ControlModifier); // now disabled
    QVERIFY(StatementRecorder::statements().isEmpty());
    press(window, Qt::Key_F6);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    StatementRecorder::clear();
    // In insert mode the move, edit and delete keys and Ctrl+F1 are all disabled. The checks below
    // expect no statement, no message, and mode and row count unchanged.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8, Qt::Key_F9})
        press(window, key);
    press(window, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(StatementRecorder::statements().isEmpty());
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(count(), 2);
}

void TestBranchWindow::numberEditRefusesLetters()
{
    TFQorBranch* window = openWindow();
    retype(window->Edit1, QStringLiteral("1"));
    // The letter is dropped and a message is raised, leaving the typed 1.
    typeText(window->Edit1, QStringLiteral("a"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("non numeric \r غير رقمي")});
}

void TestBranchWindow::printFormulas()
{
    ReportRecorder reports;
    addBranches({1, 2, 3});
    m_fixture->installation().db().exec(
        QStringLiteral("update QorBranches set brn_eng = 'Main ' where brn_num in (2, 3)"));
    TFQorBranch* window = openWindow();
    // F4 steps to branch 2, so F10 prints that record alone through the English standard template.
    press(window, Qt::Key_F4);
    press(window, Qt::Key_F10);
    QCOMPARE(reports.requests.last().formula, QStringLiteral("{QorBranches.brn_num} = 2"));
    QCOMPARE(reports.requests.last().templatePath, RepsE1Dir + QStringLiteral("QorBranches.rpt"));

    press(window, Qt::Key_F1, Qt::ControlModifier);
    typeText(window->Edit1, QStringLiteral("2"));
    typeText(window->Edit3, QStringLiteral("Main"));
    press(window, Qt::Key_F10); // prints in search mode too, the last shown formula rules
    press(window, Qt::Key_F2, Qt::ControlModifier);
    press(window, Qt::Key_F10);
    // After the result the formula joins both criteria with "and", and its like pattern uses *
    // where the count query used %.
    QCOMPARE(reports.requests.last().formula,
             QStringLiteral("{QorBranches.brn_num} = 2 and {QorBranches.brn_eng} like '*Main*'"));
    // The formula is also left in the global SelectionFormula.
    QCOMPARE(SelectionFormula, reports.requests.last().formula);

    // In insert mode F10 still prints; in Arabic the Arabic template.
    press(window, Qt::Key_F12);
    // F12 flips to Arabic and F6 enters insert mode; F10 then uses the Arabic standard template.
    press(window, Qt::Key_F6);
    press(window, Qt::Key_F10);
    QCOMPARE(reports.requests.last().templatePath, RepsA1Dir + QStringLiteral("QorBranches.rpt"));
}

void TestBranchWindow::customPrintFallsBackToArabicTemplate()
{
    ReportRecorder reports;
    addBranches({1});
    // With the English custom template removed, F11 falls back to the Arabic one and prints with
    // an empty formula, although BitCusPrn is disabled on opening.
    QFile::remove(RepsE2Dir + QStringLiteral("QorBranches.rpt"));
    TFQorBranch* window = openWindow();
    QVERIFY(!window->BitCusPrn->isEnabled());
    press(window, Qt::Key_F11);
    QCOMPARE(reports.requests.last().templatePath, RepsA2Dir + QStringLiteral("QorBranches.rpt"));
    QCOMPARE(reports.requests.last().formula, QString());
    // An empty file at that path is enough for the next F11 to choose the English template.
    QFile own(RepsE2Dir + QStringLiteral("QorBranches.rpt"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    press(window, Qt::Key_F11);
    QCOMPARE(reports.requests.last().templatePath, RepsE2Dir + QStringLiteral("QorBranches.rpt"));
    // In Arabic, F11 uses the Arabic custom template even though the English one now exists.
    press(window, Qt::Key_F12);
    press(window, Qt::Key_F11);
    QCOMPARE(reports.requests.last().templatePath, RepsA2Dir + QStringLiteral("QorBranches.rpt"));
}

void TestBranchWindow::opensInTheApplicationLanguage()
{
    addBranches({1});
    LanguageFlag = ArabicLanguage;
    TFQorBranch* window = openWindow();
    // Opened with the flag set to Arabic, the window lays out right to left, apart from the
    // English name field.
    QCOMPARE(window->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(window->windowTitle(), QString::fromUtf8("الفروع"));
    QCOMPARE(window->TextStatus->text(), QString::fromUtf8("معاينة"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Edit1Label"))->text(), QString::fromUtf8("رقم"));
    QCOMPARE(window->Edit3->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(window->Edit1->layoutDirection(), Qt::RightToLeft);
    // F12 flips this window alone.
    press(window, Qt::Key_F12);
    QCOMPARE(window->windowTitle(), QStringLiteral("Branches"));
    // The global flag stays Arabic; only this window changed.
    QCOMPARE(LanguageFlag, ArabicLanguage);
    LanguageFlag = EnglishLanguage;
}

// The slots defined below are declared in the class, so their place after the test main does not
// matter.
QTEST_MAIN(TestBranchWindow)
#include "tst_branchwindow.moc"

// Another copy of the program deleted the shown branch: neither the edit nor the delete may
// report success; the typed names stay and the list is counted again.
void TestBranchWindow::writesToARecordAnotherCopyDeleted_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("edit") << Qt::Key_F8;
    QTest::newRow("delete") << Qt::Key_F9;
}

void TestBranchWindow::writesToARecordAnotherCopyDeleted()
{
    QFETCH(Qt::Key, key);
    addBranches({1, 2, 4});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F5);
    QCOMPARE(window->Edit1->text(), QStringLiteral("4"));
    // Branch 4, the one shown, is deleted straight from the table.
    m_fixture->installation().db().exec(QStringLiteral("delete from QorBranches where brn_num = 4"));
    retype(window->Edit3, QStringLiteral("Typed name"));
    // The queued yes answers the edit or delete question, so the write is attempted against the
    // missing row.
    m_fixture->messages().answer({true});
    press(window, key);
    // The gone message must be the last text, after the question.
    QCOMPARE(m_fixture->messages().lastText(), RecordWindow::recordGoneMessage());
    QCOMPARE(window->Edit3->text(), QStringLiteral("Typed name"));
    QCOMPARE(window->total(), 2);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("2"));
    QCOMPARE(count(), 2);
}

// Two copies show branch 2; the other copy saves first. This copy's save would overwrite a
// name it never saw: refused, with the stored record shown on request.
void TestBranchWindow::editOfARecordAnotherCopyChangedIsRefused_data()
{
    QTest::addColumn<bool>("showStored");
    QTest::newRow("keep the typed names") << false;
    QTest::newRow("show the stored record") << true;
}

void TestBranchWindow::editOfARecordAnotherCopyChangedIsRefused()
{
    QFETCH(bool, showStored);
    addBranches({1, 2});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F4);
    // The other copy's change is made straight in the table, between showing the record and
    // editing it.
    m_fixture->installation().db().exec(
        QStringLiteral("update QorBranches set brn_eng = 'Changed elsewhere ' where brn_num = 2"));
    retype(window->Edit2, QString::fromUtf8("اسم جديد"));
    // Yes to the edit question; showStored then answers the second question, whether to show the
    // stored record.
    m_fixture->messages().answer({true, showStored});
    press(window, Qt::Key_F8);
    QCOMPARE(m_fixture->messages().lastText(), RecordWindow::recordChangedMessage());
    // Whatever the answer, the table keeps the other copy's names.
    QCOMPARE(count(QString::fromUtf8(" where brn_arb = 'فرع 2' and brn_eng = 'Changed elsewhere'")), 1);
    QCOMPARE(window->Edit2->text(), showStored ? QString::fromUtf8("فرع 2") : QString::fromUtf8("اسم جديد"));
    QCOMPARE(window->Edit3->text(), showStored ? QStringLiteral("Changed elsewhere") : QStringLiteral("Branch 2"));

    // Once the stored record is shown, the edit goes through.
    if (showStored) {
        retype(window->Edit2, QString::fromUtf8("اسم جديد"));
        m_fixture->messages().answer({true});
        press(window, Qt::Key_F8);
        QCOMPARE(count(QString::fromUtf8(" where brn_arb = 'اسم جديد' and brn_eng = 'Changed elsewhere'")), 1);
    }
}

// The print of a search result selects exactly the branches that the search showed, also for
// the wildcard characters of either side.
void TestBranchWindow::printSelectsWhatTheSearchFound_data()
{
    QTest::addColumn<QString>("searched");
    QTest::newRow("star") << QStringLiteral("*");
    QTest::newRow("question mark") << QStringLiteral("?");
    QTest::newRow("percent") << QStringLiteral("%");
    QTest::newRow("underscore") << QStringLiteral("_");
    QTest::newRow("star inside") << QStringLiteral("a*b");
    QTest::newRow("backslash") << QStringLiteral("\\");
    QTest::newRow("plain") << QStringLiteral("Main");
}

void TestBranchWindow::printSelectsWhatTheSearchFound()
{
    QFETCH(QString, searched);
    ReportRecorder reports;
    addBranches({1, 2, 3, 4, 5});
    // Branches 2, 3 and 4 get names holding *, a backslash and % literally; 1 and 5 keep their
    // plain names.
    m_fixture->installation().db().execInTransaction(
        {QStringLiteral("update QorBranches set brn_eng = 'a*b ' where brn_num = 2"),
         QStringLiteral("update QorBranches set brn_eng = 'Main\\x ' where brn_num = 3"),
         QStringLiteral("update QorBranches set brn_eng = '50% off ' where brn_num = 4")});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F1, Qt::ControlModifier);
    typeText(window->Edit3, searched);
    press(window, Qt::Key_F2, Qt::ControlModifier);
    // The search's own total is what it found.
    const int found = window->total();
    press(window, Qt::Key_F10);
    const QString formula = reports.requests.last().formula;
    const QStringList columns{QStringLiteral("brn_key"), QStringLiteral("brn_num"), QStringLiteral("brn_arb"),
                              QStringLiteral("brn_eng")};
    // The recorded print formula is compiled into a where clause with bound values and counted on
    // the same table; the two counts must agree.
    const CompiledFormula compiled = compileFormula(formula, QStringLiteral("QorBranches"), columns);
    QSqlQuery printed = m_fixture->installation().db().query(
        QStringLiteral("select count(*) from QorBranches")
            + (compiled.where.isEmpty() ? QString() : QStringLiteral(" where ") + compiled.where),
        compiled.values);
    QVERIFY(printed.next());
    QCOMPARE(printed.value(0).toInt(), found);
}

// After a jump the toolbar allows exactly the moves the new position allows.
void TestBranchWindow::movesAfterAJumpFollowThePosition_data()
{
    QTest::addColumn<bool>("fromLast");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("position");
    // With 1, 2, 3, 5, 8: forward from 1, typing 4 lands on 5 at position 4; backward from 8,
    // typing 2 lands on 2 at position 2. Neither is an end, so all four move buttons must be
    // enabled.
    QTest::newRow("forward from the first") << false << QStringLiteral("4") << QStringLiteral("5") << 4;
    QTest::newRow("back from the last") << true << QStringLiteral("2") << QStringLiteral("2") << 2;
}

void TestBranchWindow::movesAfterAJumpFollowThePosition()
{
    QFETCH(bool, fromLast);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, position);
    addBranches({1, 2, 3, 5, 8});
    TFQorBranch* window = openWindow();
    if (fromLast)
        press(window, Qt::Key_F5);
    retype(window->Edit1, typed);
    press(window, Qt::Key_Return);
    QCOMPARE(window->Edit1->text(), shown);
    QCOMPARE(window->position(), position);
    for (QToolButton* button : {window->BitFirst, window->BitPrev, window->BitNext, window->BitLast})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    // One more step shows the position really moved: F3 after the forward jump gives 3, and F4
    // after the backward jump gives 3.
    press(window, fromLast ? Qt::Key_F4 : Qt::Key_F3);
    QCOMPARE(window->position(), fromLast ? position + 1 : position - 1);
}

// The next record was deleted by another copy: the step counts again and shows the list's
// true last record at its true position, without an error.
void TestBranchWindow::stepToARecordAnotherCopyDeleted()
{
    addBranches({1, 2, 3, 4});
    TFQorBranch* window = openWindow();
    press(window, Qt::Key_F4);
    press(window, Qt::Key_F4);
    QCOMPARE(window->Edit1->text(), QStringLiteral("3"));
    // Branch 4 is removed while 3 is shown at position 3 of 4.
    m_fixture->db().exec(QStringLiteral("delete from QorBranches where brn_num = 4"));
    // F4 finds nothing after 3, counts again to 3, and stays on 3 as the last record without a
    // box.
    press(window, Qt::Key_F4);
    QVERIFY2(m_fixture->messages().boxes().isEmpty(), qPrintable(m_fixture->messages().lastText()));
    QCOMPARE(window->Edit1->text(), QStringLiteral("3"));
    QCOMPARE(window->position(), 3);
    QCOMPARE(window->total(), 3);
    QVERIFY(!window->BitNext->isEnabled());
    QVERIFY(!window->BitLast->isEnabled());
    press(window, Qt::Key_F3);
    QCOMPARE(window->Edit1->text(), QStringLiteral("2"));
}

// What reaches a field by pasting gets the checks that typing gets.
void TestBranchWindow::pastedInputIsCheckedLikeTypedInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const QString nonNumeric = QString::fromUtf8("non numeric \r غير رقمي");
    // Pasting 12345 over the selected 2 is refused as too long, and the field keeps 2.
    QTest::newRow("number longer than the field") << "Edit1"
                                                  << "12345"
                                                  << "2" << numberError;
    // Letters pasted into the number are refused with the non-numeric message, and the field keeps
    // 2.
    QTest::newRow("text into the number") << "Edit1"
                                          << "abc"
                                          << "2" << nonNumeric;
    QTest::newRow("digits into the number") << "Edit1"
                                            << "7"
                                            << "7" << QString();
    // Tab and line break are dropped from a pasted name, leaving the words joined.
    QTest::newRow("tab and line break") << "Edit3"
                                        << "North\tEast\nSide"
                                        << "NorthEastSide" << QString();
    // Escape, 0x01, DEL and NUL are dropped too.
    QTest::newRow("escape, 0x01, DEL, NUL") << "Edit3"
                                            << QStringLiteral("A\x1b\x01"
                                                              "B\x7f")
                                                   + QChar(0) + "C"
                                            << "ABC" << QString();
    // The right-to-left mark is a format character, not a control character, and is kept.
    QTest::newRow("Arabic with a right-to-left mark")
        << "Edit2" << QString::fromUtf8("فرع\u200fالشمال") << QString::fromUtf8("فرع\u200fالشمال") << QString();
}

void TestBranchWindow::pastedInputIsCheckedLikeTypedInput()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    addBranches({1, 2});
    TFQorBranch* window = openWindow();
    // F4 shows branch 2, so Edit1 starts with 2.
    press(window, Qt::Key_F4);
    auto* edit = window->findChild<QLineEdit*>(field);
    edit->setFocus();
    // The paste replaces the selected text, so expected is the whole content of the field.
    edit->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(m_fixture->messages().lastText(), message);
}
