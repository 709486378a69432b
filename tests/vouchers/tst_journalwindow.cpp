// The journal voucher window driven by keys: opening, saving with and without a serial, the
// balance and line-count rules, renumbering, moves and go-to, edits and deletions.
#include "JournalFixture.h"

#include "EngineInspection.h"
#include "FailureInjection.h"
#include "Globals.h"
#include "StatementRecorder.h"
#include "UZNPDataModule.h"

#include <QtTest>

using namespace journal;

// Each private slot is a Qt Test case. Qt Test calls init before and cleanup after every test
// function, and again for every data row, so each case starts from a freshly seeded book and a new
// window.
class TestJournalWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnAnEmptyStoreInInsert();
    void blankSerialTakesTheBranchNext_data();
    void blankSerialTakesTheBranchNext();
    void typedSerialAlreadyUsedIsRefused();
    void refusedLinesKeepTheVoucher_data();
    void refusedLinesKeepTheVoucher();
    void saveWhileTheBookIsBusyKeepsTheVoucher();
    void linesAreRenumberedOnSave();
    void sumsDifferingBeyondTheFourthDecimalSave();
    void apostropheInADescription();
    void valueAbove32767IsRefused_data();
    void valueAbove32767IsRefused();
    void addTwiceReturnsToTheNewest();
    void goToByBranch_data();
    void goToByBranch();
    void editAfterRetypingTheNumberEditsTheShownVoucher();
    void positionsAfterADelete_data();
    void positionsAfterADelete();
    void failedDeleteLeavesTheBookAsItWas();
    void staleEditIsRefusedAndKeepsWhatWasTyped_data();
    void staleEditIsRefusedAndKeepsWhatWasTyped();
    // Qt Test pairs a foo_data slot with foo by name. This data slot therefore feeds the test
    // declared last, even though another test is declared in between.
    void descriptionNumberFillsOnlyBlankDescriptions_data();
    void dateTypedAsTheLocaleTypesIt_data();
    void dateTypedAsTheLocaleTypesIt();
    void descriptionNumberFillsOnlyBlankDescriptions();

private:
    // Opens the window through the fixture and keeps the pointer so the tests can reach its
    // fields. The window comes from m_fixture, so the pointer is only used while that fixture
    // lives.
    TFQorAccJV* openWindow();
    Connection& db() { return m_fixture->db(); }
    // Gives the texts of the message boxes shown so far, in order. The tests compare the whole
    // list, so an extra or missing box fails them.
    QStringList boxes() { return m_fixture->messages().texts(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorAccJV* m_window = nullptr;
};

void TestJournalWindow::init()
{
    // A new fixture for each case, so boxes, answers and stored rows never carry over from the
    // previous case.
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
}

void TestJournalWindow::cleanup()
{
    // dateTypedAsTheLocaleTypesIt changes the default locale. Restoring it here keeps the date
    // parsing of later cases independent of the row that ran before.
    QLocale::setDefault(QLocale::system());
    // Cleared before the fixture is reset, so no pointer into the torn-down fixture outlives it.
    m_window = nullptr;
    m_fixture.reset();
}

TFQorAccJV* TestJournalWindow::openWindow()
{
    m_window = m_fixture->open<TFQorAccJV>();
    return m_window;
}

// With no voucher stored, the window starts on a new voucher. It shows type 1, today's date, no
// lines and a total of 0. Focus is on the branch field, Save is enabled, Edit is disabled and no
// box appears.
void TestJournalWindow::opensOnAnEmptyStoreInInsert()
{
    TFQorAccJV* window = openWindow();
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->TextStatus->text(), QStringLiteral("Add"));
    QCOMPARE(window->Edit2->text(), QStringLiteral("1"));
    QCOMPARE(dates::fromDisplay(window->Edit4->text()), QDate::currentDate());
    QCOMPARE(window->lines->rowCount(), 0);
    QCOMPARE(window->StaticTot->text(), QStringLiteral("0"));
    QVERIFY(window->Edit1->hasFocus());
    QVERIFY(window->BitOK->isEnabled());
    QVERIFY(!window->BitEdit->isEnabled());
    QVERIFY(boxes().isEmpty());
}

void TestJournalWindow::blankSerialTakesTheBranchNext_data()
{
    QTest::addColumn<QList<QList<int>>>("stored"); // branch, number, serial
    QTest::addColumn<QString>("branch");
    QTest::addColumn<int>("serial");
    QTest::addColumn<int>("number");

    QTest::newRow("first voucher of the book") << QList<QList<int>>{} << "1" << 1 << 1;
    // Branch 1 already holds number 3 with serial 5. A voucher saved with a blank serial on branch
    // 1 takes serial 6 and number 4, the next of each.
    QTest::newRow("after serial 5 of the branch") << QList<QList<int>>{{1, 3, 5}} << "1" << 6 << 4;
    // The same stored voucher does not count for branch 2, where both the serial and the number
    // start at 1.
    QTest::newRow("a new branch counts from 1") << QList<QList<int>>{{1, 3, 5}} << "2" << 1 << 1;
}

void TestJournalWindow::blankSerialTakesTheBranchNext()
{
    QFETCH(QList<QList<int>>, stored);
    QFETCH(QString, branch);
    QFETCH(int, serial);
    QFETCH(int, number);
    for (const QList<int>& voucher : stored)
        storeVoucher(db(), voucher[0], voucher[1], voucher[2]);
    TFQorAccJV* window = openWindow();
    // F6 (Add) on an empty store leaves the window in Insert.
    drive(window, {"<F6>"});
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    drive(window, header(branch));
    // Once the header is typed, the number field already shows the next number of the typed
    // branch, before any save.
    QCOMPARE(window->Edit3->text(), QString::number(number));
    QVERIFY(window->DBGrid1->hasFocus());
    // Debit 150 on 1101 and credit 150 on 2101 balance, so F7 saves.
    drive(window, line("1101", "150", ""));
    drive(window, line("2101", "", "150"));
    drive(window, {"<F7>"});

    QCOMPARE(boxes(), QStringList());
    // After a save the window stays in Insert for the next voucher. The total grows by one, the
    // number field is blank and the grid is emptied.
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->StaticTot->text(), QString::number(stored.size() + 1));
    QVERIFY(window->Edit3->text().isEmpty());
    QCOMPARE(window->lines->rowCount(), 0);
    // The header is found by its key, built from the branch, type "1" and the expected number.
    // Exactly one row must carry it.
    const Records saved = db().select(QStringLiteral("select * from QorAccTransHed where ach_key = ")
                                      + sql::text(voucherKey(branch, "1", QString::number(number))));
    QCOMPARE(int(saved.size()), 1);
    QCOMPARE(saved.front().value("ach_srl").toInt(), serial);
    // The serial key is built from the same branch and the serial the save chose.
    QCOMPARE(saved.front().text("ach_srlkey").trimmed(), serialKey(branch, QString::number(serial)));
    QCOMPARE(saved.front().value("ach_val").toDouble(), 150.0);
    QCOMPARE(saved.front().text("ach_deseng"), QStringLiteral("Rent of October "));
    // storedLines gives line|debit|credit|account|note for each line. Each note shows the header
    // description, because no line had its own note typed.
    QCOMPARE(storedLines(db(), branch.toInt(), 1, number),
             QStringList({"1|150|0|1101|Rent of October ", "2|0|150|2101|Rent of October "}));
}

void TestJournalWindow::typedSerialAlreadyUsedIsRefused()
{
    // Branch 1, number 1, serial 4 is stored first, so the serial 4 typed later is already in use.
    storeVoucher(db(), 1, 1, 4);
    TFQorAccJV* window = openWindow();
    drive(window, {"<F6>"});
    drive(window, header());
    drive(window, line("1101", "150", ""));
    drive(window, line("2101", "", "150"));
    retype(window->EditSrl, "4");
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("JV Serial already exists\rرقم تسلسل موجود")});
    // Only the stored voucher's one header and two lines remain. The refused save wrote nothing.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 1);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 2);
    // What was typed stays on the screen: the serial and both lines.
    QCOMPARE(window->EditSrl->text(), QStringLiteral("4"));
    QCOMPARE(window->lines->rowCount(), 2);
    // Enter in the serial field says the same before any save.
    m_fixture->messages().clear();
    window->EditSrl->setFocus();
    drive(window, {"<Enter>"});
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("JV Serial already exists\rرقم تسلسل موجود")});
    // Blanked, it takes the next serial.
    retype(window->EditSrl, "");
    drive(window, {"<F7>"});
    // With the serial blanked, the save goes through as number 2. It takes serial 5, one past the
    // 4 already in use. count reads the single value the query returns.
    QCOMPARE(count(db(), "select ach_srl from QorAccTransHed where ach_num = 2"), 5);
}

void TestJournalWindow::refusedLinesKeepTheVoucher_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");

    // A voucher with no line at all gets the line-count message.
    QTest::newRow("no lines") << QStringList{} << QStringLiteral("Line < 2") << 1;
    // A single line is refused as unbalanced rather than by the line count.
    QTest::newRow("a single line") << line("1101", "150", "") << unbalanced() << 1;
    // Debit 150 against credit 140 differs by 10, so the voucher is refused as unbalanced.
    QTest::newRow("debit 150 against credit 140")
        << line("1101", "150", "") + line("2101", "", "140") << unbalanced() << 2;
}

void TestJournalWindow::refusedLinesKeepTheVoucher()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    QFETCH(int, rows);
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, keys);
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList{message});
    // No header and no line are written for any of the refused rows.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    QVERIFY(window->DBGrid1->hasFocus());
    // What was typed stays: the header and the lines (the new empty line the grid started is dropped).
    QCOMPARE(window->Edit9->text(), QStringLiteral("Rent of October"));
    QCOMPARE(window->lines->rowCount(), rows);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
}

// Another user holds the write lock through the save: the window says the book is busy, nothing
// is stored, what was typed stays, and the same voucher saves once the lock is free.
void TestJournalWindow::saveWhileTheBookIsBusyKeepsTheVoucher()
{
    // The expected box, in English and Arabic, shown when the save cannot get the lock.
    const QString busy = QString::fromUtf8("The book is busy: another user is saving. Nothing was saved; try again.\r"
                                           "الدفتر مشغول: مستخدم آخر يحفظ الآن. لم يحفظ شيء؛ حاول مرة أخرى.");
    TFQorAccJV* window = openWindow();
    // Bounds how long the window's own connection waits for a lock. The save then gives up while
    // the transaction below is open, instead of hanging the test.
    engine::waitForLocks(window->store().connection(), 200);
    drive(window, header());
    // The first line carries its own note, "Rent paid". The second line leaves it blank.
    drive(window, line("1101", "150", "", "", "Rent paid") + line("2101", "", "150"));
    {
        // The transaction on the test's connection holds the lock only until the end of this
        // block.
        Transaction anotherUser(db());
        drive(window, {"<F7>"});
        QCOMPARE(boxes(), QStringList{busy});
        QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
        QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    }
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->Edit9->text(), QStringLiteral("Rent of October"));
    QCOMPARE(window->lines->rowCount(), 2);
    // The line note typed before the refused save survives it.
    QCOMPARE(cell(window, 0, "acd_note").toString(), QStringLiteral("Rent paid"));
    QCOMPARE(cell(window, 1, "acd_cr").toString(), QStringLiteral("150"));

    drive(window, {"<F7>"});
    // The list still holds only the one busy box from before, so the second save, made after the
    // lock was freed, raised none.
    QCOMPARE(boxes(), QStringList{busy});
    QCOMPARE(window->lines->rowCount(), 0);
    QCOMPARE(storedLines(db(), 1, 1, 1), QStringList({"1|150|0|1101|Rent paid ", "2|0|150|2101|Rent of October "}));
}

// Lines numbered 1, 2, 5 after two lines were removed are stored as 1, 2, 3.
void TestJournalWindow::linesAreRenumberedOnSave()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    // Debits of 100, 50, 7 and 8 against a credit of 150. The debits sum to 165, so the voucher is
    // unbalanced until two lines go.
    drive(window, line("1101", "100", "") + line("1102", "50", "") + line("1102", "7", "") + line("1102", "8", "")
                      + line("2101", "", "150"));
    for (int removed = 0; removed < 2; ++removed) {
        // The cell is in row 2, the third line. After the 7 line is removed, the 8 line moves into
        // row 2, so both passes remove a different line.
        window->DBGrid1->focusCell(2, 6);
        // Queues a Yes for the delete question that the click raises.
        m_fixture->messages().answer({true});
        QTest::mouseClick(window->BitClear, Qt::LeftButton);
    }
    // With 7 and 8 gone, the debits are 100 + 50 = 150, which matches the credit.
    QCOMPARE(window->EditTotDr->text(), QStringLiteral("150"));
    QStringList numbers;
    for (int row = 0; row < window->lines->rowCount(); ++row)
        numbers << cell(window, row, "acd_lne").toString();
    // The remaining lines keep their numbers: the credit line is still 5.
    QCOMPARE(numbers.mid(0, 3), QStringList({"1", "2", "5"}));
    drive(window, {"<F7>"});
    // The only boxes are the two delete questions. The save itself raised none.
    QCOMPARE(boxes(), QStringList(2, QString::fromUtf8("Delete Line ? \rحذف سطر ؟")));
    QCOMPARE(storedLines(db(), 1, 1, 1), QStringList({"1|100|0|1101|Rent of October ", "2|50|0|1102|Rent of October ",
                                                      "3|0|150|2101|Rent of October "}));
}

void TestJournalWindow::sumsDifferingBeyondTheFourthDecimalSave()
{
    TFQorAccJV* window = openWindow();
    drive(window, header());
    // 0.1 + 0.2 is not 0.3 in doubles; at four decimals it is.
    drive(window, line("1101", "0.1", "") + line("1102", "0.2", "") + line("2101", "", "0.3"));
    QVERIFY(!window->Edit6->isVisible());
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 3);
}

void TestJournalWindow::apostropheInADescription()
{
    TFQorAccJV* window = openWindow();
    // Apostrophes appear both in the header description and in a line note.
    drive(window, header("1", "O'Neil's rent"));
    drive(window, line("1101", "150", "") + line("2101", "", "150", "", "Paid to O'Neil"));
    // Records the SQL statements sent from here on, so the text of the header insert can be
    // checked.
    StatementRecorder::start();
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());
    const QString statements = StatementRecorder::statements().join(u'\n');
    // Inside the statement, each apostrophe is doubled. The value is padded with a trailing blank
    // and followed by the value 150 and the serial key.
    QVERIFY(statements.contains(QStringLiteral(",'O''Neil''s rent ' ,150,'0001000000001 ')")));
    // Read back, the stored description has single apostrophes again.
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed").toString(), QStringLiteral("O'Neil's rent "));
    QCOMPARE(db().scalar("select acd_note from QorAccTransDet where acd_lne = 2").toString(),
             QStringLiteral("Paid to O'Neil "));
}

void TestJournalWindow::valueAbove32767IsRefused_data()
{
    QTest::addColumn<bool>("byEnter");
    // The number is refused on Enter in the number field as well as on F7.
    QTest::newRow("Enter in the number") << true;
    QTest::newRow("F7") << false;
}

void TestJournalWindow::valueAbove32767IsRefused()
{
    QFETCH(bool, byEnter);
    TFQorAccJV* window = openWindow();
    drive(window, header());
    drive(window, line("1101", "150", "") + line("2101", "", "150"));
    // 40000 lies above the largest number accepted, 32767.
    retype(window->Edit3, "40000");
    drive(window, {byEnter ? "<Enter>" : "<F7>"});
    QCOMPARE(boxes(), QStringList{QString::fromUtf8(
                          "Voucher Number must be from 0 to 32767\rرقم السند يجب أن يكون من 0 إلى 32767")});
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    // Focus goes back to the number field. The two lines stay in the grid.
    QVERIFY(window->Edit3->hasFocus());
    QCOMPARE(window->lines->rowCount(), 2);
}

void TestJournalWindow::addTwiceReturnsToTheNewest()
{
    storeVoucher(db(), 1, 1, 1);
    storeVoucher(db(), 1, 2, 2);
    TFQorAccJV* window = openWindow();
    // With vouchers stored, the window opens browsing the newest, number 2 at position 2, and Save
    // is disabled.
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("2"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    QVERIFY(!window->BitOK->isEnabled());
    drive(window, {"<F6>"});
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QVERIFY(window->Edit3->text().isEmpty());
    // A second F6 on a new voucher with nothing typed goes back to the newest stored voucher. It
    // does not store an empty one, so the header count stays 2.
    drive(window, {"<F6>"});
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->Edit3->text(), QStringLiteral("2"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("2"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("2"));
    QVERIFY(!window->BitOK->isEnabled());
    QCOMPARE(window->lines->rowCount(), 2);
    // The shown voucher's lines are loaded with their totals, account names and branch name.
    QCOMPARE(window->EditTotDr->text(), QStringLiteral("100"));
    QCOMPARE(cell(window, 0, "acd_acceng").toString(), QStringLiteral("Cash in Hand"));
    QCOMPARE(window->Labbrn->text(), QStringLiteral("Main Branch"));
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 2);
}

void TestJournalWindow::goToByBranch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownBranch");
    QTest::addColumn<QString>("shownSerial");
    QTest::addColumn<int>("position");

    // Stored in order: branch 1 serials 1–3 (positions 1–3), branch 2 serials 1–2 (positions 4–5),
    // branch 3 serial 1 (position 6). Typing branch 2 lands on the last voucher of branch 1, at
    // position 3.
    QTest::newRow("branch 2: the last voucher of branch 1") << "2"
                                                            << "1"
                                                            << "3" << 3;
    // Typing branch 3 lands on position 5, the last voucher of branch 2, even though branch 3
    // holds a voucher of its own.
    QTest::newRow("branch 3: the last voucher of branch 2") << "3"
                                                            << "2"
                                                            << "2" << 5;
    // Nothing comes before branch 1, so typing 1 lands on the first voucher.
    QTest::newRow("branch 1: nothing before it, the first") << "1"
                                                            << "1"
                                                            << "1" << 1;
}

void TestJournalWindow::goToByBranch()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownBranch);
    QFETCH(QString, shownSerial);
    QFETCH(int, position);
    // Branch 3 must exist in the branches table before vouchers are stored for it.
    db().exec(QString::fromUtf8("insert into QorBranches values ('0003', 3, 'فرع 3 ', 'Branch 3 ')"));
    for (int serial = 1; serial <= 3; ++serial)
        storeVoucher(db(), 1, serial, serial);
    for (int serial = 1; serial <= 2; ++serial)
        storeVoucher(db(), 2, serial, serial);
    storeVoucher(db(), 3, 1, 1);
    TFQorAccJV* window = openWindow();
    // The window opens on the newest voucher, which is the one of branch 3.
    QCOMPARE(window->Edit1->text(), QStringLiteral("3"));
    // From a voucher of another branch, so that the branch typed is a change.
    if (typed != "1")
        press(window, Qt::Key_F2);
    retype(window->Edit1, typed);
    drive(window, {"<Enter>"});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(window->Edit1->text(), shownBranch);
    QCOMPARE(window->EditSrl->text(), shownSerial);
    QCOMPARE(window->StaticCur->text(), QString::number(position));
    QCOMPARE(window->lines->rowCount(), 2);
    QVERIFY(window->Edit1->hasFocus());
}

void TestJournalWindow::editAfterRetypingTheNumberEditsTheShownVoucher()
{
    storeVoucher(db(), 1, 1, 1);
    storeVoucher(db(), 1, 2, 2);
    TFQorAccJV* window = openWindow();
    // From the newest voucher, F3 steps back to number 1.
    press(window, Qt::Key_F3);
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    // The number is retyped to 2, but the edit still applies to the voucher on the screen, number
    // 1.
    retype(window->Edit3, "2");
    retype(window->Edit9, "Corrected");
    window->DBGrid1->setFocus();
    window->DBGrid1->focusCell(1, 7);
    // Retyping the credit to the value it already has must not unbalance the edit.
    drive(window, {"100", "<Enter>"}); // the credit retyped to the same value
    drive(window, {"<F8>"});
    QCOMPARE(boxes(), QStringList{RecordWindow::editQuestion()});
    // After the edit, the number field shows 1 again and voucher 2 keeps its stored description.
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed where ach_num = 1").toString(),
             QStringLiteral("Corrected "));
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed where ach_num = 2").toString(),
             QStringLiteral("Voucher 2 "));
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
    QVERIFY(window->Edit1->hasFocus());
    // No only puts the user back on the branch.
    m_fixture->messages().answer({false});
    retype(window->Edit9, "Not saved");
    drive(window, {"<F8>"});
    QCOMPARE(db().scalar("select ach_deseng from QorAccTransHed where ach_num = 1").toString(),
             QStringLiteral("Corrected "));
}

void TestJournalWindow::positionsAfterADelete_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("deletedPosition");
    QTest::addColumn<QString>("shownSerial"); // empty: a new voucher
    QTest::addColumn<int>("position");

    // Deleting the only voucher leaves none, so the window turns to a new voucher at position 0
    // with a blank serial.
    QTest::newRow("the only voucher") << 1 << 1 << "" << 0;
    // Deleting the last of two shows the one before it, serial 1.
    QTest::newRow("the last of two") << 2 << 2 << "1" << 1;
    // Deleting the first of three shows the next one, serial 2, which is now at position 1.
    QTest::newRow("the first of three") << 3 << 1 << "2" << 1;
    // Deleting the middle of three shows serial 3, which moves up to position 2.
    QTest::newRow("the middle of three") << 3 << 2 << "3" << 2;
}

void TestJournalWindow::positionsAfterADelete()
{
    QFETCH(int, stored);
    QFETCH(int, deletedPosition);
    QFETCH(QString, shownSerial);
    QFETCH(int, position);
    // Each voucher is stored with the same number and serial, so a position, a serial and a number
    // coincide in the queries below.
    for (int serial = 1; serial <= stored; ++serial)
        storeVoucher(db(), 1, serial, serial);
    TFQorAccJV* window = openWindow();
    press(window, Qt::Key_F2);
    // F2 goes to the first voucher. Each F4 steps one forward, up to the voucher to delete.
    for (int at = 1; at < deletedPosition; ++at)
        press(window, Qt::Key_F4);
    QCOMPARE(window->StaticCur->text(), QString::number(deletedPosition));
    drive(window, {"<F9>"});
    // The delete question is the only box.
    QCOMPARE(boxes(), QStringList{RecordWindow::deleteQuestion()});
    QCOMPARE(count(db(), QStringLiteral("select count(*) from QorAccTransHed where ach_srl = %1").arg(deletedPosition)),
             0);
    QCOMPARE(count(db(), QStringLiteral("select count(*) from QorAccTransDet where acd_num = %1").arg(deletedPosition)),
             0);
    QCOMPARE(window->StaticCur->text(), QString::number(position));
    // The total drops by one in every row.
    QCOMPARE(window->StaticTot->text(), QString::number(stored - 1));
    QCOMPARE(window->EditSrl->text(), shownSerial);
    QCOMPARE(window->mode(), shownSerial.isEmpty() ? QStringLiteral("Insert") : QStringLiteral("Browse"));
}

// The lines cannot be removed (the store refuses): the header goes back too, and the voucher
// stays on the screen.
void TestJournalWindow::failedDeleteLeavesTheBookAsItWas()
{
    for (int serial = 1; serial <= 2; ++serial)
        storeVoucher(db(), 1, serial, serial);
    TFQorAccJV* window = openWindow();
    QCOMPARE(window->EditSrl->text(), QStringLiteral("2"));
    const QStringList before = storedLines(db(), 1, 1, 2);
    // Makes the store reject DELETE on the lines table with the text "lines kept".
    failure::refuse(db(), "QorAccTransDet", "DELETE", "lines kept");
    drive(window, {"<F9>"});

    // Two boxes: the delete question, then the store's error carrying the injected text.
    QCOMPARE(boxes().size(), 2);
    QCOMPARE(boxes().front(), RecordWindow::deleteQuestion());
    QVERIFY(boxes().back().contains(QStringLiteral("lines kept")));
    // Voucher 2's header and its lines are exactly as they were before F9.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed where ach_num = 2"), 1);
    QCOMPARE(storedLines(db(), 1, 1, 2), before);
    QCOMPARE(window->EditSrl->text(), QStringLiteral("2"));
    QCOMPARE(window->StaticTot->text(), QStringLiteral("2"));
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
}

void TestJournalWindow::staleEditIsRefusedAndKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("otherCopy");
    QTest::addColumn<QString>("message");
    // The other copy changes the stored description after the window has shown the voucher.
    QTest::newRow("changed") << "update QorAccTransHed set ach_deseng = 'Theirs ' where ach_num = 1"
                             << VoucherStore::changedMessage();
    // The other copy removes the header after the window has shown it.
    QTest::newRow("deleted") << "delete from QorAccTransHed where ach_num = 1" << VoucherStore::goneMessage();
}

void TestJournalWindow::staleEditIsRefusedAndKeepsWhatWasTyped()
{
    QFETCH(QString, otherCopy);
    QFETCH(QString, message);
    storeVoucher(db(), 1, 1, 1);
    TFQorAccJV* window = openWindow();
    retype(window->Edit9, "Mine");
    // Runs after "Mine" is typed, so the window's copy of the voucher is stale when F8 is pressed.
    db().exec(otherCopy);
    const QStringList linesBefore = storedLines(db(), 1, 1, 1);
    drive(window, {"<F8>"});
    // The edit question is asked first. The store's refusal follows it.
    QCOMPARE(boxes(), QStringList({RecordWindow::editQuestion(), message}));
    QCOMPARE(window->Edit9->text(), QStringLiteral("Mine"));
    QCOMPARE(window->lines->rowCount(), 2);
    QCOMPARE(storedLines(db(), 1, 1, 1), linesBefore);
    // The stored descriptions carry a trailing blank, so "Mine " is what an edit that went through
    // would have left.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed where ach_deseng = 'Mine '"), 0);
}

void TestJournalWindow::descriptionNumberFillsOnlyBlankDescriptions_data()
{
    QTest::addColumn<bool>("browsing");  // the stored voucher 1 shown; otherwise a new voucher
    QTest::addColumn<QString>("arabic"); // typed before the number (empty: left blank)
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabicAfter");
    QTest::addColumn<QString>("englishAfter");

    const QString rent = QString::fromUtf8("إيجار"), mine = QString::fromUtf8("وصفي");
    // Description number 1 fills both description fields when both are blank.
    QTest::newRow("both blank: both filled") << false << ""
                                             << "" << rent << "Rent";
    QTest::newRow("a typed English description is kept") << false << ""
                                                         << "My own words" << rent << "My own words";
    QTest::newRow("a typed Arabic description is kept") << false << mine << "" << mine << "Rent";
    QTest::newRow("both typed: both kept") << false << mine << "My own words" << mine << "My own words";
    // Fields holding only spaces count as blank and are filled.
    QTest::newRow("blanks are blank") << false << "  "
                                      << " " << rent << "Rent";
    // On a stored voucher being browsed, the description number fills nothing, and the blanks
    // typed stay blank.
    QTest::newRow("a shown voucher is never filled") << true << ""
                                                     << ""
                                                     << ""
                                                     << "";
}

// Description 1 is إيجار / Rent.
void TestJournalWindow::descriptionNumberFillsOnlyBlankDescriptions()
{
    QFETCH(bool, browsing);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    QFETCH(QString, arabicAfter);
    QFETCH(QString, englishAfter);
    if (browsing)
        storeVoucher(db(), 1, 1, 1);
    TFQorAccJV* window = openWindow();
    QCOMPARE(window->mode(), browsing ? QStringLiteral("Browse") : QStringLiteral("Insert"));
    // The Arabic and English descriptions are typed before the number, so the fill sees what the
    // user typed.
    retype(window->Edit8, arabic);
    retype(window->Edit9, english);
    retype(window->Edit7, "1");
    // Enter in the number field applies it. Focus then moves to the Arabic description.
    drive(window, {"<Enter>"});
    QCOMPARE(boxes(), QStringList());
    QVERIFY(window->Edit8->hasFocus());
    // The comparisons are trimmed, so padding in the fields does not count.
    QCOMPARE(window->Edit8->text().trimmed(), arabicAfter);
    QCOMPARE(window->Edit9->text().trimmed(), englishAfter);
}

void TestJournalWindow::dateTypedAsTheLocaleTypesIt_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // In ar_SA, the day comes first: 1/2/2026 is 1 February 2026, stored as year/month/day with a
    // trailing blank.
    QTest::newRow("ar_SA, western digits") << "ar_SA"
                                           << "1/2/2026"
                                           << "2026/02/01 ";
    // The same date typed with Arabic-Indic digits must store the same value.
    QTest::newRow("ar_EG, Arabic-Indic digits") << "ar_EG" << QString::fromUtf8("١/٢/٢٠٢٦") << "2026/02/01 ";
    // A one-digit month, day first: 20 January 2026.
    QTest::newRow("en_GB, one-digit month") << "en_GB"
                                            << "20/1/2026"
                                            << "2026/01/20 ";
}

// The voucher date as a user of the locale types it passes the date check and is stored.
void TestJournalWindow::dateTypedAsTheLocaleTypesIt()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The default locale is set before the window opens, so the window reads the locale's format.
    QLocale::setDefault(QLocale(locale));
    SavedDateFormat = dates::regionalShortFormat(); // as the start-up keeps it
    TFQorAccJV* window = openWindow();
    // The date is typed before the header. Focus then moves back to the branch field, where the
    // window first has it, before header() types from there.
    retype(window->Edit4, typed);
    window->Edit1->setFocus();
    drive(window, header());
    drive(window, line("1101", "150", "") + line("2101", "", "150") + QStringList{"<F7>"});
    QCOMPARE(boxes(), QStringList());
    // Whatever the locale, the date is stored in one fixed year/month/day form.
    QCOMPARE(db().scalar("select ach_dat from QorAccTransHed").toString(), stored);
}

// Generates main for this test class. The .moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TestJournalWindow)
#include "tst_journalwindow.moc"
