// The journal window's line grid driven by keys: the line checks and the column they put the
// user on, the notes filled in, names and totals, the language switch, and a save that fails in
// the store and keeps the typed voucher.
#include "JournalFixture.h"

#include "Globals.h"
#include "UZNPDataModule.h"

#include <QHeaderView>
#include <QtTest>

using namespace journal;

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

private:
    TFQorAccJV* openWindow();
    Connection& db() { return m_fixture->db(); }
    QStringList boxes() { return m_fixture->messages().texts(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorAccJV* m_window = nullptr;
};

void TestJournalLines::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
}

void TestJournalLines::cleanup()
{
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
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("column");

    const QStringList toDebit{"<Enter>", "<Enter>", "<Enter>", "<Enter>"};
    QTest::newRow("a level-1 code") << QStringList{"1000"} + toDebit << detailAccount() << "acd_L4";
    QTest::newRow("an account with accounts below it") << QStringList{"1103"} + toDebit << detailAccount() << "acd_L4";
    QTest::newRow("an unknown level-3 code") << QStringList{"1109", "<Enter>"}
                                             << QString::fromUtf8("Account Level 1 Error \rمستوى 1 خطا") << "acd_L1";
    QTest::newRow("debit 100 and credit 50") << QStringList{"1101"} + toDebit + QStringList{"100", "<Enter>", "50", "<Enter>"}
                                             << debitOrCredit() << "acd_cr";
    QTest::newRow("neither debit nor credit") << QStringList{"1101"} + toDebit + QStringList{"<Enter>", "<Enter>"}
                                              << debitOrCredit() << "acd_cr";
    QTest::newRow("a negative debit") << QStringList{"1101"} + toDebit + QStringList{"-5", "<Enter>"}
                                      << QStringLiteral("Enter Correct Debit Value") << "acd_dr";
    QTest::newRow("a negative credit") << QStringList{"1101"} + toDebit + QStringList{"<Enter>", "-5", "<Enter>"}
                                       << debitOrCredit() << "acd_cr";
    QTest::newRow("an unknown note number") << QStringList{"1101"} + toDebit + QStringList{"5", "<Enter>", "<Enter>", "9", "<Enter>"}
                                            << QString::fromUtf8("Note Number Error\rرقم البيان خطا") << "acd_notnum";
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

    QTest::newRow("from the note number") << false << "1" << "" << "Rent ";
    QTest::newRow("from the note number, in Arabic") << true << "2" << "" << QString::fromUtf8("رواتب ");
    QTest::newRow("a typed note is kept") << false << "1" << "Own words" << "Own words ";
    QTest::newRow("from the header description") << false << "" << "" << "Rent of October ";
    QTest::newRow("from the header description, in Arabic") << true << "" << "" << QString::fromUtf8("قيد الإيجار ");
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
    drive(window, line("1101", "150", "", noteNumber, note) + line("2101", "", "150", "", "x"));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(db().scalar("select acd_note from QorAccTransDet where acd_lne = 1").toString(), stored);
    QCOMPARE(db().scalar("select acd_notnum from QorAccTransDet where acd_lne = 1").toInt(), noteNumber.toInt());
}

void TestJournalLines::namesAndRunningTotals()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, {"1103", "<Enter>", "1", "<Enter>"});
    // Entering an account column names what its parts name so far.
    window->DBGrid1->focusCell(0, 1);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Debtors"));
    window->DBGrid1->focusCell(0, 2);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Ali Trading"));
    window->DBGrid1->focusCell(0, 3);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Ali Trading"));
    drive(window, {"<Enter>", "<Enter>", "150", "<Enter>", "<Enter>", "<Enter>", "<Enter>"});
    QCOMPARE(cell(window, 0, "acd_acceng").toString(), QStringLiteral("Ali Trading"));
    QCOMPARE(cell(window, 0, "acd_accarb").toString(), QString::fromUtf8("ح Ali Trading"));
    QCOMPARE(cell(window, 0, "acd_lne").toInt(), 1);
    QCOMPARE(cell(window, 1, "acd_lne").toInt(), 2);
    QCOMPARE(window->EditTotDr->text(), QStringLiteral("150"));
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("0"));
    QVERIFY(window->Edit6->isVisible());
    QVERIFY(window->Label4->isVisible());
    QCOMPARE(window->Edit6->text(), QStringLiteral("150"));
    drive(window, line("2101", "", "100.25"));
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("100.25"));
    QCOMPARE(window->Edit6->text(), QStringLiteral("49.75"));
    drive(window, line("2101", "", "49.75"));
    QVERIFY(!window->Edit6->isVisible());
    QVERIFY(!window->Label4->isVisible());
    QCOMPARE(window->Edit6->text(), QStringLiteral("0"));
    QCOMPARE(window->lines->rowCount(), 4);   // the new line the grid started
    // Leaving the grid drops the new line that has no amounts.
    window->Edit9->setFocus();
    QCOMPARE(window->lines->rowCount(), 3);
    QCOMPARE(window->EditTotCr->text(), QStringLiteral("150"));
}

void TestJournalLines::enteringTheGridChecksTheHeader()
{
    TFQorAccJV* window = openWindow();
    retype(window->Edit1, "7");
    window->DBGrid1->setFocus();
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("Branch Number Error\rرقم الفرع خطا")});
    QVERIFY(window->Edit1->hasFocus());
    QCOMPARE(window->lines->rowCount(), 0);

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
    storeVoucher(db(), 1, 1, 1);
    TFQorAccJV* window = openWindow();
    LineGrid* grid = window->DBGrid1;
    const auto title = [grid](int column) {
        return grid->model()->headerData(grid->modelColumn(column), Qt::Horizontal).toString();
    };
    const auto shownName = [grid] { return grid->model()->index(0, grid->modelColumn(5)).data().toString(); };
    QCOMPARE(title(1), QStringLiteral("Lvl 3"));
    QCOMPARE(shownName(), QStringLiteral("Cash in Hand"));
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
    QVERIFY(window->Edit9->layoutDirection() == Qt::LeftToRight);
    // The header mirrors too, down to the pick button and the name beside a field.
    QApplication::processEvents();
    const auto x = [window](const QWidget* widget) { return widget->mapTo(window, QPoint()).x(); };
    const auto* pickButton = window->findChild<QToolButton*>("BitBtn9");
    QVERIFY(x(window->Edit1) > x(pickButton));
    QVERIFY(x(pickButton) > x(window->Labbrn));
    QVERIFY(x(window->Edit1) > x(window->EditSrl));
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
    db().exec("CREATE TRIGGER injected BEFORE INSERT ON QorAccTransHed BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    drive(window, {"<F7>"});
    QCOMPARE(boxes().size(), 1);
    QVERIFY(boxes().first().contains(QStringLiteral("injected failure")));
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit9->text(), QStringLiteral("Rent of October"));
    QCOMPARE(window->lines->rowCount(), 2);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("0"));

    db().exec("DROP TRIGGER injected");
    m_fixture->messages().clear();
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 1);
    QCOMPARE(storedLines(db(), 1, 1, 1), QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
}

void TestJournalLines::saveTakesTheCellStillBeingTyped()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, line("1101", "150", "") + QStringList{"2101", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "150"});
    QVERIFY(qobject_cast<QLineEdit*>(window->focusWidget()) && window->DBGrid1->isAncestorOf(window->focusWidget()));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(storedLines(db(), 1, 1, 1), QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
}

QTEST_MAIN(TestJournalLines)
#include "tst_journallines.moc"
