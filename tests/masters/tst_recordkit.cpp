// The record-window kit as a user meets it in any window: the language switch with its
// mirrored layout, field directions and keyboards, and the frame's language for new windows.
#include "Globals.h"
#include "KeyboardLayouts.h"
#include "MasterWindows.h"
#include "MessageRecorder.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UQorBranch.h"
#include "UZNPGDate.h"
#include "WindowFixture.h"

#include "WindowDriver.h"
#include <QCalendarWidget>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Two maps keyed by control name: the text of each captioned control plus the window title under
// "window", and the window-relative top-left of each visible control. QMap equality compares keys
// and values, so two snapshots match only when both sets of names agree.
struct Snapshot {
    QMap<QString, QString> texts;
    QMap<QString, QPoint> places;
};

// Every captioned control's text and every control's place in window coordinates.
Snapshot snapshot(QWidget* window)
{
    QCoreApplication::processEvents(); // layouts settle after a direction change
    Snapshot shot;
    shot.texts.insert(QStringLiteral("window"), window->windowTitle());
    // A control without an object name is keyed "#0", "#1" and so on, in the order findChildren
    // returns them. Two snapshots line up only if the unnamed controls come back in the same order
    // both times.
    int unnamed = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString name =
            control->objectName().isEmpty() ? QStringLiteral("#%1").arg(unnamed++) : control->objectName();
        // Labels are tried before buttons, and only these two kinds give a text. Every other
        // widget can add only a place.
        if (auto* label = qobject_cast<QLabel*>(control))
            shot.texts.insert(name, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shot.texts.insert(name, button->text());
        // A hidden control gets no place entry. A control that shows or hides across a language
        // switch therefore changes the keys of `places` and makes the comparison fail.
        if (control->isVisible())
            shot.places.insert(name, control->mapTo(window, QPoint(0, 0)));
    }
    return shot;
}

} // namespace

// A window with one field of every kind over the voucher headers, for the binding statements.
class KindsWindow : public RecordWindow {
public:
    // The record window's name, its English title, then its Arabic title. The fields follow in
    // Enter order, each giving an object name, a bound column, a kind, a number, a role, a width
    // or length, and captions.
    KindsWindow() : RecordWindow(QStringLiteral("FKinds"), QStringLiteral("Kinds"), QString::fromUtf8("أنواع"))
    {
        // The field on ach_num. The tests below expect it to be written unquoted and compared with
        // `=`, and they expect the update statement to leave it out.
        number = addField(QStringLiteral("Edit1"), QStringLiteral("ach_num"), FieldKind::N, 1, FieldRole::Lime, 6,
                          QStringLiteral("No."), QString());
        arabic = addField(QStringLiteral("Edit2"), QStringLiteral("ach_desarb"), FieldKind::A, 0, FieldRole::Plain, 300,
                          QStringLiteral("A"), QString());
        english = addField(QStringLiteral("Edit3"), QStringLiteral("ach_deseng"), FieldKind::E, 0, FieldRole::Plain,
                           300, QStringLiteral("E"), QString());
        either = addField(QStringLiteral("Edit4"), QStringLiteral("ach_prsn"), FieldKind::B, 0, FieldRole::Plain, 80,
                          QStringLiteral("B"), QString());
        plain = addField(QStringLiteral("Edit5"), QStringLiteral("ach_chqnum"), FieldKind::C, 0, FieldRole::Plain, 80,
                         QStringLiteral("C"), QString());
        date = addField(QStringLiteral("Edit6"), QStringLiteral("ach_dat"), FieldKind::D, 0, FieldRole::Lime, 10,
                        QStringLiteral("D"), QString());
        // An empty column binds Edit7 to nothing, so no statement below mentions it. Its
        // FieldRole::SkyBlue is what bindingShowsEveryKind checks as read-only.
        shown = addField(QStringLiteral("Edit7"), QString(), FieldKind::C, 0, FieldRole::SkyBlue, 10,
                         QStringLiteral("Shown"), QString());
    }
    // Kept as members so the tests can set and read each field directly, without looking it up by
    // name.
    QLineEdit *number, *arabic, *english, *either, *plain, *date, *shown;

protected:
    // The same column the tests pass to insertStatement and updateStatement as the key.
    QString keyColumn() const override { return QStringLiteral("ach_key"); }
};

// Says when Enter ran past the end of its chain.
class ChainWindow : public FormWindow {
public:
    ChainWindow() : FormWindow(QStringLiteral("FChain"), QStringLiteral("Chain"), QString()) {}
    // Counts calls of entryChainEnded. declaredChecksPicksAndChainsLeadEnter expects exactly one
    // after Enter in the last field of its chain.
    int chainsEnded = 0;

protected:
    void entryChainEnded() override { ++chainsEnded; }
};

class TestRecordKit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void switchingTwiceRestoresCaptionsAndPlaces();
    void arabicMirrorsTheLayout();
    void editsKeepTheirDirectionByKind();
    void enteringFieldsSwitchesTheKeyboard();
    void openWindowsKeepTheirLanguageWhenTheFrameSwitches();
    void bindingWritesEveryKind();
    void bindingShowsEveryKind();
    void dateFieldsOpenTheCalendar();
    void declaredChecksPicksAndChainsLeadEnter();

    void digitsFieldKeepsAStoredTextItWouldNotTake_data();
    void digitsFieldKeepsAStoredTextItWouldNotTake();

private:
    // Built fresh in init and dropped in cleanup, so each test gets its own installation and
    // database and its own record of message boxes.
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestRecordKit::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // One branch row whose texts end in a blank. bindingShowsEveryKind shows that stored texts
    // keep a trailing blank that the fields drop when they show the value.
    m_fixture->installation().db().exec(
        QStringLiteral("insert into QorBranches values ('0001', 1, 'الرياض ', 'Riyadh ')"));
    // The global language starts as English in every test. cleanup sets it again so that a test
    // leaving it otherwise does not carry it into the next test.
    LanguageFlag = EnglishLanguage;
}

void TestRecordKit::cleanup()
{
    m_fixture.reset();
    LanguageFlag = EnglishLanguage;
}

void TestRecordKit::switchingTwiceRestoresCaptionsAndPlaces()
{
    TFQorBranch window;
    // A fixed size keeps the two snapshots comparable. Places are measured in window coordinates,
    // so a resize between them would move controls.
    window.resize(800, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Snapshot before = snapshot(&window);
    // F12 switches the window to Arabic: the title, the labels and the status text all change. The
    // navigation button keeps its key caption "F2".
    press(&window, Qt::Key_F12);
    const Snapshot arabic = snapshot(&window);
    QCOMPARE(arabic.texts.value(QStringLiteral("window")), QString::fromUtf8("الفروع"));
    QCOMPARE(arabic.texts.value(QStringLiteral("Edit2Label")), QString::fromUtf8("الاسم العربي"));
    QCOMPARE(arabic.texts.value(QStringLiteral("Edit3Label")), QString::fromUtf8("الاسم الانجليزي"));
    QCOMPARE(arabic.texts.value(QStringLiteral("BitFirst")), QStringLiteral("F2"));
    QCOMPARE(window.TextStatus->text(), QString::fromUtf8("معاينة"));
    // A second F12 must return every caption and every place exactly. Any text or offset left over
    // from the Arabic layout breaks the two comparisons below.
    press(&window, Qt::Key_F12);
    const Snapshot after = snapshot(&window);
    QCOMPARE(after.texts, before.texts);
    QCOMPARE(after.places, before.places);
}

void TestRecordKit::arabicMirrorsTheLayout()
{
    TFQorBranch window;
    window.resize(800, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // `left` is the control's x in window coordinates. `right` is the gap between the control's
    // right edge and the window's right edge.
    const auto left = [&](QWidget* control) { return control->mapTo(&window, QPoint(0, 0)).x(); };
    const auto right = [&](QWidget* control) { return window.width() - left(control) - control->width(); };
    QLabel* label = window.findChild<QLabel*>(QStringLiteral("Edit1Label"));
    const int labelLeft = left(label);
    const int firstButtonLeft = left(window.BitFirst);
    press(&window, Qt::Key_F12);
    QCoreApplication::processEvents();
    // Mirroring means the Arabic right gap equals the English left gap. For example, a label at
    // x=10 and 60 wide in an 800-wide window must sit at x=730 after the switch, since
    // 800-730-60=10.
    QCOMPARE(right(label), labelLeft);
    QCOMPARE(right(window.BitFirst), firstButtonLeft);
    // After mirroring, the status text sits to the left of the first navigation button.
    QVERIFY(left(window.TextStatus) < left(window.BitFirst));
}

void TestRecordKit::editsKeepTheirDirectionByKind()
{
    TFQorBranch window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first pass checks the English window and the second checks it after F12. Edit2 and Edit3
    // keep a fixed direction in both languages, while Edit1 follows the window's language.
    for (bool arabic : {false, true}) {
        QCOMPARE(window.Edit2->layoutDirection(), Qt::RightToLeft); // Arabic name
        QCOMPARE(window.Edit3->layoutDirection(), Qt::LeftToRight); // English name
        QCOMPARE(window.Edit1->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        press(&window, Qt::Key_F12);
    }
}

void TestRecordKit::enteringFieldsSwitchesTheKeyboard()
{
    TFQorBranch window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Clears earlier requests, so lastRequested reflects only the focus moves made below.
    keyboard::forgetRequests();
    window.Edit1->setFocus();
    QVERIFY(!keyboard::lastRequested().has_value()); // a number field leaves the keyboard alone
    // Return moves focus to the next field. Entering the Arabic-name field asks for the Arabic
    // layout, and entering the English-name field asks for English.
    press(&window, Qt::Key_Return);
    QVERIFY(window.Edit2->hasFocus());
    QCOMPARE(keyboard::lastRequested(), std::optional(keyboard::Layout::Arabic));
    press(&window, Qt::Key_Return);
    QVERIFY(window.Edit3->hasFocus());
    QCOMPARE(keyboard::lastRequested(), std::optional(keyboard::Layout::English));
    press(&window, Qt::Key_Return);
    // Return in the last edit leads to BitEdit.
    QVERIFY(window.BitEdit->hasFocus());
}

void TestRecordKit::openWindowsKeepTheirLanguageWhenTheFrameSwitches()
{
    // Clears the window registry and fills it with the master windows so the frame's menu actions
    // can open them. The registry is cleared again at the end so later tests do not find these
    // registrations.
    TFQorAccMain::unregisterAllWindows();
    registerMasterWindows();
    TFQorAccMain frame;
    QVERIFY(frame.FormShow());
    frame.show();
    // Opens a branch window while the frame is in English. After N1Click the next window opened
    // comes up in Arabic, and the assertions show the first one keeps English.
    frame.MainMenu1->findChild<QAction*>(QStringLiteral("Branches1"))->trigger();
    frame.N1Click();
    frame.MainMenu2->findChild<QAction*>(QStringLiteral("N30"))->trigger();
    const QList<QMdiSubWindow*> frames = frame.mdiArea()->subWindowList();
    // QMdiArea lists subwindows in creation order by default, so index 0 is the window opened
    // first, in English.
    QCOMPARE(frames.size(), 2);
    auto* english = qobject_cast<TFQorBranch*>(frames.at(0)->widget());
    auto* arabic = qobject_cast<TFQorBranch*>(frames.at(1)->widget());
    QVERIFY(english && arabic);
    QCOMPARE(english->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(english->windowTitle(), QStringLiteral("Branches"));
    QCOMPARE(arabic->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(arabic->windowTitle(), QString::fromUtf8("الفروع"));
    QCOMPARE(english->Edit1->text(), QStringLiteral("1"));
    // Ctrl+F4 closes a window; the strip comes back with the last one.
    press(english, Qt::Key_F4, Qt::ControlModifier);
    // QTRY_COMPARE retries until the count matches or the wait times out, because closing the
    // subwindow does not happen at once.
    QTRY_COMPARE(frame.childWindowCount(), 1);
    arabic->BitDoor->click();
    QTRY_COMPARE(frame.childWindowCount(), 0);
    QVERIFY(frame.Panel1->isVisible());
    TFQorAccMain::unregisterAllWindows();
}

void TestRecordKit::bindingWritesEveryKind()
{
    // With dd/MM/yyyy, "08/01/2009" reads as 8 January 2009 and is written as '2009/01/08 '.
    SavedDateFormat = QStringLiteral("dd/MM/yyyy");
    KindsWindow window;
    window.number->setText(QStringLiteral("12"));
    window.arabic->setText(QString::fromUtf8("إيجار"));
    window.english->setText(QStringLiteral("O'Neil's rent"));
    window.either->setText(QStringLiteral(" Person "));
    window.plain->setText(QString());
    window.date->setText(QStringLiteral("08/01/2009"));
    // The key comes first, from the argument. The number goes in bare as 12. Texts are quoted with
    // a trailing blank and doubled apostrophes (O''Neil''s). " Person " loses its leading blank,
    // and the empty field becomes ' '.
    QCOMPARE(window.insertStatement(QStringLiteral("QorAccTransHed"), QStringLiteral("ach_key"),
                                    QStringLiteral("00010001000012")),
             QString::fromUtf8(
                 "insert into QorAccTransHed(ach_key ,ach_num ,ach_desarb ,ach_deseng ,ach_prsn ,ach_chqnum ,ach_dat)"
                 " values ('00010001000012'  ,12,'إيجار ','O''Neil''s rent ','Person ',' ','2009/01/08 ')"));
    // The update's where clause takes the key from CurrentKeys[0], again with a trailing blank.
    // The statement leaves ach_num out, and the emptied date is written as ' '.
    window.CurrentKeys[0] = QStringLiteral("00010001000012");
    window.date->setText(QString());
    QCOMPARE(
        window.updateStatement(QStringLiteral("QorAccTransHed"), QStringLiteral("ach_key")),
        QString::fromUtf8(
            "update QorAccTransHed set ach_desarb = 'إيجار ', ach_deseng = 'O''Neil''s rent ', ach_prsn = 'Person ',"
            " ach_chqnum = ' ', ach_dat = ' ' where ach_key = '00010001000012 '"));
    // A partial date goes into the search as typed, inside like '%…%', with no conversion. The
    // empty ach_chqnum field is left out, the number uses `=`, and the texts use like without
    // their blanks.
    window.date->setText(QStringLiteral("08/01"));
    QCOMPARE(window.searchCriteria(), QString::fromUtf8("ach_num = 12 and ach_desarb like '%إيجار%' and ach_deseng "
                                                        "like '%O''Neil''s rent%' and ach_prsn like '%Person%'"
                                                        " and ach_dat like '%08/01%'"));
    // The criterion of a field is its text trimmed at both ends.
    QCOMPARE(RecordWindow::criterionOf(window.either), QStringLiteral("Person"));
    // A number field that holds no number is never composed into a statement.
    window.number->setText(QStringLiteral("1 or 1=1"));
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, window.searchCriteria());
}

void TestRecordKit::bindingShowsEveryKind()
{
    SavedDateFormat = QStringLiteral("dd/MM/yyyy");
    // The stored texts end in blanks, ach_prsn holds a single blank, and the date is stored as
    // yyyy/MM/dd followed by a blank.
    m_fixture->installation().db().exec(QStringLiteral(
        "insert into QorAccTransHed (ach_key, ach_num, ach_desarb, ach_deseng, ach_prsn, ach_chqnum, ach_dat)"
        " values ('00010001000012', 12, 'أ ', 'Rent ', ' ', 'C-1 ', '2009/01/08 ')"));
    KindsWindow window;
    // The selected row fills the fields with their trailing blanks dropped. A lone blank becomes
    // an empty field, and the date is shown in SavedDateFormat.
    window.runSelect(QStringLiteral("select top 1 * from QorAccTransHed"));
    QCOMPARE(window.number->text(), QStringLiteral("12"));
    QCOMPARE(window.english->text(), QStringLiteral("Rent"));
    QCOMPARE(window.either->text(), QString());
    QCOMPARE(window.date->text(), QStringLiteral("08/01/2009"));
    // CurrentKeys[0] holds the key column and CurrentKeys[1] the number, both as text.
    QCOMPARE(window.CurrentKeys[0], QStringLiteral("00010001000012"));
    QCOMPARE(window.CurrentKeys[1], QStringLiteral("12"));
    window.ClearFields();
    QVERIFY(window.english->text().isEmpty());
    // ClearFields empties the fields. The field added with FieldRole::SkyBlue is read-only, and a
    // plain one is not.
    QVERIFY(window.shown->isReadOnly());
    QVERIFY(!window.english->isReadOnly());
}

void TestRecordKit::dateFieldsOpenTheCalendar()
{
    SavedDateFormat = QStringLiteral("dd/MM/yyyy");
    KindsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.date->setText(QStringLiteral("08/01/2009"));
    window.date->setFocus();
    // Ctrl+F5 in a date field opens a TFZNPGDate child of the window.
    press(&window, Qt::Key_F5, Qt::ControlModifier);
    auto* chooser = window.findChild<TFZNPGDate*>();
    QVERIFY(chooser);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    // The calendar opens on the field's date, read with SavedDateFormat.
    QCOMPARE(chooser->MonthCalendar1->selectedDate(), QDate(2009, 1, 8));
    chooser->MonthCalendar1->setSelectedDate(QDate(2009, 2, 1));
    // Double-clicking writes the selected date back in dd/MM/yyyy, so 1 February 2009 becomes
    // "01/02/2009".
    chooser->MonthCalendar1DblClick();
    QCOMPARE(window.date->text(), QStringLiteral("01/02/2009"));
    // A plain field opens nothing.
    delete chooser;
    window.english->setFocus();
    press(&window, Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(!window.findChild<TFZNPGDate*>());
}

// Enter runs a field's own check and stays when it refuses; it moves on to the next field
// declared, or to where an Enter chain leads, and a chain may end early. Ctrl+F5 runs the
// field's own pick.
void TestRecordKit::declaredChecksPicksAndChainsLeadEnter()
{
    ChainWindow window;
    bool firstPasses = false;
    int picks = 0;
    // A field declared with a check. Enter stays on it while the lambda returns false and moves on
    // once it returns true.
    QLineEdit* first = window.addField({.name = QStringLiteral("EditA"), .check = [&] { return firstPasses; }});
    QLineEdit* second =
        window.addField({.name = QStringLiteral("EditB"), .role = FieldRole::Lime, .pick = [&] { ++picks; }});
    window.addField({.name = QStringLiteral("EditC")});
    QLineEdit* fourth = window.addField({.name = QStringLiteral("EditD")});
    // From `second`, Enter jumps to `fourth` and skips EditC. The trailing nullptr matches the
    // assertions below: Enter in `fourth` calls entryChainEnded once and focus stays put.
    window.setEnterChain({second, fourth, nullptr});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), first);
    firstPasses = true;
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), second);
    // Ctrl+F5 runs the pick of the focused field, and that pick only counts.
    press(&window, Qt::Key_F5, Qt::ControlModifier);
    QCOMPARE(picks, 1);
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), fourth);
    QTest::keyClick(fourth, Qt::Key_Return);
    QCOMPARE(window.chainsEnded, 1);
    QCOMPARE(window.focusWidget(), fourth);
}

// A telephone stored with blanks: typing a digit or pasting digits keeps it; pasting letters is
// refused and puts back what was there, never an empty field.
void TestRecordKit::digitsFieldKeepsAStoredTextItWouldNotTake_data()
{
    // Each row says whether the input is pasted or typed, what is entered, the text expected
    // afterwards, and whether a refusal message box is shown.
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");
    // The typed and pasted digits are appended to the stored text, blanks and all. Pasted letters
    // leave the old text and raise a box.
    QTest::newRow("a typed digit") << false << "5"
                                   << "012 660 44105" << false;
    QTest::newRow("pasted digits") << true << "77"
                                   << "012 660 441077" << false;
    QTest::newRow("pasted letters") << true << "ab"
                                    << "012 660 4410" << true;
}

void TestRecordKit::digitsFieldKeepsAStoredTextItWouldNotTake()
{
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    FormWindow window(QStringLiteral("FToy"), QStringLiteral("Toy"), QString::fromUtf8("تجربة"));
    QLineEdit* phone = window.addField({.name = QStringLiteral("EditTel"),
                                        .column = QStringLiteral("tel"),
                                        .maxLength = 20,
                                        .english = QStringLiteral("Telephone"),
                                        .arabic = QString::fromUtf8("الهاتف")});
    // The digits-only rule is applied after setting the text below, and it still keeps the stored
    // blanks.
    FormWindow::setDigitsOnly(phone);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    phone->setText(QStringLiteral("012 660 4410")); // as a stored record shows it
    phone->setFocus();
    // Moves the caret to the end without selecting, so typed or pasted input is appended rather
    // than replacing the text.
    phone->end(false);
    if (paste) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(phone, input);
    }
    QCOMPARE(phone->text(), expected);
    // A message box is expected only in the refused row.
    QCOMPARE(m_fixture->messages().boxes().isEmpty(), !refused);
}

// QTEST_MAIN supplies main() and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(TestRecordKit)
#include "tst_recordkit.moc"
