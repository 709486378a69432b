// The database of a new installation: tables, views and what they mean, text comparison,
// the fixed rows, the limits the database itself keeps, and the demo company.
#include "BookInstallation.h"
#include "EngineInspection.h"
#include "Store.h"

#include <QtTest>

namespace {

// Passes straight to engine::columnsOf; the tests compare its list, in order, with
// engine::asReported of the expected names.
QStringList columnsOf(Connection& db, const QString& table)
{
    return engine::columnsOf(db, table);
}

// Splits on single spaces and drops empty parts, so "a  b" gives "a" and "b", and literals joined
// across lines may carry extra spaces.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

void insertAll(Connection& db, const QStringList& statements)
{
    db.execInTransaction(statements);
}

// A small chart: level 2 and 3 under the fixed 1000, a level-4, level-5 and three level-6
// accounts (under level 5, under level 4 and directly under level 3), inserted out of order.
void insertSmallChart(Connection& db)
{
    // Keys are four zero-padded four-digit parts, L1 then L2, L3 and L4: '1101000300050001' is
    // 1101, 3, 5 and 1. The eight QorAccounts rows join the five fixed ones for thirteen accounts;
    // acc_typ 1 marks the five summaries here and 0 the three level-6 accounts.
    insertAll(db, {
                      "insert into QorAccL1 values ('1101', 1101, 'صندوق ', 'Cash ')",
                      "insert into QorAccL1 values ('1100', 1100, 'متداولة ', 'Current ')",
                      "insert into QorAccL1 values ('1102', 1102, 'عملاء ', 'Customers ')",
                      "insert into QorAccL2 values ('11010003', 1101, 3, 'خزنة ', 'Vault ')",
                      "insert into QorAccL3 values ('110100030005', 1101, 3, 5, 'درج ', 'Drawer ')",
                      "insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng)"
                      " values ('1101000300050001', 1101, 3, 5, 1, 'ظرف ', 'Envelope ')",
                      "insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng)"
                      " values ('1101000300000007', 1101, 3, 0, 7, 'علبة ', 'Box 7 ')",
                      "insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng)"
                      " values ('1102000000000002', 1102, 0, 0, 2, 'أونيل ', 'O''Neil ')",
                      "insert into QorAccounts values ('1102000000000002', 1102, 0, 0, 2, 0)",
                      "insert into QorAccounts values ('1101000300000007', 1101, 3, 0, 7, 0)",
                      "insert into QorAccounts values ('1101000000000000', 1101, 0, 0, 0, 1)",
                      "insert into QorAccounts values ('1101000300050001', 1101, 3, 5, 1, 0)",
                      "insert into QorAccounts values ('1100000000000000', 1100, 0, 0, 0, 1)",
                      "insert into QorAccounts values ('1101000300000000', 1101, 3, 0, 0, 1)",
                      "insert into QorAccounts values ('1101000300050000', 1101, 3, 5, 0, 1)",
                      "insert into QorAccounts values ('1102000000000000', 1102, 0, 0, 0, 1)",
                  });
}

// Throws StoreError with the row count and the statement unless the query returns exactly one row,
// so a test both checks that the row is unique and gets it.
Record onlyRow(Connection& db, const QString& sql)
{
    const Records rows = db.select(sql);
    if (rows.size() != 1)
        throw StoreError(QStringLiteral("expected one row, got %1 for %2").arg(rows.size()).arg(sql));
    return rows.front();
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void tablesHaveTheirColumns_data();
    void tablesHaveTheirColumns();
    void viewsHaveTheirColumns_data();
    void viewsHaveTheirColumns();
    void treeViewFollowsKeyOrderWithPathNames();
    void fullAccountViewNamesTheDeepestLevel();
    void searchViewWritesFullNumbers();
    void voucherLineViewJoinsHeadersAndLevelCodes();
    void textComparesWithoutTrailingBlanks();
    void keysOrderAsText();
    void fixedRowsAreThere();
    void lineColumnsKeepSixteenBitRange_data();
    void lineColumnsKeepSixteenBitRange();
    void everySixteenBitLineColumnKeepsItsRange_data();
    void everySixteenBitLineColumnKeepsItsRange();
    void textWidthsAndKindsAreKept();
    void demoCompanyCoversTheChart();
    void demoVouchersKeepTheBooksStraight();
};

// One row per table of the book, each with its columns in the order the table must have them.
void TestSchema::tablesHaveTheirColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("QorAccL1") << "QorAccL1" << words("L1_key L1_num L1_arb L1_eng");
    QTest::newRow("QorAccL2") << "QorAccL2" << words("L2_key L2_L1 L2_num L2_arb L2_eng");
    QTest::newRow("QorAccL3") << "QorAccL3" << words("L3_key L3_L1 L3_L2 L3_num L3_arb L3_eng");
    QTest::newRow("QorAccL4") << "QorAccL4"
                              << words("L4_key L4_L1 L4_L2 L4_L3 L4_num L4_arb L4_eng L4_tel L4_fax L4_pobox L4_zip"
                                       " L4_city L4_addr L4_email L4_prdlmt L4_crlmt L4_mob L4_prsn");
    QTest::newRow("QorAccounts") << "QorAccounts" << words("acc_key acc_L1 acc_L2 acc_L3 acc_L4 acc_typ");
    QTest::newRow("QorAccTransHed") << "QorAccTransHed"
                                    << words("ach_key ach_brn ach_typ ach_num ach_srl ach_srlkey ach_dat ach_desnum"
                                             " ach_desarb ach_deseng ach_val ach_prsn ach_chqnum ach_chqdat ach_chqto"
                                             " ach_bnknum ach_castyp");
    QTest::newRow("QorAccTransDet") << "QorAccTransDet"
                                    << words("acd_brn acd_typ acd_num acd_lne acd_L1 acd_L2 acd_L3 acd_L4 acd_dr acd_cr"
                                             " acd_note acd_notnum");
    QTest::newRow("QorAccVchrTypes") << "QorAccVchrTypes" << words("vtp_num vtp_arb vtp_eng");
    QTest::newRow("QorBranches") << "QorBranches" << words("brn_key brn_num brn_arb brn_eng");
    QTest::newRow("QorAccBanks") << "QorAccBanks"
                                 << words("bnk_key bnk_num bnk_arb bnk_eng bnk_acc bnk_L1 bnk_L2 bnk_L3 bnk_L4");
    QTest::newRow("QorAccCashTypes") << "QorAccCashTypes"
                                     << words("cas_key cas_num cas_arb cas_eng cas_acc cas_L1 cas_L2 cas_L3 cas_L4");
    QTest::newRow("QorAccDescr") << "QorAccDescr" << words("des_key des_num des_arb des_eng");
    QTest::newRow("QorBookSettings") << "QorBookSettings" << words("set_key set_val");
    QTest::newRow("QorAudit") << "QorAudit"
                              << words("aud_dat aud_tim aud_usr aud_prg aud_rec aud_act aud_tbl aud_key aud_brn aud_typ"
                                       " aud_num aud_srl0 aud_srl1 aud_ln0 aud_ln1 aud_dr0 aud_cr0 aud_dr1 aud_cr1");
}

void TestSchema::tablesHaveTheirColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    BookInstallation installation;
    // The expected names pass through engine::asReported so they are in the form columnsOf gives
    // back for the engine in use.
    QStringList expected = engine::asReported(installation.db(), columns);
    // On the server the voucher lines and the audit trail carry their row id as a column of their own.
    if (engine::isServer(installation.db())
        && (table == QLatin1String("QorAccTransDet") || table == QLatin1String("QorAudit")))
        expected << installation.db().dialect().rowIdColumn();
    // QCOMPARE on string lists checks order too, so a column out of place fails as surely as a
    // missing one.
    QCOMPARE(columnsOf(installation.db(), table), expected);
    // The book's fourteen tables and the day totals the database keeps beside them, with their keys.
    const QStringList objects = engine::schemaObjects(installation.db());
    // Only schema entries whose text begins with "table " count, and the check is the same for
    // every data row.
    QCOMPARE(std::count_if(objects.cbegin(), objects.cend(),
                           [](const QString& object) { return object.startsWith(QLatin1String("table ")); }),
             16);
}

void TestSchema::viewsHaveTheirColumns_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("tree") << "vwQorAccTree"
                          << words("acc_key L1_L1 L1_L2 L1_num L2_num L3_num L4_num L1_arb L1_eng L2_arb L2_eng L3_arb"
                                   " L3_eng L4_arb L4_eng");
    QTest::newRow("full account") << "vwQorAccFullAcc"
                                  << words("acc_L1 acc_L2 acc_L3 acc_L4 acc_typ acc_arb acc_eng L1_arb L1_eng L2_arb"
                                           " L2_eng L3_arb L3_eng L4_arb L4_eng accL1_arb accL1_eng");
    QTest::newRow("search") << "vwQorAccSearch" << words("acc_num acc_arb acc_eng acc_typ");
}

void TestSchema::viewsHaveTheirColumns()
{
    QFETCH(QString, view);
    QFETCH(QStringList, columns);
    BookInstallation installation;
    QCOMPARE(columnsOf(installation.db(), view), engine::asReported(installation.db(), columns));
}

void TestSchema::treeViewFollowsKeyOrderWithPathNames()
{
    BookInstallation installation;
    Connection& db = installation.db();
    insertSmallChart(db);
    QStringList keys;
    // The query has no order by, so the rows must come in key order from the view itself; thirteen
    // rows are the five fixed accounts and the eight of the small chart.
    for (const Record& row : db.select(QStringLiteral("select * from vwQorAccTree")))
        keys << row.text(QStringLiteral("acc_key"));
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
    QCOMPARE(keys.size(), 13);

    // The literal's trailing blank does not stop the match, since text compares without trailing
    // blanks.
    const Record box = onlyRow(db, QStringLiteral("select * from vwQorAccTree where acc_key = '1101000300000007 '"));
    // L1_L1 and L1_L2 are the level-1 and level-2 codes above the account: 1101 rounded down to
    // thousands gives 1000 and to hundreds 1100.
    QCOMPARE(box.value(QStringLiteral("L1_L1")).toLongLong(), 1000);
    QCOMPARE(box.value(QStringLiteral("L1_L2")).toLongLong(), 1100);
    QCOMPARE(box.value(QStringLiteral("L1_num")).toLongLong(), 1101);
    QCOMPARE(box.value(QStringLiteral("L2_num")).toLongLong(), 3);
    QCOMPARE(box.value(QStringLiteral("L3_num")).toLongLong(), 0);
    QCOMPARE(box.value(QStringLiteral("L4_num")).toLongLong(), 7);
    QCOMPARE(box.text(QStringLiteral("L1_eng")).trimmed(), QStringLiteral("Cash"));
    QCOMPARE(box.text(QStringLiteral("L2_eng")).trimmed(), QStringLiteral("Vault"));
    // Level 3 is 0 for this account, so its level-3 name is empty text rather than a name with
    // blanks.
    QCOMPARE(box.text(QStringLiteral("L3_eng")), QString());
    QCOMPARE(box.text(QStringLiteral("L4_arb")).trimmed(), QString::fromUtf8("علبة"));

    // A level-6 account directly under level 3: eight zeros between its code and its number.
    const Record direct = onlyRow(db, QStringLiteral("select * from vwQorAccTree where L1_num = 1102 and L4_num = 2"));
    QCOMPARE(direct.text(QStringLiteral("acc_key")), QStringLiteral("1102000000000002"));
    // With no level 2 or 3, the names of those levels are empty as well.
    QCOMPARE(direct.text(QStringLiteral("L2_eng")), QString());
    QCOMPARE(direct.text(QStringLiteral("L4_eng")).trimmed(), QStringLiteral("O'Neil"));
}

// acc_arb and acc_eng name the deepest level whose part is not 0, the L columns name each level of
// the path, and accL1 names the account's L1 code.
void TestSchema::fullAccountViewNamesTheDeepestLevel()
{
    BookInstallation installation;
    Connection& db = installation.db();
    insertSmallChart(db);
    const auto account = [&](const char* parts) {
        return onlyRow(db, QStringLiteral("select * from vwQorAccFullAcc where %1").arg(QLatin1String(parts)));
    };
    const Record envelope = account("acc_L1 = 1101 and acc_L2 = 3 and acc_L3 = 5 and acc_L4 = 1");
    QCOMPARE(envelope.text(QStringLiteral("acc_eng")).trimmed(), QStringLiteral("Envelope"));
    QCOMPARE(envelope.text(QStringLiteral("L3_eng")).trimmed(), QStringLiteral("Drawer"));
    QCOMPARE(envelope.text(QStringLiteral("accL1_eng")).trimmed(), QStringLiteral("Cash"));
    QCOMPARE(envelope.value(QStringLiteral("acc_typ")).toLongLong(), 0);
    // L4 is 0, so the name comes from level 2 and the level-4 name is empty.
    const Record vault = account("acc_L1 = 1101 and acc_L2 = 3 and acc_L3 = 0 and acc_L4 = 0");
    QCOMPARE(vault.text(QStringLiteral("acc_arb")).trimmed(), QString::fromUtf8("خزنة"));
    QCOMPARE(vault.text(QStringLiteral("L4_arb")), QString());
    // A fixed root names itself in both places.
    const Record assets = account("acc_L1 = 1000 and acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0");
    QCOMPARE(assets.text(QStringLiteral("acc_eng")).trimmed(), QStringLiteral("Assets"));
    QCOMPARE(assets.text(QStringLiteral("accL1_eng")).trimmed(), QStringLiteral("Assets"));
    // No account of the small chart has the parts 1101, 0, 5 and 0, so the view returns no row for
    // them.
    QCOMPARE(
        db.select(QStringLiteral(
                      "select * from vwQorAccFullAcc where acc_L1 = 1101 and acc_L2 = 0 and acc_L3 = 5 and acc_L4 = 0"))
            .size(),
        size_t(0));
}

void TestSchema::searchViewWritesFullNumbers()
{
    BookInstallation installation;
    Connection& db = installation.db();
    insertSmallChart(db);
    // acc_num writes the four parts as numbers without padding, joined by hyphens: 1101, 3, 0 and
    // 7 give '1101-3-0-7'.
    const Record box = onlyRow(db, QStringLiteral("select * from vwQorAccSearch where acc_num = '1101-3-0-7'"));
    QCOMPARE(box.text(QStringLiteral("acc_eng")).trimmed(), QStringLiteral("Box 7"));
    QCOMPARE(box.value(QStringLiteral("acc_typ")).toLongLong(), 0);
    // Three detail accounts of thirteen: the three level-6 rows of the small chart; the fixed
    // roots and the chart's other rows are summaries.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from vwQorAccSearch where acc_typ = 0")).toLongLong(), 3);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from vwQorAccSearch")).toLongLong(), 13);
}

void TestSchema::voucherLineViewJoinsHeadersAndLevelCodes()
{
    BookInstallation installation;
    Connection& db = installation.db();
    // Header keys are branch and type in four digits and the number in six: '00010001000012' is
    // branch 1, type 1, voucher 12. Line values run branch, type, number, line, the four account
    // parts, debit, credit, note and note number; voucher 1/1/12 balances at 100.
    insertAll(db, {
                      "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val)"
                      " values ('00010001000012', 1, 1, 12, 5, '2009/01/08 ', 100)",
                      "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val)"
                      " values ('00020001000012', 2, 1, 12, 1, '2009/02/01 ', 40)",
                      "insert into QorAccTransDet values (1, 1, 12, 1, 3101, 0, 0, 0, 0, 100, 'sale ', 0)",
                      "insert into QorAccTransDet values (1, 1, 12, 2, 1101, 3, 0, 7, 100, 0, ' ', 0)",
                      "insert into QorAccTransDet values (2, 1, 12, 1, 4203, 0, 0, 0, 40, 0, ' ', 0)",
                  });
    // Only branch 1 is asked for, so the branch-2 voucher with the same type and number stays out.
    const Records lines =
        db.select(QStringLiteral("select * from vwQorAccTransHedDet where ach_brn = 1 order by acd_lne"));
    QCOMPARE(int(lines.size()), 2);
    // acd_lvl1 and acd_lvl2 round acd_L1 down to thousands and hundreds: 3101 gives 3000 and 3100,
    // and 1101 gives 1100.
    QCOMPARE(lines.at(0).value(QStringLiteral("acd_lvl1")).toLongLong(), 3000);
    QCOMPARE(lines.at(0).value(QStringLiteral("acd_lvl2")).toLongLong(), 3100);
    QCOMPARE(lines.at(1).value(QStringLiteral("acd_lvl2")).toLongLong(), 1100);
    // Header columns reach every line: the date and serial 5 come from the branch-1 header.
    QCOMPARE(lines.at(1).text(QStringLiteral("ach_dat")).trimmed(), QStringLiteral("2009/01/08"));
    QCOMPARE(lines.at(1).value(QStringLiteral("ach_srl")).toLongLong(), 5);
    // Only the presence of these columns is checked.
    for (const char* column : {"ach_key", "acd_note", "acd_C1", "acd_C2", "acd_C3"})
        QVERIFY(lines.at(0).hasColumn(QLatin1String(column)));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from vwQorAccTransHedDet where acd_brn = 1 and acd_typ = 1"
                                      " and ach_key <> '00010001000099 ' and acd_L1 = 3101"))
                 .toLongLong(),
             1);
}

void TestSchema::textComparesWithoutTrailingBlanks()
{
    // Blanks at the end are ignored on either side of a comparison, but a stored value keeps them:
    // brn_eng reads back as "O'Neil ".
    BookInstallation installation;
    Connection& db = installation.db();
    insertAll(db,
              {"insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001', 1, 'فرع ', 'O''Neil ')"});
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches where brn_key = '0001 '")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches where brn_eng = 'O''Neil'")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches where '0001 ' = brn_key")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("select brn_eng from QorBranches")).toString(), QStringLiteral("O'Neil "));
    // A key inserted with its blank is the same key: the primary key refuses it.
    QVERIFY_THROWS_EXCEPTION(
        StoreError,
        db.exec(QStringLiteral(
            "insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('0001 ', 1, 'x ', 'y ')")));
    // Joins and IN-lists over text keys, where an automatic index once returned wrong rows. (On
    // the server a text computed by a statement is plain text, compared with its blanks; the
    // program compares keys with columns and literals only.)
    if (engine::isServer(db))
        return;
    // Each of the three level-4 rows of the small chart has an account row, so every computed key
    // with a blank added still finds its account.
    insertSmallChart(db);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccounts where acc_key in"
                                      " (select L4_key || ' ' from QorAccL4)"))
                 .toLongLong(),
             3);
}

void TestSchema::keysOrderAsText()
{
    // Text order and number order agree here because keys are zero-padded to four digits: '0002'
    // before '0003' before '0010'.
    BookInstallation installation;
    Connection& db = installation.db();
    insertAll(db, {
                      "insert into QorBranches values ('0010', 10, 'a ', 'a ')",
                      "insert into QorBranches values ('0002', 2, 'b ', 'b ')",
                      "insert into QorBranches values ('0003', 3, 'c ', 'c ')",
                  });
    // The next key after '0002', the literal's blank ignored, is '0003'.
    QCOMPARE(db.scalar(QStringLiteral("select top 1 brn_key from QorBranches where brn_key > '0002 ' order by brn_key"))
                 .toString(),
             QStringLiteral("0003"));
    // Going downward from '0010', the first key below it is '0003' as well.
    QCOMPARE(
        db.scalar(QStringLiteral("select top 1 brn_key from QorBranches where brn_key < '0010 ' order by brn_key desc"))
            .toString(),
        QStringLiteral("0003"));
    // '0002' and '0003' are at or below '0003'; '0010' is not.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches where brn_key <= '0003 '")).toLongLong(), 2);
}

// A new book comes with the five level-1 roots, one summary account for each, six named voucher
// types numbered 0 to 5, and every other table empty.
void TestSchema::fixedRowsAreThere()
{
    BookInstallation installation;
    Connection& db = installation.db();
    const Records levelOne = db.select(QStringLiteral("select * from QorAccL1 order by L1_key"));
    QStringList codes;
    for (const Record& row : levelOne) {
        codes << row.text(QStringLiteral("L1_key"));
        QVERIFY(!row.text(QStringLiteral("L1_arb")).trimmed().isEmpty());
        QVERIFY(!row.text(QStringLiteral("L1_eng")).trimmed().isEmpty());
    }
    QCOMPARE(codes, words("1000 2000 3000 4000 5000"));
    QCOMPARE(db.scalar(QStringLiteral("select L1_eng from QorAccL1 where L1_num = 3000")).toString().trimmed(),
             QStringLiteral("Revenues"));
    QCOMPARE(db.scalar(QStringLiteral("select L1_eng from QorAccL1 where L1_num = 4000")).toString().trimmed(),
             QStringLiteral("Expenses"));
    // Each root is a summary account whose L1 is a multiple of 1000 with no lower parts, and the
    // count below shows there are no other accounts.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccounts where acc_typ = 1 and acc_L2 = 0 and acc_L3 = 0"
                                      " and acc_L4 = 0 and acc_L1 mod 1000 = 0"))
                 .toLongLong(),
             5);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong(), 5);
    const Records types = db.select(QStringLiteral("select * from QorAccVchrTypes order by vtp_num"));
    QCOMPARE(int(types.size()), 6);
    // Voucher types come back ordered by number, so row i must carry number i.
    for (int type = 0; type < 6; ++type) {
        QCOMPARE(types.at(type).value(QStringLiteral("vtp_num")).toLongLong(), type);
        QVERIFY(!types.at(type).text(QStringLiteral("vtp_arb")).trimmed().isEmpty());
    }
    for (const char* table : {"QorAccTransHed", "QorAccTransDet", "QorBranches", "QorAccBanks", "QorAccCashTypes",
                              "QorAccDescr", "QorBookSettings"})
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong(), 0);
}

// Each row gives the first eight columns of a line: branch, type, number, line and the four
// account parts; the test appends debit, credit, note and note number.
void TestSchema::lineColumnsKeepSixteenBitRange_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("stored");
    // 32767 in three columns at once is the largest case; each refused row has one value just past
    // the signed 16-bit range of -32768 to 32767.
    QTest::newRow("largest") << "32767, 5, 32767, 1, 1101, 0, 0, 0" << true;
    QTest::newRow("voucher number above") << "1, 1, 32768, 1, 1101, 0, 0, 0" << false;
    QTest::newRow("line number above") << "1, 1, 1, 40000, 1101, 0, 0, 0" << false;
    QTest::newRow("account part above") << "1, 1, 1, 1, 1101, 0, 0, 65536" << false;
    QTest::newRow("below the range") << "1, 1, 1, 1, -32769, 0, 0, 0" << false;
}

void TestSchema::lineColumnsKeepSixteenBitRange()
{
    QFETCH(QString, values);
    QFETCH(bool, stored);
    BookInstallation installation;
    Connection& db = installation.db();
    const QString insert = QStringLiteral("insert into QorAccTransDet values (%1, 10, 0, ' ', 0)").arg(values);
    if (stored) {
        db.exec(insert);
        // Only the largest row is stored, and its voucher number reads back as 32767.
        QCOMPARE(db.scalar(QStringLiteral("select acd_num from QorAccTransDet")).toLongLong(), 32767);
    } else {
        // A refused row leaves the table empty, so the insert must fail as a whole rather than
        // store some other value.
        QVERIFY_THROWS_EXCEPTION(StoreError, db.exec(insert));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong(), 0);
    }
}

// Four rows for each of nine columns, thirty-six in all: both ends of the range are stored and the
// values one past each end refused.
void TestSchema::everySixteenBitLineColumnKeepsItsRange_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("stored");
    for (const char* column :
         {"acd_brn", "acd_typ", "acd_num", "acd_lne", "acd_L1", "acd_L2", "acd_L3", "acd_L4", "acd_notnum"}) {
        QTest::addRow("%s largest", column) << QString::fromLatin1(column) << 32767 << true;
        QTest::addRow("%s smallest", column) << QString::fromLatin1(column) << -32768 << true;
        QTest::addRow("%s above", column) << QString::fromLatin1(column) << 32768 << false;
        QTest::addRow("%s below", column) << QString::fromLatin1(column) << -32769 << false;
    }
}

// One column at a time at the edge of its range, every other column an ordinary value.
void TestSchema::everySixteenBitLineColumnKeepsItsRange()
{
    QFETCH(QString, column);
    QFETCH(int, value);
    QFETCH(bool, stored);
    BookInstallation installation;
    Connection& db = installation.db();
    // Ordinary values that fit every column; only the column under test is replaced.
    QStringList columns = {"acd_brn", "acd_typ", "acd_num", "acd_lne",   "acd_L1",
                           "acd_L2",  "acd_L3",  "acd_L4",  "acd_notnum"};
    QStringList values = {"1", "1", "1", "1", "1101", "0", "0", "0", "0"};
    // The data rows use only names from this same list, so indexOf never gives -1 here.
    values[columns.indexOf(column)] = QString::number(value);
    const QString insert =
        QStringLiteral("insert into QorAccTransDet (%1, acd_dr, acd_cr, acd_note) values (%2, 10, 0, ' ')")
            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    if (stored) {
        db.exec(insert);
        QCOMPARE(db.scalar(QStringLiteral("select %1 from QorAccTransDet").arg(column)).toLongLong(), qint64(value));
    } else {
        QVERIFY_THROWS_EXCEPTION(StoreError, db.exec(insert));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorAccTransDet")).toLongLong(), 0);
    }
}

// Branch names take 50 x's with their trailing blank while 51 x's with a blank are refused; a
// description name takes 255 characters and reads back whole.
void TestSchema::textWidthsAndKindsAreKept()
{
    BookInstallation installation;
    Connection& db = installation.db();
    const QString fifty(50, u'x');
    // Both %1 markers take the same fifty x's.
    db.exec(QStringLiteral("insert into QorBranches values ('0001', 1, '%1 ', '%1 ')").arg(fifty));
    QVERIFY_THROWS_EXCEPTION(
        StoreError, db.exec(QStringLiteral("insert into QorBranches values ('0002', 2, 'a ', '%1x ')").arg(fifty)));
    const QString long255(255, u'd');
    db.exec(QStringLiteral("insert into QorAccDescr values ('0001', 1, '%1 ', '%1 ')").arg(long255));
    QCOMPARE(db.scalar(QStringLiteral("select des_eng from QorAccDescr")).toString().trimmed(), long255);
    // A number column takes numbers only.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             db.exec(QStringLiteral("insert into QorBranches values ('0003', 'x3', 'a ', 'b ')")));
}

// The demo chart holds 70 to 100 accounts with at least one at each level from 2 to 6, level 6
// under each of levels 3, 4 and 5; every account has both names and a summary flag matching its
// children; there are three branches, two banks and two cash types tied to detail accounts, and at
// least three descriptions.
void TestSchema::demoCompanyCoversTheChart()
{
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    const qint64 accounts = db.scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong();
    QVERIFY2(accounts >= 70 && accounts <= 100, qPrintable(QString::number(accounts)));
    // Levels show in the codes: an L1 that is a multiple of 1000 is level 1, of 100 but not 1000
    // level 2, any other L1 with lower parts 0 level 3, and a non-zero L2, L3 or L4 is level 4, 5
    // or 6 whatever the parts above it.
    const auto count = [&](const char* where) {
        return db.scalar(QStringLiteral("select count(*) from QorAccounts where %1").arg(QLatin1String(where)))
            .toLongLong();
    };
    QVERIFY(count("acc_L1 mod 100 = 0 and acc_L1 mod 1000 <> 0") > 0); // level 2
    QVERIFY(count("acc_L1 mod 100 <> 0 and acc_L2 = 0") > 0);          // level 3
    QVERIFY(count("acc_L2 > 0 and acc_L3 = 0 and acc_L4 = 0") > 0);    // level 4
    QVERIFY(count("acc_L3 > 0 and acc_L4 = 0") > 0);                   // level 5
    QVERIFY(count("acc_L4 > 0 and acc_L2 = 0") > 0);                   // level 6 under level 3
    QVERIFY(count("acc_L4 > 0 and acc_L2 > 0 and acc_L3 = 0") > 0);    // level 6 under level 4
    QVERIFY(count("acc_L4 > 0 and acc_L3 > 0") > 0);                   // level 6 under level 5
    // Every account has its names in both languages, and its summary flag says whether it has children.
    QCOMPARE(
        db.scalar(QStringLiteral("select count(*) from vwQorAccFullAcc where trim(acc_arb) = '' or trim(acc_eng) = ''"
                                 " or acc_arb is null or acc_eng is null"))
            .toLongLong(),
        0);
    // No detail account may be a level-1 or level-2 code, nor, when its L4 is 0, have another
    // account sharing its non-zero parts: a detail 1101-3-0-0 would fail if 1101-3-0-7 existed.
    QCOMPARE(count("acc_typ = 0 and (acc_L1 mod 100 = 0 or exists (select 1 from QorAccounts c where c.acc_key <> "
                   "QorAccounts.acc_key"
                   " and c.acc_L1 = QorAccounts.acc_L1 and (QorAccounts.acc_L2 = 0 or c.acc_L2 = QorAccounts.acc_L2)"
                   " and (QorAccounts.acc_L3 = 0 or c.acc_L3 = QorAccounts.acc_L3) and QorAccounts.acc_L4 = 0))"),
             0);
    // Every summary at levels 3 to 5 needs another account sharing its non-zero parts; level-1 and
    // level-2 summaries are left out by the L1 mod 100 test.
    QCOMPARE(count("acc_typ = 1 and acc_L1 mod 100 <> 0 and acc_L4 = 0 and not exists (select 1 from QorAccounts c"
                   " where c.acc_key <> QorAccounts.acc_key and c.acc_L1 = QorAccounts.acc_L1"
                   " and (QorAccounts.acc_L2 = 0 or c.acc_L2 = QorAccounts.acc_L2)"
                   " and (QorAccounts.acc_L3 = 0 or c.acc_L3 = QorAccounts.acc_L3))"),
             0);
    // Three branches, the same count the installer's tests read back.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), 3);
    // Banks and cash types name detail accounts that exist.
    for (const char* prefix : {"bnk", "cas"}) {
        // The prefix picks the table, and the same prefix names its four account-part columns, as
        // in bnk_L1.
        const QString table = QLatin1String(prefix) == QLatin1String("bnk") ? QStringLiteral("QorAccBanks")
                                                                            : QStringLiteral("QorAccCashTypes");
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong(), 2);
        // Each of the two rows must join to a detail account on all four parts.
        QCOMPARE(
            db.scalar(QStringLiteral(
                          "select count(*) from %1 m join QorAccounts a on a.acc_L1 = m.%2_L1 and a.acc_L2 = m.%2_L2"
                          " and a.acc_L3 = m.%2_L3 and a.acc_L4 = m.%2_L4 and a.acc_typ = 0")
                          .arg(table, QLatin1String(prefix)))
                .toLongLong(),
            2);
    }
    QVERIFY(db.scalar(QStringLiteral("select count(*) from QorAccDescr")).toLongLong() >= 3);
}

// The demo vouchers are what the voucher windows would have written: balanced, posted to
// detail accounts, numbered and serialised per branch, with their counter lines in place.
void TestSchema::demoVouchersKeepTheBooksStraight()
{
    BookInstallation installation(BookInstallation::Demo);
    Connection& db = installation.db();
    const auto count = [&](const QString& sql) { return db.scalar(sql).toLongLong(); };
    // Eighteen kinds of voucher, counted as distinct branch and type pairs, and three vouchers of
    // type 0.
    QCOMPARE(
        count(QStringLiteral("select count(*) from (select 1 from QorAccTransHed group by ach_brn, ach_typ) as kinds")),
        18);
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccTransHed where ach_typ = 0")), 3);
    // Every voucher balances, and has lines.
    QCOMPARE(
        count(QStringLiteral("select count(*) from QorAccTransHed h where not exists (select 1 from QorAccTransDet d"
                             " where d.acd_brn = h.ach_brn and d.acd_typ = h.ach_typ and d.acd_num = h.ach_num)")),
        0);
    // Debits and credits are summed per voucher and a difference of 0.00001 or less passes, so
    // tiny rounding in the sums is not taken as an imbalance.
    QCOMPARE(count(QStringLiteral("select count(*) from (select sum(acd_dr) - sum(acd_cr) as diff from QorAccTransDet"
                                  " group by acd_brn, acd_typ, acd_num) as vouchers where abs(diff) > 0.00001")),
             0);
    // Every line posts to an existing detail account.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccTransDet d where not exists (select 1 from QorAccounts a"
                                  " where a.acc_L1 = d.acd_L1 and a.acc_L2 = d.acd_L2 and a.acc_L3 = d.acd_L3"
                                  " and a.acc_L4 = d.acd_L4 and a.acc_typ = 0)")),
             0);
    // Receipts debit their counter account on line 1, payments credit it on their last line, both for the amount.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccTransHed h join QorAccTransDet d on d.acd_brn = h.ach_brn"
                                  " and d.acd_typ = h.ach_typ and d.acd_num = h.ach_num and d.acd_lne = 1"
                                  " where h.ach_typ in (2, 3) and d.acd_dr <> h.ach_val")),
             0);
    // A payment's counter line is its highest line number, found by the inner max over the same
    // voucher's lines.
    QCOMPARE(
        count(QStringLiteral(
            "select count(*) from QorAccTransHed h join QorAccTransDet d on d.acd_brn = h.ach_brn"
            " and d.acd_typ = h.ach_typ and d.acd_num = h.ach_num and d.acd_lne = (select max(acd_lne)"
            " from QorAccTransDet x where x.acd_brn = h.ach_brn and x.acd_typ = h.ach_typ and x.acd_num = h.ach_num)"
            " where h.ach_typ in (4, 5) and d.acd_cr <> h.ach_val")),
        0);
    // Serials run 1, 2, 3 ... per branch, and the serial key follows them.
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from (select ach_brn, count(*) as n, max(ach_srl) as top from QorAccTransHed"
                 " where ach_typ > 0 group by ach_brn) as branches where n <> top")),
             0);
    // The serial key is the branch padded to four digits and the serial to nine: branch 2, serial
    // 17 gives '0002' and '000000017', that is '0002000000017'. Type 0 vouchers are left out of
    // both serial checks.
    QCOMPARE(count(QStringLiteral("select count(*) from QorAccTransHed where ach_typ > 0 and trim(ach_srlkey) <>"
                                  " substr('0000' || ach_brn, length('0000' || ach_brn) - 3)"
                                  " || substr('000000000' || ach_srl, length('000000000' || ach_srl) - 8)")),
             0);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
