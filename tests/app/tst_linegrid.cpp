// A line grid in a small window of its own, driven by keys and clicks in both directions: the
// Enter chain, checks that keep the user on the failing column, picks into a cell, mirroring.
#include "KeyboardLayouts.h"
#include "LineGrid.h"
#include "MessageRecorder.h"
#include "RowSet.h"
#include "WindowDriver.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

enum Column { Line, Account, Name, Debit, Note };

// The lines of a small voucher: an account that must be above 0, a debit that must be above 0
// and comes after the account.
class LinesWindow : public QWidget {
public:
    // The direction is set on the window before any child is created, so the grid and the layout
    // built below take it from their parent under Qt's layout-direction propagation.
    explicit LinesWindow(Qt::LayoutDirection direction)
    {
        setLayoutDirection(direction);
        resize(640, 300);
        // The model's column order is not the grid's order. For example, acd_dr is model column 1
        // but grid column Debit (3). For that reason the tests go through modelColumn() whenever
        // they need a model index. The two name fields are marked stored = false; the grid shows
        // one of them in the Name column.
        lines = new RowSet(QStringLiteral("QorAccTransDet"),
                           {{.name = QStringLiteral("acd_lne"), .kind = ValueKind::Integer},
                            {.name = QStringLiteral("acd_dr"), .kind = ValueKind::Amount},
                            {.name = QStringLiteral("acd_L1"), .kind = ValueKind::Integer},
                            {.name = QStringLiteral("acd_note")},
                            {.name = QStringLiteral("acd_acceng"), .stored = false},
                            {.name = QStringLiteral("acd_accarb"), .stored = false}},
                           this);
        grid = new LineGrid(this);
        grid->setRowSet(lines);
        // Line and Name are read-only, so the Enter chain passes over Name from Account to Debit.
        // Account and Note carry pick, so Ctrl+F5 or a double-click on them emits pickRequested;
        // on Debit neither does. The Name column reads acd_acceng in left to right and arabicName
        // (acd_accarb) in right to left.
        grid->setColumns({
            {.name = QStringLiteral("acd_lne"),
             .english = QStringLiteral("Line"),
             .arabic = QString::fromUtf8("تسلسل"),
             .kind = ColumnKind::Number,
             .width = 30,
             .readOnly = true},
            {.name = QStringLiteral("acd_L1"),
             .english = QStringLiteral("Account"),
             .arabic = QString::fromUtf8("الحساب"),
             .kind = ColumnKind::Number,
             .width = 60,
             .pick = true,
             .check =
                 [this](int row) { return positive(row, QStringLiteral("acd_L1"), QStringLiteral("Account Error")); }},
            {.name = QStringLiteral("acd_acceng"),
             .arabicName = QStringLiteral("acd_accarb"),
             .english = QStringLiteral("Account Name"),
             .arabic = QString::fromUtf8("اسم الحساب"),
             .width = 150,
             .readOnly = true},
            {.name = QStringLiteral("acd_dr"),
             .english = QStringLiteral("Debit"),
             .arabic = QString::fromUtf8("مدين"),
             .kind = ColumnKind::Amount,
             .width = 70,
             .check = [this](int row) { return debitCheck(row); }},
            {.name = QStringLiteral("acd_note"),
             .english = QStringLiteral("Note"),
             .arabic = QString::fromUtf8("البيان"),
             .width = 200,
             .pick = true},
        });
        // A line the grid adds is numbered row + 1. For example, the second line (row 1) gets
        // acd_lne 2, which the Enter chain test checks.
        connect(grid, &LineGrid::lineAdded, this,
                [this](int row) { lines->setValue(row, QStringLiteral("acd_lne"), row + 1); });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid);
    }

    // Fills a stored line straight into the RowSet, without the grid, its checks or lineAdded.
    // That is why it writes acd_lne itself. A debit of 0 gives a line that fails the debit check,
    // which the click test relies on.
    void addLine(int account, double debit)
    {
        const int row = lines->appendRow();
        lines->setValue(row, QStringLiteral("acd_lne"), row + 1);
        lines->setValue(row, QStringLiteral("acd_L1"), account);
        lines->setValue(row, QStringLiteral("acd_dr"), debit);
    }

    // Public so the tests can read values and drive the grid directly.
    RowSet* lines;
    LineGrid* grid;

private:
    // A check may send the user to another column than its own.
    CellCheck debitCheck(int row) const
    {
        // An account at or below 0 makes the debit check fail toward acd_L1. For example, Tab to
        // the debit, type 7 and Enter: the message is "Account first" and the cursor lands on
        // Account, not Debit.
        if (lines->value(row, QStringLiteral("acd_L1")).toInt() <= 0)
            return CellCheck::fail(QStringLiteral("Account first"), QStringLiteral("acd_L1"));
        return positive(row, QStringLiteral("acd_dr"), QStringLiteral("Debit Error"));
    }

    CellCheck positive(int row, const QString& column, const QString& message) const
    {
        // Strictly above 0 passes, so a typed 0 fails. A debit never typed also fails in the "down
        // without a debit" case.
        return lines->value(row, column).toDouble() > 0 ? CellCheck::pass() : CellCheck::fail(message);
    }
};

// Keys as a user presses them: "<Enter>", "<Down>", "<Tab>", "<Forward>" (the arrow that points
// to the next column in this direction), "<Ctrl+F5>"; anything else is typed.
void drive(LinesWindow& window, const QStringList& script)
{
    // Forward means the arrow pointing to the next column: Left when mirrored, Right otherwise.
    const bool rtl = window.layoutDirection() == Qt::RightToLeft;
    for (const QString& step : script) {
        if (step == QLatin1String("<Enter>"))
            press(&window, Qt::Key_Return);
        else if (step == QLatin1String("<Down>"))
            press(&window, Qt::Key_Down);
        else if (step == QLatin1String("<Tab>"))
            press(&window, Qt::Key_Tab);
        else if (step == QLatin1String("<Forward>"))
            press(&window, rtl ? Qt::Key_Left : Qt::Key_Right);
        else if (step == QLatin1String("<Ctrl+F5>"))
            press(&window, Qt::Key_F5, Qt::ControlModifier);
        else {
            // The focused widget is looked up again for each character, so every character goes to
            // whatever holds focus at that moment. Any step not matched above, including a
            // misspelt bracketed name, is typed literally.
            for (const QChar c : step)
                typeText(focused(&window), QString(c));
        }
    }
}

// Every data function calls this first, so each row supplies the direction before its own columns.
void addDirections()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
}

} // namespace

// Each test builds its own LinesWindow and MessageRecorder. Nothing carries over between tests.
class TestLineGrid : public QObject {
    Q_OBJECT
private slots:
    void enterChainFillsALineAndStartsTheNext_data();
    void enterChainFillsALineAndStartsTheNext();
    void retypingAStoredLine_data();
    void retypingAStoredLine();
    void failingCheckKeepsTheUserOnItsColumn_data();
    void failingCheckKeepsTheUserOnItsColumn();
    void pickWritesIntoTheCell_data();
    void pickWritesIntoTheCell();
    void clickOnAnotherLineRunsTheLineCheck_data();
    void clickOnAnotherLineRunsTheLineCheck();
    void directionFlipRebindsTitlesAndNames();
    void keyHookRunsFirst();
};

void TestLineGrid::enterChainFillsALineAndStartsTheNext_data()
{
    addDirections();
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestLineGrid::enterChainFillsALineAndStartsTheNext()
{
    QFETCH(Qt::LayoutDirection, direction);
    MessageRecorder recorder;
    LinesWindow window(direction);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy added(window.grid, &LineGrid::lineAdded);
    QSignalSpy left(window.grid, &LineGrid::lineLeft);
    QSignalSpy amounts(window.grid, &LineGrid::amountsChanged);
    QSignalSpy complete(window.grid, &LineGrid::completeRequested);

    window.grid->enterLines();
    QCOMPARE(window.grid->currentGridColumn(), int(Account));
    drive(window, {QStringLiteral("5"), QStringLiteral("<Enter>")});
    QCOMPARE(window.grid->currentGridColumn(), int(Debit)); // the read-only name is passed by
    drive(window, {QStringLiteral("7.25"), QStringLiteral("<Enter>"), QStringLiteral("x"), QStringLiteral("<Enter>")});

    // An empty recorder means no check failed anywhere along the chain.
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(window.lines->rowCount(), 2);
    QCOMPARE(window.grid->currentLine(), 1);
    QCOMPARE(window.grid->currentGridColumn(), int(Account));
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_L1")).toInt(), 5);
    // The debit is read back as the text typed, "7.25".
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_dr")).toString(), QStringLiteral("7.25"));
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_note")).toString(), QStringLiteral("x"));
    QCOMPARE(window.lines->value(1, QStringLiteral("acd_lne")).toInt(), 2);
    QCOMPARE(added.size(), 2);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).at(0).toInt(), 0);
    QCOMPARE(amounts.size(), 1);
    // Entering lines asks for the keyboard layout matching the grid's direction.
    QCOMPARE(keyboard::lastRequested(),
             direction == Qt::RightToLeft ? keyboard::Layout::Arabic : keyboard::Layout::English);

    // Ctrl+Return on the grid asks for the voucher to be completed, once per press.
    press(&window, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(complete.size(), 1);
}

void TestLineGrid::retypingAStoredLine_data()
{
    addDirections();
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Stored numbers arrive as numbers, not texts: typing replaces them, and a line that passes its
// checks is left downwards in the same column.
void TestLineGrid::retypingAStoredLine()
{
    QFETCH(Qt::LayoutDirection, direction);
    MessageRecorder recorder;
    LinesWindow window(direction);
    window.addLine(1, 10);
    window.addLine(2, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.grid->focusCell(0, Account);
    drive(window, {QStringLiteral("5"), QStringLiteral("<Enter>"), QStringLiteral("12.5"), QStringLiteral("<Down>")});

    QCOMPARE(recorder.texts(), QStringList());
    // 5 rather than 15 or 51 shows that the typed digit replaced the stored 1 instead of being
    // appended to it.
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_L1")).toInt(), 5);
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_dr")).toDouble(), 12.5);
    QCOMPARE(window.grid->currentLine(), 1);
    QCOMPARE(window.grid->currentGridColumn(), int(Debit));
    QCOMPARE(window.lines->rowCount(), 2);
}

void TestLineGrid::failingCheckKeepsTheUserOnItsColumn_data()
{
    addDirections();
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("column");

    // Each case is built once per direction, with the short name prefixed to the row name.
    const QList<std::pair<const char*, Qt::LayoutDirection>> directions{{"ltr", Qt::LeftToRight},
                                                                        {"rtl", Qt::RightToLeft}};
    for (const auto& [name, direction] : directions) {
        QTest::addRow("%s: Enter on account 0", name)
            << direction << QStringList{QStringLiteral("0"), QStringLiteral("<Enter>")}
            << QStringLiteral("Account Error") << int(Account);
        // 5 and Enter reach Debit. Down then tries to leave a line with no debit, and the failure
        // holds the cursor on Debit.
        QTest::addRow("%s: down without a debit", name)
            << direction << QStringList{QStringLiteral("5"), QStringLiteral("<Enter>"), QStringLiteral("<Down>")}
            << QStringLiteral("Debit Error") << int(Debit);
        // Tab from the empty Account raises no message; only the later debit check fails, sending
        // the user back to Account.
        QTest::addRow("%s: debit before the account", name)
            << direction << QStringList{QStringLiteral("<Tab>"), QStringLiteral("7"), QStringLiteral("<Enter>")}
            << QStringLiteral("Account first") << int(Account);
        // Three Tabs from an empty line produce exactly one message, Account Error, with the
        // cursor on Account.
        QTest::addRow("%s: tab out of an empty line", name)
            << direction << QStringList{QStringLiteral("<Tab>"), QStringLiteral("<Tab>"), QStringLiteral("<Tab>")}
            << QStringLiteral("Account Error") << int(Account);
        // 5 and Enter reach Debit, 0 is typed, and Tab moves to Note without a message. Forward
        // off the last column runs the line check, which fails on the debit of 0 and returns the
        // user to Debit.
        QTest::addRow("%s: arrow off the last column, debit 0", name)
            << direction
            << QStringList{QStringLiteral("5"), QStringLiteral("<Enter>"), QStringLiteral("0"), QStringLiteral("<Tab>"),
                           QStringLiteral("<Forward>")}
            << QStringLiteral("Debit Error") << int(Debit);
    }
}

void TestLineGrid::failingCheckKeepsTheUserOnItsColumn()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    QFETCH(int, column);

    MessageRecorder recorder;
    LinesWindow window(direction);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy left(window.grid, &LineGrid::lineLeft);
    window.grid->enterLines();
    drive(window, keys);

    QCOMPARE(recorder.texts(), QStringList{message});
    QCOMPARE(window.grid->currentLine(), 0);
    QCOMPARE(window.grid->currentGridColumn(), column);
    QVERIFY(window.grid->hasFocus());
    QCOMPARE(window.lines->rowCount(), 1);
    QCOMPARE(left.size(), 0);
}

void TestLineGrid::pickWritesIntoTheCell_data()
{
    addDirections();
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("picked");

    const QList<std::pair<const char*, Qt::LayoutDirection>> directions{{"ltr", Qt::LeftToRight},
                                                                        {"rtl", Qt::RightToLeft}};
    for (const auto& [name, direction] : directions) {
        QTest::addRow("%s: Ctrl+F5 on the account", name) << direction << false << int(Account) << true;
        QTest::addRow("%s: double-click on the account", name) << direction << true << int(Account) << true;
        QTest::addRow("%s: double-click on the note", name) << direction << true << int(Note) << true;
        QTest::addRow("%s: Ctrl+F5 on the debit, no pick", name) << direction << false << int(Debit) << false;
    }
}

void TestLineGrid::pickWritesIntoTheCell()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, byMouse);
    QFETCH(int, column);
    QFETCH(bool, picked);

    MessageRecorder recorder;
    LinesWindow window(direction);
    for (int account : {1, 2, 3})
        window.addLine(account, 10);
    // The handler writes "1101" into the cell named by the grid column. It is connected before the
    // spy, and both see each emission.
    QObject::connect(window.grid, &LineGrid::pickRequested, &window, [&window](int row, int gridColumn) {
        window.grid->setCell(row, window.grid->gridColumn(gridColumn).name, QStringLiteral("1101"));
    });
    QSignalSpy picks(window.grid, &LineGrid::pickRequested);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.grid->focusCell(0, Account);

    if (byMouse) {
        // visualRect() of the model index follows mirroring, so the click lands on the same
        // logical cell in both directions.
        const QModelIndex index = window.lines->index(1, window.grid->modelColumn(column));
        QTest::mouseDClick(window.grid->viewport(), Qt::LeftButton, {}, window.grid->visualRect(index).center());
    } else {
        window.grid->focusCell(1, column);
        drive(window, {QStringLiteral("<Ctrl+F5>")});
    }

    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(window.grid->currentLine(), 1);
    QCOMPARE(window.grid->currentGridColumn(), column);
    QCOMPARE(picks.size(), picked ? 1 : 0);
    const QString name = window.grid->gridColumn(column).name;
    if (picked)
        QCOMPARE(window.lines->value(1, name).toString(), QStringLiteral("1101"));
    QCOMPARE(window.lines->value(0, QStringLiteral("acd_L1")).toInt(), 1);
    QCOMPARE(window.lines->value(2, QStringLiteral("acd_L1")).toInt(), 3);
}

void TestLineGrid::clickOnAnotherLineRunsTheLineCheck_data()
{
    addDirections();
    QTest::addColumn<double>("debit");
    QTest::addColumn<int>("line");

    QTest::newRow("ltr: a good line lets go") << Qt::LeftToRight << 10.0 << 1;
    QTest::newRow("ltr: a line without debit keeps the user") << Qt::LeftToRight << 0.0 << 0;
    QTest::newRow("rtl: a good line lets go") << Qt::RightToLeft << 10.0 << 1;
    QTest::newRow("rtl: a line without debit keeps the user") << Qt::RightToLeft << 0.0 << 0;
}

void TestLineGrid::clickOnAnotherLineRunsTheLineCheck()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(double, debit);
    QFETCH(int, line);

    MessageRecorder recorder;
    LinesWindow window(direction);
    window.addLine(1, debit);
    window.addLine(2, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.grid->focusCell(0, Account);
    const QModelIndex target = window.lines->index(1, window.grid->modelColumn(Note));
    QTest::mouseClick(window.grid->viewport(), Qt::LeftButton, {}, window.grid->visualRect(target).center());

    QCOMPARE(window.grid->currentLine(), line);
    QCOMPARE(window.grid->currentGridColumn(), line == 1 ? int(Note) : int(Debit));
    QCOMPARE(recorder.texts(), line == 1 ? QStringList() : QStringList{QStringLiteral("Debit Error")});
}

void TestLineGrid::directionFlipRebindsTitlesAndNames()
{
    // Only painted positions and model data are read here, so the window needs to be exposed, not
    // active.
    LinesWindow window(Qt::LeftToRight);
    window.addLine(1, 10);
    window.lines->setValue(0, QStringLiteral("acd_acceng"), QStringLiteral("Cash"));
    window.lines->setValue(0, QStringLiteral("acd_accarb"), QString::fromUtf8("النقدية"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LineGrid* grid = window.grid;
    const auto shownName = [grid] { return grid->model()->index(0, grid->modelColumn(Name)).data().toString(); };
    const auto title = [grid](int column) {
        return grid->model()->headerData(grid->modelColumn(column), Qt::Horizontal).toString();
    };
    QCOMPARE(shownName(), QStringLiteral("Cash"));
    QCOMPARE(title(Debit), QStringLiteral("Debit"));
    // Left to right: Line is painted left of Note.
    QVERIFY(grid->columnViewportPosition(grid->modelColumn(Line))
            < grid->columnViewportPosition(grid->modelColumn(Note)));

    window.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    QCOMPARE(shownName(), QString::fromUtf8("النقدية"));
    QCOMPARE(title(Debit), QString::fromUtf8("مدين"));
    // The header keeps Name at visual index 2. The mirroring comes from the layout direction, not
    // from moving sections.
    QCOMPARE(grid->horizontalHeader()->visualIndex(grid->modelColumn(Name)), int(Name));
    // In right to left the English name field's column is hidden. Going back to left to right
    // hides the Arabic one.
    QVERIFY(grid->isColumnHidden(window.lines->columnOf(QStringLiteral("acd_acceng"))));
    // Mirrored: Line is now painted right of Note.
    QVERIFY(grid->columnViewportPosition(grid->modelColumn(Line))
            > grid->columnViewportPosition(grid->modelColumn(Note)));

    window.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(shownName(), QStringLiteral("Cash"));
    QVERIFY(grid->isColumnHidden(window.lines->columnOf(QStringLiteral("acd_accarb"))));
}

void TestLineGrid::keyHookRunsFirst()
{
    MessageRecorder recorder;
    LinesWindow window(Qt::LeftToRight);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A window in search mode: the grid's keys do nothing.
    window.grid->setKeyHook([](QKeyEvent* event) { return event->key() == Qt::Key_Return; });
    window.grid->enterLines();
    // 0 is still typed, but Enter never reaches the grid. So the account check does not run, no
    // message appears and the cursor stays on Account.
    drive(window, {QStringLiteral("0"), QStringLiteral("<Enter>")});
    QCOMPARE(recorder.texts(), QStringList());
    QCOMPARE(window.grid->currentGridColumn(), int(Account));
}

QTEST_MAIN(TestLineGrid)
#include "tst_linegrid.moc"
