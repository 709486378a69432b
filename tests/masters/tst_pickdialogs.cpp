// The pick dialogs: the general search list and the date chooser, opened from a field.
#include "AccountParts.h"
#include "Dates.h"
#include "Globals.h"
#include "KeyboardLayouts.h"
#include "MessageRecorder.h"
#include "SearchHandOver.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"
#include "UQorBranch.h"
#include "UQorCashTypes.h"
#include "UZNPDataModule.h"
#include "UZNPGDate.h"
#include "UZNPSearch1.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Collects the display text of one grid column, top row first, so tests can compare the order the
// user sees; with no rows it returns an empty list.
QStringList column(TFZNPSearch1* dialog, int index)
{
    QStringList values;
    auto* model = dialog->DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, index).data().toString();
    return values;
}

// Row of the grid's current index; Qt gives -1 when there is no current index.
int currentRow(TFZNPSearch1* dialog)
{
    return dialog->DBGrid1->currentIndex().row();
}

// Returns null when the caller has no search dialog child, so callers check the result before use.
// When the dialog never becomes exposed it only warns and still returns it.
TFZNPSearch1* openDialog(QWidget* caller)
{
    // A dialog closed before is only deleted later; let that happen first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without the flush above, findChild could return the earlier dialog that is still waiting for
    // deferred deletion.
    auto* dialog = caller->findChild<TFZNPSearch1*>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        qWarning("search dialog not exposed");
    return dialog;
}

} // namespace

// Qt Test runs init before and cleanup after every test slot, so each test starts with a fresh
// fixture, the four seeded branches and an English window.
class TestPickDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOrderedByTheCallersLanguage();
    void typingLocatesTheFirstMatchingRow();
    void enterFiltersAndAQuoteIsSearchedLiterally();
    void numberColumnAcceptsDigitsOnly();
    void baseQueryWithWhereIsFilteredWithAnd();
    void pickWritesTheNumberIntoTheField_data();
    void pickWritesTheNumberIntoTheField();
    void closingWithoutPickLeavesTheField();
    void pickHandsBackTheCurrentRowInBothDirections_data();
    void pickHandsBackTheCurrentRowInBothDirections();
    void dateChooserStartsOnTheFieldsDate_data();
    void dateChooserStartsOnTheFieldsDate();
    void dateChooserWritesThePickedDate();

private:
    // The fixture owns the installation, its database and the opened windows; m_window only points
    // into it.
    std::unique_ptr<WindowFixture> m_fixture;
    TFQorBranch* m_window = nullptr;
};

void TestPickDialogs::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // The names carry a trailing space, while the expectations elsewhere lack it. The doubled
    // quote stores the English name O'Neil Street. Branch 12 sorts after 3 by number, and its text
    // also begins with 1.
    m_fixture->installation().db().execInTransaction({
        "insert into QorBranches values ('0001', 1, 'الرياض ', 'Riyadh ')",
        "insert into QorBranches values ('0002', 2, 'جدة ', 'Jeddah ')",
        "insert into QorBranches values ('0003', 3, 'الدمام ', 'Dammam ')",
        "insert into QorBranches values ('0012', 12, 'أبها ', 'O''Neil Street ')",
    });
    // Set before the window opens so it starts left to right; the F12 presses later switch a
    // window to right to left.
    LanguageFlag = EnglishLanguage;
    m_window = m_fixture->open<TFQorBranch>();
}

void TestPickDialogs::cleanup()
{
    // Cleared before the reset because the fixture owns the window this points to. The recorder is
    // stopped in case a test started it.
    m_window = nullptr;
    m_fixture.reset();
    StatementRecorder::stop();
}

void TestPickDialogs::opensOrderedByTheCallersLanguage()
{
    // Clears earlier layout requests so lastRequested reflects only this dialog's opening.
    keyboard::forgetRequests();
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(m_window);
    QVERIFY(dialog);
    QVERIFY(dialog->RadioButton3->isChecked());
    QCOMPARE(dialog->SearchColumn, QStringLiteral("brn_eng"));
    // English alphabetical order, because the checked English radio makes brn_eng both the search
    // and sort column.
    QCOMPARE(column(dialog, 2), (QStringList{"Dammam", "Jeddah", "O'Neil Street", "Riyadh"}));
    // The highlight checks assume the grid's model is a QStandardItemModel. Column 2, the search
    // column, is yellow, while column 1 has no brush.
    auto* model = static_cast<QStandardItemModel*>(dialog->DBGrid1->model());
    QCOMPARE(model->item(0, 2)->background().color(), QColor(Qt::yellow));
    QVERIFY(model->item(0, 1)->background().style() == Qt::NoBrush);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Search"));
    QCOMPARE(keyboard::lastRequested(), std::optional(keyboard::Layout::English));
    dialog->close();

    // From a right-to-left window: by the Arabic name, Arabic captions, Arabic keyboard.
    press(m_window, Qt::Key_F12);
    m_window->Edit1->setFocus();
    // Double-click is a second way to open the dialog from the field, besides Ctrl+F5.
    QTest::mouseDClick(m_window->Edit1, Qt::LeftButton);
    dialog = openDialog(m_window);
    QVERIFY(dialog);
    QVERIFY(dialog->RadioButton2->isChecked());
    QCOMPARE(dialog->SearchColumn, QStringLiteral("brn_arb"));
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("بحث"));
    QCOMPARE(dialog->RadioButton1->text(), QString::fromUtf8("رقم"));
    QCOMPARE(keyboard::lastRequested(), std::optional(keyboard::Layout::Arabic));
    // In Arabic order أبها comes first in column 1, while in English order O'Neil Street, the same
    // branch, came third.
    QCOMPARE(column(dialog, 1).first(), QString::fromUtf8("أبها"));
}

void TestPickDialogs::typingLocatesTheFirstMatchingRow()
{
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(m_window);
    QVERIFY(dialog->Edit1->hasFocus());
    // In English order Riyadh is row 3, so "R" moves the current row there.
    typeText(dialog->Edit1, QStringLiteral("R"));
    QCOMPARE(currentRow(dialog), 3);
    typeText(dialog->Edit1, QStringLiteral("x")); // no such row: stays
    QCOMPARE(currentRow(dialog), 3);
    QCOMPARE(dialog->Edit1->text(), QStringLiteral("Rx"));
    typeText(dialog->Edit1, QStringLiteral("\b"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Home);
    dialog->Edit1->clear();
    // The text is now just "j". It fails to match "Jeddah", so the current row stays at 3.
    typeText(dialog->Edit1, QStringLiteral("j")); // the locate is case-sensitive
    QCOMPARE(currentRow(dialog), 3);
    dialog->RadioButton1->click();
    // Choosing the number column re-sorts by number. Text order would put 12 before 2.
    QCOMPARE(column(dialog, 0), (QStringList{"1", "2", "3", "12"}));
    typeText(dialog->Edit1, QStringLiteral("1"));
    QCOMPARE(currentRow(dialog), 0);
    typeText(dialog->Edit1, QStringLiteral("2"));
    // "12" moves to row 3, the branch numbered 12, so the locate matches on the number column's
    // text.
    QCOMPARE(currentRow(dialog), 3);
}

void TestPickDialogs::enterFiltersAndAQuoteIsSearchedLiterally()
{
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(m_window);
    StatementRecorder::start();
    typeText(dialog->Edit1, QStringLiteral("dd"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    // Enter rebuilds the base query with a like '%text%' filter on the search column and keeps
    // ordering by that column.
    QCOMPARE(
        StatementRecorder::statements().last(),
        QStringLiteral("Select brn_num, brn_arb, brn_eng from QorBranches where brn_eng like '%dd%' order by brn_eng"));
    QCOMPARE(column(dialog, 2), QStringList{"Jeddah"});
    dialog->Edit1->clear();
    typeText(dialog->Edit1, QStringLiteral("O'N"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    QCOMPARE(column(dialog, 2), QStringList{"O'Neil Street"});
    dialog->Edit1->clear();
    // Text with quotes and an equals sign is matched as literal text. It returns no rows and
    // raises no message box.
    typeText(dialog->Edit1, QStringLiteral("x' or 'a'='a"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    QCOMPARE(column(dialog, 2), QStringList());
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    // Checks that the data module's search data set holds no records, not only that the grid is
    // empty.
    QCOMPARE(ZNPDataModule->ADODataSetSearch1.recordCount(), 0);
}

void TestPickDialogs::numberColumnAcceptsDigitsOnly()
{
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(m_window);
    dialog->RadioButton1->click();
    // The letter is dropped and one plain bilingual message box is shown, leaving "1".
    typeText(dialog->Edit1, QStringLiteral("1a"));
    QCOMPARE(dialog->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("non numeric - غير رقمي")});
    QCOMPARE(m_fixture->messages().boxes().first().kind, MessageRecorder::Kind::Plain);
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    // Filtering by number is also a contains match: "1" keeps branches 1 and 12.
    QCOMPARE(column(dialog, 0), (QStringList{"1", "12"}));
    dialog->Edit1->clear();
    QTest::keyClick(dialog->Edit1, Qt::Key_Return); // empty: the whole list by number
    QCOMPARE(column(dialog, 0), (QStringList{"1", "2", "3", "12"}));
}

void TestPickDialogs::baseQueryWithWhereIsFilteredWithAnd()
{
    // Two headers are in branch 1 of type 1 and one is in branch 2, so the base query's own where
    // must still hold after filtering.
    m_fixture->installation().db().execInTransaction({
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_desarb, ach_deseng) values "
        "('00010001000001', 1, 1, 1, 'أ ', 'Rent ')",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_desarb, ach_deseng) values "
        "('00010001000002', 1, 1, 2, 'ب ', 'Salaries ')",
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_desarb, ach_deseng) values "
        "('00020001000001', 2, 1, 1, 'ج ', 'Rent ')",
    });
    // Opens the general search directly with a query that already has a where clause, naming the
    // Arabic and English columns.
    TFZNPSearch1* dialog = openGeneralSearch(
        m_window, m_window->Edit1,
        QStringLiteral("Select ach_num, ach_desarb, ach_deseng from QorAccTransHed where ach_brn = 1 and ach_typ = 1"),
        QStringLiteral("ach_desarb"), QStringLiteral("ach_deseng"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(column(dialog, 2), (QStringList{"Rent", "Salaries"}));
    typeText(dialog->Edit1, QStringLiteral("Sal"));
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    // Filtering "Sal" leaves only ach_num 2. Branch 2's "Rent" row stays excluded, so the filter
    // was joined to the existing where with and.
    QCOMPARE(column(dialog, 0), QStringList{"2"});
}

void TestPickDialogs::pickWritesTheNumberIntoTheField_data()
{
    // Each row picks the same row by a different gesture: Enter in the grid, or a double-click.
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("Enter in the grid") << false;
    QTest::newRow("double-click") << true;
}

void TestPickDialogs::pickWritesTheNumberIntoTheField()
{
    QFETCH(bool, byDoubleClick);
    // BitBtn9 is a third way to open the dialog from this window.
    m_window->BitBtn9->click();
    TFZNPSearch1* dialog = openDialog(m_window);
    QVERIFY(dialog);
    // The QPointer becomes null once the dialog is deleted, which QTRY_VERIFY polls for after the
    // pick.
    QPointer<TFZNPSearch1> alive(dialog);
    typeText(dialog->Edit1, QStringLiteral("J"));
    // "J" locates Jeddah, row 1 in English order, and this is its English-name cell.
    const QModelIndex jeddah = dialog->DBGrid1->model()->index(1, 2);
    if (byDoubleClick) {
        const QRect cell = dialog->DBGrid1->visualRect(jeddah);
        // A single click first makes the cell current, so the double-click picks that row.
        QTest::mouseClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        dialog->DBGrid1->setFocus();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    }
    QTRY_VERIFY(alive.isNull());
    // The field receives the branch number, 2 for Jeddah, not the name.
    QCOMPARE(m_window->Edit1->text(), QStringLiteral("2"));
    // The window's own Enter jumps to it.
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_Return);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("Jeddah"));
    // The window's Enter loads branch 2, showing its name and number.
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("2"));
}

void TestPickDialogs::closingWithoutPickLeavesTheField()
{
    m_window->Edit1->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(m_window);
    QPointer<TFZNPSearch1> alive(dialog);
    typeText(dialog->Edit1, QStringLiteral("R"));
    dialog->close();
    QTRY_VERIFY(alive.isNull());
    // With no pick the field keeps its text "1".
    QCOMPARE(m_window->Edit1->text(), QStringLiteral("1"));
    // Only a lime field opens it.
    m_window->Edit2->setFocus();
    press(m_window, Qt::Key_F5, Qt::ControlModifier);
    // Ctrl+F5 in Edit2 creates no dialog at all.
    QVERIFY(!m_window->findChild<TFZNPSearch1*>());
}

void TestPickDialogs::pickHandsBackTheCurrentRowInBothDirections_data()
{
    // Each row opens the dialog on one of two windows, in one of two directions, and optionally
    // types a locate. The first column's value of the current row must end up in the field.
    QTest::addColumn<bool>("accounts"); // the account search of a cash-type window, else branches
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handedBack");
    // Branches by English name: Dammam, Jeddah, O'Neil Street, Riyadh; by Arabic: أبها, الدمام, الرياض, جدة.
    QTest::newRow("branches, left to right, first row") << false << false << ""
                                                        << "3";
    QTest::newRow("branches, left to right, typed") << false << false << "J"
                                                    << "2";
    QTest::newRow("branches, right to left, first row") << false << true << ""
                                                        << "12";
    QTest::newRow("branches, right to left, typed") << false << true << QString::fromUtf8("ج") << "2";
    // Accounts by English name: Advances, Housing allowance, Wages; by Arabic: اجور, بدل السكن, سلف.
    QTest::newRow("accounts, left to right, first row") << true << false << ""
                                                        << "1202-0-0-0";
    QTest::newRow("accounts, left to right, typed") << true << false << "H"
                                                    << "1201-0-0-0";
    QTest::newRow("accounts, right to left, first row") << true << true << ""
                                                        << "1204-0-0-0";
    QTest::newRow("accounts, right to left, typed") << true << true << QString::fromUtf8("ب") << "1201-0-0-0";
}

void TestPickDialogs::pickHandsBackTheCurrentRowInBothDirections()
{
    QFETCH(bool, accounts);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, typed);
    QFETCH(QString, handedBack);
    // Declared before the dialog is opened, so the cash-type window lives until the test slot
    // returns.
    std::unique_ptr<TFQorCashTypes> cashTypes;
    RecordWindow* window = m_window;
    QLineEdit* target = m_window->Edit1;
    if (accounts) {
        // Account 1200 is seeded with the last argument true and is not among the names the data
        // rows expect.
        QStringList chart = accountRowStatements(AccountParts{{1200, 0, 0, 0}}, QString::fromUtf8("مصاريف"),
                                                 QStringLiteral("Expenses"), true);
        chart << accountRowStatements(AccountParts{{1201, 0, 0, 0}}, QString::fromUtf8("بدل السكن"),
                                      QStringLiteral("Housing allowance"), false)
              << accountRowStatements(AccountParts{{1202, 0, 0, 0}}, QString::fromUtf8("سلف"),
                                      QStringLiteral("Advances"), false)
              << accountRowStatements(AccountParts{{1204, 0, 0, 0}}, QString::fromUtf8("اجور"), QStringLiteral("Wages"),
                                      false);
        m_fixture->installation().db().execInTransaction(chart);
        cashTypes = std::make_unique<TFQorCashTypes>();
        cashTypes->show();
        QVERIFY(QTest::qWaitForWindowActive(cashTypes.get()));
        window = cashTypes.get();
        target = cashTypes->Edit4;
    }
    if (rightToLeft)
        press(window, Qt::Key_F12);
    target->setFocus();
    // Both windows open the search with Ctrl+F5 on the focused target field.
    press(window, Qt::Key_F5, Qt::ControlModifier);
    TFZNPSearch1* dialog = openDialog(window);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QPointer<TFZNPSearch1> alive(dialog);
    typeText(dialog->Edit1, typed);
    // The row the user sees marked is the one handed back.
    const QModelIndex current = dialog->DBGrid1->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(dialog->DBGrid1->model()->index(current.row(), 0).data().toString(), handedBack);
    // Checks that the current row is also selected, so the highlighted row is the one picked.
    QVERIFY(dialog->DBGrid1->selectionModel()->isRowSelected(current.row(), {}));
    // Tab moves focus from the search edit to the grid, so this Return goes to the grid and picks.
    press(dialog, Qt::Key_Tab);
    QVERIFY(dialog->DBGrid1->hasFocus());
    press(dialog, Qt::Key_Return);
    QTRY_VERIFY(alive.isNull());
    // For accounts the handed-back value is the account number in the form 1201-0-0-0.
    QCOMPARE(target->text(), handedBack);
}

void TestPickDialogs::dateChooserStartsOnTheFieldsDate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("shown");
    // An empty field and unparsable text both fall back to today's date.
    QTest::newRow("empty") << "" << QDate::currentDate();
    // Day first, as dd/MM/yyyy: 08/01/2009 is 8 January 2009.
    QTest::newRow("a date") << "08/01/2009" << QDate(2009, 1, 8);
    QTest::newRow("not a date") << "soon" << QDate::currentDate();
}

void TestPickDialogs::dateChooserStartsOnTheFieldsDate()
{
    QFETCH(QString, field);
    // Set before opening because the chooser reads the field and writes the date with this format.
    SavedDateFormat = QStringLiteral("dd/MM/yyyy");
    QLineEdit edit;
    edit.setText(field);
    TFZNPGDate* chooser = openDateChooser(m_window, &edit);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QTEST(chooser->MonthCalendar1->selectedDate(), "shown");
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    // Opening alone neither rewrites the field nor shows a message, even for "soon".
    QCOMPARE(edit.text(), field);
    chooser->close();
}

void TestPickDialogs::dateChooserWritesThePickedDate()
{
    SavedDateFormat = QStringLiteral("dd/MM/yyyy");
    QLineEdit edit;
    edit.setText(QStringLiteral("08/01/2009"));
    TFZNPGDate* chooser = openDateChooser(m_window, &edit);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    // The chosen 15 March 2010 replaces the field's 8 January 2009.
    chooser->MonthCalendar1->setSelectedDate(QDate(2010, 3, 15));
    // Return goes to the calendar's focus widget when it has one, otherwise to the calendar
    // itself.
    QTest::keyClick(chooser->MonthCalendar1->focusWidget() ? chooser->MonthCalendar1->focusWidget()
                                                           : chooser->MonthCalendar1,
                    Qt::Key_Return);
    // The pick is written back in the saved format, 15/03/2010, and the chooser is hidden.
    QCOMPARE(edit.text(), QStringLiteral("15/03/2010"));
    QVERIFY(!chooser->isVisible());
}

// The class is declared in this file, so the moc output included below supplies its Q_OBJECT code.
QTEST_MAIN(TestPickDialogs)
#include "tst_pickdialogs.moc"
