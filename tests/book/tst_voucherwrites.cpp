// Writes that fail or are refused leave the database as it was and the caller with its whole
// voucher; two copies saving into one branch at once never share a serial.
#include "FailureInjection.h"
#include "StoreFixture.h"

#include <QThread>
#include <QtTest>

#include <atomic>

using namespace fixture;

// As in the store tests, init builds a fresh fixture for every row and cleanup drops it.
class TestVoucherWrites : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failingWriteChangesNothing_data();
    void failingWriteChangesNothing();
    void staleUpdateIsRefused_data();
    void staleUpdateIsRefused();
    void twoConnectionsNeverShareASerial();
    void theDatabaseRefusesASecondSerial();

private:
    VoucherStore& storeFor(const VoucherDeclaration& declaration) { return m_fixture->storeFor(declaration); }

    std::unique_ptr<StoreFixture> m_fixture;
    Connection* m_window = nullptr; // the voucher window's own connection
    BookInstallation* m_installation = nullptr;
};

void TestVoucherWrites::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_window = &m_fixture->window();
    m_installation = &m_fixture->installation();
}

void TestVoucherWrites::cleanup()
{
    m_fixture.reset();
}

void TestVoucherWrites::failingWriteChangesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("failingStep");
    QTest::addColumn<bool>("edit");

    // "line" puts an account part in the last typed line that the column cannot hold, "counter"
    // does the same to the counter account, and "header" has the database refuse the header write.
    QTest::newRow("a line of a save") << "journal"
                                      << "line" << false;
    QTest::newRow("the header insert, after the lines") << "journal"
                                                        << "header" << false;
    QTest::newRow("a payment's counter line, after the lines") << "cashPayment"
                                                               << "counter" << false;
    QTest::newRow("a line of an edit") << "journal"
                                       << "line" << true;
    QTest::newRow("the header update, after the lines") << "journal"
                                                        << "header" << true;
    QTest::newRow("a receipt's counter line of an edit") << "cashReceipt"
                                                         << "counter" << true;
}

void TestVoucherWrites::failingWriteChangesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, failingStep);
    QFETCH(bool, edit);

    const VoucherDeclaration& declaration = declarationNamed(window);
    const VoucherStore& store = storeFor(declaration);
    const bool journal = &declaration == &vouchers::journal;
    // A receipt's typed amounts are credits; the other windows' are debits.
    const bool receipt = declaration.counterLine == CounterLine::FirstLine;
    const auto amount = [receipt](const QString& value) {
        return receipt ? TypedLine{.credit = value} : TypedLine{.debit = value};
    };
    const auto lines = linesOf(store, journal ? balanced150 : QList{amount("100"), amount("50")});
    VoucherDraft draft = journal ? journalDraft("7", "", "150") : cashDraft(declaration, "7", "150");
    QHash<QString, QString> shown;
    if (edit) {
        // For an edit, the voucher is first saved and reloaded, then a line of 5 is added and the
        // total raised to 155, so the failing write is an update with one more line than is
        // stored.
        QVERIFY(store.save(draft, *lines).ok());
        shown = VoucherStore::shownValues(m_window->select(voucherSql::selectHeader(draft.id.key())).front());
        store.loadLines(*lines, draft.id);
        fixture::addLine(*lines, journal ? TypedLine{.debit = "5"} : amount("5"));
        // The added 5 is a debit, so the journal's second line is credited 155 to stay balanced
        // with 150 plus 5.
        if (journal)
            lines->setValue(1, "acd_cr", "155");
        draft = journal ? journalDraft("7", "", "155") : cashDraft(declaration, "7", "155", "1");
    }
    // The failure comes from the database itself, in the middle of the write.
    if (failingStep == "line")
        lines->setValue(lines->rowCount() - 1, "acd_L1", 40001);
    else if (failingStep == "counter")
        draft.counterAccount = AccountParts{{40001, 0, 0, 0}};
    else
        failure::refuse(*m_window, "QorAccTransHed", edit ? "UPDATE" : "INSERT", "injected failure");
    // Snapshot taken after any setup save, so only the failing write is being measured.
    const QStringList before = everything(m_installation->db());
    const int rowsBefore = lines->rowCount();

    const WriteResult failed = edit ? store.update(draft, *lines, shown) : store.save(draft, *lines);
    // A failure from the database reports StoreFailed with a message; this is a different outcome
    // from a refusal.
    QCOMPARE(failed.outcome, WriteOutcome::StoreFailed);
    QVERIFY(!failed.message.isEmpty());
    QCOMPARE(everything(m_installation->db()), before);
    // No transaction may be left open on the window's connection after the failure, since the
    // retry below writes through the same connection.
    QVERIFY(!m_window->inTransaction());
    // The caller still holds the whole voucher and can write it once the cause is gone.
    QCOMPARE(lines->rowCount(), rowsBefore);
    QVERIFY(lines->hasPendingChanges());
    // Removing the cause, without touching anything else, must let the very same voucher be
    // written.
    if (failingStep == "line")
        lines->setValue(lines->rowCount() - 1, "acd_L1", 1101);
    else if (failingStep == "counter")
        draft.counterAccount = AccountParts{{1201, 1, 0, 0}};
    else
        failure::allow(*m_window);
    const WriteResult retried = edit ? store.update(draft, *lines, shown) : store.save(draft, *lines);
    QVERIFY2(retried.ok(), qPrintable(retried.message));
    // A journal stores exactly its typed lines, while a cash window adds its counter line.
    QCOMPARE(storedLines(m_installation->db(), draft.id).size(), rowsBefore + (journal ? 0 : 1));
}

void TestVoucherWrites::staleUpdateIsRefused_data()
{
    QTest::addColumn<QString>("otherUser");
    QTest::addColumn<int>("outcome");

    // An empty statement means no other user acts, so the update is written.
    QTest::newRow("nobody else") << "" << int(WriteOutcome::Written);
    QTest::newRow("changed by another user")
        << "update QorAccTransHed set ach_deseng = 'Theirs '" << int(WriteOutcome::Changed);
    // A change made only to the serial still counts as another user's change.
    QTest::newRow("serial changed by another user")
        << "update QorAccTransHed set ach_srl = 9, ach_srlkey = '0001000000009'" << int(WriteOutcome::Changed);
    QTest::newRow("deleted by another user") << "delete from QorAccTransHed" << int(WriteOutcome::Gone);
}

void TestVoucherWrites::staleUpdateIsRefused()
{
    QFETCH(QString, otherUser);
    QFETCH(int, outcome);

    const VoucherStore& store = storeFor(vouchers::journal);
    const auto lines = linesOf(store, balanced150);
    const VoucherDraft draft = journalDraft("3", "", "150");
    QVERIFY(store.save(draft, *lines).ok());
    const auto shown = VoucherStore::shownValues(m_window->select(voucherSql::selectHeader(draft.id.key())).front());
    store.loadLines(*lines, draft.id);

    if (!otherUser.isEmpty())
        openConnection(*m_installation, "other-user")->exec(otherUser);
    // Snapshot taken after the other user's change, so a refused update is shown to add nothing to
    // it.
    const QStringList before = everything(m_installation->db());
    lines->setValue(0, "acd_dr", "200");
    lines->setValue(1, "acd_cr", "200");
    // The draft carries its own description and total, so a written update is distinguishable from
    // the stored voucher.
    const WriteResult result = store.update(journalDraft("3", "", "200", "a", "Mine"), *lines, shown);
    QCOMPARE(int(result.outcome), outcome);
    if (result.ok()) {
        QCOMPARE(storedLines(m_installation->db(), draft.id), (QStringList{"1 200 0 1101", "2 0 200 1102"}));
        return;
    }
    // Every refusal of a stale update is worded in both languages.
    QVERIFY(result.message.contains(u'\r'));
    QCOMPARE(everything(m_installation->db()), before);
    QVERIFY(lines->hasPendingChanges());
}

// Two running copies save into one branch at once, one journal vouchers, the other vouchers of
// another type: their numbers never meet, their serials come from one sequence. Each proposes
// numbers the way a window does and takes the fresh proposal when it was refused one.
void TestVoucherWrites::twoConnectionsNeverShareASerial()
{
    constexpr int perCopy = 200;
    // Counts copies that stopped because a refusal came without a fresh proposal. It is atomic
    // because both threads may write it.
    std::atomic<int> failures{0};
    const QString connectionText = m_installation->connectionText();
    const auto copy = [&](const QString& name, const QString& type) {
        // Each thread builds its own named Connection, sharing only the connection text, as two
        // running copies would.
        Connection connection(name);
        connection.setConnectionText(connectionText);
        VoucherStore store(connection, vouchers::journal);
        store.setAccountCheck(fixture::checkAccount);
        for (int saved = 0; saved < perCopy;) {
            const auto lines = linesOf(store, balanced150);
            qint64 number = store.proposeNumber("1", type);
            // Each voucher gets up to 1000 attempts, each one trying the number the previous
            // refusal proposed.
            for (int attempt = 0; attempt < 1000; ++attempt) {
                VoucherDraft draft = journalDraft(QString::number(number), "", "150");
                // The id and the type field are both set, so the key and the stored type column
                // agree.
                draft.id.type = type;
                draft.fields[2].text = type; // the type field
                const WriteResult result = store.save(draft, *lines);
                if (result.ok()) {
                    ++saved;
                    break;
                }
                // A refusal with no proposed number cannot be retried, so that copy stops and
                // records a failure.
                if (result.proposedNumber == 0) {
                    ++failures;
                    return;
                }
                number = result.proposedNumber;
            }
        }
    };
    // Types 1 and 3 keep the two copies' numbers apart, while both draw serials for branch 1.
    std::unique_ptr<QThread> first(QThread::create(copy, QStringLiteral("copy-1"), QStringLiteral("1")));
    std::unique_ptr<QThread> second(QThread::create(copy, QStringLiteral("copy-2"), QStringLiteral("3")));
    first->start();
    second->start();
    // Each copy gets two minutes; a timeout fails the test.
    QVERIFY(first->wait(120000));
    QVERIFY(second->wait(120000));
    QCOMPARE(failures.load(), 0);

    Connection& db = m_installation->db();
    QCOMPARE(db.scalar("select count(*) from QorAccTransHed").toLongLong(), 2 * perCopy);
    // Every header holds a distinct serial, and since the highest serial equals the count, serials
    // run from 1 to 400 with no gap.
    QCOMPARE(db.scalar("select count(distinct ach_srl) from QorAccTransHed where ach_brn = 1").toLongLong(),
             2 * perCopy);
    QCOMPARE(db.scalar("select Max(ach_srl) from QorAccTransHed").toLongLong(), 2 * perCopy);
    QCOMPARE(db.scalar("select count(distinct ach_srlkey) from QorAccTransHed").toLongLong(), 2 * perCopy);
    // Each voucher has two lines, so there are 4 * perCopy lines in all.
    QCOMPARE(db.scalar("select count(*) from QorAccTransDet").toLongLong(), 4 * perCopy);
    // The view must show as many rows as there are lines.
    QCOMPARE(db.scalar("select count(*) from vwQorAccTransHedDet").toLongLong(), 4 * perCopy);
}

// Whatever writes the headers, a branch's serial is held once; vouchers without one coexist.
void TestVoucherWrites::theDatabaseRefusesASecondSerial()
{
    Connection& db = m_installation->db();
    // Branch 1, type 1, number 1 takes serial 5.
    storeHeader(db, 1, 1, 1, 5);
    // A second header in branch 1 holding serial 5 is refused by the database with a StoreError,
    // even with another type.
    QVERIFY_THROWS_EXCEPTION(StoreError, storeHeader(db, 1, 2, 1, 5));
    // The same serial in branch 2 is accepted, since serials are held per branch.
    storeHeader(db, 2, 1, 1, 5);
    // Two headers with -1, meaning no serial, live side by side in one branch.
    storeHeader(db, 1, 0, 1, -1);
    storeHeader(db, 1, 0, 2, -1);
    // Four headers: the refused one left nothing behind.
    QCOMPARE(db.scalar("select count(*) from QorAccTransHed").toLongLong(), 4);
}

QTEST_GUILESS_MAIN(TestVoucherWrites)
#include "tst_voucherwrites.moc"
