// The book check: a sound demo book gives nothing; a book broken by hand against one rule gives
// that rule, naming the keys of what breaks it; the day totals are summed again on demand.
#include "BookCheck.h"
#include "BookInstallation.h"
#include "EngineInspection.h"
#include "Store.h"

#include <QtTest>

namespace {

// What the broken statements may name, read from the demo book: {B} {T} {N} the first journal
// voucher's branch, type and number, {S} its serial, {K} its serial key, {N2} another journal
// voucher of its branch, {R} its first line's row id, {ID} the line's row id column, {L1} ...
// {L4} that line's account, {D} its day.
QString filled(QString statement, const QHash<QString, QString>& values)
{
    // Each placeholder is matched together with its braces, so replacing {N} never touches {N2},
    // because "{N}" is not a substring of "{N2}"; a placeholder without a value stays in the
    // statement unchanged.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        statement.replace(u'{' + value.key() + u'}', value.value());
    return statement;
}

// Picks the first type-1 voucher by ach_key and its first debit line by acd_lne, then returns the
// values that the broken statements and the expected keys fill in through filled(); front() relies
// on the demo book holding such a voucher and such a line.
QHash<QString, QString> victim(Connection& db)
{
    const Record header = db.select("select ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat from"
                                    " QorAccTransHed where ach_typ = 1 order by ach_key")
                              .front();
    const QString branch = header.text("ach_brn");
    // The row id column comes from the dialect, so the same statements single out one line on
    // either engine.
    const QString id = db.dialect().rowIdColumn();
    // Branch and voucher number go into the SQL unquoted, as numbers, while the row id is selected
    // under the alias line_id so that the record can read it by one fixed name.
    const Record line = db.select(QStringLiteral("select %1 AS line_id, acd_L1, acd_L2, acd_L3, acd_L4 from"
                                                 " QorAccTransDet where acd_brn = %2 and acd_typ = 1 and acd_num = %3"
                                                 " and acd_dr > 0 order by acd_lne")
                                      .arg(id, branch, header.text("ach_num")))
                            .front();
    // K and D are trimmed because the statements write them inside quotes ('{K}', '{D}'); N2 is
    // the branch's highest type-1 voucher number, which the serial-twice row gives the first
    // voucher's serial and key so that two vouchers share them.
    return {
        {"B", branch},
        {"T", header.text("ach_typ")},
        {"N", header.text("ach_num")},
        {"S", header.text("ach_srl")},
        {"K", header.text("ach_srlkey").trimmed()},
        {"D", header.text("ach_dat").trimmed()},
        {"N2",
         db.scalar(
               QStringLiteral("select max(ach_num) from QorAccTransHed where ach_typ = 1 and ach_brn = %1").arg(branch))
             .toString()},
        {"ID", id},
        {"R", line.text("line_id")},
        {"L1", line.text("acd_L1")},
        {"L2", line.text("acd_L2")},
        {"L3", line.text("acd_L3")},
        {"L4", line.text("acd_L4")}};
}

// Turns each finding into its text line through findingLine, so that a failed check prints every
// finding; no findings give an empty list.
QStringList described(const QList<BookFinding>& findings)
{
    QStringList lines;
    for (const BookFinding& finding : findings)
        lines << findingLine(finding);
    return lines;
}

} // namespace

// Each slot builds its own installation, so a book broken by one test never reaches another.
class TestBookCheck : public QObject {
    Q_OBJECT
private slots:
    void aSoundBookGivesNothing();
    void eachBrokenRuleNamesItsKeys_data();
    void eachBrokenRuleNamesItsKeys();
    void findingsOfOneRuleAreCapped();
    void damagedStorageIsFound();
    void repairSumsTheDayTotalsAgain();
};

// On a server with amcheck installed in the book's database, every index of the book is
// checked by it too.
void TestBookCheck::aSoundBookGivesNothing()
{
    // The empty book checks the rules on tables with no rows, and the demo book checks them on
    // real data; both must give nothing.
    for (BookInstallation::Contents contents : {BookInstallation::Empty, BookInstallation::Demo}) {
        BookInstallation installation(contents);
        Connection& db = installation.db();
        // Only the demo installation gets the extension, so the empty book on a server is checked
        // without it.
        if (engine::isServer(db) && contents == BookInstallation::Demo)
            db.exec("CREATE EXTENSION IF NOT EXISTS amcheck");
        const QList<BookFinding> findings = checkBook(db);
        QVERIFY2(findings.isEmpty(), qPrintable(described(findings).join(u'\n')));
    }
}

void TestBookCheck::eachBrokenRuleNamesItsKeys_data()
{
    QTest::addColumn<QStringList>("breaks");
    QTest::addColumn<QStringList>("rules"); // every rule found, in the order listed
    QTest::addColumn<QString>("keys");      // what the first finding names

    // Several expected keys end mid-way, as with "debits " or "serial ", because the test compares
    // them as a prefix; the amounts and values after that point are not pinned.
    const QString voucher = QStringLiteral("branch {B}, type {T}, voucher {N}");
    const QString account = QStringLiteral("account {L1}-{L2}-{L3}-{L4}");
    // Adding 0.0001 to the one debit line chosen by its row id leaves the voucher out of balance
    // by the smallest step.
    QTest::newRow("a side raised by one ten-thousandth")
        << QStringList{"update QorAccTransDet set acd_dr = acd_dr + 0.0001 where {ID} = {R}"}
        << QStringList{bookRule::Unbalanced} << voucher + ", debits ";
    // Both lines go under voucher 9999, which the demo book is taken to lack, and their 5 debit
    // and 5 credit match; the expected keys count the two lines.
    QTest::newRow("lines of a voucher never saved")
        << QStringList{"insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, acd_L4,"
                       " acd_dr, acd_cr) values ({B}, 1, 9999, 1, {L1}, {L2}, {L3}, {L4}, 5, 0)",
                       "insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, acd_L4,"
                       " acd_dr, acd_cr) values ({B}, 1, 9999, 2, {L1}, {L2}, {L3}, {L4}, 0, 5)"}
        << QStringList{bookRule::LinesWithoutHeader} << "branch {B}, type 1, voucher 9999, lines 2";
    QTest::newRow("a voucher's lines taken away")
        << QStringList{"delete from QorAccTransDet where acd_brn = {B} and acd_typ = {T} and acd_num = {N}"}
        << QStringList{bookRule::HeaderWithoutLines} << voucher;
    // The same line is moved to a level-1 account, while the next row moves it to 1999-0-0-0; both
    // are found under PostedToSummary, and the keys tell the two cases apart as "a summary
    // account" and "not in the chart".
    QTest::newRow("a line posted to a level-1 account")
        << QStringList{"update QorAccTransDet set acd_L1 = 1000, acd_L2 = 0, acd_L3 = 0, acd_L4 = 0 where {ID} = {R}"}
        << QStringList{bookRule::PostedToSummary} << "account 1000-0-0-0, a summary account, lines 1";
    QTest::newRow("a line posted to no account of the chart")
        << QStringList{"update QorAccTransDet set acd_L1 = 1999, acd_L2 = 0, acd_L3 = 0, acd_L4 = 0 where {ID} = {R}"}
        << QStringList{bookRule::PostedToSummary} << "account 1999-0-0-0, not in the chart, lines 1";
    // Nulling the serial of the chosen voucher is expected to be named by its voucher keys
    // followed by "serial ".
    QTest::newRow("a serial taken away") << QStringList{"update QorAccTransHed set ach_srl = null where ach_brn = {B} "
                                                        "and ach_typ = {T} and ach_num = {N}"}
                                         << QStringList{bookRule::SerialMissing} << voucher + ", serial ";
    // The index is dropped first, so that the update can store serial S and key K on voucher N2
    // and leave two vouchers with one serial.
    QTest::newRow("a serial given twice in a branch")
        << QStringList{"DROP INDEX ixHedSrl",
                       "update QorAccTransHed set ach_srl = {S}, ach_srlkey = '{K}' where ach_brn = {B} and ach_typ = 1"
                       " and ach_num = {N2}"}
        << QStringList{bookRule::SerialTwice} << "branch {B}, serial {S}, vouchers 2";
    // Only the key changes, so the voucher still keeps serial {S}, and the keys name both the
    // serial and the key found.
    QTest::newRow("a serial key of another serial")
        << QStringList{"update QorAccTransHed set ach_srlkey = '0001000009999' where ach_brn = {B} and ach_typ = {T}"
                       " and ach_num = {N}"}
        << QStringList{bookRule::SerialKey} << voucher + ", serial {S}, serial key 0001000009999";
    // Flag 0 on 1000-0-0-0, an account with children, and flag 1 on the victim line's own account,
    // which has none, both break SummaryFlag.
    QTest::newRow("a summary account marked detail")
        << QStringList{"update QorAccounts set acc_typ = 0 where acc_L1 = 1000 and acc_L2 = 0"}
        << QStringList{bookRule::SummaryFlag} << "account 1000-0-0-0, flag 0, has children 1";
    QTest::newRow("a detail account marked summary")
        << QStringList{"update QorAccounts set acc_typ = 1 where acc_L1 = {L1} and acc_L2 = {L2} and acc_L3 = {L3}"
                       " and acc_L4 = {L4}"}
        << QStringList{bookRule::SummaryFlag} << account + ", flag 1, has children 0";
    // The expected keys of the "day total without lines" row show 10000000 read back as
    // 1,000.0000; changing a day total also breaks the running totals, so DayTotals is listed
    // first and RunningTotals after it.
    QTest::newRow("a day total raised by 1,000")
        << QStringList{"update QorAccDayBal set adb_dr = adb_dr + 10000000 where adb_L1 = {L1} and adb_L2 = {L2}"
                       " and adb_L3 = {L3} and adb_L4 = {L4} and adb_brn = {B} and adb_dat = '{D}'"}
        << QStringList{bookRule::DayTotals, bookRule::RunningTotals}
        << account + ", branch {B}, day {D}, lines' debits ";
    QTest::newRow("a day total missing")
        << QStringList{"delete from QorAccDayBal where adb_L1 = {L1} and adb_L2 = {L2} and adb_L3 = {L3}"
                       " and adb_L4 = {L4} and adb_brn = {B} and adb_dat = '{D}'"}
        << QStringList{bookRule::DayTotals, bookRule::RunningTotals}
        << account + ", branch {B}, day {D}, lines' debits ";
    // The inserted day is one on which no line posts, so the lines' side reads 0.0000 and 0 lines
    // against the day total's 1,000.0000 debits.
    QTest::newRow("a day total without lines")
        << QStringList{"insert into QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr, adb_cr,"
                       " adb_lines, adb_rdr, adb_rcr, adb_rlines) values ({L1}, {L2}, {L3}, {L4}, {B}, '1999/01/01', "
                       "10000000, 0, 1,"
                       " 10000000, 0, 1)"}
        << QStringList{bookRule::DayTotals, bookRule::RunningTotals}
        << account
               + ", branch {B}, day 1999/01/01, lines' debits 0.0000, credits 0.0000, lines 0, day total's "
                 "debits 1,000.0000";
    // Zero lines but a credit of 10000 breaks the day total even though the line count agrees.
    QTest::newRow("a day total of no lines holding an amount")
        << QStringList{"insert into QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr, adb_cr,"
                       " adb_lines, adb_rdr, adb_rcr, adb_rlines) values ({L1}, {L2}, {L3}, {L4}, {B}, '1999/01/01', "
                       "0, 10000, 0,"
                       " 0, 10000, 0)"}
        << QStringList{bookRule::DayTotals, bookRule::RunningTotals} << account + ", branch {B}, day 1999/01/01, ";
    // Only the line count is raised, and the amounts stay right.
    QTest::newRow("a day total counting a line too many")
        << QStringList{"update QorAccDayBal set adb_lines = adb_lines + 1 where adb_L1 = {L1} and adb_L2 = {L2}"
                       " and adb_L3 = {L3} and adb_L4 = {L4} and adb_brn = {B} and adb_dat = '{D}'"}
        << QStringList{bookRule::DayTotals, bookRule::RunningTotals} << account + ", branch {B}, day {D}, ";
    // Only the running columns change while the day's own sums still match the lines, so
    // RunningTotals is the only rule expected.
    QTest::newRow("a running sum raised by 1,000")
        << QStringList{"update QorAccDayBal set adb_rdr = adb_rdr + 10000000 where adb_L1 = {L1} and adb_L2 = {L2}"
                       " and adb_L3 = {L3} and adb_L4 = {L4} and adb_brn = {B} and adb_dat = '{D}'"}
        << QStringList{bookRule::RunningTotals} << account + ", branch {B}, day {D}, running debits ";
    QTest::newRow("a running line count one short")
        << QStringList{"update QorAccDayBal set adb_rlines = adb_rlines - 1 where adb_L1 = {L1} and adb_L2 = {L2}"
                       " and adb_L3 = {L3} and adb_L4 = {L4} and adb_brn = {B} and adb_dat = '{D}'"}
        << QStringList{bookRule::RunningTotals} << account + ", branch {B}, day {D}, running debits ";
    // Removing the account and branch from QorAccDayKeys is caught by RunningTotals alone, and the
    // keys run only as far as "day ".
    QTest::newRow("an account and branch missing from the keys")
        << QStringList{"delete from QorAccDayKeys where adk_L1 = {L1} and adk_L2 = {L2} and adk_L3 = {L3}"
                       " and adk_L4 = {L4} and adk_brn = {B}"}
        << QStringList{bookRule::RunningTotals} << account + ", branch {B}, day ";
    // Only a book written past the schema's checks holds more than 16 bits; the server's
    // columns cannot hold it at all.
    QTest::newRow("a note number past 16 bits")
        << QStringList{"PRAGMA ignore_check_constraints = ON",
                       "update QorAccTransDet set acd_notnum = 40000 where {ID} = {R}"}
        << QStringList{bookRule::OutOfRange} << "branch {B}, type {T}, voucher {N}, line ";
}

// Each row installs a fresh demo book, fills its statements from that book's values, breaks it,
// and then compares the rules found and the first finding's keys.
void TestBookCheck::eachBrokenRuleNamesItsKeys()
{
    QFETCH(QStringList, breaks);
    QFETCH(QStringList, rules);
    QFETCH(QString, keys);
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    if (engine::isServer(db) && breaks.first().startsWith(QLatin1String("PRAGMA")))
        QSKIP("The server keeps these columns in 16 bits: no book there can hold more");
    // The values are read before any statement runs, so they describe the book as it was
    // installed.
    const QHash<QString, QString> values = victim(db);
    // The statements run in the listed order, which matters where one of them, such as DROP INDEX,
    // makes the next one possible.
    for (const QString& statement : breaks)
        db.exec(filled(statement, values));

    const QList<BookFinding> findings = checkBook(db);
    // Each rule is kept once, in the order it first appears, so many findings under one rule
    // compare as a single entry against the expected list.
    QStringList found;
    for (const BookFinding& finding : findings)
        if (!found.contains(finding.rule))
            found << finding.rule;
    QVERIFY2(found == rules, qPrintable(described(findings).join(u'\n')));
    // This is reached only when found equals rules, and every row lists at least one rule, so
    // findings is not empty here.
    const BookFinding& first = findings.first();
    QVERIFY2(first.keys.startsWith(filled(keys, values)), qPrintable(first.keys));
    // For a value out of range, the keys end by naming the column and the value found.
    if (rules.contains(bookRule::OutOfRange))
        QVERIFY2(first.keys.endsWith(QLatin1String("column acd_notnum = 40000")), qPrintable(first.keys));
    // The same keys in Arabic, each value kept left to right inside the Arabic text.
    QVERIFY(!first.arabicKeys.isEmpty());
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop directional isolate marks;
    // the branch value must appear wrapped in them.
    QVERIFY2(first.arabicKeys.contains(QChar(0x2066) + filled(QStringLiteral("{B}"), values) + QChar(0x2069)),
             qPrintable(first.arabicKeys));
    // The rule's text must differ between the two values of the flag.
    QVERIFY(bookRuleText(first.rule, true) != bookRuleText(first.rule, false));
}

// A book broken everywhere lists the first of each rule's findings and says how many more.
void TestBookCheck::findingsOfOneRuleAreCapped()
{
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    // The count of detail lines sizes the cross join below, which inserts lines × lines day
    // totals; 40 lines, for example, give 1600 rows.
    const qint64 lines = db.scalar("select count(*) from QorAccTransDet").toLongLong();
    // Without more broken rows than ListedPerRule, the cap would never be reached.
    QVERIFY2(lines * lines > ListedPerRule, "the demo book has too few lines for this test");
    // A day total of an account no line posts to, for every pair of lines.
    db.exec(QStringLiteral(
                "insert into QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr, adb_cr,"
                " adb_lines, adb_rdr, adb_rcr, adb_rlines) select 9999, 0, a.%1, b.%1, 1, '1999/01/01', 10000, 0, 1,"
                " 10000, 0, 1"
                " from QorAccTransDet a, QorAccTransDet b")
                .arg(db.dialect().rowIdColumn()));

    // Each pair of row ids gives its own L3 and L4 under L1 9999, so this adds one key row per
    // inserted day total; with the size checked below, DayTotals is the only rule that reports.
    db.exec("insert into QorAccDayKeys select distinct adb_L1, adb_L2, adb_L3, adb_L4, adb_brn from QorAccDayBal"
            " where adb_L1 = 9999");

    const QList<BookFinding> findings = checkBook(db);
    // The listed findings, plus one closing finding that counts the rest.
    QCOMPARE(findings.size(), ListedPerRule + 1);
    QCOMPARE(findings.last().rule, QString(bookRule::DayTotals));
    // With 40 lines and a cap of 50, say, the last finding reads "and 1550 more".
    QCOMPARE(findings.last().keys, QStringLiteral("and %1 more").arg(lines * lines - ListedPerRule));
}

// An index that no longer matches its table: the engine's own check says so, and the rules
// still run.
void TestBookCheck::damagedStorageIsFound()
{
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    if (engine::isServer(db))
        QSKIP("A server's index cannot be damaged from a client; amcheck checks it where installed");
    // With writable_schema on, sqlite_master can be edited: ixDescrNum is declared over des_key
    // while its stored entries are left as they were, so the index no longer matches its table.
    db.exec("PRAGMA writable_schema = ON");
    db.exec("update sqlite_master set sql = 'CREATE INDEX ixDescrNum ON QorAccDescr (des_key)'"
            " where name = 'ixDescrNum'");
    // The connection is closed after the edit, so the schema text written above is what is read
    // when the book is next used.
    db.close();

    const QList<BookFinding> findings = checkBook(db);
    QVERIFY2(!findings.isEmpty(), "the damaged index went unnoticed");
    // The rules still run, but only the index is damaged, so every finding must be a Storage
    // finding.
    for (const BookFinding& finding : findings)
        QVERIFY2(finding.rule == QLatin1String(bookRule::Storage), qPrintable(findingLine(finding)));
    QVERIFY2(findings.first().keys.contains(QLatin1String("ixDescrNum")), qPrintable(findings.first().keys));
}

// A raised total and a lost one are both summed again from the lines.
void TestBookCheck::repairSumsTheDayTotalsAgain()
{
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    // Every day total is raised, and then all rows of the lowest L1 are removed, so that raised
    // totals and missing ones are both present.
    db.exec("update QorAccDayBal set adb_dr = adb_dr + 10000000");
    db.exec("delete from QorAccDayBal where adb_L1 = (select min(adb_L1) from QorAccDayBal)");
    // The damage must be seen before the repair, or a clean check afterwards would prove nothing.
    QVERIFY(!checkBook(db).isEmpty());
    repairDayTotals(db);
    const QList<BookFinding> findings = checkBook(db);
    QVERIFY2(findings.isEmpty(), qPrintable(described(findings).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestBookCheck)
#include "tst_bookcheck.moc"
