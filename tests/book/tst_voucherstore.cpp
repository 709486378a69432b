// The voucher store: proposals, the statements of a save word for word, the counter line in
// each window's order, edits, clashes refused with a fresh proposal, deletion.
#include "StoreFixture.h"

#include <QtTest>

using namespace fixture;

// init builds a fresh StoreFixture for every test row and cleanup drops it, so no stored row
// carries over from one row to the next.
class TestVoucherStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposalsCountFirst_data();
    void proposalsCountFirst();
    void nextLineNumberCountsFirst();
    void journalSaveStatementIsExact();
    void counterLineInTheDeclaredOrder_data();
    void counterLineInTheDeclaredOrder();
    void editReplacesTheCounterLine();
    void editRenumbersTheLines();
    void clashesAreRefusedWithAFreshProposal_data();
    void clashesAreRefusedWithAFreshProposal();
    void valueAboveTheLineColumnsWritesNothing();
    void removeTakesHeaderAndLinesTogether();

private:
    VoucherStore& storeFor(const VoucherDeclaration& declaration) { return m_fixture->storeFor(declaration); }

    std::unique_ptr<StoreFixture> m_fixture;
    Connection* m_window = nullptr; // the voucher window's own connection
    // Points into the fixture and is used to seed and inspect tables directly through db(),
    // without going through a store.
    BookInstallation* m_installation = nullptr;
};

void TestVoucherStore::init()
{
    // The fixture must exist before the two pointers are taken; both point into it and are left
    // dangling once cleanup resets it.
    m_fixture = std::make_unique<StoreFixture>();
    m_window = &m_fixture->window();
    m_installation = &m_fixture->installation();
}

void TestVoucherStore::cleanup()
{
    m_fixture.reset();
}

void TestVoucherStore::proposalsCountFirst_data()
{
    QTest::addColumn<QList<QList<int>>>("stored"); // branch, type, number, serial (-1: none)
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qint64>("serial");

    // With no headers stored, both proposals start at 1.
    QTest::newRow("empty table") << QList<QList<int>>{} << "1"
                                 << "1" << qint64(1) << qint64(1);
    QTest::newRow("after number 5, serial 3") << QList<QList<int>>{{1, 1, 5, 3}} << "1"
                                              << "1" << qint64(6) << qint64(4);
    // Numbers count per branch and type, while serials count per branch, so type 2 starts again at
    // number 1 but its serial follows 3 with 4.
    QTest::newRow("another type: own numbers, shared serials") << QList<QList<int>>{{1, 1, 5, 3}} << "1"
                                                               << "2" << qint64(1) << qint64(4);
    QTest::newRow("another branch") << QList<QList<int>>{{1, 1, 5, 3}} << "2"
                                    << "1" << qint64(1) << qint64(1);
    // An opening voucher of type 0, stored with -1 for no serial, leaves both proposals for type 1
    // at 1.
    QTest::newRow("only opening vouchers, which have no serial") << QList<QList<int>>{{1, 0, 1, -1}} << "1"
                                                                 << "1" << qint64(1) << qint64(1);
    // Proposals follow the highest stored value, not the row stored last: numbers 9 and 2 give 10,
    // serials 8 and 12 give 13. The branch "01" still matches branch 1.
    QTest::newRow("the highest, not the last") << QList<QList<int>>{{1, 1, 9, 8}, {1, 1, 2, 12}} << "01"
                                               << "1" << qint64(10) << qint64(13);
}

void TestVoucherStore::proposalsCountFirst()
{
    QFETCH(QList<QList<int>>, stored);
    QFETCH(QString, branch);
    QFETCH(QString, type);
    QFETCH(qint64, number);
    QFETCH(qint64, serial);

    for (const QList<int>& header : stored)
        storeHeader(m_installation->db(), header[0], header[1], header[2], header[3]);
    const VoucherStore& store = storeFor(vouchers::journal);
    QCOMPARE(store.proposeNumber(branch, type), number);
    QCOMPARE(store.proposeSerial(branch), serial);
}

void TestVoucherStore::nextLineNumberCountsFirst()
{
    const VoucherStore& store = storeFor(vouchers::journal);
    const VoucherId id{"1", "1", "4"};
    // With no stored lines, the first line number is 1.
    QCOMPARE(store.nextLineNumber(id), 1);
    for (int line : {1, 2, 5})
        m_installation->db().exec(
            QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne) values (1, 1, 4, %1)")
                .arg(line));
    QCOMPARE(store.nextLineNumber(id), 6);
}

void TestVoucherStore::journalSaveStatementIsExact()
{
    // Six type-2 headers hold serials 1 to 6, so the serial 7 typed for the journal voucher is
    // exactly the next one and is accepted.
    for (int serial = 1; serial <= 6; ++serial)
        storeHeader(m_installation->db(), 1, 2, serial, serial);
    const VoucherStore& store = storeFor(vouchers::journal);
    const auto lines = linesOf(store, balanced150);

    // Only statements issued between start and stop are kept, so the checks below see nothing but
    // this save.
    StatementRecorder::start();
    const WriteResult result = store.save(journalDraft("25", "7", "150"), *lines);
    StatementRecorder::stop();
    QVERIFY2(result.ok(), qPrintable(result.message));

    // The header insert is compared character for character, including the blank before each comma
    // and the trailing blanks inside quoted values.
    const QString insert = QString::fromUtf8(
        "insert into QorAccTransHed(ach_prsn, ach_chqdat, ach_chqto, ach_chqnum, ach_key ,ach_srl ,ach_brn ,ach_typ "
        ",ach_num ,ach_dat ,ach_desnum ,ach_desarb ,ach_deseng ,ach_val ,ach_srlkey) values (' ', ' ', ' ', ' ', "
        "'00010001000025'  ,7 ,1 ,1 ,25,'2009/10/10 ' ,0,'قيد الإيجار ','Rent of October ' ,150,'0001000000007 ')");
    const QStringList recorded = StatementRecorder::statements();
    QVERIFY2(recorded.contains(insert), qPrintable(recorded.join(u'\n')));
    // Lines first, then the header.
    const auto lineInsert = std::find_if(recorded.cbegin(), recorded.cend(),
                                         [](const QString& s) { return s.startsWith("insert into QorAccTransDet"); });
    // Any line insert must come before the header insert; a header written ahead of its lines
    // fails this check.
    QVERIFY(lineInsert < recorded.cbegin() + recorded.indexOf(insert));

    QCOMPARE(result.key, "00010001000025");
    QCOMPARE(result.serial, "7");
    QCOMPARE(result.serialKey, "0001000000007");
    // As the expected rows show, each stored line reads as line number, debit, credit and account.
    QCOMPARE(storedLines(m_installation->db(), {"1", "1", "25"}), (QStringList{"1 150 0 1101", "2 0 150 1102"}));
    // A successful save clears the line model's pending changes.
    QVERIFY(!lines->hasPendingChanges());
}

void TestVoucherStore::counterLineInTheDeclaredOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("counterLineFirst");

    const QStringList receipt{"1 500 0 1201", "2 0 300 3101", "3 0 200 3102"};
    const QStringList payment{"1 300 0 3101", "2 200 0 3102", "3 0 500 1201"};
    QTest::newRow("cash receipt") << "cashReceipt" << receipt << true;
    QTest::newRow("cheque receipt") << "chequeReceipt" << receipt << false;
    QTest::newRow("cash payment") << "cashPayment" << payment << false;
    QTest::newRow("cheque issue") << "chequeIssue" << payment << false;
}

void TestVoucherStore::counterLineInTheDeclaredOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, stored);
    QFETCH(bool, counterLineFirst);

    const VoucherDeclaration& declaration = declarationNamed(window);
    const VoucherStore& store = storeFor(declaration);
    // A FirstLine counter line marks a receipt, whose typed lines are credits; in the other
    // windows they are debits.
    const bool receipt = declaration.counterLine == CounterLine::FirstLine;
    const auto line = [receipt](int account, const QString& amount) {
        return receipt ? TypedLine{.account = account, .credit = amount}
                       : TypedLine{.account = account, .debit = amount};
    };
    const auto lines = linesOf(store, {line(3101, "300"), line(3102, "200")});

    StatementRecorder::start();
    const WriteResult result = store.save(cashDraft(declaration, "3", "500"), *lines);
    StatementRecorder::stop();
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(storedLines(m_installation->db(), {"1", QString::number(declaration.type), "3"}), stored);

    const QStringList recorded = StatementRecorder::statements();
    const auto indexOf = [&recorded](const QString& start) {
        return std::find_if(recorded.cbegin(), recorded.cend(),
                            [&start](const QString& s) { return s.startsWith(start); })
               - recorded.cbegin();
    };
    // The two line inserts differ only in the blank after the opening parenthesis, "( acd_brn" for
    // the counter line and "(acd_brn" for a typed line.
    const auto counter = indexOf("insert into QorAccTransDet ( acd_brn");
    // A prefix that is never found yields the list size, which places the missing statement after
    // every recorded one.
    const auto typedLine = indexOf("insert into QorAccTransDet (acd_brn");
    const auto header = indexOf("insert into QorAccTransHed(");
    QCOMPARE(counter < typedLine, counterLineFirst);
    // In every window the header insert comes after both kinds of line insert.
    QVERIFY(counter < header && typedLine < header);
    QCOMPARE(result.serial, "1"); // assigned, never typed
}

void TestVoucherStore::editReplacesTheCounterLine()
{
    const VoucherStore& store = storeFor(vouchers::chequeReceipt);
    const auto lines = linesOf(store, {{.account = 3101, .credit = "300"}, {.account = 3102, .credit = "200"}});
    const VoucherDraft saved = cashDraft(vouchers::chequeReceipt, "3", "500");
    QVERIFY(store.save(saved, *lines).ok());

    // The header as it was read before editing is handed to update as the shown values. The
    // stale-update tests show these values are how the store notices another user's change.
    const Record shown = m_window->select(voucherSql::selectHeader(saved.id.key())).front();
    store.loadLines(*lines, saved.id);
    QCOMPARE(lines->rowCount(), 2); // the counter line stays out of the grid
    // Raising the first credit to 400 and the total to 600 keeps the voucher balanced against the
    // new counter account 1202.
    lines->setValue(0, "acd_cr", "400");
    VoucherDraft edited = cashDraft(vouchers::chequeReceipt, "3", "600", "1");
    edited.counterAccount = AccountParts{{1202, 0, 0, 0}};
    const WriteResult result = store.update(edited, *lines, VoucherStore::shownValues(shown));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(storedLines(m_installation->db(), saved.id),
             (QStringList{"1 600 0 1202", "2 0 400 3101", "3 0 200 3102"}));
}

void TestVoucherStore::editRenumbersTheLines()
{
    const VoucherStore& store = storeFor(vouchers::journal);
    const auto lines =
        linesOf(store, {{.debit = "10"}, {.credit = "4"}, {.debit = "3"}, {.credit = "3"}, {.credit = "6"}});
    const VoucherDraft draft = journalDraft("1", "", "16");
    QVERIFY(store.save(draft, *lines).ok());

    const Record shown = m_window->select(voucherSql::selectHeader(draft.id.key())).front();
    store.loadLines(*lines, draft.id);
    // Before the removal the debits are 10 and 3 and the credits 4, 3 and 6. Afterwards the lines
    // still balance, with 10 debit against 4 and 6 credit.
    lines->removeRows(2, 2); // lines 1, 2 and 5 are left
    const WriteResult result = store.update(journalDraft("1", "", "10"), *lines, VoucherStore::shownValues(shown));
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(storedLines(m_installation->db(), draft.id), (QStringList{"1 10 0 1101", "2 0 4 1101", "3 0 6 1101"}));
    // The header value follows the edited draft's total of 10.
    QCOMPARE(m_installation->db().scalar("select ach_val from QorAccTransHed").toString(), "10");
}

void TestVoucherStore::clashesAreRefusedWithAFreshProposal_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("message"); // empty: written
    QTest::addColumn<qint64>("proposedNumber");
    QTest::addColumn<qint64>("proposedSerial");
    QTest::addColumn<QString>("writtenSerial");

    // Header 1/1/1 with serial 1 is stored before each row, so number 1 clashes and the refusal
    // proposes 2. Zero in a proposed column means nothing was proposed.
    QTest::newRow("number taken") << "journal"
                                  << "1"
                                  << "" << VoucherStore::numberExistsMessage() << qint64(2) << qint64(0) << "";
    QTest::newRow("serial taken") << "journal"
                                  << "2"
                                  << "1" << VoucherStore::serialExistsMessage() << qint64(0) << qint64(2) << "";
    // Serial 5 skips past the next free serial, 2, so it is refused with the serial error and 2 is
    // proposed instead.
    QTest::newRow("serial beyond the next")
        << "journal"
        << "2"
        << "5" << VoucherStore::serialErrorMessage() << qint64(0) << qint64(2) << "";
    QTest::newRow("blank serial: the next") << "journal"
                                            << "2"
                                            << ""
                                            << "" << qint64(0) << qint64(0) << "2";
    QTest::newRow("the next serial typed") << "journal"
                                           << "2"
                                           << "2"
                                           << "" << qint64(0) << qint64(0) << "2";
    // The cash receipt assigns its own serial, so a typed 1 that is already stored is ignored and
    // 2 is written.
    QTest::newRow("cash receipt: a typed serial is never taken") << "cashReceipt"
                                                                 << "1"
                                                                 << "1"
                                                                 << "" << qint64(0) << qint64(0) << "2";
}

void TestVoucherStore::clashesAreRefusedWithAFreshProposal()
{
    QFETCH(QString, window);
    QFETCH(QString, number);
    QFETCH(QString, serial);
    QFETCH(QString, message);
    QFETCH(qint64, proposedNumber);
    QFETCH(qint64, proposedSerial);
    QFETCH(QString, writtenSerial);

    storeHeader(m_installation->db(), 1, 1, 1, 1);
    const VoucherDeclaration& declaration = declarationNamed(window);
    const VoucherStore& store = storeFor(declaration);
    const bool journal = &declaration == &vouchers::journal;
    const auto lines = linesOf(store, journal ? balanced150 : QList<TypedLine>{{.credit = "150"}});
    VoucherDraft draft = journal ? journalDraft(number, serial, "150") : cashDraft(declaration, number, "150");
    // Set after the draft helpers, so the row's serial also reaches drafts built by cashDraft.
    draft.serial = serial;
    // Snapshot of every table, so a refusal can be shown to change nothing at all.
    const QStringList before = everything(m_installation->db());

    const WriteResult result = store.save(draft, *lines);
    QCOMPARE(result.message, message);
    QCOMPARE(result.proposedNumber, proposedNumber);
    QCOMPARE(result.proposedSerial, proposedSerial);
    if (!message.isEmpty()) {
        QCOMPARE(result.outcome, WriteOutcome::Refused);
        QCOMPARE(everything(m_installation->db()), before);
        // A refused save keeps the grid's pending changes, so the user can correct the voucher and
        // save again.
        QVERIFY(lines->hasPendingChanges());
        return;
    }
    QVERIFY(result.ok());
    QCOMPARE(m_installation->db()
                 .scalar("select ach_srl from QorAccTransHed where ach_key = '" + draft.id.key() + " '")
                 .toString(),
             writtenSerial);
}

void TestVoucherStore::valueAboveTheLineColumnsWritesNothing()
{
    const VoucherStore& store = storeFor(vouchers::journal);
    const auto lines = linesOf(store, balanced150);
    StatementRecorder::start();
    // 40000 is above the top of 32767 that the line columns hold, so the store refuses the voucher
    // itself before issuing any insert.
    const WriteResult result = store.save(journalDraft("40000", "", "150"), *lines);
    QCOMPARE(result.outcome, WriteOutcome::Refused);
    QVERIFY2(result.message.startsWith("Voucher Number must be from 0 to 32767\r"), qPrintable(result.message));
    // No insert may be recorded, not even a line insert that might later be rolled back.
    QVERIFY(StatementRecorder::statements().filter("insert").isEmpty());
    QVERIFY(everything(m_installation->db()).isEmpty());
}

void TestVoucherStore::removeTakesHeaderAndLinesTogether()
{
    const VoucherStore& store = storeFor(vouchers::journal);
    // Two journal vouchers, numbers 1 and 2, each with the balanced lines.
    for (const QString number : {"1", "2"}) {
        const auto lines = linesOf(store, balanced150);
        QVERIFY(store.save(journalDraft(number, "", "150"), *lines).ok());
    }
    const VoucherId first{"1", "1", "1"};
    // Removing the first voucher takes its header and all its lines, and leaves the second
    // voucher's header and two lines in place.
    QVERIFY(store.remove(first).ok());
    QCOMPARE(m_installation->db().scalar("select count(*) from QorAccTransHed").toLongLong(), 1);
    QVERIFY(storedLines(m_installation->db(), first).isEmpty());
    QCOMPARE(storedLines(m_installation->db(), {"1", "1", "2"}).size(), 2);

    // A second removal finds no header and reports Gone with goneMessage, rather than succeeding
    // silently.
    const WriteResult again = store.remove(first);
    QCOMPARE(again.outcome, WriteOutcome::Gone);
    QCOMPARE(again.message, VoucherStore::goneMessage());
}

QTEST_GUILESS_MAIN(TestVoucherStore)
#include "tst_voucherstore.moc"
