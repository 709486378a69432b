// The chart store on the demo book: whether a new account's number may be taken at each level
// and what is said when not, the parents it names, the numbers it proposes, and an account
// added and deleted with its index row and its parent's summary flag.
#include "AccountParts.h"
#include "BookInstallation.h"
#include "ChartStore.h"
#include "Store.h"

#include <QtTest>

// Registering the enum lets it serve as a QTest data column.
Q_DECLARE_METATYPE(ChartDeleteRefusal)

class TestChartStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void numberChecks_data();
    void numberChecks();
    void parents_data();
    void parents();
    void proposals_data();
    void proposals();
    void addAndDeleteKeepTheParentFlag();
    void deleteIsRefusedWhileAccountsOrLinesDependOnIt_data();
    void deleteIsRefusedWhileAccountsOrLinesDependOnIt();

private:
    // Builds a new store on each call over the one shared book; both connection arguments are the
    // same db.
    ChartStore store() { return ChartStore(m_installation->db(), m_installation->db()); }
    // Returns the first value of the statement's result as a number, so for parentFlag it is the
    // flag itself rather than a row count.
    qint64 count(const QString& statement) { return m_installation->db().scalar(statement).toLongLong(); }

    // One book is shared by every slot, so rows added by one test stay unless that test removes
    // them, as addAndDeleteKeepTheParentFlag does.
    std::unique_ptr<BookInstallation> m_installation;
};

void TestChartStore::initTestCase()
{
    // Built once, before the first test, from the demo book that all the expected numbers below
    // refer to.
    m_installation = std::make_unique<BookInstallation>(BookInstallation::Demo);
}

void TestChartStore::cleanupTestCase()
{
    m_installation.reset();
}

namespace {

// The English and Arabic texts are joined by a carriage return.
const QString levelTwoError = QString::fromUtf8("Level Number 2 Error\rرقم المستوى 2 خطأ");

// The checks of each level in the order the window runs them; the first refusal's message.
QString check(const ChartStore& store, int level, const QStringList& numbers)
{
    QList<ChartCheck> checks;
    switch (level) {
    case 2:
        checks << store.levelTwoNumber(numbers[0]);
        if (checks.last().ok)
            checks << store.levelTwoFree(numbers[0]);
        break;
    case 3:
        checks << store.levelThreeParent(numbers[0]);
        if (checks.last().ok)
            checks << store.levelThreeFree(numbers[0]);
        break;
    case 4:
        checks << store.levelFourNumber(numbers[0], numbers[1]);
        break;
    case 5:
        checks << store.levelFiveNumber(numbers[0], numbers[1], numbers[2]);
        break;
    // Any level other than 2 to 5 is handled as level 6 and reads four numbers.
    default:
        checks << store.levelSixNumber(numbers[0], numbers[1], numbers[2], numbers[3]);
        break;
    }
    for (const ChartCheck& checked : checks)
        if (!checked.ok)
            return checked.message;
    return {};
}

} // namespace

void TestChartStore::numberChecks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("numbers"); // the page's number fields, parents first
    QTest::addColumn<QString>("refusal");     // empty: the number may be taken

    // In the demo chart, 11 is taken and 13 is free, matching the proposal test below.
    QTest::newRow("2: a free code") << 2 << QStringList{"13"} << "";
    QTest::newRow("2: taken") << 2 << QStringList{"11"}
                              << QString::fromUtf8("Level Number 2 exists\rرقم المستوى 2 موجود");
    // A level-1 code, a single digit, an unknown level 1 and "0" all get the same error; only a
    // taken code is told that it "exists".
    QTest::newRow("2: a level-1 code") << 2 << QStringList{"10"} << levelTwoError;
    QTest::newRow("2: one digit") << 2 << QStringList{"1"} << levelTwoError;
    QTest::newRow("2: no such level 1") << 2 << QStringList{"61"} << levelTwoError;
    QTest::newRow("2: nothing typed") << 2 << QStringList{"0"} << levelTwoError;
    QTest::newRow("3: a free code") << 3 << QStringList{"1107"} << "";
    QTest::newRow("3: taken") << 3 << QStringList{"1101"}
                              << QString::fromUtf8("Level Number 3 exists\rرقم المستوى 3 موجود");
    // The messages are compared exactly, trailing spaces and spelling included, as with
    // "Summarry".
    QTest::newRow("3: too short") << 3 << QStringList{"999"}
                                  << QString::fromUtf8("Level Number 1 Error \rمستوى رقم 1 خطأ");
    QTest::newRow("3: under a level-1 code") << 3 << QStringList{"1000"} << "Summarry Account not found ";
    QTest::newRow("3: no such level 2") << 3 << QStringList{"1301"} << "Summarry Account not found ";
    // The level-4 number must lie in 1..9999, so 0 and 10000 both get the range message before any
    // parent check.
    QTest::newRow("4: a free number") << 4 << QStringList{"1106", "1"} << "";
    QTest::newRow("4: zero") << 4 << QStringList{"1106", "0"} << "Number should 1..9999 ";
    QTest::newRow("4: five digits") << 4 << QStringList{"1106", "10000"} << "Number should 1..9999 ";
    QTest::newRow("4: the parent holds lines")
        << 4 << QStringList{"1104", "1"} << QString::fromUtf8("Level 2 has Transaction \rمستوى 2 لة حركات");
    // 1103 holds level-6 accounts directly, so a level 4 under it is refused; the same refusal
    // stops a level 5 under 1102-1.
    QTest::newRow("4: level 6 hangs there") << 4 << QStringList{"1103", "1"} << "Check Level 6 ";
    QTest::newRow("4: taken") << 4 << QStringList{"1101", "1"}
                              << QString::fromUtf8("Level Number 4 exists\rرقم المستوى 4 موجود");
    QTest::newRow("5: a free number") << 5 << QStringList{"1102", "2", "3"} << "";
    QTest::newRow("5: level 6 hangs there") << 5 << QStringList{"1102", "1", "1"} << "Check Level 6 ";
    QTest::newRow("5: the parent holds lines")
        << 5 << QStringList{"1101", "1", "1"} << QString::fromUtf8("Level 4 has Transaction \rمستوى 4 لة حركات");
    QTest::newRow("5: taken") << 5 << QStringList{"1102", "2", "1"}
                              << QString::fromUtf8("Level Number 5 exists\rرقم المستوى 5 موجود");
    QTest::newRow("6: a free number") << 6 << QStringList{"1103", "0", "0", "5"} << "";
    // A level 6 may write 0 for level 4 or 5 only where no such level exists under its parent;
    // 1101 has level 4 accounts, and 1102-2 has level 5 accounts.
    QTest::newRow("6: skips a level 4 that exists")
        << 6 << QStringList{"1101", "0", "0", "1"} << QString::fromUtf8("Level Number 4 error \rرقم مستوى 4 خطأ");
    QTest::newRow("6: skips a level 5 that exists")
        << 6 << QStringList{"1102", "2", "0", "1"} << QString::fromUtf8("Level Number 5 error \rرقم مستوى 5 خطأ");
    QTest::newRow("6: the parent holds lines")
        << 6 << QStringList{"1101", "1", "0", "1"}
        << QString::fromUtf8("Previous Level has Transaction \rمستوى سابق لة حركات");
    QTest::newRow("6: taken") << 6 << QStringList{"1103", "0", "0", "1"}
                              << QString::fromUtf8("Level Number 6 exists\rرقم المستوى 6 موجود");
}

void TestChartStore::numberChecks()
{
    QFETCH(int, level);
    QFETCH(QStringList, numbers);
    QFETCH(QString, refusal);
    QCOMPARE(check(store(), level, numbers), refusal);
}

void TestChartStore::parents_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("zeroPasses");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said"); // the name, or the refusal

    const QString level3 = QString::fromUtf8("Level Number 3 error \rرقم مستوى 3 خطأ");
    const QString level4 = QString::fromUtf8("Level Number 4 error \rرقم مستوى 4 خطأ");
    // A valid level-3 code passes with an empty message.
    QTest::newRow("a level-3 code") << "3" << QStringList{"1101"} << false << false << true << "";
    QTest::newRow("a level-2 code") << "3" << QStringList{"1100"} << false << false << false << level3;
    QTest::newRow("no such level-3 code") << "3" << QStringList{"1109"} << false << false << false << level3;
    QTest::newRow("level 4 named") << "4" << QStringList{"1102", "2"} << false << false << true << "Gulf Bank";
    QTest::newRow("no such level 4") << "4" << QStringList{"1102", "9"} << false << false << false << level4;
    // With zeroPasses, a 0 level 4 means none and passes; the same input without it is refused.
    QTest::newRow("level 4 none, where 0 passes") << "4" << QStringList{"1102", "0"} << true << false << true << "";
    QTest::newRow("level 4 none, where it must exist")
        << "4" << QStringList{"1102", "0"} << false << false << false << level4;
    // The arabic flag selects the Arabic name of the parent.
    QTest::newRow("level 5 named in Arabic")
        << "5" << QStringList{"1102", "2", "1"} << false << true << true << QString::fromUtf8("حسابات بالريال");
    QTest::newRow("no such level 5") << "5" << QStringList{"1102", "2", "7"} << false << false << false
                                     << QString::fromUtf8("Level Number 5 error \rرقم مستوى 5 خطأ");
}

void TestChartStore::parents()
{
    QFETCH(QString, which);
    QFETCH(QStringList, numbers);
    QFETCH(bool, zeroPasses);
    QFETCH(bool, arabic);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    const ChartStore chart = store();
    // Level 3 is checked through levelThreeCode, which gives a ChartCheck; levels 4 and 5 give a
    // ChartParent with a name.
    if (which == "3") {
        const ChartCheck checked = chart.levelThreeCode(numbers[0]);
        QCOMPARE(checked.ok, ok);
        QCOMPARE(checked.message, said);
        return;
    }
    const ChartParent parent = which == "4"
                                   ? chart.levelFourParent(numbers[0], numbers[1], zeroPasses, arabic)
                                   : chart.levelFiveParent(numbers[0], numbers[1], numbers[2], zeroPasses, arabic);
    QCOMPARE(parent.ok, ok);
    // A found parent is judged by its name, and a refused one by its message.
    QCOMPARE(ok ? parent.name : parent.message, said);
}

void TestChartStore::proposals_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<QString>("proposal");

    // Each proposal is the number that numberChecks accepts as free at that level, such as 13,
    // 1107, and 5 after 1103-0-0-4.
    QTest::newRow("level 2 after 1200") << 2 << QStringList{"1"} << "13";
    QTest::newRow("level 3 after 1106") << 3 << QStringList{"11"} << "1107";
    QTest::newRow("a first level 4") << 4 << QStringList{"1106"} << "1";
    QTest::newRow("level 5 after 2") << 5 << QStringList{"1102", "2"} << "3";
    QTest::newRow("level 6 after 4") << 6 << QStringList{"1103", "0", "0"} << "5";
}

void TestChartStore::proposals()
{
    QFETCH(int, level);
    QFETCH(QStringList, parents);
    QFETCH(QString, proposal);
    const ChartStore chart = store();
    // The level selects the call; any level outside 2 to 5 proposes at level 6.
    const QString proposed = level == 2   ? chart.proposeLevelTwo(parents[0])
                             : level == 3 ? chart.proposeLevelThree(parents[0])
                             : level == 4 ? chart.proposeLevelFour(parents[0])
                             : level == 5 ? chart.proposeLevelFive(parents[0], parents[1])
                                          : chart.proposeLevelSix(parents[0], parents[1], parents[2]);
    QCOMPARE(proposed, proposal);
}

// Management cars (1202-2) gets a first child and loses it again: the car is a summary account
// only while it has one.
void TestChartStore::addAndDeleteKeepTheParentFlag()
{
    // Parts 1202, 2, 0 and 1 appear in the key as 1202, 0002, 0000 and 0001, giving
    // '1202000200000001', the key the counts below look for.
    const AccountParts car{{1202, 2, 0, 1}};
    // Selects the acc_typ of 1202-2, so through count() it yields the flag value: 1 while the car
    // exists, 0 after it is deleted.
    const QString parentFlag =
        "select acc_typ from QorAccounts where acc_L1 = 1202 and acc_L2 = 2 and acc_L3 = 0 and acc_L4 = 0";
    const QString levelRow = accountRowStatements(car, "سيارة المدير", "Manager's Car", false).first();
    // At level 6, levelKey returns the account's full key.
    QCOMPARE(ChartStore::levelKey(6, car, QString()), car.key());

    // An empty result means the account was added.
    QCOMPARE(store().addAccount(6, car, levelRow, "QorAccL4", car.key()), QString());
    QCOMPARE(count("select count(*) from QorAccL4 where L4_key = '1202000200000001'"), 1);
    // The new account has flag 0 and its parent's flag becomes 1.
    QCOMPARE(count("select count(*) from QorAccounts where acc_key = '1202000200000001' and acc_typ = 0"), 1);
    QCOMPARE(count(parentFlag), 1);

    // The same account again: the level row's key refuses it, and nothing of it stays.
    QVERIFY(!store().addAccount(6, car, levelRow, "QorAccL4", car.key()).isEmpty());
    // The second add leaves exactly one account row.
    QCOMPARE(count("select count(*) from QorAccounts where acc_key = '1202000200000001'"), 1);

    // A fresh child with no lines or children may be deleted.
    QCOMPARE(store().mayDelete(6, car, "1202"), ChartDeleteRefusal::None);
    // deleteAccount returns true when the account was there to delete.
    QVERIFY(store().deleteAccount("QorAccL4", "L4_key", car.key(), car));
    QCOMPARE(count("select count(*) from QorAccL4 where L4_key = '1202000200000001'"), 0);
    QCOMPARE(count("select count(*) from QorAccounts where acc_key = '1202000200000001'"), 0);
    // The car's last child is gone, so its flag falls back to 0.
    QCOMPARE(count(parentFlag), 0);
    // Deleted meanwhile by another copy: nothing to delete, and the parent stays as it is.
    QVERIFY(!store().deleteAccount("QorAccL4", "L4_key", car.key(), car));
}

void TestChartStore::deleteIsRefusedWhileAccountsOrLinesDependOnIt_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<ChartDeleteRefusal>("refusal");

    // Each key is split into parts by AccountParts::fromKey; the level-5 key 110200020001 is the
    // 1102-2-1 account under which level-6 accounts hang.
    QTest::newRow("a level 2 with level-3 accounts") << 2 << "1100"
                                                     << "1100" << ChartDeleteRefusal::HasChildren;
    QTest::newRow("a level 3 with children") << 3 << "1101"
                                             << "1101" << ChartDeleteRefusal::HasChildren;
    QTest::newRow("a level 5 with children") << 5 << "110200020001"
                                             << "1102" << ChartDeleteRefusal::HasChildren;
    // 1103-0-0-1 has lines posted to it, while 1103-0-0-4 exists with no lines or children, which
    // is why 5 is proposed after it.
    QTest::newRow("posted to") << 6 << "1103000000000001"
                               << "1103" << ChartDeleteRefusal::HasPostings;
    QTest::newRow("free to go") << 6 << "1103000000000004"
                                << "1103" << ChartDeleteRefusal::None;
}

void TestChartStore::deleteIsRefusedWhileAccountsOrLinesDependOnIt()
{
    QFETCH(int, level);
    QFETCH(QString, key);
    QFETCH(QString, shownNumber);
    QFETCH(ChartDeleteRefusal, refusal);
    QCOMPARE(store().mayDelete(level, AccountParts::fromKey(key), shownNumber), refusal);
}

QTEST_GUILESS_MAIN(TestChartStore)
#include "tst_chartstore.moc"
