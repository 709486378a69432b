// Typed work is never lost without a word: closing a window, ending the program or moving to
// another record asks "Save changes?" when something typed is not saved, and does what the
// answer says; nothing is asked when nothing was typed.
#include "JournalFixture.h"

#include "ChartTree.h"
#include "UQorAccChart.h"
#include "UQorAccMain.h"
#include "UQorBranch.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace journal;

namespace {

// Short names let the data rows below read as plain answers; each is the SaveAnswer queued with
// recorder().answerSave() for the save question that a row expects.
const SaveAnswer Save = SaveAnswer::Save;
const SaveAnswer Discard = SaveAnswer::Discard;
const SaveAnswer Cancel = SaveAnswer::Cancel;

// The expected question text comes from RecordWindow itself, so every comparison follows the
// wording the windows really use rather than a copy of it.
QString question()
{
    return RecordWindow::saveChangesQuestion();
}

// A user's steps: "F2" ... "F12", "Ctrl+F1", "Ctrl+F4", "Enter", "Down"; "grid" enters the first line of a
// voucher's grid; "node 1105" clicks a chart node; "retype Edit9 text" types over a field;
// anything else is typed where the focus is.
void act(RecordWindow* window, const QStringList& steps)
{
    // Only keys without a modifier are in this table; Ctrl steps are matched by the branches
    // below, and "tree Down" and "page 4" never reach act because chartWindow handles them itself.
    // A step that matches nothing here or below falls through to the last branch and is typed.
    static const QHash<QString, Qt::Key> keys{{"F2", Qt::Key_F2},     {"F3", Qt::Key_F3},       {"F4", Qt::Key_F4},
                                              {"F5", Qt::Key_F5},     {"F6", Qt::Key_F6},       {"F12", Qt::Key_F12},
                                              {"Down", Qt::Key_Down}, {"Enter", Qt::Key_Return}};
    for (const QString& step : steps) {
        if (keys.contains(step)) {
            press(window, keys.value(step));
        } else if (step == QLatin1String("Ctrl+F4")) {
            press(window, Qt::Key_F4, Qt::ControlModifier);
        } else if (step == QLatin1String("Ctrl+F1")) {
            press(window, Qt::Key_F1, Qt::ControlModifier);
        } else if (step == QLatin1String("grid")) {
            // "grid" focuses row 0, column 1 of the first LineGrid; the note rows of
            // movingFromARetypedVoucher rely on seven Enters from this cell to reach the first
            // line's note, which the test then reads back as cell(window, 0, "acd_note").
            auto* grid = window->findChild<LineGrid*>();
            grid->setFocus();
            grid->focusCell(0, 1);
        } else if (step.startsWith(QLatin1String("node "))) {
            // If the node is not found, QVERIFY2 records a failure that names the step and returns
            // from act, so the steps after it are skipped.
            QVERIFY2(clickNode(window->findChild<QTreeWidget*>(), step.mid(5)), qPrintable(step));
        } else if (step.startsWith(QLatin1String("retype "))) {
            // The second word names the QLineEdit, and section(u' ', 2) keeps everything from the
            // third word on, spaces included: "retype Edit9 Voucher 2" types "Voucher 2" into
            // Edit9.
            const QString field = step.section(u' ', 1, 1);
            retype(window->findChild<QLineEdit*>(field), step.section(u' ', 2));
        } else {
            // focused(window) is looked up again for every character, so each one goes to
            // whichever widget holds the focus at that moment.
            for (const QChar c : step)
                typeText(focused(window), QString(c));
        }
    }
}

// Trimmed English branch names in key order, joined by '|', e.g. "Main Branch|Jeddah Branch". One
// string comparison then checks both which branches exist and their order, and trimming makes
// padded stored names equal the typed ones.
QString branchNames(Connection& db)
{
    QStringList names;
    for (const Record& row : db.select(QStringLiteral("select brn_eng from QorBranches order by brn_key")))
        names << row.text(QStringLiteral("brn_eng")).trimmed();
    return names.join(u'|');
}

} // namespace

// Each slot that has a _data partner runs once per row of that table, between init and cleanup.
class TestUnsavedWork : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closingATypedVoucher_data();
    void closingATypedVoucher();
    void exitAsksEachWindowWithTypedWork_data();
    void exitAsksEachWindowWithTypedWork();
    void movingFromARetypedVoucher_data();
    void movingFromARetypedVoucher();
    void masterWindow_data();
    void masterWindow();
    void chartWindow_data();
    void chartWindow();
    void nothingTypedAsksNothing_data();
    void nothingTypedAsksNothing();
    void refusedSaveKeepsTheWork_data();
    void refusedSaveKeepsTheWork();

private:
    Connection& db() { return m_fixture->db(); }
    MessageRecorder& recorder() { return m_fixture->messages(); }
    // Texts of every message box recorded since init; the tests compare the whole list, so a stray
    // box makes a row fail as surely as a missing question.
    QStringList boxes() { return recorder().texts(); }
    // A new journal voucher of three balanced lines, typed into a window opened on an empty book.
    TFQorAccJV* typedVoucher(TFQorAccJV* window);

    // Created in init and destroyed in cleanup, so no window, recorded box or database content
    // carries over from one row to the next.
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestUnsavedWork::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
}

void TestUnsavedWork::cleanup()
{
    m_fixture.reset();
    // The window registrations made in exitAsksEachWindowWithTypedWork are static on TFQorAccMain;
    // clearing them here lets the next row register again from scratch.
    TFQorAccMain::unregisterAllWindows();
}

TFQorAccJV* TestUnsavedWork::typedVoucher(TFQorAccJV* window)
{
    // Debits of 100 to 1101 and 50 to 1102 against a credit of 150 to 2101 balance at 150.
    // closingATypedVoucher checks that total in EditTotDr and expects three detail rows for each
    // stored header.
    drive(window, header());
    drive(window, line("1101", "100", "") + line("1102", "50", "") + line("2101", "", "150"));
    return window;
}

void TestUnsavedWork::closingATypedVoucher_data()
{
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<bool>("byKey"); // Ctrl+F4, or the window's close box
    QTest::addColumn<bool>("staysOpen");
    // Number of stored voucher headers expected; the detail count is checked as three times this,
    // one per typed line.
    QTest::addColumn<int>("stored");

    QTest::newRow("Ctrl+F4, cancel") << Cancel << true << true << 0;
    QTest::newRow("close box, cancel") << Cancel << false << true << 0;
    QTest::newRow("Ctrl+F4, save") << Save << true << false << 1;
    QTest::newRow("close box, save") << Save << false << false << 1;
    QTest::newRow("Ctrl+F4, discard") << Discard << true << false << 0;
}

void TestUnsavedWork::closingATypedVoucher()
{
    QFETCH(SaveAnswer, answer);
    QFETCH(bool, byKey);
    QFETCH(bool, staysOpen);
    QFETCH(int, stored);
    TFQorAccJV* window = typedVoucher(m_fixture->open<TFQorAccJV>());
    // Taken before the close attempt, so a Cancel can be shown to leave the grid with exactly the
    // rows it had.
    const int typedLines = window->lines->rowCount();
    // No box may appear while typing, otherwise the single-entry comparison after the close would
    // miscount.
    QCOMPARE(boxes(), QStringList());
    // The answer is queued before the close, because the question is asked during the close
    // itself.
    recorder().answerSave({answer});
    if (byKey)
        press(window, Qt::Key_F4, Qt::ControlModifier);
    else
        window->close();

    // Exactly one box: a Save adds no message of its own and a Cancel is not followed by a second
    // question.
    QCOMPARE(boxes(), QStringList{question()});
    QCOMPARE(window->isVisible(), staysOpen);
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), stored);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), stored * 3);
    // Only a Cancel keeps the window, and it must still be in Insert with every typed value, so
    // the close attempt neither saved nor reset the voucher.
    if (staysOpen) {
        QCOMPARE(window->mode(), QStringLiteral("Insert"));
        QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
        QCOMPARE(window->Edit9->text(), QStringLiteral("Rent of October"));
        QCOMPARE(window->lines->rowCount(), typedLines);
        QCOMPARE(cell(window, 2, "acd_cr").toString(), QStringLiteral("150"));
        QCOMPARE(window->EditTotDr->text(), QStringLiteral("150"));
    }
}

void TestUnsavedWork::exitAsksEachWindowWithTypedWork_data()
{
    QTest::addColumn<QString>("exitEntry");
    QTest::addColumn<QList<SaveAnswer>>("answers");
    QTest::addColumn<bool>("programEnds");
    QTest::addColumn<int>("storedVouchers");
    QTest::addColumn<QString>("storedBranches");

    QTest::newRow("cancel at the voucher")
        << "Exit1" << QList<SaveAnswer>{Cancel} << false << 0 << "Main Branch|Jeddah Branch";
    QTest::newRow("Arabic menu, discard both")
        << "MenuItem18" << QList<SaveAnswer>{Discard, Discard} << true << 0 << "Main Branch|Jeddah Branch";
    QTest::newRow("save the voucher, cancel at the branch")
        << "Exit1" << QList<SaveAnswer>{Save, Cancel} << false << 1 << "Main Branch|Jeddah Branch";
    QTest::newRow("save both") << "Exit1" << QList<SaveAnswer>{Save, Save} << true << 1
                               << "Main Branch|Jeddah Branch|North";
}

// A typed voucher, an untouched branch window and a typed new branch: the two with typed work
// ask in turn; a Cancel keeps the program and every window as it was.
void TestUnsavedWork::exitAsksEachWindowWithTypedWork()
{
    QFETCH(QString, exitEntry);
    QFETCH(QList<SaveAnswer>, answers);
    QFETCH(bool, programEnds);
    QFETCH(int, storedVouchers);
    QFETCH(QString, storedBranches);
    // The factories let openWindow build each window from its class name; cleanup clears these
    // registrations again.
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccJV"), [](TFQorAccMain*) { return new TFQorAccJV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBranch"), [](TFQorAccMain*) { return new TFQorBranch; });
    TFQorAccMain program;
    QVERIFY(program.FormShow());
    program.show();
    QVERIFY(QTest::qWaitForWindowActive(&program));
    // QPointer becomes null when its window is deleted, which is how the rows where the program
    // ends prove that every window is gone.
    QPointer voucher = static_cast<TFQorAccJV*>(program.openWindow(QStringLiteral("TFQorAccJV")));
    typedVoucher(voucher);
    // Two branch windows, of which only the second gets typed work; the untouched one must never
    // ask, so the number of questions equals the number of answers given.
    QPointer untouched = static_cast<TFQorBranch*>(program.openWindow(QStringLiteral("TFQorBranch")));
    QPointer branch = static_cast<TFQorBranch*>(program.openWindow(QStringLiteral("TFQorBranch")));
    // F6 starts a new branch, which masterWindow shows as Insert mode, and the typed name makes it
    // unsaved work.
    press(branch, Qt::Key_F6);
    retype(branch->Edit3, QStringLiteral("North"));
    QCOMPARE(boxes(), QStringList());

    recorder().answerSave(answers);
    // Exit1 lives on MainMenu1 and MenuItem18 on MainMenu2; N1Click is run first only for the
    // MenuItem18 row.
    QMenuBar* bar = exitEntry == QLatin1String("Exit1") ? program.MainMenu1 : program.MainMenu2;
    if (exitEntry == QLatin1String("MenuItem18"))
        program.N1Click();
    bar->findChild<QAction*>(exitEntry)->trigger();
    // Flushes pending deferred deletions, so windows closed by the exit are deleted before their
    // QPointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // One question per queued answer. The first Cancel stops the asking, so {Cancel} gives one box
    // and {Save, Cancel} gives two. The untouched branch window adds none.
    QCOMPARE(boxes(), QStringList(answers.size(), question()));
    QCOMPARE(program.isVisible(), !programEnds);
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), storedVouchers);
    // Only "save both" stores North as a third branch; in the Save then Cancel row the voucher is
    // stored but the branch is not.
    QCOMPARE(branchNames(db()), storedBranches);
    if (programEnds) {
        QVERIFY(voucher.isNull() && untouched.isNull() && branch.isNull());
        return;
    }
    QVERIFY(!voucher.isNull() && !untouched.isNull() && !branch.isNull());
    QCOMPARE(branch->mode(), QStringLiteral("Insert"));
    QCOMPARE(branch->Edit3->text(), QStringLiteral("North"));
    // After a Cancel, the window whose question was cancelled is active: the voucher when the
    // first answer cancels, and the new branch when the second does.
    QCOMPARE(program.mdiArea()->activeSubWindow()->widget(),
             answers.size() == 1 ? static_cast<QWidget*>(voucher) : static_cast<QWidget*>(branch));
    // The typed description is checked only when the voucher was not saved.
    if (storedVouchers == 0)
        QCOMPARE(voucher->Edit9->text(), QStringLiteral("Rent of October"));
}

void TestUnsavedWork::movingFromARetypedVoucher_data()
{
    QTest::addColumn<QStringList>("typing");
    QTest::addColumn<QStringList>("move");
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("storedDescription");
    QTest::addColumn<QString>("storedNote");

    const QStringList description{"retype Edit9 Corrected"};
    // Grid, then seven Enters to reach the first line's note cell; "Corrected" is typed there and
    // the last Enter leaves the cell.
    const QStringList note{"grid", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Corrected", "Enter"};
    // position is the voucher shown after the move, starting from voucher 2: a Cancel stays on 2,
    // F3 goes back to 1, F2 goes to 1, F4 and F5 go to 3, and the serial go-to goes to 3.
    QTest::newRow("description, F3, cancel") << description << QStringList{"F3"} << Cancel << 2 << "Voucher 2"
                                             << "one";
    QTest::newRow("description, F4, discard") << description << QStringList{"F4"} << Discard << 3 << "Voucher 2"
                                              << "one";
    QTest::newRow("description, F4, save") << description << QStringList{"F4"} << Save << 3 << "Corrected"
                                           << "one";
    QTest::newRow("description, F2, save") << description << QStringList{"F2"} << Save << 1 << "Corrected"
                                           << "one";
    QTest::newRow("description, F6, cancel") << description << QStringList{"F6"} << Cancel << 2 << "Voucher 2"
                                             << "one";
    QTest::newRow("description, go-to by serial, cancel")
        << description << QStringList{"retype EditSrl 3", "Enter"} << Cancel << 2 << "Voucher 2"
        << "one";
    QTest::newRow("description, go-to by serial, save")
        << description << QStringList{"retype EditSrl 3", "Enter"} << Save << 3 << "Corrected"
        << "one";
    QTest::newRow("line note, F4, cancel") << note << QStringList{"F4"} << Cancel << 2 << "Voucher 2"
                                           << "one";
    QTest::newRow("line note, F3, save") << note << QStringList{"F3"} << Save << 1 << "Voucher 2"
                                         << "Corrected";
    QTest::newRow("line note, F5, discard") << note << QStringList{"F5"} << Discard << 3 << "Voucher 2"
                                            << "one";
}

// Voucher 2 of three is shown; its description or a line's note is retyped, then a move.
void TestUnsavedWork::movingFromARetypedVoucher()
{
    QFETCH(QStringList, typing);
    QFETCH(QStringList, move);
    QFETCH(SaveAnswer, answer);
    QFETCH(int, position);
    QFETCH(QString, storedDescription);
    QFETCH(QString, storedNote);
    // Three stored vouchers; the rows expect voucher 2 to hold the description "Voucher 2" and the
    // first-line note "one" until a Save changes them.
    for (int number = 1; number <= 3; ++number)
        storeVoucher(db(), 1, number, number);
    TFQorAccJV* window = m_fixture->open<TFQorAccJV>();
    act(window, {"F3"});
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    act(window, typing);
    QCOMPARE(boxes(), QStringList());
    recorder().answerSave({answer});
    act(window, move);

    // A Save answered the question: F8's own question is not asked again.
    QCOMPARE(boxes(), QStringList{question()});
    // Browse in every row: the retyped record was a shown voucher, and neither a Cancel nor a move
    // turns it into a new one.
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->StaticCur->text(), QString::number(position));
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed where ach_num = 2").toString().trimmed(),
             storedDescription);
    QCOMPARE(db().scalar("select acd_note from QorAccTransDet where acd_num = 2 and acd_lne = 1").toString().trimmed(),
             storedNote);
    // A Cancel must leave the typed text on screen. A one-step typing list is the description row;
    // the note rows have ten steps.
    if (answer == Cancel) {
        const bool description = typing.size() == 1;
        QCOMPARE(window->Edit3->text(), QStringLiteral("2"));
        QCOMPARE(window->Edit9->text(), description ? QStringLiteral("Corrected") : QStringLiteral("Voucher 2"));
        QCOMPARE(cell(window, 0, "acd_note").toString(),
                 description ? QStringLiteral("one") : QStringLiteral("Corrected"));
    }
}

void TestUnsavedWork::masterWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("stored");

    // The two seeded branches in key order; rows that add or rename a branch extend or alter this
    // string.
    const QString stored = QStringLiteral("Main Branch|Jeddah Branch");
    // With Cancel on F4, branch 1 stays shown with the typed "North". With Save, "North" replaces
    // the first stored name and F4 then shows branch 2.
    QTest::newRow("retyped name, F4, cancel") << QStringList{"retype Edit3 North", "F4"} << Cancel << "Browse"
                                              << "1"
                                              << "North" << stored;
    QTest::newRow("retyped name, F4, save") << QStringList{"retype Edit3 North", "F4"} << Save << "Browse"
                                            << "2"
                                            << "Jeddah Branch"
                                            << "North|Jeddah Branch";
    QTest::newRow("retyped name, go-to, discard")
        << QStringList{"retype Edit3 North", "retype Edit1 2", "Enter"} << Discard << "Browse"
        << "2"
        << "Jeddah Branch" << stored;
    QTest::newRow("retyped name, go-to, save")
        << QStringList{"retype Edit3 North", "retype Edit1 2", "Enter"} << Save << "Browse"
        << "2"
        << "Jeddah Branch"
        << "North|Jeddah Branch";
    QTest::newRow("new branch, F6, save") << QStringList{"F6", "retype Edit3 North", "F6"} << Save << "Browse"
                                          << "1"
                                          << "Main Branch" << stored + "|North";
    // Cancelling Ctrl+F4 on a new branch keeps Insert mode, with 3 in Edit1 and the typed name in
    // Edit3.
    QTest::newRow("new branch, Ctrl+F4, cancel")
        << QStringList{"F6", "retype Edit3 North", "Ctrl+F4"} << Cancel << "Insert"
        << "3"
        << "North" << stored;
}

void TestUnsavedWork::masterWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(SaveAnswer, answer);
    QFETCH(QString, mode);
    QFETCH(QString, shownNumber);
    QFETCH(QString, shownName);
    QFETCH(QString, stored);
    TFQorBranch* window = m_fixture->open<TFQorBranch>();
    recorder().answerSave({answer});
    act(window, steps);

    // Each row asks once. Visibility is checked because the Ctrl+F4 row must not close the window
    // after a Cancel.
    QCOMPARE(boxes(), QStringList{question()});
    QVERIFY(window->isVisible());
    QCOMPARE(window->mode(), mode);
    QCOMPARE(window->Edit1->text(), shownNumber);
    QCOMPARE(window->Edit3->text(), shownName);
    QCOMPARE(branchNames(db()), stored);
}

void TestUnsavedWork::chartWindow_data()
{
    QTest::addColumn<QStringList>("move");
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("stored");

    // The stored English name of account 1101; it changes only in the Save rows.
    const QString cash = QStringLiteral("Cash in Hand");
    QTest::newRow("tree click, cancel") << QStringList{"node 1102"} << Cancel << "1101" << 2 << cash;
    QTest::newRow("tree click, save") << QStringList{"node 1102"} << Save << "1102" << 2 << "Renamed";
    QTest::newRow("tree click, discard") << QStringList{"node 1102"} << Discard << "1102" << 2 << cash;
    QTest::newRow("tree key, cancel") << QStringList{"tree Down"} << Cancel << "1101" << 2 << cash;
    QTest::newRow("tree key, discard") << QStringList{"tree Down"} << Discard << "1102" << 2 << cash;
    QTest::newRow("F4, save") << QStringList{"F4"} << Save << "1102" << 2 << "Renamed";
    QTest::newRow("another page, cancel") << QStringList{"page 4"} << Cancel << "1101" << 2 << cash;
    // Discard lets the move happen, so the fourth tab (index 3) stays current and Edit1 is not
    // checked.
    QTest::newRow("another page, discard") << QStringList{"page 4"} << Discard << "" << 3 << cash;
    QTest::newRow("language, cancel") << QStringList{"F12"} << Cancel << "1101" << 2 << cash;
    QTest::newRow("Ctrl+F4, cancel") << QStringList{"Ctrl+F4"} << Cancel << "1101" << 2 << cash;
}

// Account 1101 is shown and its English name retyped; the tree, the keys, the pages and the
// language each move away from it.
void TestUnsavedWork::chartWindow()
{
    QFETCH(QStringList, move);
    QFETCH(SaveAnswer, answer);
    QFETCH(QString, shown);
    QFETCH(int, page);
    QFETCH(QString, stored);
    TFQorAccChart* window = m_fixture->open<TFQorAccChart>();
    // Clicking node 1101 shows that account on tab index 2, and retyping its English name creates
    // the unsaved work.
    act(window, {"node 1101", "retype Edit3 Renamed"});
    QCOMPARE(window->Edit1->text(), QStringLiteral("1101"));
    recorder().answerSave({answer});
    // The tree gets focus first so that Down moves the tree's selection rather than acting on
    // another widget.
    if (move == QStringList{"tree Down"}) {
        window->TreeView1->setFocus();
        press(window, Qt::Key_Down);
    } else if (move == QStringList{"page 4"}) {
        // The tab is switched directly, not by a key; the window must still ask and, on Cancel,
        // return to index 2.
        window->PageControl1->setCurrentIndex(3);
    } else {
        act(window, move);
    }

    QCOMPARE(boxes(), QStringList{question()});
    QVERIFY(window->isVisible());
    QCOMPARE(window->PageControl1->currentIndex(), page);
    QCOMPARE(db().scalar("select L1_eng from QorAccL1 where L1_num = 1101").toString().trimmed(), stored);
    // Edit1 is read only while the account tab is still current; the discard-to-another-page row
    // leaves index 3.
    if (page == 2)
        QCOMPARE(window->Edit1->text(), shown);
    // A Cancel must keep the typed name, the left-to-right layout (which the F12 row would change)
    // and the tree selection on 1101.
    if (answer == Cancel) {
        QCOMPARE(window->Edit3->text(), QStringLiteral("Renamed"));
        QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
        QVERIFY(window->TreeView1->currentItem()->text(0).startsWith(QLatin1String("1101")));
    }
}

void TestUnsavedWork::nothingTypedAsksNothing_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QStringList>("steps");

    // Each row ends with Ctrl+F4, so a closed window with no box proves that nothing counted as
    // typed work, even text retyped to its stored value or a search typed after Ctrl+F1.
    QTest::newRow("voucher opened and closed") << "TFQorAccJV" << QStringList{"Ctrl+F4"};
    QTest::newRow("vouchers browsed, lines walked")
        << "TFQorAccJV" << QStringList{"F3", "grid", "Down", "Down", "F4", "F2", "Ctrl+F4"};
    QTest::newRow("voucher retyped as it was")
        << "TFQorAccJV" << QStringList{"retype Edit9 Voucher 2", "F3", "Ctrl+F4"};
    QTest::newRow("voucher added, nothing typed") << "TFQorAccJV" << QStringList{"F6", "Ctrl+F4"};
    QTest::newRow("voucher added, back to the newest") << "TFQorAccJV" << QStringList{"F6", "F6", "F3", "Ctrl+F4"};
    QTest::newRow("voucher search typed") << "TFQorAccJV" << QStringList{"Ctrl+F1", "retype Edit9 Rent", "Ctrl+F4"};
    QTest::newRow("branches browsed") << "TFQorBranch" << QStringList{"F4", "F2", "retype Edit1 2", "Enter", "Ctrl+F4"};
    QTest::newRow("branch added, nothing typed") << "TFQorBranch" << QStringList{"F6", "F6", "F6", "Ctrl+F4"};
    QTest::newRow("chart browsed") << "TFQorAccChart" << QStringList{"node 1101", "node 1102", "F3", "Ctrl+F4"};
    QTest::newRow("chart add, nothing typed") << "TFQorAccChart" << QStringList{"node 1100", "F6", "F6", "Ctrl+F4"};
}

void TestUnsavedWork::nothingTypedAsksNothing()
{
    QFETCH(QString, windowClass);
    QFETCH(QStringList, steps);
    // Two stored vouchers give the browsing keys something to move between.
    storeVoucher(db(), 1, 1, 1);
    storeVoucher(db(), 1, 2, 2);
    RecordWindow* window =
        windowClass == QLatin1String("TFQorAccJV")    ? static_cast<RecordWindow*>(m_fixture->open<TFQorAccJV>())
        : windowClass == QLatin1String("TFQorBranch") ? static_cast<RecordWindow*>(m_fixture->open<TFQorBranch>())
                                                      : m_fixture->open<TFQorAccChart>();
    act(window, steps);
    // No box at all, and the window is gone: Ctrl+F4 closed it without asking.
    QCOMPARE(boxes(), QStringList());
    QVERIFY(!window->isVisible());
}

void TestUnsavedWork::refusedSaveKeepsTheWork_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("position");

    // "unbalanced" is handled by refusedSaveKeepsTheWork rather than act: one debit of 100 against
    // one credit of 50.
    QTest::newRow("unbalanced new voucher, Ctrl+F4")
        << "TFQorAccJV" << QStringList{"F6", "unbalanced", "Ctrl+F4"} << unbalanced() << "Edit9"
        << "Rent of October"
        << "2";
    QTest::newRow("shown voucher with a wrong date, F4")
        << "TFQorAccJV" << QStringList{"F2", "retype Edit4 notadate", "F4"} << VoucherWindow::dateErrorMessage()
        << "Edit4"
        << "notadate"
        << "1";
    // Only a branch number, 7, is typed; with no name, the Save is refused with the name error.
    QTest::newRow("new branch without a name, Ctrl+F4")
        << "TFQorBranch" << QStringList{"F6", "retype Edit1 7", "Ctrl+F4"}
        << QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ") << "Edit1"
        << "7"
        << "1";
}

// Save runs the window's own save; refused, the window stays with the work as it was typed.
void TestUnsavedWork::refusedSaveKeepsTheWork()
{
    QFETCH(QString, windowClass);
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, position);
    storeVoucher(db(), 1, 1, 1);
    storeVoucher(db(), 1, 2, 2);
    const bool voucher = windowClass == QLatin1String("TFQorAccJV");
    RecordWindow* window = voucher ? static_cast<RecordWindow*>(m_fixture->open<TFQorAccJV>())
                                   : static_cast<RecordWindow*>(m_fixture->open<TFQorBranch>());
    // Rows that begin with F6 were typing a new record and must stay in Insert; the F2 row edited
    // a shown voucher and stays in Browse.
    const QString mode = steps.first() == QLatin1String("F6") ? QStringLiteral("Insert") : QStringLiteral("Browse");
    for (const QString& step : steps) {
        if (step == QLatin1String("unbalanced")) {
            drive(window, header());
            drive(window, line("1101", "100", "") + line("2101", "", "50"));
        } else {
            // The Save answer is queued only at the step equal to the last one, which in these
            // rows is the step that asks, so earlier steps cannot use it up.
            if (step == steps.last())
                recorder().answerSave({Save});
            act(window, {step});
        }
    }

    // Question first, then the window's own refusal, showing that Save ran the window's own checks
    // rather than storing the work directly.
    QCOMPARE(boxes(), (QStringList{question(), refusal}));
    QVERIFY(window->isVisible());
    QCOMPARE(window->mode(), mode);
    QCOMPARE(window->findChild<QLineEdit*>(field)->text(), typed);
    QCOMPARE(window->StaticCur->text(), position);
    // The counts stay at what was seeded: two vouchers and two branches, so nothing was stored.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 2);
    QCOMPARE(count(db(), "select count(*) from QorBranches"), 2);
}

QTEST_MAIN(TestUnsavedWork)
#include "tst_unsavedwork.moc"
