// Exact amounts: what a user types in either language, how an amount prints, and sums that
// stay exact where doubles drift.
#include "Amount.h"
#include "SqlLiteral.h"

#include <QtTest>

#include <limits>

namespace {

// Three locales cover three number styles: English groups with commas and uses a point, German
// groups with points and uses a comma as its point, and Arabic writes its own digits and
// separators.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale arabic(QLocale::Arabic, QLocale::SaudiArabia);
const QLocale german(QLocale::German, QLocale::Germany);
// As ten-thousandths this is 922337203685477.5807, the largest amount; the smallest rows use its
// negation, so the range tested is the same on both sides of zero.
constexpr qint64 largest = std::numeric_limits<qint64>::max();

} // namespace

// Qt Test runs each private slot in turn, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestAmount : public QObject {
    Q_OBJECT
private slots:
    void parsesWhatUsersType_data();
    void parsesWhatUsersType();
    void formatsWithGrouping_data();
    void formatsWithGrouping();
    void plainTextForStatements_data();
    void plainTextForStatements();
    void storedDoublesSumExactly();
    void overflowIsRefused();
    void comparesExactly();
};

// Each row gives the text typed, whether it is accepted, the value expected in ten-thousandths,
// and the refusal's English sentence; for example "1234.5" is 1234.5 × 10000 = 12345000.
void TestAmount::parsesWhatUsersType_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<QString>("refusal"); // the English sentence of the message

    QTest::newRow("plain") << english << "1234.5" << true << qint64(12345000) << QString();
    QTest::newRow("grouped") << english << "1,234,567.25" << true << qint64(12345672500) << QString();
    QTest::newRow("blanks around") << english << "  42 " << true << qint64(420000) << QString();
    QTest::newRow("four decimals") << english << "0.0001" << true << qint64(1) << QString();
    QTest::newRow("no whole part") << english << ".5" << true << qint64(5000) << QString();
    QTest::newRow("minus") << english << "-12.5" << true << qint64(-125000) << QString();
    QTest::newRow("plus") << english << "+3" << true << qint64(30000) << QString();
    // 922337203685477.5807 × 10000 is exactly the qint64 maximum, so the row "one above the
    // largest" is the first text that must be refused.
    QTest::newRow("largest") << english << "922337203685477.5807" << true << largest << QString();
    QTest::newRow("smallest") << english << "-922337203685477.5807" << true << -largest << QString();
    QTest::newRow("arabic digits and separators")
        << arabic << QString::fromUtf8("١٬٢٣٤٫٥") << true << qint64(12345000) << QString();
    // The Arabic letter mark before the minus sign is how the Arabic locale prints a negative
    // number (see the "arabic" formatting row), so parsing accepts what formatting prints.
    QTest::newRow("arabic negative sign")
        << arabic << QString::fromUtf8("\u061C-٣٫٢٥") << true << qint64(-32500) << QString();
    // Under the Arabic locale a western point is still taken as the decimal point.
    QTest::newRow("arabic locale, western point") << arabic << "12.75" << true << qint64(127500) << QString();
    QTest::newRow("comma as the point") << german << "1.234,5" << true << qint64(12345000) << QString();

    QTest::newRow("five decimals") << english << "0.00001" << false << qint64(0)
                                   << "An amount has at most four decimals";
    QTest::newRow("two points") << english << "1.2.3" << false << qint64(0) << "An amount has one decimal point";
    QTest::newRow("two arabic points") << arabic << QString::fromUtf8("١٫٢٫٣") << false << qint64(0)
                                       << "An amount has one decimal point";
    QTest::newRow("two signs") << english << "--5" << false << qint64(0) << "An amount has one sign, before its digits";
    QTest::newRow("sign after the digits")
        << english << "5-" << false << qint64(0) << "An amount has one sign, before its digits";
    QTest::newRow("one above the largest")
        << english << "922337203685477.5808" << false << qint64(0) << "The amount is too large";
    QTest::newRow("far too many digits") << english << "99999999999999999999" << false << qint64(0)
                                         << "The amount is too large";
    // After a group separator exactly three digits must follow up to the point or the end: "1,234"
    // passes, while "1,5" and "1,2345" fail, and no group may appear among the decimals.
    QTest::newRow("one group") << english << "1,234" << true << qint64(12340000) << QString();
    QTest::newRow("a group and decimals") << english << "12,345.5" << true << qint64(123455000) << QString();
    QTest::newRow("misplaced group") << english << "1,5" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("last group of four") << english << "1,2345" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("last group of four, decimals")
        << english << "12,3456.5" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("last of three groups too long")
        << english << "1,234,56789" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("group in the decimals")
        << english << "1.234,5" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("letters") << english << "12a" << false << qint64(0) << "The amount is not a number";
    QTest::newRow("a sign alone") << english << "-" << false << qint64(0) << "The amount is not a number";
    // Blank input gets a message of its own rather than "not a number".
    QTest::newRow("nothing") << english << "  " << false << qint64(0) << "Enter an amount";
}

// The amount is read only when parsing succeeded. A refusal carries two sentences separated by
// '\r', English first, and U+0644 is an Arabic letter expected in the second.
void TestAmount::parsesWhatUsersType()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(qint64, tenThousandths);
    QFETCH(QString, refusal);
    const Amount::Parsed parsed = Amount::parse(typed, locale);
    QCOMPARE(parsed.ok, ok);
    if (ok) {
        QCOMPARE(parsed.amount().tenThousandths(), tenThousandths);
        QVERIFY(parsed.message.isEmpty());
        return;
    }
    const QStringList languages = parsed.message.split(u'\r');
    QCOMPARE(languages.size(), 2);
    QCOMPARE(languages.first(), refusal);
    QVERIFY(languages.last().contains(QChar(0x0644))); // the Arabic sentence is there
}

// Formatting rounds half away from zero to the decimals asked for: 12350 is 1.2350, which shows as
// 1.24, and -12350 shows as -1.24.
void TestAmount::formatsWithGrouping_data()
{
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");

    QTest::newRow("grouped") << qint64(12345672500) << 2 << english << "1,234,567.25";
    QTest::newRow("four decimals") << qint64(12345) << 4 << english << "1.2345";
    QTest::newRow("rounded down") << qint64(12345) << 2 << english << "1.23";
    QTest::newRow("half away from zero") << qint64(12350) << 2 << english << "1.24";
    QTest::newRow("negative half away from zero") << qint64(-12350) << 2 << english << "-1.24";
    QTest::newRow("zero") << qint64(0) << 2 << english << "0.00";
    // -49 is -0.0049, which rounds to zero and must print without a minus sign.
    QTest::newRow("no negative zero") << qint64(-49) << 2 << english << "0.00";
    QTest::newRow("whole") << qint64(10000000) << 0 << english << "1,000";
    QTest::newRow("largest") << largest << 4 << english << "922,337,203,685,477.5807";
    // At two decimals ...477.5807 shows as .58 because the dropped 07 is below half.
    QTest::newRow("smallest") << -largest << 2 << english << "-922,337,203,685,477.58";
    QTest::newRow("arabic") << qint64(-12345000) << 2 << arabic << QString::fromUtf8("\u061C-١٬٢٣٤٫٥٠");
    QTest::newRow("german") << qint64(12345000) << 2 << german << "1.234,50";
}

void TestAmount::formatsWithGrouping()
{
    QFETCH(qint64, tenThousandths);
    QFETCH(int, decimals);
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    const Amount amount = Amount::fromTenThousandths(tenThousandths);
    QCOMPARE(amount.format(decimals, locale), shown);
    // What an amount shows with all its decimals reads back as the same amount.
    const Amount::Parsed back = Amount::parse(amount.format(Amount::Decimals, locale), locale);
    QVERIFY2(back.ok, qPrintable(back.message));
    QCOMPARE(back.amount(), amount);
}

// Plain text has no grouping, always uses a point, and drops trailing zeros, so -1 ten-thousandth
// becomes "-0.0001" and 10000 becomes "1".
void TestAmount::plainTextForStatements_data()
{
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<QString>("plain");
    QTest::newRow("trailing zeros dropped") << qint64(12345000) << "1234.5";
    QTest::newRow("whole") << qint64(10000) << "1";
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("smallest step below zero") << qint64(-1) << "-0.0001";
    QTest::newRow("no grouping") << largest << "922337203685477.5807";
}

// The amount's own plain text and the SQL literal helper must agree, whether the helper is given
// the amount or its text.
void TestAmount::plainTextForStatements()
{
    QFETCH(qint64, tenThousandths);
    QFETCH(QString, plain);
    QCOMPARE(Amount::fromTenThousandths(tenThousandths).plainText(), plain);
    QCOMPARE(sql::amount(Amount::fromTenThousandths(tenThousandths)), plain);
    QCOMPARE(sql::amount(plain), plain); // the plain text is what the statement helper accepts
}

// fromDouble rounds to the nearest ten-thousandth, so 0.1, 0.2 and 0.3 become exactly 1000, 2000
// and 3000, and sums are integer additions.
void TestAmount::storedDoublesSumExactly()
{
    const double asDoubles = 0.1 + 0.2 - 0.3;
    QVERIFY(asDoubles != 0.0); // the drift exact sums exist for
    const Amount sum = Amount::fromDouble(0.1) + Amount::fromDouble(0.2) - Amount::fromDouble(0.3);
    QVERIFY(sum.isZero());
    Amount tenths;
    for (int i = 0; i < 1000; ++i)
        tenths += Amount::fromDouble(0.1);
    // A thousand times 1000 ten-thousandths is 1000000, which is 100.0000.
    QCOMPARE(tenths, Amount::fromTenThousandths(1000 * 1000));
    // 2.675 is stored as a double slightly below 2.675, but rounding at the fourth decimal still
    // gives exactly 26750.
    QCOMPARE(Amount::fromDouble(2.675).tenThousandths(), qint64(26750));
    QCOMPARE(Amount::fromDouble(-70.25).tenThousandths(), qint64(-702500));
    QCOMPARE(Amount::fromDouble(1.23456).tenThousandths(), qint64(12346)); // rounded to four decimals
    QCOMPARE((-Amount::fromDouble(5)).tenThousandths(), qint64(-50000));
}

// Each result outside the qint64 range throws AmountOverflow rather than wrapping; 1e20 scaled by
// 10000 is far beyond it, and NaN has no value at all.
void TestAmount::overflowIsRefused()
{
    const Amount top = Amount::fromTenThousandths(largest);
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, top + Amount::fromTenThousandths(1));
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, -top - Amount::fromTenThousandths(1));
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, Amount::fromDouble(1e20));
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, Amount::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    // A default-constructed Amount is zero, the result of subtracting an amount from itself.
    QCOMPARE((top - top), Amount());
    // QFAIL is reached only if the sum does not throw; the error's text starts with the same
    // English sentence and '\r' that a parse refusal uses.
    try {
        top + top;
        QFAIL("no overflow");
    } catch (const AmountOverflow& error) {
        QVERIFY(error.text().startsWith(QStringLiteral("The amount is too large\r")));
    }
}

void TestAmount::comparesExactly()
{
    const Amount small = Amount::fromTenThousandths(1);
    const Amount large = Amount::fromTenThousandths(largest);
    QVERIFY(small < large);
    QVERIFY(-large < -small);
    QVERIFY(Amount() < small);
    // This holds because both sides are 3000 ten-thousandths after rounding, even though the
    // doubles differ.
    QVERIFY(Amount::fromDouble(0.3) == Amount::fromDouble(0.1) + Amount::fromDouble(0.2));
    // Doubles cannot tell these apart at this size; amounts can.
    QVERIFY(Amount::fromTenThousandths(largest - 1) != large);
    // The two differ by a single ten-thousandth, yet as doubles both values round to the same
    // power of two.
    QVERIFY(Amount::fromTenThousandths(largest - 1) < large);
}

// The macro builds a main around a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAmount)
#include "tst_amount.moc"
