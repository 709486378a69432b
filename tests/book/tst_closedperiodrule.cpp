// The closed period in the book layer: the setting changes only over what the caller showed,
// in one transaction; the rule's edge is the day itself; while the books are open a write pays
// one small read and nothing else changes.
#include "ClosedPeriod.h"
#include "StoreFixture.h"

#include <QtTest>

using namespace fixture;

namespace {

// Parses a date written as yyyy/MM/dd. An empty text gives a default QDate, which the tests use to
// mean open books in both the stored setting and the caller's view.
QDate day(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
}

// Starts from the fixture's journal draft for 150 and overwrites only the header field whose
// column is ach_dat, so the voucher's date is the one thing each data row varies.
VoucherDraft journalDatedOn(const QString& number, const QDate& date)
{
    VoucherDraft draft = journalDraft(number, "", "150");
    for (HeaderField& field : draft.fields)
        if (field.column == QLatin1String("ach_dat"))
            field.date = date;
    return draft;
}

// Lists the settings table's rows by set_key, so the test can count how many rows the closing
// setting occupies.
QStringList settingsRows(Connection& db)
{
    return rowsOf(db, QStringLiteral("QorBookSettings"), QStringLiteral("set_key"));
}

} // namespace

class TestClosedPeriodRule : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changeIsCheckedAgainstWhatWasShown_data();
    void changeIsCheckedAgainstWhatWasShown();
    void theClosingDayItselfIsClosed_data();
    void theClosingDayItselfIsClosed();
    void openBooksCostOneReadPerWrite();

private:
    // Rebuilt by init for every data row, so a setting stored by one row never reaches the next.
    std::unique_ptr<StoreFixture> m_fixture;
};

void TestClosedPeriodRule::init()
{
    m_fixture = std::make_unique<StoreFixture>();
}

void TestClosedPeriodRule::cleanup()
{
    m_fixture.reset();
}

// Each row gives the setting before the change, the date the caller showed, the date it asks for,
// the setting expected afterwards, and the leading text of an expected refusal.
void TestClosedPeriodRule::changeIsCheckedAgainstWhatWasShown_data()
{
    QTest::addColumn<QString>("stored"); // before the change; empty: open
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("close open books") << ""
                                      << ""
                                      << "2025/12/31"
                                      << "2025/12/31"
                                      << "";
    QTest::newRow("close further") << "2025/12/31"
                                   << "2025/12/31"
                                   << "2026/06/30"
                                   << "2026/06/30"
                                   << "";
    QTest::newRow("reopen") << "2025/12/31"
                            << "2025/12/31"
                            << ""
                            << ""
                            << "";
    // The caller showed open books while the store already holds 2025/12/31, so the request for
    // 2026/06/30 is refused and the stored day stays, written as dd/MM/yyyy in the message.
    QTest::newRow("closed by another meanwhile") << "2025/12/31"
                                                 << ""
                                                 << "2026/06/30"
                                                 << "2025/12/31"
                                                 << "Another user closed the books up to 31/12/2025";
    // The caller showed 2025/12/31 while the store is open, so the move is refused and the books
    // stay open.
    QTest::newRow("reopened by another meanwhile") << ""
                                                   << "2025/12/31"
                                                   << "2026/06/30"
                                                   << ""
                                                   << "Another user reopened the books meanwhile";
    // The caller asks to reopen what it saw as 2025/12/31 while the store holds 2024/12/31, so the
    // setting is left at 2024/12/31.
    QTest::newRow("moved by another meanwhile") << "2024/12/31"
                                                << "2025/12/31"
                                                << ""
                                                << "2024/12/31"
                                                << "Another user closed the books up to 31/12/2024";
}

void TestClosedPeriodRule::changeIsCheckedAgainstWhatWasShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, wanted);
    QFETCH(QString, after);
    QFETCH(QString, refusal);
    Connection& db = m_fixture->db();
    // Seeding passes an empty shown date, which matches the empty store, so the seed is accepted
    // and leaves the row's starting state on the fixture's own connection.
    if (!stored.isEmpty())
        QVERIFY(closedPeriod::change(db, QDate(), day(stored)).ok);

    // The change under test runs on the window connection, and its outcome is then read back
    // through db, a different connection.
    const closedPeriod::Change result = closedPeriod::change(m_fixture->window(), day(shown), day(wanted));
    QCOMPARE(result.ok, refusal.isEmpty());
    // A refusal message only has to start with the expected text, so the store may add more after
    // it.
    QVERIFY2(refusal.isEmpty() ? result.message.isEmpty() : result.message.startsWith(refusal),
             qPrintable(result.message));
    // result.now holds the setting as it stands after the call, whether or not the change was
    // accepted.
    QCOMPARE(result.now, day(after));
    QCOMPARE(closedPeriod::closedUpTo(db), day(after));
    // One row at most: a reopened book holds none, as a book that was never closed.
    QCOMPARE(settingsRows(db).size(), after.isEmpty() ? 0 : 1);
    // Accepted or refused, the change must leave the window connection outside any transaction.
    QVERIFY(!m_fixture->window().inTransaction());
}

void TestClosedPeriodRule::theClosingDayItselfIsClosed_data()
{
    QTest::addColumn<QString>("closedUpTo");
    QTest::addColumn<QString>("dated");
    QTest::addColumn<bool>("refused");
    // Closed up to a day includes that day, so a voucher dated on 2009/10/10 is refused when the
    // books are closed up to 2009/10/10.
    QTest::newRow("the day itself") << "2009/10/10"
                                    << "2009/10/10" << true;
    QTest::newRow("the day after") << "2009/10/10"
                                   << "2009/10/11" << false;
    QTest::newRow("years before") << "2009/10/10"
                                  << "2001/01/01" << true;
    // With no closing date stored, even a voucher dated 1990/01/01 passes.
    QTest::newRow("open books, any day") << ""
                                         << "1990/01/01" << false;
}

// Saved, then edited to the same date and deleted, through the store: each write refused or each
// passing alike.
void TestClosedPeriodRule::theClosingDayItselfIsClosed()
{
    QFETCH(QString, closedUpTo);
    QFETCH(QString, dated);
    QFETCH(bool, refused);
    VoucherStore& store = m_fixture->storeFor(vouchers::journal);
    Connection& db = m_fixture->db();
    const VoucherDraft draft = journalDatedOn("7", day(dated));
    const auto lines = linesOf(store, balanced150);
    // The first save happens before any closing, so it succeeds on every row and gives the edit
    // and the delete a stored voucher to act on.
    QVERIFY(store.save(draft, *lines).ok()); // while the books are open
    if (!closedUpTo.isEmpty())
        QVERIFY(closedPeriod::change(db, QDate(), day(closedUpTo)).ok);
    // A snapshot of the whole database, which refused writes must leave as it is.
    const QStringList before = everything(db);

    // The header values are taken from the stored row, as an edit window would have shown them,
    // and handed to update for its comparison.
    const QHash<QString, QString> shown =
        VoucherStore::shownValues(db.select(voucherSql::selectHeader(draft.id.key())).front());
    // Reloads the stored lines into the row set, so the update edits them rather than adding them
    // again.
    store.loadLines(*lines, draft.id);
    const WriteResult edited = store.update(journalDatedOn("7", day(dated)), *lines, shown);
    // A second voucher, numbered 8, on the same date checks that a fresh save meets the same rule
    // as an edit.
    const WriteResult another = store.save(journalDatedOn("8", day(dated)), *linesOf(store, balanced150));
    const WriteResult removed = store.remove(draft.id);
    for (const WriteResult& result : {edited, another, removed}) {
        QCOMPARE(result.outcome, refused ? WriteOutcome::Refused : WriteOutcome::Written);
        QCOMPARE(result.message.startsWith(QStringLiteral("The books are closed up to ")), refused);
    }
    if (refused)
        QCOMPARE(everything(db), before);
}

// While the books are open, a save, an edit and a delete each read the setting once, and it is
// the only statement they run that they did not run before.
void TestClosedPeriodRule::openBooksCostOneReadPerWrite()
{
    VoucherStore& store = m_fixture->storeFor(vouchers::journal);
    const VoucherDraft draft = journalDraft("7", "", "150");
    const auto lines = linesOf(store, balanced150);
    // Keeps only the recorded statements that mention the settings table, so the check ignores
    // every statement the writes ran before.
    const auto settingReads = [] {
        const QStringList statements = StatementRecorder::statements();
        return statements.filter(QStringLiteral("QorBookSettings"));
    };
    StatementRecorder::start();
    QVERIFY(store.save(draft, *lines).ok());
    QCOMPARE(settingReads(), QStringList{"select set_val from QorBookSettings where set_key = 'BooksClosedUpTo '"});
    // Cleared between writes so that each count covers a single save, edit or delete.
    StatementRecorder::clear();
    const QHash<QString, QString> shown =
        VoucherStore::shownValues(m_fixture->db().select(voucherSql::selectHeader(draft.id.key())).front());
    store.loadLines(*lines, draft.id);
    QVERIFY(store.update(draft, *lines, shown).ok());
    QCOMPARE(settingReads().size(), 1);
    StatementRecorder::clear();
    QVERIFY(store.remove(draft.id).ok());
    QCOMPARE(settingReads().size(), 1);
    // The stored voucher's date is looked at only when there is a closed period to hold it against.
    QCOMPARE(StatementRecorder::statements().filter(QStringLiteral("ach_dat")), QStringList());
}

QTEST_GUILESS_MAIN(TestClosedPeriodRule)
#include "tst_closedperiodrule.moc"
