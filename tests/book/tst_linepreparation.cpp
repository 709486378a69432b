// Preparing a voucher's lines for a write: the checks in their order, the renumbering, the
// balance exact at four decimals and the least number of lines.
#include "BookInstallation.h"
#include "LinePreparation.h"
#include "Store.h"
#include "StoreFixture.h"
#include "VoucherDeclaration.h"

#include <QtTest>

using fixture::TypedLine;

// Registers the list type with Qt's meta-type system, which QTest::addColumn requires before a
// data column can hold it.
Q_DECLARE_METATYPE(QList<TypedLine>)

namespace {

// Maps a data row's window name to its declaration. Any other name, including "journal", gives the
// journal declaration.
const VoucherDeclaration& declarationNamed(const QString& name)
{
    if (name == "opening")
        return vouchers::opening;
    if (name == "cashReceipt")
        return vouchers::cashReceipt;
    if (name == "cashPayment")
        return vouchers::cashPayment;
    return vouchers::journal;
}

// Builds a line with only an account and a debit. The other fields keep their defaults, so the
// line has no credit, note or note number.
TypedLine debit(const QString& value, int account = 1101)
{
    return {.account = account, .debit = value};
}

// Builds a credit line on account 1102 by default. Rows that need a refused account pass another
// number in its place.
TypedLine credit(const QString& value, int account = 1102)
{
    return {.account = account, .credit = value};
}

} // namespace

class TestLinePreparation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checksAndBalance_data();
    void checksAndBalance();
    void renumbersWithoutGaps_data();
    void renumbersWithoutGaps();
    void notesAreCompleted_data();
    void notesAreCompleted();
    void storedAmountsCountAtFourDecimals();

private:
    PreparedLines prepare(const QString& window, const QList<TypedLine>& typed, const QString& headerAmount = "0");

    // Released after m_lines in cleanup, since m_lines was made by a store over this
    // installation's database.
    std::unique_ptr<BookInstallation> m_installation;
    // Owned here because newLineSet returns a pointer. The same journal line set serves every
    // window, receipts and payments included.
    std::unique_ptr<RowSet> m_lines;
};

void TestLinePreparation::init()
{
    m_installation = std::make_unique<BookInstallation>();
    // Description number 4 is the one the note-number rows fill in; with arabic off its English
    // text is used.
    m_installation->db().exec(
        "insert into QorAccDescr (des_key, des_num, des_arb, des_eng) values ('0004', 4, 'إيجار ', 'Rent ')");
    VoucherStore store(m_installation->db(), vouchers::journal);
    m_lines.reset(store.newLineSet());
}

void TestLinePreparation::cleanup()
{
    m_lines.reset();
    m_installation.reset();
}

PreparedLines TestLinePreparation::prepare(const QString& window, const QList<TypedLine>& typed,
                                           const QString& headerAmount)
{
    // Typed lines are appended after any lines a test has already placed in m_lines, so tests can
    // mix both ways of filling the set.
    const VoucherDeclaration& declaration = declarationNamed(window);
    for (const TypedLine& line : typed)
        fixture::addLine(*m_lines, line);
    // The header amount is parsed in the C locale, so "499.99" style text works whatever the
    // machine's locale. Cash windows balance their lines against this amount, while the journal
    // rows pass "0".
    const LineContext context{.checkAccount = fixture::checkAccount,
                              .descriptions = &m_installation->db(),
                              .arabic = false,
                              .headerDescription = "Header text",
                              .headerAmount = Amount::parse(headerAmount, QLocale::c()).amount()};
    // The key's second and third parts are stamped on every line, as renumbersWithoutGaps checks
    // for acd_typ and acd_num "9".
    return prepareLines(*m_lines, {"1", QString::number(declaration.type), "9"}, declaration, context);
}

void TestLinePreparation::checksAndBalance_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<TypedLine>>("lines");
    QTest::addColumn<QString>("headerAmount");
    // A line of -1 and an empty column mark a result that concerns the whole voucher, or a
    // success.
    QTest::addColumn<QString>("message"); // empty: prepared
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("column");

    const QString unbalanced = lineChecks::unbalancedMessage();
    const QString debitOrCredit = lineChecks::debitOrCreditMessage();

    QTest::newRow("balanced") << "journal" << QList{debit("150"), credit("100"), credit("50")} << "0"
                              << "" << -1 << "";
    // Typed amounts are counted exactly in ten-thousandths: 1000 + 2000 equals 3000, so the
    // voucher balances.
    QTest::newRow("0.1 + 0.2 against 0.3") << "journal" << QList{debit("0.1"), debit("0.2"), credit("0.3")} << "0"
                                           << "" << -1 << "";
    // 100.00004 and 100 both come to 1000000 ten-thousandths, so the fifth decimal is dropped and
    // the voucher balances.
    QTest::newRow("sums differ only beyond the fourth decimal")
        << "journal" << QList{debit("100.00004"), credit("100")} << "0"
        << "" << -1 << "";
    // 1000001 against 1000000 ten-thousandths is one unit apart, which is enough to refuse.
    QTest::newRow("one ten-thousandth apart")
        << "journal" << QList{debit("100.0001"), credit("100")} << "0" << unbalanced << -1 << "";
    // The balance is checked before the line count, so one debit of 100 reports an unbalanced
    // voucher rather than too few lines.
    QTest::newRow("a single line is unbalanced before it is too few")
        << "journal" << QList{debit("100")} << "0" << unbalanced << -1 << "";
    // No lines balance at zero against zero, so the journal's minimum of two lines is what fails,
    // reported at acd_L1 with no line index.
    QTest::newRow("journal without lines") << "journal" << QList<TypedLine>{} << "0"
                                           << "Line < 2" << -1 << "acd_L1";
    QTest::newRow("opening without lines") << "opening" << QList<TypedLine>{} << "0"
                                           << "Line < 1" << -1 << "acd_L1";
    QTest::newRow("opening with two lines") << "opening" << QList{debit("5"), credit("5")} << "0"
                                            << "" << -1 << "";
    QTest::newRow("summary account, from the accounts layer")
        << "journal" << QList{debit("100"), credit("100", 1000)} << "0" << fixture::detailAccountMessage() << 1
        << "acd_L4";
    QTest::newRow("debit 100 with credit 50")
        << "journal" << QList{TypedLine{.debit = "100", .credit = "50"}, credit("100")} << "0" << debitOrCredit << 0
        << "acd_cr";
    // Both sides at zero is refused with the same message and column as both sides filled.
    QTest::newRow("neither debit nor credit")
        << "journal" << QList{debit("100"), TypedLine{.debit = "0", .credit = "0"}} << "0" << debitOrCredit << 1
        << "acd_cr";
    QTest::newRow("negative debit") << "journal" << QList{debit("-5"), credit("-5")} << "0"
                                    << lineChecks::debitMessage() << 0 << "acd_dr";
    // A negative credit is reported as debit-or-credit at acd_cr, while a negative debit gets its
    // own debit message at acd_dr.
    QTest::newRow("negative credit") << "journal" << QList{credit("-5"), debit("-5")} << "0" << debitOrCredit << 0
                                     << "acd_cr";
    QTest::newRow("debit that is no number")
        << "journal" << QList{debit("1.2.3"), credit("1")} << "0" << lineChecks::debitMessage() << 0 << "acd_dr";
    QTest::newRow("first failure wins") << "journal" << QList{debit("1"), credit("1", 2000), debit("-1")} << "0"
                                        << fixture::detailAccountMessage() << 1 << "acd_L4";
    // Only description 4 exists, so note number 5 is refused at acd_notnum.
    QTest::newRow("unknown note number") << "journal" << QList{debit("1"), TypedLine{.credit = "1", .noteNumber = 5}}
                                         << "0" << lineChecks::noteNumberMessage() << 1 << "acd_notnum";
    QTest::newRow("receipt of 500 as 300 and 200") << "cashReceipt" << QList{credit("300"), credit("200")} << "500"
                                                   << "" << -1 << "";
    QTest::newRow("receipt lines 499.99 against 500")
        << "cashReceipt" << QList{credit("300"), credit("199.99")} << "500" << unbalanced << -1 << "";
    // A receipt with no lines sums to 0 against the header's 500, so it is refused as unbalanced
    // rather than for its line count.
    QTest::newRow("receipt without lines") << "cashReceipt" << QList<TypedLine>{} << "500" << unbalanced << -1 << "";
    QTest::newRow("receipt line without amount")
        << "cashReceipt" << QList{credit("500"), credit("")} << "500" << lineChecks::creditMessage() << 1 << "acd_cr";
    QTest::newRow("payment lines against the amount") << "cashPayment" << QList{debit("0.1"), debit("0.2")} << "0.3"
                                                      << "" << -1 << "";
    QTest::newRow("payment line with a negative amount")
        << "cashPayment" << QList{debit("-1"), debit("2")} << "1" << lineChecks::creditMessage() << 0 << "acd_dr";
}

void TestLinePreparation::checksAndBalance()
{
    QFETCH(QString, window);
    QFETCH(QList<TypedLine>, lines);
    QFETCH(QString, headerAmount);
    QFETCH(QString, message);
    QFETCH(int, line);
    QFETCH(QString, column);

    const PreparedLines prepared = prepare(window, lines, headerAmount);
    QCOMPARE(prepared.message, message);
    QCOMPARE(prepared.ok, message.isEmpty());
    QCOMPARE(prepared.line, line);
    QCOMPARE(prepared.column, column);
    QCOMPARE(m_lines->rowCount(), lines.size()); // a refusal leaves every line with the caller
}

void TestLinePreparation::renumbersWithoutGaps_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<int>>("numbers");

    QTest::newRow("journal from 1") << "journal" << QList{1, 2, 3};
    // A receipt's lines start at 2 because its counter line holds 1.
    QTest::newRow("receipt from 2, after its counter line") << "cashReceipt" << QList{2, 3, 4};
    QTest::newRow("payment from 1, its counter line comes last") << "cashPayment" << QList{1, 2, 3};
}

void TestLinePreparation::renumbersWithoutGaps()
{
    QFETCH(QString, window);
    QFETCH(QList<int>, numbers);

    // Receipt lines are credits and payment lines debits, both totalling 1 + 2 + 3 = 6 against the
    // header amount of 6. The journal instead gets debits 1 and 2 against a credit of 3.
    const bool receipt = window == "cashReceipt";
    const auto amount = [receipt](const QString& value) { return receipt ? credit(value) : debit(value); };
    QList<TypedLine> typed{amount("1"), amount("2"), amount("3")};
    if (window == "journal")
        typed = {debit("1"), debit("2"), credit("3")};
    // As a grid numbers them after deletions: with gaps.
    const QList<int> typedNumbers{5, 1, 9};
    // Each line is given its typed number 5, 1 or 9 straight after it is appended.
    for (int i = 0; i < typed.size(); ++i)
        m_lines->setValue(fixture::addLine(*m_lines, typed.at(i)), "acd_lne", typedNumbers.at(i));

    // No further lines are added, so prepare works only on the three numbered ones.
    const PreparedLines prepared = prepare(window, {}, "6");
    QVERIFY2(prepared.ok, qPrintable(prepared.message));
    for (int row = 0; row < numbers.size(); ++row) {
        // Numbers follow row order, not the typed numbers: the row typed 5 comes first and takes
        // the first number.
        QCOMPARE(m_lines->value(row, "acd_lne").toInt(), numbers.at(row));
        QCOMPARE(m_lines->value(row, "acd_num").toString(), "9");
        QCOMPARE(m_lines->value(row, "acd_typ").toString(), QString::number(declarationNamed(window).type));
        // The hidden side of a cash or cheque voucher's lines is 0.
        if (window != "journal")
            QCOMPARE(m_lines->value(row, receipt ? "acd_dr" : "acd_cr").toInt(), 0);
    }
}

void TestLinePreparation::notesAreCompleted_data()
{
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<QVariant>("noteNumber");
    QTest::addColumn<QString>("stored");

    QTest::newRow("note number fills an empty note") << QVariant() << QVariant(4) << "Rent";
    // A note of blanks counts as empty when a note number is given, so description 4 replaces it.
    QTest::newRow("note number fills a blank note") << QVariant("  ") << QVariant(4) << "Rent";
    QTest::newRow("a typed note is kept") << QVariant("mine") << QVariant(4) << "mine";
    // With neither note nor number the header description is used, and it is read back with a
    // trailing blank.
    QTest::newRow("no note and no number: the header's description") << QVariant() << QVariant() << "Header text ";
    // With no note number, a note of one blank is not replaced by the header description.
    QTest::newRow("a note of blanks is kept") << QVariant(" ") << QVariant() << " ";
}

void TestLinePreparation::notesAreCompleted()
{
    QFETCH(QVariant, note);
    QFETCH(QVariant, noteNumber);
    QFETCH(QString, stored);

    fixture::addLine(*m_lines, {.debit = "1", .note = note, .noteNumber = noteNumber});
    // The credit line has no note, so it shows the header fallback checked at row 1.
    const PreparedLines prepared = prepare("journal", {credit("1")});
    QVERIFY2(prepared.ok, qPrintable(prepared.message));
    QCOMPARE(m_lines->value(0, "acd_note").toString(), stored);
    QCOMPARE(m_lines->value(1, "acd_note").toString(), "Header text ");
}

// Amounts read back from the store are doubles: 0.1 + 0.2 is not 0.3 there, but is here.
void TestLinePreparation::storedAmountsCountAtFourDecimals()
{
    // Written as doubles, as amounts come back from the store, instead of as typed text.
    const QList<double> debits{0.1, 0.2};
    for (double value : debits)
        m_lines->setValue(fixture::addLine(*m_lines, {}), "acd_dr", value);
    m_lines->setValue(fixture::addLine(*m_lines, {}), "acd_cr", 0.3);
    // Confirms that the double sum really misses 0.3, so the passing balance below comes from
    // counting in ten-thousandths.
    QVERIFY(0.1 + 0.2 != 0.3);
    const PreparedLines prepared = prepare("journal", {});
    QVERIFY2(prepared.ok, qPrintable(prepared.message));
    // 0.1 + 0.2 comes to 1000 + 2000 = 3000 ten-thousandths.
    QCOMPARE(prepared.debit.tenThousandths(), qint64(3000));
    QCOMPARE(prepared.credit, prepared.debit);
}

QTEST_GUILESS_MAIN(TestLinePreparation)
#include "tst_linepreparation.moc"
