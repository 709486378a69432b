// The totals per account, branch and day that the database keeps beside the voucher lines:
// after any order of writes they hold exactly what summing the lines view gives.
#include "BookInstallation.h"
#include "EngineInspection.h"
#include "Schema.h"
#include "Store.h"

#include <QtTest>

namespace {

// Builds a header insert whose ach_key is the branch, type and number zero-padded to 4, 4 and 6
// digits: header(1, 1, 2, ...) gives key 00010001000002. The date is stored as given, in the
// yyyy/mm/dd form that the expected rows use.
QString header(int branch, int type, int number, const char* date)
{
    return QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_dat)"
                          " values ('%1', %2, %3, %4, '%5')")
        .arg(QStringLiteral("%1%2%3")
                 .arg(branch, 4, 10, QChar(u'0'))
                 .arg(type, 4, 10, QChar(u'0'))
                 .arg(number, 6, 10, QChar(u'0')))
        .arg(branch)
        .arg(type)
        .arg(number)
        .arg(QLatin1String(date));
}

QString line(int branch, int type, int number, int lineNumber, int account, const char* debit, const char* credit)
{
    return QStringLiteral(
               "insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, acd_L4,"
               " acd_dr, acd_cr) values (%1, %2, %3, %4, %5, 1, 0, 0, %6, %7)")
        .arg(branch)
        .arg(type)
        .arg(number)
        .arg(lineNumber)
        .arg(account)
        .arg(QLatin1String(debit), QLatin1String(credit));
}

// Each row as "branch date account debit credit lines", amounts in ten-thousandths.
QStringList rows(Connection& db, const QString& select)
{
    QStringList texts;
    for (const Record& row : db.select(select)) {
        QStringList values;
        for (int column = 0; column < row.count(); ++column)
            values << row.value(column).toString().trimmed();
        texts << values.join(u' ');
    }
    return texts;
}

QStringList fromLines(Connection& db)
{
    // Groups the lines view by branch, day and account, rounding each line to ten-thousandths
    // before summing: 100.125 and 0.0001 give 1001250 + 1 = 1001251.
    return rows(db, QStringLiteral(
                        "SELECT ach_brn, ach_dat, acd_L1 || '-' || acd_L2, SUM(CAST(round(acd_dr * 10000) AS INTEGER)),"
                        " SUM(CAST(round(acd_cr * 10000) AS INTEGER)), COUNT(*) FROM vwQorAccTransHedDet"
                        " GROUP BY ach_brn, ach_dat, acd_L1, acd_L2 ORDER BY ach_brn, ach_dat, acd_L1, acd_L2"));
}

QStringList fromTotals(Connection& db)
{
    // Reads the kept totals in the same shape as fromLines, rounding only the stored sums;
    // adb_lines is the kept count of lines.
    return rows(
        db, QStringLiteral("SELECT ach_brn, ach_dat, acd_L1 || '-' || acd_L2, CAST(round(acd_dr * 10000) AS INTEGER),"
                           " CAST(round(acd_cr * 10000) AS INTEGER), adb_lines FROM vwQorAccDayTotals"
                           " ORDER BY ach_brn, ach_dat, acd_L1, acd_L2"));
}

// Each day's running sums of its account in its branch, as the lines give them.
QStringList runningFromLines(Connection& db)
{
    // Sums each day per branch and account first; the window then adds up that branch and
    // account's days in date order. Days of 5, 7 and 1 on 03/01, 03/05 and 03/09 give running
    // debits of 50000, 120000 and 130000.
    return rows(db, QStringLiteral(
                        "SELECT brn, dat, acc, CAST(SUM(dr) OVER days AS BIGINT), CAST(SUM(cr) OVER days AS BIGINT),"
                        " CAST(SUM(n) OVER days AS BIGINT) FROM"
                        " (SELECT ach_brn AS brn, ach_dat AS dat, acd_L1 || '-' || acd_L2 AS acc,"
                        " SUM(CAST(round(acd_dr * 10000) AS INTEGER)) AS dr, SUM(CAST(round(acd_cr * 10000) AS"
                        " INTEGER)) AS cr, COUNT(*) AS n FROM vwQorAccTransHedDet GROUP BY ach_brn, ach_dat, acd_L1,"
                        " acd_L2) AS days WINDOW days AS (PARTITION BY brn, acc ORDER BY dat) ORDER BY brn, dat, acc"));
}

// The same as the day totals keep them, for the days that hold lines.
QStringList runningFromTotals(Connection& db)
{
    // Days whose kept line count is zero are left out, so a day emptied by a move or a delete is
    // not compared.
    return rows(db,
                QStringLiteral("SELECT adb_brn, adb_dat, adb_L1 || '-' || adb_L2, adb_rdr, adb_rcr, adb_rlines"
                               " FROM QorAccDayBal WHERE adb_lines <> 0 ORDER BY adb_brn, adb_dat, adb_L1, adb_L2"));
}

// Accounts with lines in a branch that the keys do not list.
int unlistedKeys(Connection& db)
{
    // Zero means every account with a line in a branch has a row in QorAccDayKeys, matched on all
    // four levels and the branch.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM vwQorAccTransHedDet l WHERE NOT EXISTS (SELECT 1 FROM"
                               " QorAccDayKeys k WHERE k.adk_L1 = l.acd_L1 AND k.adk_L2 = l.acd_L2 AND"
                               " k.adk_L3 = l.acd_L3 AND k.adk_L4 = l.acd_L4 AND k.adk_brn = l.ach_brn)"))
        .toInt();
}

} // namespace

class TestDayTotals : public QObject {
    Q_OBJECT
private slots:
    void totalsFollowEveryWrite_data();
    void totalsFollowEveryWrite();
    void anOlderBookIsBroughtUpToDate_data();
    void anOlderBookIsBroughtUpToDate();
    void aDamagedBookIsMendedWhole_data();
    void aDamagedBookIsMendedWhole();
    void whatCannotBeMendedIsSaid();
    void anUpgradeStoppedLeavesTheBookAsItWas_data();
    void anUpgradeStoppedLeavesTheBookAsItWas();
};

void TestDayTotals::totalsFollowEveryWrite_data()
{
    QTest::addColumn<QStringList>("writes"); // each entry one transaction of ";"-separated statements
    QTest::addColumn<QStringList>("expected");

    // Voucher 1 moves 100.125 from 3101 to 1101; voucher 2 moves 0.0001 the same way on the same
    // day.
    const QString voucher1 = header(1, 1, 1, "2026/03/01") + u';' + line(1, 1, 1, 1, 1101, "100.125", "0") + u';'
                             + line(1, 1, 1, 2, 3101, "0", "100.125");
    const QString voucher2 = header(1, 1, 2, "2026/03/01") + u';' + line(1, 1, 2, 1, 1101, "0.0001", "0") + u';'
                             + line(1, 1, 2, 2, 3101, "0", "0.0001");
    // Together, each side holds 1001250 + 1 = 1001251 ten-thousandths from two lines.
    const QStringList both{"1 2026/03/01 1101-1 1001251 0 2", "1 2026/03/01 3101-1 0 1001251 2"};

    QTest::newRow("a day's vouchers add up, to the last ten-thousandth") << QStringList{voucher1, voucher2} << both;
    // The totals must catch up when the header arrives after its lines within the same
    // transaction.
    QTest::newRow("lines written before their header")
        << QStringList{line(1, 1, 1, 1, 1101, "5", "0") + u';' + line(1, 1, 1, 2, 3101, "0", "5") + u';'
                       + header(1, 1, 1, "2026/04/02")}
        << QStringList{"1 2026/04/02 1101-1 50000 0 1", "1 2026/04/02 3101-1 0 50000 1"};
    // Voucher 9 of branch 2 has no header, so the view yields no line and the totals must hold
    // nothing.
    QTest::newRow("lines without a header count for nothing")
        << QStringList{line(2, 1, 9, 1, 1101, "5", "0")} << QStringList{};
    // Moving voucher 2 to 03/05 leaves 1001250 in one line on 03/01 and its 1 on the new day.
    QTest::newRow("the date moves") << QStringList{voucher1, voucher2,
                                                   "update QorAccTransHed set ach_dat = '2026/03/05' where ach_num = 2"}
                                    << QStringList{"1 2026/03/01 1101-1 1001250 0 1", "1 2026/03/01 3101-1 0 1001250 1",
                                                   "1 2026/03/05 1101-1 1 0 1", "1 2026/03/05 3101-1 0 1 1"};
    // The header is renumbered before its lines, so for a moment the lines belong to no header;
    // the totals must still end where they began.
    QTest::newRow("a voucher renumbered, header first")
        << QStringList{voucher1, "update QorAccTransHed set ach_num = 7, ach_key = '00010001000007' where ach_num = 1;"
                                 "update QorAccTransDet set acd_num = 7 where acd_num = 1"}
        << QStringList{"1 2026/03/01 1101-1 1001250 0 1", "1 2026/03/01 3101-1 0 1001250 1"};
    // The lines are deleted and written again with 7 on 1102, so 1101 disappears and 3101 falls to
    // 70000.
    QTest::newRow("an edit rewrites the lines")
        << QStringList{voucher1, "delete from QorAccTransDet where acd_num = 1;" + line(1, 1, 1, 1, 1102, "7", "0")
                                     + u';' + line(1, 1, 1, 2, 3101, "0", "7")}
        << QStringList{"1 2026/03/01 1102-1 70000 0 1", "1 2026/03/01 3101-1 0 70000 1"};
    // Account and amount change in one update: the old 1101 figure leaves, and 1 (10000) lands on
    // 1102.
    QTest::newRow("a line's account and amount change")
        << QStringList{voucher1, "update QorAccTransDet set acd_L1 = 1102, acd_dr = 1 where acd_lne = 1"}
        << QStringList{"1 2026/03/01 1102-1 10000 0 1", "1 2026/03/01 3101-1 0 1001250 1"};
    // Only the credit column changes, so the debit side must stay as it was.
    QTest::newRow("only a line's credit changes")
        << QStringList{voucher1, "update QorAccTransDet set acd_cr = 60.5 where acd_num = 1 and acd_lne = 2"}
        << QStringList{"1 2026/03/01 1101-1 1001250 0 1", "1 2026/03/01 3101-1 0 605000 1"};
    // 0.3 * 10000 is 2999.99...; a sum that cut instead of rounding would lose a ten-thousandth a line.
    QTest::newRow("amounts not exact in binary, rounded to the nearest ten-thousandth")
        << QStringList{header(1, 1, 3, "2026/05/04") + u';' + line(1, 1, 3, 1, 1101, "0.3", "0") + u';'
                       + line(1, 1, 3, 2, 1101, "0.7", "0") + u';' + line(1, 1, 3, 3, 1102, "1234.56", "0") + u';'
                       + line(1, 1, 3, 4, 1102, "19.99", "0") + u';' + line(1, 1, 3, 5, 3101, "0", "1255.55")}
        << QStringList{"1 2026/05/04 1101-1 10000 0 2", "1 2026/05/04 1102-1 12545500 0 2",
                       "1 2026/05/04 3101-1 0 12555500 1"};
    // Deleting the header before its lines removes voucher 1; voucher 2's 1 remains.
    QTest::newRow("a voucher deleted, header first")
        << QStringList{voucher1, voucher2,
                       "delete from QorAccTransHed where ach_num = 1; delete from QorAccTransDet where acd_num = 1"}
        << QStringList{"1 2026/03/01 1101-1 1 0 1", "1 2026/03/01 3101-1 0 1 1"};
    // Deleting the lines first and then the header leaves nothing at all.
    QTest::newRow("a voucher deleted, lines first")
        << QStringList{voucher1,
                       "delete from QorAccTransDet where acd_num = 1; delete from QorAccTransHed where ach_num = 1"}
        << QStringList{};
    // The same accounts on the same day in branch 2 keep figures apart from branch 1.
    QTest::newRow("branches and days apart")
        << QStringList{voucher1, header(2, 1, 1, "2026/03/01") + u';' + line(2, 1, 1, 1, 1101, "3", "0") + u';'
                                     + line(2, 1, 1, 2, 3101, "0", "3")}
        << QStringList{"1 2026/03/01 1101-1 1001250 0 1", "1 2026/03/01 3101-1 0 1001250 1",
                       "2 2026/03/01 1101-1 30000 0 1", "2 2026/03/01 3101-1 0 30000 1"};

    // Written out of date order: each later day's running sums must take in the earlier day.
    const auto voucherOn = [](int number, const char* date, const char* amount) {
        // Each voucher moves its amount from 3101 to 1101 in two lines.
        return header(1, 1, number, date) + u';' + line(1, 1, number, 1, 1101, amount, "0") + u';'
               + line(1, 1, number, 2, 3101, "0", amount);
    };
    // Voucher 3 on 03/01 arrives after 03/05 and 03/09 are already kept, so their running debits
    // must grow by its 2: 20000, 70000, 140000.
    QTest::newRow("a voucher dated before days already kept")
        << QStringList{voucherOn(1, "2026/03/05", "5"), voucherOn(2, "2026/03/09", "7"),
                       voucherOn(3, "2026/03/01", "2")}
        << QStringList{"1 2026/03/01 1101-1 20000 0 1", "1 2026/03/01 3101-1 0 20000 1",
                       "1 2026/03/05 1101-1 50000 0 1", "1 2026/03/05 3101-1 0 50000 1",
                       "1 2026/03/09 1101-1 70000 0 1", "1 2026/03/09 3101-1 0 70000 1"};
    // After both moves the days are 02/27 (1), 03/05 (7) and 03/07 (5); 03/01 and 03/09 keep no
    // lines and drop out of the rows.
    QTest::newRow("a voucher moved past a later day, and back before the first")
        << QStringList{voucherOn(1, "2026/03/01", "5"), voucherOn(2, "2026/03/05", "7"),
                       voucherOn(3, "2026/03/09", "1"),
                       "update QorAccTransHed set ach_dat = '2026/03/07' where ach_num = 1",
                       "update QorAccTransHed set ach_dat = '2026/02/27' where ach_num = 3"}
        << QStringList{"1 2026/02/27 1101-1 10000 0 1", "1 2026/02/27 3101-1 0 10000 1",
                       "1 2026/03/05 1101-1 70000 0 1", "1 2026/03/05 3101-1 0 70000 1",
                       "1 2026/03/07 1101-1 50000 0 1", "1 2026/03/07 3101-1 0 50000 1"};
    // A debit of 8 against a credit of 7 on 03/05 makes running debits and credits differ from
    // that day on.
    QTest::newRow("the first day's voucher deleted and an earlier line's amount changed")
        << QStringList{voucherOn(1, "2026/03/01", "5"), voucherOn(2, "2026/03/05", "7"),
                       voucherOn(3, "2026/03/09", "1"),
                       "delete from QorAccTransDet where acd_num = 1; delete from QorAccTransHed where ach_num = 1",
                       "update QorAccTransDet set acd_dr = 8 where acd_num = 2 and acd_lne = 1"}
        << QStringList{"1 2026/03/05 1101-1 80000 0 1", "1 2026/03/05 3101-1 0 70000 1",
                       "1 2026/03/09 1101-1 10000 0 1", "1 2026/03/09 3101-1 0 10000 1"};
    // Header and lines of voucher 1 both move to branch 2, taking its 03/01 figures out of branch
    // 1's running sums.
    QTest::newRow("an early voucher moved to another branch")
        << QStringList{voucherOn(1, "2026/03/01", "5"), voucherOn(2, "2026/03/05", "7"),
                       "update QorAccTransHed set ach_brn = 2, ach_key = '00020001000001' where ach_num = 1;"
                       "update QorAccTransDet set acd_brn = 2 where acd_num = 1"}
        << QStringList{"1 2026/03/05 1101-1 70000 0 1", "1 2026/03/05 3101-1 0 70000 1",
                       "2 2026/03/01 1101-1 50000 0 1", "2 2026/03/01 3101-1 0 50000 1"};
}

void TestDayTotals::totalsFollowEveryWrite()
{
    QFETCH(QStringList, writes);
    QFETCH(QStringList, expected);
    BookInstallation installation;
    Connection& db = installation.db();
    for (const QString& write : writes)
        db.execInTransaction(write.split(u';', Qt::SkipEmptyParts));
    // Both sources must give the expected rows and the running sums must agree, so keeping a day
    // right while its later running sums go stale still fails.
    QCOMPARE(fromTotals(db), expected);
    QCOMPARE(fromLines(db), expected);
    QCOMPARE(runningFromTotals(db), runningFromLines(db));
    QCOMPARE(unlistedKeys(db), 0);
}

void TestDayTotals::anOlderBookIsBroughtUpToDate_data()
{
    QTest::addColumn<bool>("serialsTwice"); // stored before serials were kept unique
    QTest::newRow("a sound book") << false;
    QTest::newRow("a book with a serial stored twice") << true;
}

// A book made before the day totals and the later indexes: the upgrade adds them, fills the
// totals from the lines already there, and a second run changes nothing. A unique index its
// rows break is left out; the rest is still done.
void TestDayTotals::anOlderBookIsBroughtUpToDate()
{
    QFETCH(bool, serialsTwice);
    BookInstallation installation;
    Connection& db = installation.db();
    // Removes the day totals with their triggers and views, the keys, the later indexes and
    // QorBookSettings, leaving only what a book made before them holds.
    db.execInTransaction(
        engine::drops(db, {"DROP VIEW vwQorAccDayTotals", "DROP TRIGGER trDetAdded", "DROP TRIGGER trDetRemoved",
                           "DROP TRIGGER trDetChanged", "DROP TRIGGER trHedAdded", "DROP TRIGGER trHedRemoved",
                           "DROP TRIGGER trHedChanged", "DROP VIEW vwQorAccDayRunning", "DROP VIEW vwQorAccDayKeys",
                           "DROP TABLE QorAccDayKeys", "DROP TABLE QorAccDayBal", "DROP INDEX ixHedSrl",
                           "DROP INDEX ixDetLevels", "DROP TABLE QorBookSettings"}));
    db.execInTransaction(
        {header(1, 1, 1, "2026/03/01"), line(1, 1, 1, 1, 1101, "100.125", "0"), line(1, 1, 1, 2, 3101, "0", "100.125"),
         header(1, 1, 2, "2026/03/02"), line(1, 1, 2, 1, 1101, "3", "0"), line(1, 1, 2, 2, 3101, "0", "3"),
         // The same accounts on the same day in a second branch: each keeps its own figures.
         header(2, 1, 1, "2026/03/01"), line(2, 1, 1, 1, 1101, "7", "0"), line(2, 1, 1, 2, 3101, "0", "7")});
    if (serialsTwice)
        db.exec("update QorAccTransHed set ach_srl = 5");
    // The expected figures are taken from the lines before the upgrade touches anything.
    const QStringList expected = fromLines(db);
    QVERIFY(expected.contains("1 2026/03/01 1101-1 1001250 0 1"));
    QVERIFY(expected.contains("2 2026/03/01 1101-1 70000 0 1"));

    const QStringList problems = upgradeDatabase(db);
    // A second run must report the same problems and change nothing.
    QCOMPARE(upgradeDatabase(db), problems);
    QCOMPARE(problems.size(), serialsTwice ? 1 : 0);
    if (serialsTwice)
        QVERIFY2(problems.first().startsWith(
                     QStringLiteral("The index ixHedSrl could not be made: ")
                     + engine::words(db, "UNIQUE constraint failed", "ERROR:  could not create unique index")),
                 qPrintable(problems.first()));
    QCOMPARE(fromTotals(db), expected);
    const auto exists = [&db](const char* name) { return db.holds(QLatin1String(name)); };
    QVERIFY(exists("ixDetLevels"));
    QVERIFY(exists("QorBookSettings")); // made empty: the books are open, as before
    QCOMPARE(exists("ixHedSrl"), !serialsTwice);
    QCOMPARE(runningFromTotals(db), runningFromLines(db));
    QCOMPARE(unlistedKeys(db), 0);
    // The totals are kept from now on.
    db.execInTransaction({header(1, 1, 9, "2026/03/01"), line(1, 1, 9, 1, 1101, "1", "0")});
    QCOMPARE(fromTotals(db), fromLines(db));
    QCOMPARE(runningFromTotals(db), runningFromLines(db));
}

void TestDayTotals::aDamagedBookIsMendedWhole_data()
{
    QTest::addColumn<QStringList>("damage"); // one transaction, then the book is opened again
    QTest::newRow("the totals table dropped") << QStringList{"DROP TABLE QorAccDayBal"};
    QTest::newRow("a trigger dropped, and a line changed uncounted") << QStringList{
        "DROP TRIGGER trDetChanged", "update QorAccTransDet set acd_dr = 9 where acd_num = 1 and acd_lne = 1"};
    QTest::newRow("an index of the totals dropped") << QStringList{"DROP INDEX ixDayBal"};
    QTest::newRow("the keys of the running sums dropped")
        << QStringList{"DROP VIEW vwQorAccDayKeys", "DROP TABLE QorAccDayKeys"};
    QTest::newRow("the totals view dropped") << QStringList{"DROP VIEW vwQorAccDayTotals"};
    QTest::newRow("the lines view dropped") << QStringList{"DROP VIEW vwQorAccTransHedDet"};
    QTest::newRow("an index of the lines dropped") << QStringList{"DROP INDEX ixDetAccount"};
}

// Whatever part of the day totals or the schema's derived objects is lost, the next start makes
// the book whole again: every object back, the totals those of the lines, and saves counted.
void TestDayTotals::aDamagedBookIsMendedWhole()
{
    QFETCH(QStringList, damage);
    BookInstallation installation;
    Connection& db = installation.db();
    db.execInTransaction({header(1, 1, 1, "2026/03/01"), line(1, 1, 1, 1, 1101, "100.125", "0"),
                          line(1, 1, 1, 2, 3101, "0", "100.125"), header(2, 1, 1, "2026/03/01"),
                          line(2, 1, 1, 1, 1101, "7", "0"), line(2, 1, 1, 2, 3101, "0", "7")});
    // The whole book's object list, to compare against after mending.
    const QStringList sound = engine::schemaObjects(db);
    db.execInTransaction(engine::drops(db, damage));

    // Mending reports no problem, because everything dropped can be made again from the lines and
    // the schema.
    QCOMPARE(upgradeDatabase(db), QStringList());
    QCOMPARE(engine::schemaObjects(db), sound);
    QCOMPARE(fromTotals(db), fromLines(db));
    // Writes after mending must be counted too: branch 2's credit set to 8 must show as 80000.
    db.execInTransaction({header(1, 1, 9, "2026/03/01"), line(1, 1, 9, 1, 1101, "1", "0"),
                          "update QorAccTransDet set acd_cr = 8 where acd_brn = 2 and acd_lne = 2"});
    QCOMPARE(fromTotals(db), fromLines(db));
    QCOMPARE(runningFromTotals(db), runningFromLines(db));
    QVERIFY(fromTotals(db).contains("2 2026/03/01 3101-1 0 80000 1"));
}

// A table lost with its rows cannot be made from anything else: the start says which, and still
// mends what it can.
void TestDayTotals::whatCannotBeMendedIsSaid()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // QorAccDescr held rows that nothing else can give back, while QorAccDayBal can be refilled
    // from the lines.
    db.execInTransaction(engine::drops(db, {"DROP TABLE QorAccDescr", "DROP TABLE QorAccDayBal"}));
    QCOMPARE(upgradeDatabase(db),
             QStringList{"The book has lost its table QorAccDescr; restore the book from a copy."});
    // The totals table is back even though the other loss was reported.
    QVERIFY(db.holds("QorAccDayBal"));
}

void TestDayTotals::anUpgradeStoppedLeavesTheBookAsItWas_data()
{
    QTest::addColumn<int>("stopAt"); // the call of the progress that answers false; 0: none does
    QTest::newRow("summed to the end, part by part") << 0;
    QTest::newRow("stopped before the first part") << 1;
    QTest::newRow("stopped after the first part") << 2;
    QTest::newRow("stopped after the last part") << 6;
}

// The day totals of an older book are summed by parts of the accounts, each part told to the
// progress; a stop anywhere rolls the whole step back, and the next start does it all.
void TestDayTotals::anUpgradeStoppedLeavesTheBookAsItWas()
{
    QFETCH(int, stopAt);
    BookInstallation installation;
    Connection& db = installation.db();
    // Four first-level accounts (parts of one account each) and a line with no account at all.
    db.execInTransaction({header(1, 1, 1, "2026/03/01"), line(1, 1, 1, 1, 1101, "100.125", "0"),
                          line(1, 1, 1, 2, 3101, "0", "100.125"), header(1, 1, 2, "2026/03/02"),
                          line(1, 1, 2, 1, 1102, "3", "0"), line(1, 1, 2, 2, 2101, "0", "3"),
                          line(1, 1, 2, 3, 2101, "0", "0"), header(2, 1, 1, "2026/03/01"),
                          line(2, 1, 1, 1, 1101, "7", "0"), line(2, 1, 1, 2, 3101, "0", "7"),
                          "update QorAccTransDet set acd_L1 = NULL where acd_num = 2 and acd_lne = 3"});
    // Only the totals table, its triggers and its view are removed, so the upgrade has to sum the
    // lines already there.
    db.execInTransaction(
        engine::drops(db, {"DROP VIEW vwQorAccDayTotals", "DROP TRIGGER trDetAdded", "DROP TRIGGER trDetRemoved",
                           "DROP TRIGGER trDetChanged", "DROP TRIGGER trHedAdded", "DROP TRIGGER trHedRemoved",
                           "DROP TRIGGER trHedChanged", "DROP TABLE QorAccDayBal"}));
    // The schema and figures before the upgrade, to show that a stopped upgrade leaves both as
    // they were.
    const QStringList older = engine::schemaObjects(db);
    const QStringList figures = fromLines(db);

    QList<qint64> told;
    qint64 total = -1;
    // The progress receives the lines done and the lines in all, and answers false on call number
    // stopAt. With stopAt 0 it never stops, because the list already holds one entry at the first
    // call.
    const QStringList problems = upgradeDatabase(db, [&](qint64 done, qint64 lines) {
        told << done;
        total = lines;
        return told.size() != stopAt;
    });
    // A stop is not reported as a problem: the list stays empty either way.
    QCOMPARE(problems, QStringList());
    // Seven lines: two in voucher 1, three in voucher 2 and two in branch 2.
    QCOMPARE(total, 7);
    if (stopAt == 0) {
        // Before the first part, then after each: no account, 1101, 1102, 2101, 3101 (the line
        // without an account first or last, as the engine orders a null).
        QCOMPARE(told.size(), 6);
        QCOMPARE(told.first(), 0);
        // The last call comes after all seven lines are summed.
        QCOMPARE(told.last(), 7);
        QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
        QCOMPARE(fromTotals(db), figures);
        return;
    }
    QCOMPARE(told.size(), stopAt);
    // Whatever the call that stopped it, even after the last part, the schema is as it was before
    // the upgrade began.
    QCOMPARE(engine::schemaObjects(db), older);
    QCOMPARE(fromLines(db), figures);
    // A run without a progress callback then does the whole step.
    QCOMPARE(upgradeDatabase(db), QStringList());
    QCOMPARE(fromTotals(db), figures);
}

QTEST_GUILESS_MAIN(TestDayTotals)
#include "tst_daytotals.moc"
