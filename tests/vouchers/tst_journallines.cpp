// The journal window's line grid driven by keys: the line checks and the column they put the
// user on, the notes filled in, names and totals, the language switch, and a save that fails in
// the store and keeps the typed voucher.
#include "JournalFixture.h"

#include "FailureInjection.h"
#include "Globals.h"
#include "UZNPDataModule.h"

#include <QClipboard>
#include <QHeaderView>
#include <QtTest>

using namespace journal;

// Qt Test runs each private slot as a test, calling init before it and cleanup after it; a slot
// ending in _data gives the rows its namesake runs once for each.
class TestJournalLines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineChecksKeepTheUserOnTheColumn_data();
    void lineChecksKeepTheUserOnTheColumn();
    void notesAreFilledIn_data();
    void notesAreFilledIn();
    void namesAndRunningTotals();
    void enteringTheGridChecksTheHeader();
    void ctrlEnterGoesToTheSaveButton();
    void languageSwitchFollowsTheGrid();
    void storeFailureKeepsTheTypedVoucher();
    void saveTakesTheCellStillBeingTyped();
    void untouchedLineIsLeftWithoutChecks_data();
    void untouchedLineIsLeftWithoutChecks();
    void firstKeyNumbersTheNewLine();
    void textCellsTakeNoMoreThanTheirColumn_data();
    void textCellsTakeNoMoreThanTheirColumn();
    void longDescriptionFillsTheNotesCut();

private:
    TFQorAccJV* openWindow();
    Connection& db() { return m_fixture->db(); }
    QStringList boxes() { return m_fixture->messages().texts(); }

    // Made anew in init and reset in cleanup, so each test starts from a freshly seeded book and
    // an empty record of message boxes.
    std::unique_ptr<WindowFixture> m_fixture;
    // Set only by openWindow; the tests mostly use the pointer that openWindow returns.
    TFQorAccJV* m_window = nullptr;
};

void TestJournalLines::init()
{
    // The fixture comes first because db() reaches the connection through it, and seedBook needs
    // that connection.
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
}

void TestJournalLines::cleanup()
{
    // The window pointer is cleared before the fixture goes, so nothing from one test reaches the
    // next.
    m_window = nullptr;
    m_fixture.reset();
}

TFQorAccJV* TestJournalLines::openWindow()
{
    m_window = m_fixture->open<TFQorAccJV>();
    return m_window;
}

void TestJournalLines::lineChecksKeepTheUserOnTheColumn_data()
{
    // Each row gives the keys typed after a valid header, the one box expected, and the grid
    // column where the user must be left.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("column");

    // Four Enters walk from the first account cell towards the debit cell; for the account rows
    // the check stops the walk on acd_L4, the last account column.
    const QStringList toDebit{"<Enter>", "<Enter>", "<Enter>", "<Enter>"};
    QTest::newRow("a level-1 code") << QStringList{"1000"} + toDebit << detailAccount() << "acd_L4";
    QTest::newRow("an account with accounts below it") << QStringList{"1103"} + toDebit << detailAccount() << "acd_L4";
    // An unknown code is refused as soon as it is left, so one Enter is enough and the user stays
    // on acd_L1.
    QTest::newRow("an unknown level-3 code")
        << QStringList{"1109", "<Enter>"} << QString::fromUtf8("Account Level 1 Error \rمستوى 1 خطا") << "acd_L1";
    // With both amounts given, the refusal lands on the credit cell, not on the debit typed first.
    QTest::newRow("debit 100 and credit 50")
        << QStringList{"1101"} + toDebit + QStringList{"100", "<Enter>", "50", "<Enter>"} << debitOrCredit()
        << "acd_cr";
    QTest::newRow("neither debit nor credit")
        << QStringList{"1101"} + toDebit + QStringList{"<Enter>", "<Enter>"} << debitOrCredit() << "acd_cr";
    // A negative debit gets its own message on the debit cell, while a negative credit falls under
    // the debit-or-credit message like the two rows above.
    QTest::newRow("a negative debit") << QStringList{"1101"} + toDebit + QStringList{"-5", "<Enter>"}
                                      << QStringLiteral("Enter Correct Debit Value") << "acd_dr";
    QTest::newRow("a negative credit") << QStringList{"1101"} + toDebit + QStringList{"<Enter>", "-5", "<Enter>"}
                                       << debitOrCredit() << "acd_cr";
    // Debit 5, Enter past an empty credit, then 9 in the note number, which the check does not
    // know.
    QTest::newRow("an unknown note number")
        << QStringList{"1101"} + toDebit + QStringList{"5", "<Enter>", "<Enter>", "9", "<Enter>"}
        << QString::fromUtf8("Note Number Error\rرقم البيان خطا") << "acd_notnum";
    // Down leaves the line at once: the check still fires and puts the user on the credit cell.
    QTest::newRow("leaving a line without an amount") << QStringList{"1101", "<Down>"} << debitOrCredit() << "acd_cr";
}

void TestJournalLines::lineChecksKeepTheUserOnTheColumn()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    QFETCH(QString, column);
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, keys);
    // Exactly one box, the user still on the first line with the grid focused, and no second line
    // started.
    QCOMPARE(boxes(), QStringList{message});
    QCOMPARE(window->DBGrid1->currentLine(), 0);
    QCOMPARE(window->DBGrid1->gridColumn(window->DBGrid1->currentGridColumn()).name, column);
    QVERIFY(window->DBGrid1->hasFocus());
    QCOMPARE(window->lines->rowCount(), 1);
}

void TestJournalLines::notesAreFilledIn_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("noteNumber");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stored");

    // Every stored note ends in a space; note number 1 gives the English text and 2 the Arabic
    // one, depending on the language set.
    QTest::newRow("from the note number") << false << "1"
                                          << ""
                                          << "Rent ";
    QTest::newRow("from the note number, in Arabic") << true << "2"
                                                     << "" << QString::fromUtf8("رواتب ");
    QTest::newRow("a typed note is kept") << false << "1"
                                          << "Own words"
                                          << "Own words ";
    // With no note number and no note, the line takes the header's description instead.
    QTest::newRow("from the header description") << false << ""
                                                 << ""
                                                 << "Rent of October ";
    QTest::newRow("from the header description, in Arabic") << true << ""
                                                            << "" << QString::fromUtf8("قيد الإيجار ");
}

void TestJournalLines::notesAreFilledIn()
{
    QFETCH(bool, arabic);
    QFETCH(QString, noteNumber);
    QFETCH(QString, note);
    QFETCH(QString, stored);
    LanguageFlag = arabic ? ArabicLanguage : EnglishLanguage;
    TFQorAccJV* window = openWindow();
    QCOMPARE(window->isRightToLeft(), arabic);
    drive(window, header());
    // The arguments run account, debit, credit, note number, note; the second line's note "x"
    // keeps it out of what the test looks at.
    drive(window, line("1101", "150", "", noteNumber, note) + line("2101", "", "150", "", "x"));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    // acd_lne = 1 picks the first line, the only one whose note comes from the row.
    QCOMPARE(db().scalar("select acd_note from QorAccTransDet where acd_lne = 1").toString(), stored);
    QCOMPARE(db().scalar("select acd_notnum from QorAccTransDet where acd_lne = 1").toInt(), noteNumber.toInt());
}

void TestJournalLines::namesAndRunningTotals()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    // Level-3 code 1103, then 1 in the next account part; the focusCell calls below read the name
    // shown for each part.
    drive(window, {"1103", "<Enter>", "1", "<Enter>"});
    // Entering an account column names what its parts name so far.
    window->DBGrid1->focusCell(0, 1);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Debtors"));
    // Once the second part is typed, the name shown is the sub-account's, and the third part, left
    // empty, keeps it.
    window->DBGrid1->focusCell(0, 2);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Ali Trading"));
    window->DBGrid1->focusCell(0, 3);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Ali Trading"));
    // The remaining Enters reach the debit cell, take 150, then pass credit and notes, which
    // starts the next line.
    drive(window, {"<Enter>", "<Enter>", "150", "<Enter>", "<Enter>", "<Enter>", "<Enter>"});
    QCOMPARE(cell(window, 0, "acd_acceng").toString(), QStringLiteral("Ali Trading"));
    QCOMPARE(cell(window, 0, "acd_accarb").toString(), QString::fromUtf8("ح Ali Trading"));
    QCOMPARE(cell(window, 0, "acd_lne").toInt(), 1);
    QVERIFY(cell(window, 1, "acd_lne").isNull()); // the line the grid started is numbered at its first key
    QCOMPARE(window->EditTotDr->text(), QStringLiteral("150"));
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("0"));
    // While the voucher is out of balance, Edit6 and Label4 show the difference, here 150 − 0.
    QVERIFY(window->Edit6->isVisible());
    QVERIFY(window->Label4->isVisible());
    QCOMPARE(window->Edit6->text(), QStringLiteral("150"));
    drive(window, line("2101", "", "100.25"));
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("100.25"));
    // 150 debit − 100.25 credit = 49.75 still to balance.
    QCOMPARE(window->Edit6->text(), QStringLiteral("49.75"));
    drive(window, line("2101", "", "49.75"));
    // A second credit of 49.75 brings credits to 150; the difference is hidden and reads 0.
    QVERIFY(!window->Edit6->isVisible());
    QVERIFY(!window->Label4->isVisible());
    QCOMPARE(window->Edit6->text(), QStringLiteral("0"));
    // Three typed lines plus the empty one started by the last Enter.
    QCOMPARE(window->lines->rowCount(), 4); // the new line the grid started
    // Leaving the grid drops the new line that has no amounts.
    window->Edit9->setFocus();
    // Dropping the empty line leaves the credit total at 150, as the line carried nothing.
    QCOMPARE(window->lines->rowCount(), 3);
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("150"));
}

// The header fields are checked in order, branch, type, number, as the grid gets focus; the first
// bad one is refused and takes focus back.
void TestJournalLines::enteringTheGridChecksTheHeader()
{
    TFQorAccJV* window = openWindow();
    retype(window->Edit1, "7");
    window->DBGrid1->setFocus();
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("Branch Number Error\rرقم الفرع خطا")});
    QVERIFY(window->Edit1->hasFocus());
    // A refused header starts no line in the grid.
    QCOMPARE(window->lines->rowCount(), 0);

    // Cleared between steps so each compare sees only the box from that step.
    m_fixture->messages().clear();
    retype(window->Edit1, "1");
    retype(window->Edit2, "9");
    window->DBGrid1->setFocus();
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("Voucher Type Error\rنوع السند خطا")});
    QVERIFY(window->Edit2->hasFocus());

    m_fixture->messages().clear();
    retype(window->Edit2, "1");
    retype(window->Edit3, "");
    window->DBGrid1->setFocus();
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("Voucher Number Error \rرقم السند خطأ")});
    QVERIFY(window->Edit3->hasFocus());

    m_fixture->messages().clear();
    retype(window->Edit3, "1");
    window->DBGrid1->setFocus();
    QCOMPARE(boxes(), QStringList());
    // Once the header passes, the first line is started, numbered 1, with the user on grid column
    // 1.
    QCOMPARE(window->lines->rowCount(), 1);
    QCOMPARE(window->DBGrid1->currentGridColumn(), 1);
    QCOMPARE(cell(window, 0, "acd_lne").toInt(), 1);
}

void TestJournalLines::ctrlEnterGoesToTheSaveButton()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, {"<Ctrl+Enter>"});
    QVERIFY(window->BitOK->hasFocus());
}

void TestJournalLines::languageSwitchFollowsTheGrid()
{
    // A stored voucher 1/1/1 gives the grid a line whose account name can be read in both
    // languages.
    storeVoucher(db(), 1, 1, 1);
    TFQorAccJV* window = openWindow();
    LineGrid* grid = window->DBGrid1;
    // Grid columns are mapped to model columns before the header text or the cell is read, so the
    // lookups follow what the grid shows.
    const auto title = [grid](int column) {
        return grid->model()->headerData(grid->modelColumn(column), Qt::Horizontal).toString();
    };
    const auto shownName = [grid] { return grid->model()->index(0, grid->modelColumn(5)).data().toString(); };
    QCOMPARE(title(1), QStringLiteral("Lvl 3"));
    QCOMPARE(shownName(), QStringLiteral("Cash in Hand"));
    // F12 switches the language both ways, here to Arabic and right to left.
    drive(window, {"<F12>"});
    QVERIFY(window->isRightToLeft());
    QCOMPARE(window->windowTitle(), QString::fromUtf8("قيد يومية"));
    QCOMPARE(title(1), QString::fromUtf8("م 3"));
    QCOMPARE(title(9), QString::fromUtf8("البيان"));
    QCOMPARE(shownName(), QString::fromUtf8("ح Cash in Hand"));
    QCOMPARE(window->Labbrn->text(), QString::fromUtf8("الفرع الرئيسي"));
    QCOMPARE(window->LabTyp->text(), QString::fromUtf8("قيد يومية"));
    QCOMPARE(window->TextStatus->text(), QString::fromUtf8("معاينة"));
    // Mirrored: the line number on the right, the note on the left.
    QVERIFY(grid->columnViewportPosition(grid->modelColumn(0)) > grid->columnViewportPosition(grid->modelColumn(9)));
    // The English description keeps left-to-right typing inside the mirrored window.
    QVERIFY(window->Edit9->layoutDirection() == Qt::LeftToRight);
    // The header mirrors too, down to the pick button and the name beside a field.
    QApplication::processEvents();
    const auto x = [window](const QWidget* widget) { return widget->mapTo(window, QPoint()).x(); };
    const auto* pickButton = window->findChild<QToolButton*>("BitBtn9");
    QVERIFY(x(window->Edit1) > x(pickButton));
    QVERIFY(x(pickButton) > x(window->Labbrn));
    QVERIFY(x(window->Edit1) > x(window->EditSrl));
    // Switching back restores the English titles and names, with no box raised either way.
    drive(window, {"<F12>"});
    QCOMPARE(title(1), QStringLiteral("Lvl 3"));
    QCOMPARE(window->Labbrn->text(), QStringLiteral("Main Branch"));
    QCOMPARE(boxes(), QStringList());
}

// A failure of the store itself in the middle of the save (after the lines, at the header)
// leaves the book as it was and the voucher on the screen to be saved again.
void TestJournalLines::storeFailureKeepsTheTypedVoucher()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, line("1101", "150", "") + line("2101", "", "150"));
    // Only the header insert is refused, so lines written earlier in the save must be undone with
    // it.
    failure::refuse(db(), "QorAccTransHed", "INSERT", "injected failure");
    drive(window, {"<F7>"});
    QCOMPARE(boxes().size(), 1);
    QVERIFY(boxes().first().contains(QStringLiteral("injected failure")));
    // Neither table holds a row: the lines already written went back with the failed header.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    // The window stays in Insert mode with every field and both lines still in place, so F7 can be
    // pressed again as is.
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit9->text(), QStringLiteral("Rent of October"));
    QCOMPARE(window->lines->rowCount(), 2);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("0"));

    // With the failure lifted, the same window saves at once; stored lines read
    // line|debit|credit|account|note as in the expected strings.
    failure::allow(db());
    m_fixture->messages().clear();
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 1);
    QCOMPARE(storedLines(db(), 1, 1, 1),
             QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
    // StaticTot moves from 0 to 1 only once the save goes through.
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
}

void TestJournalLines::saveTakesTheCellStillBeingTyped()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window,
          line("1101", "150", "") + QStringList{"2101", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "150"});
    // Checks that the focus is a line edit inside the grid, meaning the amount has not yet been
    // committed.
    QVERIFY(qobject_cast<QLineEdit*>(window->focusWidget()) && window->DBGrid1->isAncestorOf(window->focusWidget()));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    // The stored credit 150 shows that F7 took the value from the open editor.
    QCOMPARE(storedLines(db(), 1, 1, 1),
             QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
}

void TestJournalLines::untouchedLineIsLeftWithoutChecks_data()
{
    QTest::addColumn<QString>("how");
    // The column named line gives the grid line the user is on after the move.
    QTest::addColumn<int>("line"); // where the user is afterwards

    QTest::newRow("Up") << "up" << 0;
    QTest::newRow("a click on the first line") << "click" << 0;
    QTest::newRow("Down: no line below, none started") << "down" << 1;
}

// Enter on the last note starts a line; nothing typed into it yet, the user may go elsewhere.
void TestJournalLines::untouchedLineIsLeftWithoutChecks()
{
    QFETCH(QString, how);
    QFETCH(int, line);
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, journal::line("1101", "150", ""));
    LineGrid* grid = window->DBGrid1;
    QCOMPARE(grid->currentLine(), 1);
    QVERIFY(cell(window, 1, "acd_lne").isNull());
    if (how == "up") {
        press(window, Qt::Key_Up);
    } else if (how == "down") {
        press(window, Qt::Key_Down);
    } else {
        // Clicks the note cell (grid column 9) of the first line.
        const QModelIndex first = window->lines->index(0, grid->modelColumn(9));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    }
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(grid->currentLine(), line);
    // The untouched line stays, unnumbered, and no check has raised a box.
    QCOMPARE(window->lines->rowCount(), 2);
    QVERIFY(cell(window, 1, "acd_lne").isNull());

    // The voucher is finished on the line left behind and saved; the untouched line is not.
    grid->focusCell(1, 1);
    drive(window, journal::line("2101", "", "150"));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(storedLines(db(), 1, 1, 1),
             QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
}

// The number comes with the first key; from then on the line keeps the user until it passes.
void TestJournalLines::firstKeyNumbersTheNewLine()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, line("1101", "150", ""));
    QVERIFY(cell(window, 1, "acd_lne").isNull());
    // The first key typed into the new line gives it its number, 2.
    drive(window, {"2"});
    QCOMPARE(cell(window, 1, "acd_lne").toInt(), 2);
    // From here the line holds the user: Up runs its checks, the half-typed account is refused and
    // the user stays on the second line.
    press(window, Qt::Key_Up);
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("Account Level 1 Error \rمستوى 1 خطا")});
    QCOMPARE(window->DBGrid1->currentLine(), 1);
}

void TestJournalLines::textCellsTakeNoMoreThanTheirColumn_data()
{
    QTest::addColumn<QString>("field"); // a header field's name, or "note" for the grid's note cell
    QTest::addColumn<bool>("pasted");
    // width is what the column keeps: 255 for a note, 300 for a description.
    QTest::addColumn<int>("width");

    QTest::newRow("a grid note, typed") << "note" << false << 255;
    QTest::newRow("a grid note, pasted") << "note" << true << 255;
    QTest::newRow("the English description, pasted") << "Edit9" << true << 300;
    QTest::newRow("the Arabic description, typed") << "Edit8" << false << 300;
}

// The note and the descriptions are cut to what their columns hold as they are typed or
// pasted, and the voucher saves.
void TestJournalLines::textCellsTakeNoMoreThanTheirColumn()
{
    QFETCH(QString, field);
    QFETCH(bool, pasted);
    QFETCH(int, width);
    // Always 45 characters too long, e.g. 300 typed into a note that keeps 255.
    const QString longText(width + 45, u'w');
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, line("1101", "150", ""));
    // The second line balances at 150; the two last Enters leave the user on its note cell.
    drive(window, {"2101", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "150", "<Enter>", "<Enter>"});
    QLineEdit* edit = nullptr;
    if (field == "note") {
        // Opens the cell editor so the note is typed or pasted through it.
        window->DBGrid1->edit(window->DBGrid1->currentIndex());
        edit = qobject_cast<QLineEdit*>(window->focusWidget());
    } else {
        // A note "x" closes the second line first, so the header field is filled with the lines
        // complete.
        drive(window, {"x", "<Enter>"});
        edit = window->findChild<QLineEdit*>(field);
        edit->setFocus();
        edit->clear();
    }
    QVERIFY(edit);
    if (pasted) {
        QApplication::clipboard()->setText(longText);
        // Ctrl+V pastes from the clipboard, so the cut must also hold for text that is not typed
        // key by key.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, longText);
    }
    QCOMPARE(edit->text().size(), width);
    if (field == "note") {
        drive(window, {"<Enter>"});
        // After Enter the stored cell holds the same 255 characters as the editor.
        QCOMPARE(cell(window, 1, "acd_note").toString().size(), width);
    }
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 1);
}

// A description may hold 300 characters, a note 255: the note filled from it takes what fits.
void TestJournalLines::longDescriptionFillsTheNotesCut()
{
    // The longest description the header takes, 300 characters.
    const QString description(300, u'd');
    TFQorAccJV* window = openWindow();
    drive(window, header("1", description));
    QCOMPARE(window->Edit9->text(), description);
    drive(window, line("1101", "150", "") + line("2101", "", "150"));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    // All 300 characters are stored, plus the trailing space every stored text gets.
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed").toString(), description + u' ');
    // The note filled from it keeps 255 of the 300, then the space.
    QCOMPARE(db().scalar("select acd_note from QorAccTransDet where acd_lne = 1").toString(),
             QString(255, u'd') + u' ');
}

// QTEST_MAIN gives the test its main; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestJournalLines)
#include "tst_journallines.moc"
