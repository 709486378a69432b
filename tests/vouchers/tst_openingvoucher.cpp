// The opening voucher window driven by keys: type 0 dated 1900/01/01, lines without notes, an
// account once per branch across its opening vouchers and once within the voucher.
#include "JournalFixture.h"

#include "Dates.h"
#include "KeyboardLayouts.h"
#include "UQorAccOpnVchr.h"

#include "ReportRecorder.h"

#include <QtTest>

using namespace journal;

namespace {

// An opening voucher of `branch` stored as a save stores it: 1101 debited, 2101 credited.
void storeOpening(Connection& db, int branch, int number)
{
    // The key is built by voucherKey from the branch, type "0" and the number. The header's value
    // of 100 matches the one debit of 100 and the one credit of 100 on its two lines.
    const QString b = QString::number(branch), n = QString::number(number);
    // The header and both lines go in one transaction, so a header is never stored without its
    // lines.
    db.execInTransaction(
        {QStringLiteral(
             "insert into QorAccTransHed (ach_desarb, ach_deseng, ach_prsn, ach_chqdat, ach_chqto, ach_chqnum,"
             " ach_key, ach_brn, ach_typ, ach_num, ach_dat, ach_val) values"
             " (' ', ' ', ' ', ' ', ' ', ' ', '%1', %2, 0, %3, '1900/01/01 ', 100)")
             .arg(voucherKey(b, "0", n), b, n),
         QStringLiteral("insert into QorAccTransDet values (%1, 0, %2, 1, 1101, 0, 0, 0, 100, 0, ' ', 0)").arg(b, n),
         QStringLiteral("insert into QorAccTransDet values (%1, 0, %2, 2, 2101, 0, 0, 0, 0, 100, ' ', 0)").arg(b, n)});
}

// One line of the eight-column grid: account, debit, credit; the credit is the last column.
// Its first five keys end with the account's level-4 check.
QStringList openingLine(const QString& account, const QString& debit, const QString& credit)
{
    // openingLine("1101", "250", "") yields eight keys: 1101, four Enters, 250, Enter, Enter. An
    // empty cell gets only its Enter, so the caret still moves to the next column. Taking mid(0,
    // 5) stops right after the account's level-4 check.
    QStringList keys{account, "<Enter>", "<Enter>", "<Enter>", "<Enter>"};
    for (const QString& cell : {debit, credit}) {
        if (!cell.isEmpty())
            keys << cell;
        keys << "<Enter>";
    }
    return keys;
}

// This is the text a message box shows when an account is refused as a duplicate.
QString duplicate()
{
    return TFQorAccOpnVchr::duplicateAccountMessage();
}

} // namespace

class TestOpeningVoucher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesTypeZeroOnTheOpeningDate();
    void opensOnTheFirstOpeningVoucher();
    void duplicateAccounts_data();
    void duplicateAccounts();
    void accountsOfOtherVoucherKindsAreFree_data();
    void accountsOfOtherVoucherKindsAreFree();
    void refusedVouchers_data();
    void refusedVouchers();
    void editKeepsItsOwnAccounts();
    void gridTakesEnglishKeysInArabic();
    void printsTheOpeningVoucherWithoutDrill();

private:
    Connection& db() { return m_fixture->db(); }
    QStringList boxes() { return m_fixture->messages().texts(); }

    std::unique_ptr<WindowFixture> m_fixture;
};

// Each test gets a new fixture and a freshly seeded book, so rows stored by one test never reach
// the next.
void TestOpeningVoucher::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
}

void TestOpeningVoucher::cleanup()
{
    m_fixture.reset();
}

void TestOpeningVoucher::savesTypeZeroOnTheOpeningDate()
{
    // Branch 2 already holds opening voucher 1, yet branch 1's new voucher is later read under key
    // branch 1, type 0, number 1.
    storeOpening(db(), 2, 1);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    drive(window, {"<F6>", "1", "<Enter>"});
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    drive(window, {"<Enter>"});
    QVERIFY(window->DBGrid1->hasFocus());
    drive(window, openingLine("1101", "250", ""));
    drive(window, openingLine("1102", "", "250"));
    // F7 saves the voucher. An empty message list means it passed every check.
    drive(window, {"<F7>"});

    QCOMPARE(boxes(), QStringList());
    const Records header = db().select(QStringLiteral("select * from QorAccTransHed where ach_key = ")
                                       + sql::text(voucherKey("1", "0", "1")));
    QCOMPARE(int(header.size()), 1);
    // The date is stored with a trailing space, in the same form storeOpening writes.
    QCOMPARE(header.front().text("ach_dat"), QStringLiteral("1900/01/01 "));
    QCOMPARE(header.front().value("ach_typ").toInt(), 0);
    // The header value, 250, equals both the debit total and the credit total.
    QCOMPARE(header.front().value("ach_val").toDouble(), 250.0);
    QCOMPARE(header.front().text("ach_deseng"), QStringLiteral(" "));
    // The lines are numbered 1 and 2 in the order they were typed.
    QCOMPARE(storedLines(db(), 1, 0, 1), QStringList({"1|250|0|1101| ", "2|0|250|1102| "}));
    // No line of branch 1 carries a note number.
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet where acd_brn = 1 and acd_notnum <> 0"), 0);
}

void TestOpeningVoucher::opensOnTheFirstOpeningVoucher()
{
    // Two branches each hold voucher 1. The window opens in Browse mode on branch 1's voucher,
    // showing its date and its two stored lines.
    storeOpening(db(), 1, 1);
    storeOpening(db(), 2, 1);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->StaticCur->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(dates::fromDisplay(window->Edit4->text()), QDate(1900, 1, 1));
    QCOMPARE(window->lines->rowCount(), 2);
}

void TestOpeningVoucher::duplicateAccounts_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<qint64>("storedHeaders");

    // Branch 1 already posts 1101 in its opening voucher, so the level-4 check refuses the
    // account. Only five keys are typed, and nothing new is stored.
    QTest::newRow("posted in another opening voucher of the branch")
        << "1" << openingLine("1101", "100", "").mid(0, 5) << QStringList{duplicate()} << qint64(1);
    // Branch 2 may reuse branch 1's accounts, so its voucher saves and the header count becomes 2.
    QTest::newRow("posted only in another branch")
        << "2" << openingLine("1101", "100", "") + openingLine("2101", "", "100") + QStringList{"<F7>"} << QStringList{}
        << qint64(2);
    // The first 1102 line is accepted; the second 1102 is refused at its level-4 check, before any
    // save.
    QTest::newRow("twice in the voucher")
        << "2" << openingLine("1102", "100", "") + openingLine("1102", "", "100").mid(0, 5) << QStringList{duplicate()}
        << qint64(1);
}

void TestOpeningVoucher::duplicateAccounts()
{
    QFETCH(QString, branch);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, messages);
    QFETCH(qint64, storedHeaders);
    storeOpening(db(), 1, 1);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    // F6, the branch and two Enters bring the caret to the grid, as in
    // savesTypeZeroOnTheOpeningDate.
    drive(window, QStringList{"<F6>", branch, "<Enter>", "<Enter>"} + keys);
    QCOMPARE(boxes(), messages);
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), storedHeaders);
    // After a refusal the caret stays in the account column, so the user can retype the account.
    if (!messages.isEmpty())
        QCOMPARE(window->DBGrid1->gridColumn(window->DBGrid1->currentGridColumn()).name, QStringLiteral("acd_L4"));
}

void TestOpeningVoucher::accountsOfOtherVoucherKindsAreFree_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("a journal voucher") << 1;
    QTest::newRow("a cash receipt") << 2;
    QTest::newRow("a cheque receipt") << 3;
    QTest::newRow("a cash payment") << 4;
    QTest::newRow("a cheque issue") << 5;
}

// Only other opening vouchers of the branch make an account a duplicate: the branch's other
// vouchers post 1101 and 2101, and its opening voucher may too.
void TestOpeningVoucher::accountsOfOtherVoucherKindsAreFree()
{
    QFETCH(int, type);
    // storeVoucher receives the row's type, one of 1 to 5, never 0.
    storeVoucher(db(), 1, 1, 1, type);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    // With no opening voucher stored, the window opens in Insert mode, so the keys start with the
    // branch and not with F6.
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    drive(window, QStringList{"1", "<Enter>", "<Enter>"} + openingLine("1101", "100", "")
                      + openingLine("2101", "", "100") + QStringList{"<F7>"});
    QCOMPARE(boxes(), QStringList());
    // Exactly one opening header and two opening lines now exist in branch 1.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed where ach_typ = 0 and ach_brn = 1"), 1);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet where acd_typ = 0 and acd_brn = 1"), 2);
}

void TestOpeningVoucher::refusedVouchers_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");

    // An empty grid and a one-sided line are refused with different messages.
    QTest::newRow("no lines") << QStringList{"<F7>"} << QStringLiteral("Line < 1");
    QTest::newRow("a single line") << openingLine("1101", "100", "") + QStringList{"<F7>"} << unbalanced();
}

void TestOpeningVoucher::refusedVouchers()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    drive(window, {"1", "<Enter>", "<Enter>"});
    drive(window, keys);
    QCOMPARE(boxes(), QStringList{message});
    // A refusal writes neither a header nor any line.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
}

// The voucher's own stored lines are no duplicates of themselves.
void TestOpeningVoucher::editKeepsItsOwnAccounts()
{
    storeOpening(db(), 1, 1);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    // The voucher is edited in Browse mode by focusing cells directly: row 0's debit, then row 1's
    // credit.
    window->DBGrid1->setFocus();
    window->DBGrid1->focusCell(0, window->DBGrid1->gridColumnOf("acd_dr"));
    drive(window, {"300", "<Enter>"});
    window->DBGrid1->focusCell(1, window->DBGrid1->gridColumnOf("acd_cr"));
    // F8 saves the edit and asks the edit question exactly once. No duplicate message appears,
    // although 1101 and 2101 are already stored for this branch.
    drive(window, {"300", "<Enter>", "<F8>"});
    QCOMPARE(boxes(), QStringList{RecordWindow::editQuestion()});
    QCOMPARE(storedLines(db(), 1, 0, 1), QStringList({"1|300|0|1101| ", "2|0|300|2101| "}));
    // The header value follows the new totals, and the opening date is kept.
    QCOMPARE(db().scalar("select ach_val from QorAccTransHed").toDouble(), 300.0);
    QCOMPARE(db().scalar("select ach_dat from QorAccTransHed").toString(), QStringLiteral("1900/01/01 "));
}

void TestOpeningVoucher::gridTakesEnglishKeysInArabic()
{
    storeOpening(db(), 1, 1);
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    // F12 turns the window right-to-left.
    drive(window, {"<F12>"});
    QVERIFY(window->isRightToLeft());
    // Earlier requests are cleared, so only the request made by focusing the credit cell is
    // checked.
    keyboard::forgetRequests();
    window->DBGrid1->setFocus();
    window->DBGrid1->focusCell(1, window->DBGrid1->gridColumnOf("acd_cr"));
    QCOMPARE(keyboard::lastRequested(), std::optional(keyboard::Layout::English));
}

// The opening voucher prints on its own template, and its preview takes no clicks.
void TestOpeningVoucher::printsTheOpeningVoucherWithoutDrill()
{
    ReportRecorder reports;
    // This header is inserted alone, with no lines, and only the columns the print needs.
    db().exec(QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_dat, ach_val)"
                             " values ('00010000000001', 1, 0, 1, '1900/01/01', 100)"));
    auto* window = m_fixture->open<TFQorAccOpnVchr>();
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    // F10 prints the voucher in Browse mode.
    press(window, Qt::Key_F10);
    QCOMPARE(reports.requests.size(), 1);
    QVERIFY2(reports.requests.last().templatePath.endsWith(QStringLiteral("/QorAccOpnVchr.rpt")),
             qPrintable(reports.requests.last().templatePath));
    QVERIFY(!reports.requests.last().drillDown);
    QVERIFY(!reports.requests.last().detailClicked);
}

QTEST_MAIN(TestOpeningVoucher)
#include "tst_openingvoucher.moc"
