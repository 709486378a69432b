// Deleting accounts from the chart window: the parent's summary flag at every level, a delete
// that fails halfway, and a second running copy adding under the same parent meanwhile.
#include "ChartFixture.h"
#include "ChartTree.h"
#include "FailureInjection.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "StatementRecorder.h"
#include "TestInstallation.h"
#include "UQorAccChart.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QSemaphore>
#include <QTreeWidget>
#include <QtTest>

#include <thread>

namespace {

// Splits a dashed number into parts by position, so "1102-1-0-1" fills part[0..3] with 1102, 1, 0
// and 1; each piece is read with toLongLong, and the parts not named in the number keep their
// default values.
AccountParts fromFullNumber(const QString& number)
{
    AccountParts account;
    const QStringList pieces = number.split(u'-');
    for (int i = 0; i < pieces.size(); ++i)
        account.part[i] = pieces.at(i).toLongLong();
    return account;
}

// Node texts read "0001  A1102-1": the account's own number, then its name.
QString nodeText(const QString& number)
{
    // Rebuilds a tree node's text. Levels up to 3 show L1(); deeper levels show the part at index
    // level-3. For example, "1102-1" is level 4, so part[1] = 1 gives "0001  A1102-1".
    const AccountParts account = fromFullNumber(number);
    const qint64 own = account.level() <= 3 ? account.L1() : account.part[account.level() - 3];
    return QStringLiteral("%1  A%2").arg(own, 4, 10, QLatin1Char('0')).arg(number);
}

} // namespace

class TestChartDelete : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lastChildResetsTheParentFlag_data();
    void lastChildResetsTheParentFlag();
    void failingDeleteLeavesTheAccountWhole_data();
    void failingDeleteLeavesTheAccountWhole();
    void parentFlagFollowsAnAddRacingTheDelete();

private:
    // Adds each number, named "A" plus the number, with flag 1 only on the one equal to summary;
    // the tests later read that flag through flagOf.
    void addAccounts(const QStringList& numbers, const QString& summary);
    TFQorAccChart* openWindow();
    void clickAccount(const QString& number)
    {
        QVERIFY2(clickNode(m_window->TreeView1, nodeText(number)), qPrintable(number));
    }
    // Runs a single-value query and reads it as an integer; used both for row counts and for the
    // acc_typ flag.
    qint64 count(const QString& statement) { return m_fixture->installation().db().scalar(statement).toLongLong(); }
    qint64 flagOf(const QString& number)
    {
        return count(
            QStringLiteral("select acc_typ from QorAccounts where acc_key = '%1'").arg(fromFullNumber(number).key()));
    }

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorAccChart* m_window = nullptr;
};

void TestChartDelete::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    addAccount(m_fixture->installation().db(), parts(1100), QStringLiteral("Current"), 1);
    // LanguageFlag is a global, so it is set again in each test before the window opens.
    LanguageFlag = EnglishLanguage;
}

void TestChartDelete::cleanup()
{
    // The race test's observer captures local variables by reference, so it is cleared before
    // those locals are gone and before any later test runs statements.
    StatementRecorder::setObserver(nullptr);
    m_window = nullptr;
    m_fixture.reset();
}

void TestChartDelete::addAccounts(const QStringList& numbers, const QString& summary)
{
    for (const QString& number : numbers)
        addAccount(m_fixture->installation().db(), fromFullNumber(number), QStringLiteral("A") + number,
                   number == summary ? 1 : 0);
}

TFQorAccChart* TestChartDelete::openWindow()
{
    m_window = m_fixture->open<TFQorAccChart>();
    return m_window;
}

void TestChartDelete::lastChildResetsTheParentFlag_data()
{
    // addAccounts gives the summary flag to the first number, so the parent must come first; the
    // other numbers build the path down to the deleted account.
    QTest::addColumn<QStringList>("accounts"); // the parent first
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("flag"); // the parent's after the delete
    QTest::newRow("level 4, the only child of level 3") << QStringList{"1102", "1102-1"} << "1102-1" << 0;
    QTest::newRow("level 5, the only child of level 4") << QStringList{"1102-1", "1102", "1102-1-1"} << "1102-1-1" << 0;
    QTest::newRow("level 6, the only child of level 5")
        << QStringList{"1102-1-1", "1102", "1102-1", "1102-1-1-1"} << "1102-1-1-1" << 0;
    QTest::newRow("level 6, the only child of level 4")
        << QStringList{"1102-1", "1102", "1102-1-0-1"} << "1102-1-0-1" << 0;
    QTest::newRow("level 6, the only child of level 3") << QStringList{"1102", "1102-0-0-1"} << "1102-0-0-1" << 0;
    // When a sibling remains after the delete, the parent keeps flag 1.
    QTest::newRow("level 4 beside a sibling") << QStringList{"1102", "1102-1", "1102-2"} << "1102-2" << 1;
    QTest::newRow("level 5 beside a sibling")
        << QStringList{"1102-1", "1102", "1102-1-1", "1102-1-2"} << "1102-1-1" << 1;
    QTest::newRow("level 6 beside a sibling under level 3")
        << QStringList{"1102", "1102-0-0-1", "1102-0-0-2"} << "1102-0-0-2" << 1;
}

void TestChartDelete::lastChildResetsTheParentFlag()
{
    QFETCH(QStringList, accounts);
    QFETCH(QString, deleted);
    const QString parent = accounts.first();
    addAccounts(accounts, parent);
    TFQorAccChart* window = openWindow();
    clickAccount(deleted);
    // Clicking the node selects the account for the delete, and the window's level must match it
    // before F9 is pressed.
    QCOMPARE(window->level(), fromFullNumber(deleted).level());
    press(window, Qt::Key_F9);
    // The first box is the delete confirmation; the delete going ahead is then shown by the row
    // counts below.
    QCOMPARE(m_fixture->messages().texts().value(0), QString::fromUtf8("Delete ? \rحذف ؟"));
    const AccountParts gone = fromFullNumber(deleted);
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccounts where acc_key = '%1'").arg(gone.key())), 0);
    // Indexed by account level: levels 4, 5 and 6 keep an extra row in QorAccL2, L3 and L4, keyed
    // by the first 4*(level-2) characters of the key. For example, level 6 "1102-1-1-1" checks 16
    // characters in QorAccL4, and level 4 "1102-1" checks 8 in QorAccL2.
    const char* const levelRows[] = {
        "", "", "", "", "QorAccL2 where L2_key", "QorAccL3 where L3_key", "QorAccL4 where L4_key"};
    QCOMPARE(count(QStringLiteral("select count(*) from %1 = '%2'")
                       .arg(QLatin1String(levelRows[gone.level()]), gone.key().left(4 * (gone.level() - 2)))),
             0);
    QTEST(int(flagOf(parent)), "flag");
}

void TestChartDelete::failingDeleteLeavesTheAccountWhole_data()
{
    // Names the statement kind on QorAccounts that failure::refuse makes fail with "refused here";
    // one row fails the row delete, the other fails the later update of the parent's flag.
    QTest::addColumn<QString>("refused"); // the statement of the delete that fails
    QTest::newRow("the index row") << "DELETE";
    QTest::newRow("the parent's flag") << "UPDATE";
}

void TestChartDelete::failingDeleteLeavesTheAccountWhole()
{
    QFETCH(QString, refused);
    addAccounts({"1101", "1101-1", "1101-1-0-1"}, QStringLiteral("1101-1"));
    failure::refuse(m_fixture->installation().db(), "QorAccounts", refused, "refused here");
    TFQorAccChart* window = openWindow();
    clickAccount(QStringLiteral("1101-1-0-1"));
    press(window, Qt::Key_F9);
    // Two boxes are expected: the confirmation, then an error box carrying the refusal text.
    QCOMPARE(m_fixture->messages().boxes().size(), 2);
    QCOMPARE(m_fixture->messages().boxes().last().kind, MessageRecorder::Kind::Error);
    QVERIFY(m_fixture->messages().lastText().contains(QStringLiteral("refused here")));
    // The level-6 row, its account row and the parent's flag all stay as they were, even when the
    // failure comes at the final update, so the delete must not leave any of its earlier steps
    // behind.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL4 where L4_key = '1101000100000001'")), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccounts where acc_key = '1101000100000001'")), 1);
    QCOMPARE(flagOf(QStringLiteral("1101-1")), 1);
    // The window keeps showing the account that could not be deleted.
    QCOMPARE(window->StaticTot->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit18->text(), QStringLiteral("A1101-1-0-1"));
}

// The chart holds one level-6 child under 1101-1. Deleting it leads the window to reset the
// parent's flag, and at that moment a second connection adds another child and sets the flag back
// to 1.
void TestChartDelete::parentFlagFollowsAnAddRacingTheDelete()
{
    addAccounts({"1101", "1101-1", "1101-1-0-1"}, QStringLiteral("1101-1"));
    TFQorAccChart* window = openWindow();
    clickAccount(QStringLiteral("1101-1-0-1"));
    // Another running copy saves a second child under 1101-1 just as this one, having found no
    // child left, is about to reset the flag.
    QString otherCopyError;
    // Released by the other copy when its save ends, whether it committed or threw.
    QSemaphore otherCopySaved;
    std::thread otherCopy;
    // Fires on the statement that resets the flag, which runs only after the delete has found no
    // child left under the parent.
    StatementRecorder::setObserver([&](const QString& statement) {
        if (!statement.startsWith(QStringLiteral("Update QorAccounts set acc_typ = 0")))
            return;
        // Unhooks itself first so that later statements, including the reset that follows, do not
        // start a second copy.
        StatementRecorder::setObserver(nullptr);
        // Runs on its own thread with its own connection, so its statements can wait on the
        // delete's transaction without blocking this test's thread.
        otherCopy = std::thread([&] {
            try {
                Connection copy(QStringLiteral("other copy"));
                copy.setConnectionText(ConnectionText);
                QStringList save = accountRowStatements(parts(1101, 1, 0, 2), QStringLiteral("ح"),
                                                        QStringLiteral("A1101-1-0-2"), false);
                save << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = 1101 and acc_L2 = 1 and "
                                       "acc_L3 = 0 and acc_L4 = 0");
                // As the chart window saves: under the book's write lock.
                Transaction transaction(copy);
                for (const QString& statement : save)
                    copy.exec(statement);
                transaction.commit();
            } catch (const StoreError& error) {
                // Kept for the check after join; join orders this write before the read.
                otherCopyError = error.text();
            }
            otherCopySaved.release();
        });
        // A copy free to write finishes at once; one that must wait for this delete goes on after it.
        otherCopySaved.tryAcquire(1, 500);
    });
    // The wait inside the observer is capped at 500 ms, so a copy held back by the delete's lock
    // does not hang the test; the delete then finishes and the copy saves after it.
    press(window, Qt::Key_F9);
    // Not joinable means the observer never fired, because the window never ran the flag reset.
    QVERIFY2(otherCopy.joinable(), "the flag was never reset");
    otherCopy.join();
    QCOMPARE(otherCopyError, QString());
    // Whichever order the two saves took, the deleted child is gone, the new child remains as the
    // only level-6 account under 1101-1, and the flag ends at 1, matching that child.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccL4 where L4_key = '1101000100000001'")), 0);
    QCOMPARE(
        count(QStringLiteral("select count(*) from QorAccounts where acc_L1 = 1101 and acc_L2 = 1 and acc_L4 > 0")), 1);
    QCOMPARE(flagOf(QStringLiteral("1101-1")), 1);
}

QTEST_MAIN(TestChartDelete)
#include "tst_chartdelete.moc"
