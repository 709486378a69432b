// Query by form in the journal window driven by keys: what a result holds, browsing inside it,
// a search that finds nothing, leaving it, and criteria that must not change the statement.
#include "JournalFixture.h"

#include "UZNPDataModule.h"

#include <QtTest>

using namespace journal;

// Qt Test runs init before each slot and cleanup after it, so every test starts from a fresh
// fixture holding the same twenty branch-1 vouchers, and nothing a test changes reaches the next
// one.
class TestJournalSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultHoldsTheMatchingVouchers_data();
    void resultHoldsTheMatchingVouchers();
    void resultCountsInsideTheBaseFilter();
    void noMatchStaysInSearch();
    void nextAtTheEndOfAResult();
    void leavingReturnsToTheNewest();
    void emptyFormBrowsesEverything();
    void notANumberInANumberFieldIsRefused_data();
    void notANumberInANumberFieldIsRefused();

private:
    // Sets m_window, which search and walkResult read, so each test calls this before either of
    // them.
    TFQorAccJV* openWindow();
    Connection& db() { return m_fixture->db(); }
    // The texts of the message boxes the fixture recorded; an empty list means the window showed
    // none.
    QStringList boxes() { return m_fixture->messages().texts(); }
    void search(const QList<QPair<QLineEdit*, QString>>& criteria);
    // The numbers of the result, walked from its first voucher with Next.
    QStringList walkResult();

    // Built in init and reset in cleanup, so each test slot gets its own database and windows.
    std::unique_ptr<WindowFixture> m_fixture;
    // Not owned here: it comes from the fixture and is cleared in cleanup before the fixture goes,
    // so it never outlives it.
    TFQorAccJV* m_window = nullptr;
};

using Criteria = QList<QPair<QString, QString>>; // field name, typed text

void TestJournalSearch::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // The book is seeded before any voucher is stored, because storeVoucher writes into it.
    seedBook(db());
    // Branch 1, numbers and serials 1 to 20, "Voucher <n>" as the English description.
    for (int number = 1; number <= 20; ++number)
        storeVoucher(db(), 1, number, number);
}

void TestJournalSearch::cleanup()
{
    // Cleared before the fixture is reset, so no pointer outlives the fixture that opened the
    // window.
    m_window = nullptr;
    m_fixture.reset();
}

TFQorAccJV* TestJournalSearch::openWindow()
{
    m_window = m_fixture->open<TFQorAccJV>();
    return m_window;
}

void TestJournalSearch::search(const QList<QPair<QLineEdit*, QString>>& criteria)
{
    // A failing QCOMPARE inside this helper returns only from the helper; the calling test is
    // already marked failed, but its own later checks still run.
    press(m_window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(m_window->mode(), QStringLiteral("Search"));
    // Each edit is retyped in list order; an empty list leaves the form blank, which
    // emptyFormBrowsesEverything relies on.
    for (const auto& [edit, text] : criteria)
        retype(edit, text);
    // Ctrl+F2 runs the search on whatever the form now holds.
    press(m_window, Qt::Key_F2, Qt::ControlModifier);
}

// Reads Edit3 at each position from the current one, pressing F4 until position reaches total; for
// the result {7, 17} it reads "7" at position 1, then F4 moves to position 2, reads "17" and
// stops.
QStringList TestJournalSearch::walkResult()
{
    QStringList numbers;
    // With nothing found there is no voucher to read, so the form's leftover text never enters the
    // list.
    if (m_window->total() == 0)
        return numbers;
    numbers << m_window->Edit3->text();
    while (m_window->position() < m_window->total()) {
        press(m_window, Qt::Key_F4);
        numbers << m_window->Edit3->text();
    }
    return numbers;
}

void TestJournalSearch::resultHoldsTheMatchingVouchers_data()
{
    QTest::addColumn<Criteria>("criteria");
    // Serial order is the order walkResult meets the vouchers in with Next.
    QTest::addColumn<QStringList>("numbers"); // in serial order

    QTest::newRow("number 7 is only 7") << Criteria{{"Edit3", "7"}} << QStringList{"7"};
    // Edit9 matches any part of the English description, so "7" finds both "Voucher 7" and
    // "Voucher 17".
    QTest::newRow("a text 7 is every description holding 7") << Criteria{{"Edit9", "7"}} << QStringList{"7", "17"};
    QTest::newRow("serial 12") << Criteria{{"EditSrl", "12"}} << QStringList{"12"};
    // Branch 1 and "Voucher 1" together: 1 and 10 to 19, eleven vouchers, but not 20.
    QTest::newRow("branch and text together")
        << Criteria{{"Edit1", "1"}, {"Edit9", "Voucher 1"}}
        << QStringList{"1", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    // Only vouchers 4 and 15 hold this date, because the test body rewrites their ach_dat before
    // the window opens.
    QTest::newRow("a date by its stored text") << Criteria{{"Edit4", "2011/03"}} << QStringList{"4", "15"};
    QTest::newRow("a quote is matched literally") << Criteria{{"Edit9", "O'Neil"}} << QStringList{"9"};
    // The quotes are part of the searched text, so no description matches and the table is left as
    // it was.
    QTest::newRow("a quote cannot widen the search") << Criteria{{"Edit9", "x' or 'a' = 'a"}} << QStringList{};
    QTest::newRow("the Arabic description")
        << Criteria{{"Edit8", QString::fromUtf8("قيد 2")}} << QStringList{"2", "20"};
}

void TestJournalSearch::resultHoldsTheMatchingVouchers()
{
    QFETCH(Criteria, criteria);
    QFETCH(QStringList, numbers);
    // Both updates run before openWindow, so the window reads the changed rows; the doubled quote
    // in the SQL stores a single quote in voucher 9's description.
    db().exec("update QorAccTransHed set ach_dat = '2011/03/05 ' where ach_num in (4, 15)");
    db().exec("update QorAccTransHed set ach_deseng = 'Rent to O''Neil ' where ach_num = 9");
    openWindow();
    QList<QPair<QLineEdit*, QString>> typed;
    // Edits are found by object name; the names in the data rows must match the window's fields
    // exactly.
    for (const auto& [name, text] : criteria)
        typed.append({m_window->findChild<QLineEdit*>(name), text});
    search(typed);

    QCOMPARE(boxes(), QStringList());
    // StaticTot must show the same count that walking the result produces.
    QCOMPARE(m_window->StaticTot->text(), QString::number(numbers.size()));
    QCOMPARE(walkResult(), numbers);
    // Only a result that is not empty switches to Browse and shows the "Result" label; an empty
    // one stays in Search.
    if (!numbers.isEmpty()) {
        QCOMPARE(m_window->mode(), QStringLiteral("Browse"));
        QCOMPARE(m_window->StaticSearch->text(), QStringLiteral("Result"));
    }
    // Still twenty rows, so no criterion, including the quoted ones, changed the table.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 20);
}

// The journal window browses every type above 0: an opening voucher (type 0) never joins a result.
void TestJournalSearch::resultCountsInsideTheBaseFilter()
{
    // A second number 7 in branch 1, with serial 21 and type 0, sits beside the ordinary one.
    storeVoucher(db(), 1, 7, 21, 0);
    openWindow();
    search({{m_window->Edit3, "7"}, {m_window->Edit1, "1"}, {m_window->Edit9, "rent"}});
    // Compared character for character, including the two spaces before "where": the criteria are
    // joined with "and" after ach_typ > 0, and the text is wrapped in '%…%'.
    QCOMPARE(m_window->CountAll,
             QStringLiteral("select count(*) from QorAccTransHed where (ach_key IN (Select DISTINCT ach_key from"
                            " QorAccTransHed LEFT OUTER JOIN QorAccTransDet ON ach_brn = acd_brn and ach_typ = acd_typ"
                            " and ach_num = acd_num  where ach_typ > 0 and ach_brn = 1 and ach_num = 7 and ach_deseng"
                            " like '%rent%'))"));
    // No description holds "rent", so nothing matches and total stays 0.
    QCOMPARE(m_window->total(), 0);

    // Ctrl+F3 leaves the empty result before a new search starts.
    press(m_window, Qt::Key_F3, Qt::ControlModifier);
    search({{m_window->Edit3, "7"}});
    // A single entry: the type-0 copy of number 7 is not walked.
    QCOMPARE(walkResult(), QStringList{"7"});
    QCOMPARE(m_window->Edit2->text(), QStringLiteral("1"));
}

void TestJournalSearch::noMatchStaysInSearch()
{
    openWindow();
    search({{m_window->Edit9, "nothing like it"}});
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(m_window->mode(), QStringLiteral("Search"));
    // Both counters read 0 while the search keeps the typed form.
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("0"));
    QCOMPARE(m_window->StaticTot->text(), QStringLiteral("0"));
    QCOMPARE(m_window->Edit9->text(), QStringLiteral("nothing like it"));
    // Leaving the search is the only command still enabled.
    QVERIFY(m_window->BitSearchOut->isEnabled());
    for (QToolButton* off : {m_window->BitResult, m_window->BitAdd, m_window->BitOK, m_window->BitEdit,
                             m_window->BitDel, m_window->BitNext, m_window->BitFirst, m_window->BitSearch})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    // Keys of disabled commands change nothing.
    press(m_window, Qt::Key_F6);
    press(m_window, Qt::Key_F4);
    QCOMPARE(m_window->mode(), QStringLiteral("Search"));

    // Leaving goes back to the whole list at its newest voucher: number 20, at position 20 of 20.
    press(m_window, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(m_window->mode(), QStringLiteral("Browse"));
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("20"));
    QCOMPARE(m_window->StaticCur->text(), QStringLiteral("20"));
    QCOMPARE(m_window->StaticTot->text(), QStringLiteral("20"));
}

// Next at the result's last voucher stays there, though later vouchers exist outside it.
void TestJournalSearch::nextAtTheEndOfAResult()
{
    openWindow();
    search({{m_window->Edit9, "7"}});
    // The result {7, 17} opens on 7, so one F4 reaches its last voucher.
    press(m_window, Qt::Key_F4);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("17"));
    QVERIFY(!m_window->BitNext->isEnabled());
    QVERIFY(!m_window->BitLast->isEnabled());
    // Neither another F4 nor F5 leaves the result's end, though vouchers 18 to 20 come later in
    // the book.
    press(m_window, Qt::Key_F4);
    press(m_window, Qt::Key_F5);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("17"));
    QCOMPARE(m_window->position(), 2);
    // F3 goes back to the first voucher, where Previous is disabled as well.
    press(m_window, Qt::Key_F3);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("7"));
    QCOMPARE(m_window->position(), 1);
    QVERIFY(!m_window->BitPrev->isEnabled());
}

void TestJournalSearch::leavingReturnsToTheNewest()
{
    openWindow();
    search({{m_window->Edit9, "7"}});
    QCOMPARE(m_window->total(), 2);
    // Ctrl+F3 drops the two-voucher result and restores the full count of 20.
    press(m_window, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(m_window->mode(), QStringLiteral("Browse"));
    QCOMPARE(m_window->StaticSearch->text(), QString());
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("20"));
    QCOMPARE(m_window->position(), 20);
    QCOMPARE(m_window->total(), 20);
    // The criterion held for Edit9 is cleared along with the result.
    QCOMPARE(RecordWindow::criterionOf(m_window->Edit9), QString());
    // The whole list again: Previous leaves the former result.
    press(m_window, Qt::Key_F3);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("19"));
}

void TestJournalSearch::emptyFormBrowsesEverything()
{
    storeVoucher(db(), 1, 1, 21, 0); // an opening voucher stays outside
    openWindow();
    // Running the search with nothing typed is not treated as a result: no "Result" label, and the
    // list opens at its first voucher instead of the newest.
    search({});
    QCOMPARE(m_window->mode(), QStringLiteral("Browse"));
    QCOMPARE(m_window->StaticSearch->text(), QString());
    // 20, not 21: the type-0 voucher stored above stays out.
    QCOMPARE(m_window->total(), 20);
    QCOMPARE(m_window->position(), 1);
    QCOMPARE(m_window->Edit3->text(), QStringLiteral("1"));
}

void TestJournalSearch::notANumberInANumberFieldIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");

    QTest::newRow("a letter in the number") << "Edit3"
                                            << "7a";
    QTest::newRow("a statement in the branch") << "Edit1"
                                               << "1 or 1=1";
    QTest::newRow("a quote in the serial") << "EditSrl"
                                           << "3'";
    QTest::newRow("a decimal in the description number") << "Edit7"
                                                         << "1.5";
}

// A pasted text passes the key filter; the search refuses it and keeps the form as typed.
void TestJournalSearch::notANumberInANumberFieldIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    openWindow();
    press(m_window, Qt::Key_F1, Qt::ControlModifier);
    // A valid text criterion is typed too, so the refusal comes from the pasted field alone.
    retype(m_window->Edit9, "Voucher");
    auto* edit = m_window->findChild<QLineEdit*>(field);
    edit->setFocus();
    // setText does not go through key events, which is how a pasted text gets past the key filter.
    edit->setText(pasted);
    press(m_window, Qt::Key_F2, Qt::ControlModifier);

    // One box with the English and Arabic text together.
    QCOMPARE(boxes(), QStringList{QString::fromUtf8("non numeric \r غير رقمي")});
    QCOMPARE(m_window->mode(), QStringLiteral("Search"));
    // The search stays open and can run again once the field is corrected.
    QVERIFY(m_window->BitResult->isEnabled());
    // Focus is left on the refused field, for the user to correct it.
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), pasted);
    QCOMPARE(m_window->StaticSearch->text(), QString());
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 20);
}

QTEST_MAIN(TestJournalSearch)
#include "tst_journalsearch.moc"
