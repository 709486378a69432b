// Statement texts: the Jet translation and the literal helpers that all user input goes through.
#include "Dialect.h"
#include "JetDialect.h"
#include "SqlLiteral.h"

#include <QtTest>

// Each pair of slots is a Qt data-driven test: the _data slot declares columns and adds rows, and
// the test slot with the same name runs once per row, taking that row's values with QFETCH.
class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void translatesJet_data();
    void translatesJet();
    void serverLikeIgnoresCaseAndEscapesNothing_data();
    void serverLikeIgnoresCaseAndEscapesNothing();
    void quotesText_data();
    void quotesText();
    void validatesIntegers_data();
    void validatesIntegers();
    void validatesAmounts_data();
    void validatesAmounts();
    void padsKeys_data();
    void padsKeys();
    void writesDates();
    void injectionThroughTextStaysALiteral();
};

// Each row pairs a Jet statement with the SQLite text that translateJet must return; where both
// sides are equal, the translation must leave that text alone.
void TestSqlText::translatesJet_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("plain") << "select count(*) from QorBranches"
                           << "select count(*) from QorBranches";
    // The TOP count is removed from after select and comes back as LIMIT at the end of that
    // select, after its where and order by, so top 1 becomes LIMIT 1.
    QTest::newRow("top at the end") << "select top 1 * from QorBranches where brn_key > '0003 ' order by brn_key"
                                    << "select * from QorBranches where brn_key > '0003 ' order by brn_key LIMIT 1";
    QTest::newRow("top upper case") << "SELECT TOP 25 brn_num FROM QorBranches"
                                    << "SELECT brn_num FROM QorBranches LIMIT 25";
    QTest::newRow("top distinct") << "select distinct top 2 acd_L1 from QorAccTransDet"
                                  << "select distinct acd_L1 from QorAccTransDet LIMIT 2";
    // Inside parentheses, the LIMIT closes the inner select just before its closing parenthesis,
    // so the outer select gets none and its tail ' and x = 1' follows unchanged.
    QTest::newRow("top in a subquery")
        << "select * from a where k = (select top 1 k from b order by k desc) and x = 1"
        << "select * from a where k = (select k from b order by k desc LIMIT 1) and x = 1";
    QTest::newRow("mod") << "select Max(L1_num) + 100 from QorAccL1 where L1_num mod 100 = 0"
                         << "select Max(L1_num) + 100 from QorAccL1 where L1_num % 100 = 0";
    QTest::newRow("MOD upper case") << "where L1_num MOD 1000 <> 0"
                                    << "where L1_num % 1000 <> 0";
    QTest::newRow("concatenation") << "select a & '-' & b from t"
                                   << "select a || '-' || b from t";
    // From here on, the rows check what must not change: quoted literals are passed over whole, so
    // top, mod and & inside them stay as typed.
    QTest::newRow("top inside a literal") << "select * from t where n = 'select top 1 x'"
                                          << "select * from t where n = 'select top 1 x'";
    QTest::newRow("mod and & inside literals") << "select * from t where n = 'a mod b & c' and m like '%mod%'"
                                               << "select * from t where n = 'a mod b & c' and m like '%mod%'";
    QTest::newRow("like keeps its column") << "select * from t a where a.n like '%1%' or m not like 'x'"
                                           << "select * from t a where a.n like '%1%' or m not like 'x'";
    // A doubled apostrophe stays inside the literal instead of ending it, so the mod in 'O''Neil
    // mod ' is still quoted, while the later x mod 2 becomes x % 2.
    QTest::newRow("doubled quote in literal") << "select * from t where n = 'O''Neil mod ' and x mod 2 = 0"
                                              << "select * from t where n = 'O''Neil mod ' and x % 2 = 0";
    // Only the whole word mod is replaced; names that merely begin with those letters, such as
    // model and modify, are left as they are.
    QTest::newRow("column named like the word") << "select model, modify from t"
                                                << "select model, modify from t";
    // A name in square brackets is kept verbatim even when it spells mod.
    QTest::newRow("bracketed name") << "select [mod] from t"
                                    << "select [mod] from t";
    // Each statement after a semicolon is translated on its own and gets its own LIMIT: 1 for the
    // first and 2 for the second.
    QTest::newRow("two statements") << "select top 1 a from t; select top 2 b from u"
                                    << "select a from t LIMIT 1; select b from u LIMIT 2";
}

void TestSqlText::translatesJet()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    QCOMPARE(translateJet(jet), sqlite);
}

// In the PostgreSQL dialect, like becomes ILIKE so that case is ignored. A plain column on the
// left is cast to bpchar, and a literal pattern gets ESCAPE '' so that a backslash in it is an
// ordinary character.
void TestSqlText::serverLikeIgnoresCaseAndEscapesNothing_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("server");
    QTest::newRow("literal pattern") << "select * from t where n like '%a\\b%'"
                                     << "select * from t where CAST(n AS bpchar) ILIKE '%a\\b%' ESCAPE ''";
    QTest::newRow("not like") << "where n NOT LIKE 'x%' and m = 1"
                              << "where CAST(n AS bpchar) NOT ILIKE 'x%' ESCAPE '' and m = 1";
    // When the pattern is an expression rather than a literal, no ESCAPE clause is added, and & in
    // it still becomes ||.
    QTest::newRow("pattern from an expression") << "where n like m & '%'"
                                                << "where CAST(n AS bpchar) ILIKE m || '%'";
    QTest::newRow("like inside a literal") << "where n = 'like ''x''' and m like 'y'"
                                           << "where n = 'like ''x''' and CAST(m AS bpchar) ILIKE 'y' ESCAPE ''";
    // A number column matches by its digits, as in Jet: the column, however named, is read as text.
    QTest::newRow("qualified and quoted columns")
        << "select * from t a where (a.n like '%1%' or \"a\".\"m\" like '2%') and k = 1"
        << "select * from t a where (CAST(a.n AS bpchar) ILIKE '%1%' ESCAPE '' or CAST(\"a\".\"m\" AS bpchar) ILIKE "
           "'2%' ESCAPE '') and k = 1";
    // A left side that is an expression (a call, a concatenation or an addition) gets no cast;
    // only ILIKE and ESCAPE '' are written.
    QTest::newRow("an expression stays as it is")
        << "where lower(n) like 'a%' or n & m like 'b%' or n + 1 like '2%'"
        << "where lower(n) ILIKE 'a%' ESCAPE '' or n || m ILIKE 'b%' ESCAPE '' or n + 1 ILIKE '2%' ESCAPE ''";
    // The server dialect also makes the Jet changes for TOP and mod, in the same places as for
    // SQLite.
    QTest::newRow("top and mod") << "select top 3 a from t where b mod 2 = 0"
                                 << "select a from t where b % 2 = 0 LIMIT 3";
}

void TestSqlText::serverLikeIgnoresCaseAndEscapesNothing()
{
    QFETCH(QString, jet);
    QFETCH(QString, server);
    QCOMPARE(postgresDialect().translate(jet), server);
}

// Each row gives one input and three literal forms. text trims surrounding blanks, doubles every
// apostrophe and keeps one trailing blank inside the quotes; bareText does the same without that
// blank; likeContains wraps the bare value in % signs.
void TestSqlText::quotesText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("like");
    QTest::newRow("plain") << "Riyadh"
                           << "'Riyadh '"
                           << "'Riyadh'"
                           << "'%Riyadh%'";
    QTest::newRow("apostrophe") << "O'Neil"
                                << "'O''Neil '"
                                << "'O''Neil'"
                                << "'%O''Neil%'";
    QTest::newRow("surrounding blanks") << "  Jeddah  "
                                        << "'Jeddah '"
                                        << "'Jeddah'"
                                        << "'%Jeddah%'";
    // An empty value still yields a quoted literal: a single blank for text, nothing for bareText,
    // and '%%' for likeContains.
    QTest::newRow("empty") << ""
                           << "' '"
                           << "''"
                           << "'%%'";
    // Two apostrophes become four inside the quotes, so the value cannot close the literal early.
    QTest::newRow("only quotes") << "''"
                                 << "''''' '"
                                 << "''''''"
                                 << "'%''''%'";
    QTest::newRow("arabic") << QString::fromUtf8("الفرع الرئيسي") << QString::fromUtf8("'الفرع الرئيسي '")
                            << QString::fromUtf8("'الفرع الرئيسي'") << QString::fromUtf8("'%الفرع الرئيسي%'");
}

void TestSqlText::quotesText()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QFETCH(QString, bare);
    QFETCH(QString, like);
    QCOMPARE(sql::text(value), quoted);
    QCOMPARE(sql::bareText(value), bare);
    QCOMPARE(sql::likeContains(value), like);
}

// Accepted rows show an optional minus sign and ASCII digits after trimming, with leading zeros
// kept as typed.
void TestSqlText::validatesIntegers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::newRow("digits") << "7"
                            << "7";
    QTest::newRow("leading zeros kept as typed") << "0007"
                                                 << "0007";
    QTest::newRow("blanks trimmed") << " 12 "
                                    << "12";
    QTest::newRow("negative") << "-3"
                              << "-3";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << "12a"
                             << "";
    QTest::newRow("decimal") << "1.5"
                             << "";
    // Any text after the number, such as an or clause or a semicolon followed by a second
    // statement, makes the whole input refused rather than cut off at the digits.
    QTest::newRow("injection") << "1 or 1=1"
                               << "";
    QTest::newRow("injection with quote") << "1'; delete from QorBranches; --"
                                          << "";
    QTest::newRow("statement separator") << "1;drop table QorAccounts"
                                         << "";
    // Arabic-Indic digits are refused even though Unicode counts them as digits, and so is a value
    // past the 64-bit range.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << "";
    QTest::newRow("too long for 64 bits") << "1234567890123456789012"
                                          << "";
}

// A refused input is checked both ways: isInteger answers false, and integer throws NotANumber
// instead of returning text that would go into a statement.
void TestSqlText::validatesIntegers()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    if (written.isEmpty()) {
        QVERIFY(!sql::isInteger(typed));
        QVERIFY_THROWS_EXCEPTION(sql::NotANumber, sql::integer(typed));
    } else {
        QVERIFY(sql::isInteger(typed));
        QCOMPARE(sql::integer(typed), written);
    }
}

// The accepted rows show a sign, digits and a decimal point, including a leading point; exponent
// notation and a thousands comma are refused.
void TestSqlText::validatesAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole") << "1500" << true;
    QTest::newRow("decimal") << "1500.25" << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("negative") << "-20" << true;
    QTest::newRow("exponent") << "1e5" << false;
    QTest::newRow("comma") << "1,500" << false;
    QTest::newRow("injection") << "0) or (1=1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSqlText::validatesAmounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // An accepted amount comes back as the trimmed input itself, so neither rounding nor
    // reformatting is expected.
    if (accepted)
        QCOMPARE(sql::amount(typed), typed.trimmed());
    else
        QVERIFY_THROWS_EXCEPTION(sql::NotANumber, sql::amount(typed));
}

// pad trims the value, then adds leading zeros up to width: ' 3 ' with width 4 gives '0003'. A
// value already longer than width comes back whole, not cut.
void TestSqlText::padsKeys_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");
    QTest::newRow("short") << "7" << 4 << "0007";
    QTest::newRow("exact") << "1101" << 4 << "1101";
    QTest::newRow("longer stays") << "123456" << 4 << "123456";
    QTest::newRow("blanks trimmed") << " 3 " << 4 << "0003";
    QTest::newRow("serial") << "42" << 9 << "000000042";
}

void TestSqlText::padsKeys()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(sql::pad(value, width), padded);
}

void TestSqlText::writesDates()
{
    // Dates are written as a yyyy/MM/dd literal with the same trailing blank that text adds; an
    // invalid QDate gives the literal of a single blank, as empty text does.
    QCOMPARE(sql::date(QDate(2009, 1, 8)), QStringLiteral("'2009/01/08 '"));
    QCOMPARE(sql::date(QDate()), QStringLiteral("' '"));
}

// A typed text can hold any characters; it must come out as one literal, however it ends.
void TestSqlText::injectionThroughTextStaysALiteral()
{
    // The typed value holds quotes meant to close the literal and add an or clause; text doubles
    // each one, so the whole input stays one literal ending in its trailing blank.
    const QString typed = QStringLiteral("x' or '1'='1");
    const QString statement = QStringLiteral("select count(*) from QorBranches where brn_eng = ") + sql::text(typed);
    QCOMPARE(statement, QStringLiteral("select count(*) from QorBranches where brn_eng = 'x'' or ''1''=''1 '"));
    // The translation leaves the statement unchanged too, because everything after the equals sign
    // lies inside that one literal.
    QCOMPARE(translateJet(statement), statement);
}

QTEST_APPLESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
