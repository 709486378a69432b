// The names a voucher line shows for its account, read from the demo chart: the deepest level
// the account names in both languages, and what the columns typed so far name.
#include "AccountRoutines.h"
#include "BookInstallation.h"

#include <QtTest>

// Every data row of both tests reads the same demo chart, which is built once before the first row
// and dropped after the last.
class TestAccountNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void deepestLevelNamed_data();
    void deepestLevelNamed();
    void partialNames_data();
    void partialNames();

private:
    std::unique_ptr<BookInstallation> m_installation;
};

void TestAccountNames::initTestCase()
{
    // The expected names in both data tables come from the demo chart, so the installation must be
    // built with it.
    m_installation = std::make_unique<BookInstallation>(BookInstallation::DemoChart);
}

void TestAccountNames::cleanupTestCase()
{
    m_installation.reset();
}

void TestAccountNames::deepestLevelNamed_data()
{
    QTest::addColumn<QString>("account"); // a full number
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");

    // These rows walk up one account, from "1102-2-1-1" down to the level-3 code "1102", and each
    // shorter number names the level it ends on.
    QTest::newRow("level 6") << "1102-2-1-1" << QString::fromUtf8("الحساب الجاري") << "Current Account";
    QTest::newRow("level 5") << "1102-2-1" << QString::fromUtf8("حسابات بالريال") << "Riyal Accounts";
    QTest::newRow("level 4") << "1102-2" << QString::fromUtf8("بنك الخليج") << "Gulf Bank";
    QTest::newRow("level 3") << "1102" << QString::fromUtf8("البنوك") << "Banks";
    QTest::newRow("level 1") << "1000" << QString::fromUtf8("الأصول") << "Assets";
    // Level 3 exists here but there is no level-4 account 9, and the expected names are empty
    // instead of the level-3 "Banks".
    QTest::newRow("no such level 4") << "1102-9"
                                     << ""
                                     << "";
    // A lone 0 names no level, so both names are empty.
    QTest::newRow("nothing typed") << "0"
                                   << ""
                                   << "";
}

void TestAccountNames::deepestLevelNamed()
{
    QFETCH(QString, account);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    // The typed text is split into its columns first, and those parts, not the text, are looked up
    // in the chart.
    const accounts::AccountNames names = accounts::deepestNames(m_installation->db(), accounts::parse(account).parts);
    QCOMPARE(names.arabic, arabic);
    QCOMPARE(names.english, english);
}

void TestAccountNames::partialNames_data()
{
    QTest::addColumn<QString>("account");
    // Column n names chart level n + 2: on "1102-2-1-1", column 1 gives "Banks" (level 3) and
    // column 4 gives "Current Account" (level 6).
    QTest::addColumn<int>("level"); // the column being typed, 1 to 4
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");

    QTest::newRow("the level-3 code") << "1102-2-1-1" << 1 << false << true << "Banks";
    QTest::newRow("the level-4 number") << "1102-2-1-1" << 2 << false << true << "Gulf Bank";
    QTest::newRow("the level-5 number, in Arabic")
        << "1102-2-1-1" << 3 << true << true << QString::fromUtf8("حسابات بالريال");
    QTest::newRow("the level-6 number") << "1102-2-1-1" << 4 << false << true << "Current Account";
    // A column still at 0 gives no name at all, not an empty one.
    QTest::newRow("a column left at 0") << "1102-0" << 2 << false << false << "";
    // With the code column at 0, column 2 finds nothing, although it holds a 2.
    QTest::newRow("no code yet") << "0-2" << 2 << false << false << "";
    QTest::newRow("no such account") << "1102-9" << 2 << false << false << "";
}

void TestAccountNames::partialNames()
{
    QFETCH(QString, account);
    QFETCH(int, level);
    QFETCH(bool, arabic);
    QFETCH(bool, found);
    QFETCH(QString, name);
    const std::optional<QString> named =
        accounts::partialName(m_installation->db(), accounts::parse(account).parts, level, arabic);
    // Whether a name came back is checked first, so the optional is dereferenced only when one is
    // expected.
    QCOMPARE(named.has_value(), found);
    if (found)
        QCOMPARE(*named, name);
}

QTEST_GUILESS_MAIN(TestAccountNames)
#include "tst_accountnames.moc"
