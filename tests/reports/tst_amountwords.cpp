// Amounts in words as vouchers and cheques print them. In Arabic the riyal (masculine) and the
// halala (feminine) agree with their number: one follows its noun, two is the dual, three to
// ten take the plural and the opposite gender, eleven to ninety-nine the singular accusative,
// and a hundred, a thousand or a million the singular; the last part of a number governs.
#include "AmountWords.h"

#include <QtTest>

// Both slots feed their rows to amountInWords; the second argument chooses Arabic when true and
// English when false.
class TestAmountWords : public QObject {
    Q_OBJECT
private slots:
    void arabicAgreesWithTheNumber_data();
    void arabicAgreesWithTheNumber();
    void englishWords_data();
    void englishWords();
};

namespace {
Amount amountOf(const char* text)
{
    // The C locale makes "." the decimal separator whatever the system locale is. Q_ASSERT stops
    // on a malformed row only in debug builds.
    const Amount::Parsed parsed = Amount::parse(QString::fromLatin1(text), QLocale::c());
    Q_ASSERT(parsed.ok);
    return parsed.amount();
}
} // namespace

void TestAmountWords::arabicAgreesWithTheNumber_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    // Each row is named after its amount text, so a failure points straight at the number.
    const auto row = [](const char* amount, const char* words) {
        QTest::newRow(amount) << QString::fromLatin1(amount) << QString::fromUtf8(words);
    };
    row("0", "صفر ريال");
    row("1", "ريال واحد");
    row("2", "ريالان");
    row("3", "ثلاثة ريالات");
    row("5", "خمسة ريالات");
    row("8", "ثمانية ريالات");
    row("10", "عشرة ريالات");
    row("11", "أحد عشر ريالاً");
    row("12", "اثنا عشر ريالاً");
    row("15", "خمسة عشر ريالاً");
    row("20", "عشرون ريالاً");
    row("21", "واحد وعشرون ريالاً");
    row("22", "اثنان وعشرون ريالاً");
    row("99", "تسعة وتسعون ريالاً");
    row("100", "مائة ريال");
    // A remainder of one or two after a hundred or a thousand repeats the noun in its own form. A
    // remainder of five, as in 105, shares one noun for the whole number.
    row("101", "مائة ريال وريال واحد");
    row("102", "مائة ريال وريالان");
    row("105", "مائة وخمسة ريالات");
    row("111", "مائة وأحد عشر ريالاً");
    row("200", "مائتا ريال");
    row("250", "مائتان وخمسون ريالاً");
    row("1000", "ألف ريال");
    row("1001", "ألف ريال وريال واحد");
    // The noun's form follows the last part of the number: 1250 ends in fifty, so the singular
    // accusative; 2500 ends in hundreds, so the singular.
    row("1250", "ألف ومائتان وخمسون ريالاً");
    row("2000", "ألفا ريال");
    row("2500", "ألفان وخمسمائة ريال");
    row("3000", "ثلاثة آلاف ريال");
    row("10000", "عشرة آلاف ريال");
    row("11000", "أحد عشر ألف ريال");
    row("11500", "أحد عشر ألفاً وخمسمائة ريال");
    row("25700", "خمسة وعشرون ألفاً وسبعمائة ريال");
    row("101000", "مائة ألف وألف ريال");
    row("200000", "مائتا ألف ريال");
    row("1000000", "مليون ريال");
    row("2000000", "مليونا ريال");
    row("5000000", "خمسة ملايين ريال");
    row("1002000", "مليون وألفا ريال");
    // Halala rows take the feminine forms, including in compounds such as 0.21 and 0.28.
    row("0.01", "هللة واحدة");
    row("0.02", "هللتان");
    row("0.05", "خمس هللات");
    row("0.08", "ثماني هللات");
    row("0.11", "إحدى عشرة هللة");
    row("0.12", "اثنتا عشرة هللة");
    row("0.18", "ثماني عشرة هللة");
    row("0.21", "إحدى وعشرون هللة");
    row("0.28", "ثمان وعشرون هللة");
    // Riyals and halalas each agree with their own number: 1.50 pairs one riyal with fifty
    // halalas.
    row("1.50", "ريال واحد وخمسون هللة");
    row("3.03", "ثلاثة ريالات وثلاث هللات");
    row("21.75", "واحد وعشرون ريالاً وخمس وسبعون هللة");
    // A negative amount gets a prefix word and then reads exactly as its absolute value, 2.
    row("-2", "سالب ريالان");
}

void TestAmountWords::arabicAgreesWithTheNumber()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(amountInWords(amountOf(qPrintable(amount)), true), words);
}

void TestAmountWords::englishWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("one") << "1"
                         << "One riyal";
    QTest::newRow("two") << "2"
                         << "Two riyals";
    QTest::newRow("decimals") << "3.03"
                              << "Three riyals and three halalas";
    QTest::newRow("a halala alone") << "0.01"
                                    << "Zero riyals and one halala";
    // The fraction counts hundredths, so .5 reads as fifty halalas, not five.
    QTest::newRow("thousands") << "1250.5"
                               << "One thousand two hundred fifty riyals and fifty halalas";
}

void TestAmountWords::englishWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(amountInWords(amountOf(qPrintable(amount)), false), words);
}

// No widgets are needed, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestAmountWords)
#include "tst_amountwords.moc"
