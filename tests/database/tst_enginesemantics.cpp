// What the windows rely on from the database, the same on every engine: blank-padded keys and
// dates, Jet's `like`, exact sums past 32 bits, the limits the schema keeps, texts stored as
// typed, one statement per text. The test command runs it on the embedded file and on a server.
#include "BookInstallation.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QtTest>

namespace {

// `key` is the literal as written, with or without its blank.
QString branchRow(const char* key, int number, const QString& english)
{
    // The key is pasted as raw SQL so a test can write it with or without its blank; the number
    // and the English name go through sql::integer and sql::text, and the Arabic name is fixed at
    // 'x '.
    return QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values (%1, %2, 'x ', %3)")
        .arg(QLatin1String(key), sql::integer(number), sql::text(english));
}

qint64 count(Connection& db, const QString& sql)
{
    // Reads the single value of a one-value query as a 64-bit integer.
    return db.scalar(sql).toLongLong();
}

// A voucher of one debit and one credit line of `amount` on 2018/12/31, stored with the blank
// the windows' literals carry.
QStringList voucherOf(const QString& amount)
{
    // Header branch 1, type 1, number 1 carries a debit line on account 1101 and a credit line on
    // 3101, so each side's day balance can be read on its own.
    return {QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat)"
                           " values ('00010001000001', 1, 1, 1, 1, '2018/12/31 ')"),
            QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3,"
                           " acd_L4, acd_dr, acd_cr) values (1, 1, 1, 1, 1101, 0, 0, 0, %1, 0)")
                .arg(amount),
            QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3,"
                           " acd_L4, acd_dr, acd_cr) values (1, 1, 1, 2, 3101, 0, 0, 0, 0, %1)")
                .arg(amount)};
}

} // namespace

// Each test makes its own BookInstallation, so no rows pass from one test to the next.
class TestEngineSemantics : public QObject {
    Q_OBJECT
private slots:
    void keysIgnoreTheTrailingBlank();
    void boundDateFindsAStoredDateWithItsBlank();
    void likeIgnoresTheCaseOfAsciiOnly_data();
    void likeIgnoresTheCaseOfAsciiOnly();
    void likeFindsANumberByItsDigits();
    void largeAmountsSumExactly_data();
    void largeAmountsSumExactly();
    void limitsAreRefusedAlike_data();
    void limitsAreRefusedAlike();
    void textsComeBackAsStored();
    void aSecondStatementIsRefused();
};

void TestEngineSemantics::keysIgnoreTheTrailingBlank()
{
    BookInstallation installation;
    Connection& db = installation.db();
    db.exec(branchRow("'0001'", 1, QStringLiteral("One")));
    // Searching with the blank and without it must both find the row stored as '0001'.
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches where brn_key = '0001 '")), 1);
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches where brn_key = '0001'")), 1);
    try {
        // '0001 ' after '0001' must be refused as the same key, and refused as a Unique error, not
        // as some other failure.
        db.exec(branchRow("'0001 '", 2, QStringLiteral("Two")));
        QFAIL("a key with a trailing blank is the same key");
    } catch (const StoreError& error) {
        QCOMPARE(int(error.kind()), int(StoreErrorKind::Unique));
    }
}

void TestEngineSemantics::boundDateFindsAStoredDateWithItsBlank()
{
    BookInstallation installation;
    Connection& db = installation.db();
    db.execInTransaction(voucherOf(QStringLiteral("1")));
    // The voucher stores its date as '2018/12/31 '; a bound parameter with the blank and one
    // without must each find it.
    for (const char* bound : {"2018/12/31", "2018/12/31 "}) {
        QSqlQuery query = db.query(QStringLiteral("select count(*) from QorAccTransHed where ach_dat <= ?"),
                                   {QString::fromLatin1(bound)});
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toLongLong(), 1);
    }
    // In plain byte order '2018/12/31 ' sorts after '2018/12/31', so a hit with <= shows the blank
    // is ignored, and no hit with < on the next line shows the two are equal rather than one
    // earlier.
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorAccTransHed where ach_dat <= '2018/12/31'")), 1);
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorAccTransHed where ach_dat < '2018/12/31'")), 0);
}

void TestEngineSemantics::likeIgnoresTheCaseOfAsciiOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pattern");
    // found is the number of rows the pattern must match.
    QTest::addColumn<qint64>("found");
    QTest::newRow("upper finds lower") << "abc"
                                       << "%ABC%" << qint64(1);
    // With no wildcard, 'abc' must match the whole of 'ABC'.
    QTest::newRow("lower finds upper") << "ABC"
                                       << "abc" << qint64(1);
    // É and é differ only in a case outside ASCII, so they must not match.
    QTest::newRow("accented letters keep their case") << QString::fromUtf8("É") << QString::fromUtf8("é") << qint64(0);
    // No escape character is in force: the backslash in the pattern matches the stored backslash
    // as a plain character.
    QTest::newRow("a backslash is a backslash") << "a\\b"
                                                << "a\\b" << qint64(1);
    // Arabic has no case; the wildcards find the middle letter.
    QTest::newRow("Arabic") << QString::fromUtf8("فرع") << QString::fromUtf8("%ر%") << qint64(1);
}

void TestEngineSemantics::likeIgnoresTheCaseOfAsciiOnly()
{
    QFETCH(QString, stored);
    QFETCH(QString, pattern);
    QFETCH(qint64, found);
    BookInstallation installation;
    Connection& db = installation.db();
    db.exec(branchRow("'0001'", 1, stored));
    QCOMPARE(
        count(db, QStringLiteral("select count(*) from QorBranches where brn_eng like %1").arg(sql::text(pattern))),
        found);
}

// As the search windows filter a number column by what was typed.
void TestEngineSemantics::likeFindsANumberByItsDigits()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // Branch numbers 1, 12 and 3: the digit 1 is in the first two, so like finds 2 rows and not
    // like leaves only 3.
    db.execInTransaction(
        {branchRow("'0001'", 1, "One"), branchRow("'0012'", 12, "Twelve"), branchRow("'0003'", 3, "Three")});
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches where brn_num like ") + sql::likeContains("1")),
             2);
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches b where b.brn_num not like ")
                           + sql::likeContains("1")),
             1);
}

void TestEngineSemantics::largeAmountsSumExactly_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint64>("tenThousandths");
    // 214748.3648 × 10000 = 2147483648, one past the largest signed 32-bit integer.
    QTest::newRow("past 32 bits in ten-thousandths") << "214748.3648" << qint64(2147483648LL);
    QTest::newRow("the largest amount a window takes") << "99999999.9999" << qint64(999999999999LL);
    // 0.00005 × 10000 = 0.5, which must come out as 1.
    QTest::newRow("half a ten-thousandth rounds away from zero") << "0.00005" << qint64(1);
}

// The day totals keep whole ten-thousandths; the trial balance adds them and the lines alike.
void TestEngineSemantics::largeAmountsSumExactly()
{
    QFETCH(QString, amount);
    QFETCH(qint64, tenThousandths);
    BookInstallation installation;
    Connection& db = installation.db();
    db.execInTransaction(voucherOf(amount));
    // The day-balance rows are read as whole integers and compared as they are: the debit lands on
    // 1101 and the credit on 3101.
    QCOMPARE(count(db, QStringLiteral("select adb_dr from QorAccDayBal where adb_L1 = 1101")), tenThousandths);
    QCOMPARE(count(db, QStringLiteral("select adb_cr from QorAccDayBal where adb_L1 = 3101")), tenThousandths);
    // The view's sum is scaled and rounded here, so 214748.3648 must give 2147483648 with no loss.
    QCOMPARE(count(db, QStringLiteral("select CAST(round(sum(acd_dr) * 10000) AS BIGINT) from vwQorAccDayTotals")),
             tenThousandths);
    // The dialect's tenThousandths expression is applied to each line before the sum, so the lines
    // and the day totals must agree.
    QCOMPARE(count(db, QStringLiteral("select sum(%1) from vwQorAccTransHedDet")
                           .arg(db.dialect().tenThousandths(QStringLiteral("acd_dr")))),
             tenThousandths);
}

void TestEngineSemantics::limitsAreRefusedAlike_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("a 16-bit column given 40,000")
        << "insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne) values (1, 1, 40000, 1)";
    QTest::newRow("a branch key of five characters")
        << "insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('00001', 1, 'a ', 'b ')";
}

void TestEngineSemantics::limitsAreRefusedAlike()
{
    QFETCH(QString, statement);
    BookInstallation installation;
    Connection& db = installation.db();
    try {
        db.exec(statement);
        QFAIL("stored past its limit");
    } catch (const StoreError& error) {
        // Both kinds of overflow must be reported alike, as a Check error.
        QCOMPARE(int(error.kind()), int(StoreErrorKind::Check));
    }
    // After the refusal the branch table is still empty.
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches")), 0);
}

void TestEngineSemantics::textsComeBackAsStored()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // A quote, a semicolon, a comment dash and double quotes must all pass through sql::text as
    // plain characters.
    const QString typed = QStringLiteral("O'Neil; drop table QorBranches; -- \"x\"");
    db.exec(branchRow("'0001'", 1, typed));
    // Read back, the name carries one trailing blank, so 'abc' returns as 'abc '; the equality on
    // the next line finds it by the text without its blank.
    QCOMPARE(db.scalar(QStringLiteral("select brn_eng from QorBranches")).toString(), typed + u' ');
    QCOMPARE(count(db, QStringLiteral("select count(*) from QorBranches where brn_eng = %1").arg(sql::text(typed))), 1);
}

void TestEngineSemantics::aSecondStatementIsRefused()
{
    BookInstallation installation;
    Connection& db = installation.db();
    const QString twoStatements = QStringLiteral("select 1; create table stolen (a integer)");
    // exec and query must each throw on a text holding two statements.
    QVERIFY_THROWS_EXCEPTION(StoreError, db.exec(twoStatements));
    QVERIFY_THROWS_EXCEPTION(StoreError, db.query(twoStatements));
    // The table the second statement would create must not exist, so neither call ran it.
    QVERIFY(!db.holds(QStringLiteral("stolen")));
}

QTEST_GUILESS_MAIN(TestEngineSemantics)
#include "tst_enginesemantics.moc"
