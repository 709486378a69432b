// Voucher and serial keys, the range the line columns can hold, and the statement texts the
// windows and the reports rely on word for word.
#include "SqlLiteral.h"
#include "VoucherDeclaration.h"
#include "VoucherStatements.h"

#include <QtTest>

// None of these slots opens a connection; each calls a key, range or statement builder directly
// and compares its text.
class TestVoucherKeys : public QObject {
    Q_OBJECT
private slots:
    void voucherKeyPads_data();
    void voucherKeyPads();
    void serialKeyPads_data();
    void serialKeyPads();
    void lineColumnsRange_data();
    void lineColumnsRange();
    void counterLineStatements_data();
    void counterLineStatements();
    void headerUpdateWritesOnlyUntaggedFields();
    void typedTextNeverChangesAStatement();
};

void TestVoucherKeys::voucherKeyPads_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("key");

    // The key joins the branch padded to four digits, the type to four and the number to six, so
    // 1, 1 and 25 give 0001, 0001 and 000025.
    QTest::newRow("branch 1, type 1, number 25") << "1"
                                                 << "1"
                                                 << "25"
                                                 << "00010001000025";
    // Padding works on the numeric value, so a leading zero in the branch leaves the key
    // unchanged.
    QTest::newRow("01 and 1 are one branch") << "01"
                                             << "1"
                                             << "25"
                                             << "00010001000025";
    QTest::newRow("blanks around are trimmed") << " 1 "
                                               << "1 "
                                               << " 25"
                                               << "00010001000025";
    QTest::newRow("full widths") << "9999"
                                 << "0005"
                                 << "999999"
                                 << "99990005999999";
    QTest::newRow("opening type 0") << "3"
                                    << "0"
                                    << "1"
                                    << "00030000000001";
    // Padding only widens and never cuts: a seven-digit number is appended whole, so this key has
    // fifteen characters, not fourteen.
    QTest::newRow("a longer number is taken unchanged") << "1"
                                                        << "1"
                                                        << "1234567"
                                                        << "000100011234567";
}

void TestVoucherKeys::voucherKeyPads()
{
    QFETCH(QString, branch);
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, key);
    QCOMPARE(voucherKey(branch, type, number), key);
    // The free function and VoucherId::key() must agree, since headers are looked up by either.
    QCOMPARE((VoucherId{branch, type, number}.key()), key);
}

void TestVoucherKeys::serialKeyPads_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("key");

    // A serial key is the branch in four digits and the serial in nine: 0001 followed by
    // 000000007.
    QTest::newRow("serial 7 of branch 1") << "1"
                                          << "7"
                                          << "0001000000007";
    QTest::newRow("full widths") << "1234"
                                 << "123456789"
                                 << "1234123456789";
    // As with voucher keys, a serial longer than nine digits is kept whole and gives a
    // fourteen-character key.
    QTest::newRow("a longer serial is taken unchanged") << "1"
                                                        << "1234567890"
                                                        << "00011234567890";
}

void TestVoucherKeys::serialKeyPads()
{
    QFETCH(QString, branch);
    QFETCH(QString, serial);
    QFETCH(QString, key);
    QCOMPARE(serialKey(branch, serial), key);
}

void TestVoucherKeys::lineColumnsRange_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusalStartsWith"); // empty: accepted

    // Each of the three columns accepts values from 0 to 32767, and both ends must pass.
    QTest::newRow("all at the top") << "32767"
                                    << "32767"
                                    << "32767"
                                    << "";
    QTest::newRow("all at the bottom") << "0"
                                       << "0"
                                       << "0"
                                       << "";
    QTest::newRow("branch above") << "32768"
                                  << "1"
                                  << "1"
                                  << "Branch Number";
    QTest::newRow("type above") << "1"
                                << "32768"
                                << "1"
                                << "Voucher Type";
    // The number column has the same upper bound as branch and type, even though a key pads
    // numbers to six digits, so 99999 is refused.
    QTest::newRow("number above") << "1"
                                  << "1"
                                  << "99999"
                                  << "Voucher Number";
    QTest::newRow("negative number") << "1"
                                     << "1"
                                     << "-1"
                                     << "Voucher Number";
    // An empty number is refused rather than read as zero.
    QTest::newRow("no number at all") << "1"
                                      << "1"
                                      << ""
                                      << "Voucher Number";
    // Text that is not a whole number is refused, and the message starts with the field that
    // failed, here the branch.
    QTest::newRow("letters") << "1x"
                             << "1"
                             << "1"
                             << "Branch Number";
}

void TestVoucherKeys::lineColumnsRange()
{
    QFETCH(QString, branch);
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, refusalStartsWith);
    // An empty result means all three values fit; otherwise the text names the field that failed.
    const QString message = outOfRangeMessage({branch, type, number});
    if (refusalStartsWith.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } else {
        QVERIFY2(message.startsWith(refusalStartsWith), qPrintable(message));
        // Every refusal carries both languages, split by a carriage return like the store failure
        // messages.
        QVERIFY2(message.contains(u'\r'), "both languages");
    }
}

void TestVoucherKeys::counterLineStatements_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("counterLine");
    QTest::addColumn<QString>("removal");

    // The counter-line insert has a blank inside each parenthesis, unlike a typed line's insert;
    // the store tests tell the two apart by that spacing, so this text must stay exact.
    const QString columns = "insert into QorAccTransDet ( acd_brn, acd_typ, acd_num, acd_lne, acd_L1, acd_L2, acd_L3, "
                            "acd_L4, acd_dr, acd_cr, acd_note, acd_notnum ) Values ( ";
    QTest::newRow("cash receipt") << "cashReceipt" << columns + "1, 2, 7, 1, 1101, 3, 0, 7, 500.25, 0, 'O''Neil ',4)"
                                  << "delete from QorAccTransDet where acd_brn = 1 and acd_typ = 2 and acd_num = 7"
                                     " and acd_lne = 1";
    // A receipt's counter line is removed by its line number 1, while a cheque issue's is removed
    // as the line whose debit is zero.
    QTest::newRow("cheque issue") << "chequeIssue" << columns + "1, 5, 7, 3, 1101, 3, 0, 7, 0, 500.25, 'O''Neil ',4)"
                                  << "delete from QorAccTransDet where acd_brn = 1 and acd_typ = 5 and acd_num = 7"
                                     " and acd_dr = 0";
}

void TestVoucherKeys::counterLineStatements()
{
    QFETCH(QString, window);
    QFETCH(QString, counterLine);
    QFETCH(QString, removal);
    const VoucherDeclaration& declaration = window == "cashReceipt" ? vouchers::cashReceipt : vouchers::chequeIssue;
    const VoucherId id{"1", QString::number(declaration.type), "7"};
    const AccountParts account{{1101, 3, 0, 7}};
    // Amounts are kept in ten-thousandths, so 5002500 is 500.25, which is the text both expected
    // inserts carry.
    QCOMPARE(voucherSql::counterLine(declaration, id, 3, account, Amount::fromTenThousandths(5002500), "O'Neil", "4"),
             counterLine);
    QCOMPARE(voucherSql::removeCounterLine(declaration, id), removal);
}

void TestVoucherKeys::headerUpdateWritesOnlyUntaggedFields()
{
    // The third argument marks the serial, branch, type and number as key fields; the expected
    // update below leaves all four out of its set list.
    const QList<HeaderField> fields{HeaderField::number("ach_srl", "7", 4),
                                    HeaderField::number("ach_brn", "1", 1),
                                    HeaderField::number("ach_typ", "1", 2),
                                    HeaderField::number("ach_num", "25", 3),
                                    HeaderField::day("ach_dat", QDate(2009, 10, 10)),
                                    HeaderField::number("ach_desnum", "0"),
                                    HeaderField::words("ach_desarb", "a"),
                                    HeaderField::words("ach_deseng", "b"),
                                    HeaderField::money("ach_val", Amount::fromTenThousandths(1500000)),
                                    HeaderField::words("ach_srlkey", "0001000000007")};
    // Dates are written as year/month/day followed by a blank, 1500000 ten-thousandths as 150, and
    // words with a trailing blank inside the quotes. The where clause pads the key the same way.
    QCOMPARE(voucherSql::updateHeader(fields, "00010001000025"),
             "update QorAccTransHed set ach_dat = '2009/10/10 ', ach_desnum = 0, ach_desarb = 'a ', ach_deseng = 'b ', "
             "ach_val = 150, ach_srlkey = '0001000000007 ' where ach_key = '00010001000025 '");
    // The delete uses the same blank-padded key literal as the update's where clause.
    QCOMPARE(voucherSql::deleteHeader("00010001000025"),
             "delete from QorAccTransHed where ach_key = '00010001000025 '");
}

void TestVoucherKeys::typedTextNeverChangesAStatement()
{
    const QString typed = "1; delete from QorAccTransHed";
    // Numeric fields holding anything but a number throw NotANumber, so the typed text never
    // reaches a statement.
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherSql::deleteLines({typed, "1", "1"}));
    QVERIFY_THROWS_EXCEPTION(sql::NotANumber, voucherSql::serialCount("1", typed));
    // A words literal doubles every single quote, so the whole typed text stays one string
    // literal, ending with the usual trailing blank.
    QCOMPARE(HeaderField::words("ach_deseng", "x' or '1'='1").literal(), "'x'' or ''1''=''1 '");
}

QTEST_GUILESS_MAIN(TestVoucherKeys)
#include "tst_voucherkeys.moc"
