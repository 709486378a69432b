// Every input a fuzz target once crashed on, fed again to that target (tests/fuzz/findings/
// <target>/<finding>): the parser now takes it. The expectations of each finding's outcome
// are asserted below, so that a plain build, which a sanitizer does not watch, notices too.
#include "Amount.h"
#include "AmountWords.h"
#include "Expression.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <limits>

#define QOR_REPLAYED(target) extern "C" int replay_##target(const std::uint8_t* data, std::size_t size);
QOR_REPLAYED(fuzz_formula)
QOR_REPLAYED(fuzz_template)
QOR_REPLAYED(fuzz_expression)
QOR_REPLAYED(fuzz_jet)
QOR_REPLAYED(fuzz_amount)
QOR_REPLAYED(fuzz_dates)

namespace {
using Replay = int (*)(const std::uint8_t*, std::size_t);
const QMap<QString, Replay> targets = {
    {QStringLiteral("fuzz_formula"), replay_fuzz_formula},
    {QStringLiteral("fuzz_template"), replay_fuzz_template},
    {QStringLiteral("fuzz_expression"), replay_fuzz_expression},
    {QStringLiteral("fuzz_jet"), replay_fuzz_jet},
    {QStringLiteral("fuzz_amount"), replay_fuzz_amount},
    {QStringLiteral("fuzz_dates"), replay_fuzz_dates},
};
} // namespace

class NoRow : public ExpressionScope {
public:
    QVariant field(const QString&) const override { return {}; }
    QVariant parameter(const QString&) const override { return {}; }
    QVariant sum(const QString&) const override { return {}; }
    QVariant running(const QString&) const override { return {}; }
    qint64 count() const override { return 0; }
    QVariant special(const QString&) const override { return {}; }
};

class TestFuzzFindings : public QObject {
    Q_OBJECT
private slots:
    void eachFindingIsTaken_data();
    void eachFindingIsTaken();
    void wholeNumbersPastSixtyFourBits_data();
    void wholeNumbersPastSixtyFourBits();
    void amountsPastTheirRangeAreRefused_data();
    void amountsPastTheirRangeAreRefused();
    void theLargestAmountsInWords_data();
    void theLargestAmountsInWords();
};

void TestFuzzFindings::eachFindingIsTaken_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    const QDir findings(QStringLiteral(QOR_FINDINGS));
    for (const QString& target : findings.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QVERIFY2(targets.contains(target), qPrintable(target + QStringLiteral(": no such fuzz target")));
        const QDir folder(findings.filePath(target));
        for (const QString& finding : folder.entryList(QDir::Files))
            QTest::newRow(qPrintable(target + u'/' + finding)) << target << folder.filePath(finding);
    }
}

void TestFuzzFindings::eachFindingIsTaken()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    QCOMPARE(targets.value(target)(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size())),
             0);
}

// Whole numbers in a template's expressions stay whole while they fit in 64 bits and go on as
// doubles past that (negated-least-whole: the negation of the least one wrapped round).
void TestFuzzFindings::wholeNumbersPastSixtyFourBits_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("the least whole negated") << "-(-9223372036854775807 - 1)" << QVariant(9223372036854775808.0);
    QTest::newRow("its absolute value") << "abs(-9223372036854775807 - 1)" << QVariant(9223372036854775808.0);
    QTest::newRow("a sum past the largest") << "9223372036854775807 + 1" << QVariant(9223372036854775808.0);
    QTest::newRow("a difference past the least") << "-9223372036854775807 - 2" << QVariant(-9223372036854775809.0);
    QTest::newRow("a product past the largest") << "4611686018427387904 * 2" << QVariant(9223372036854775808.0);
    QTest::newRow("the largest whole stays whole")
        << "9223372036854775806 + 1" << QVariant(qint64(9223372036854775807));
    QTest::newRow("abs of a whole stays whole") << "abs(-5)" << QVariant(qint64(5));
}

void TestFuzzFindings::wholeNumbersPastSixtyFourBits()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    const QVariant result = Expression::parse(expression, QStringLiteral("test")).evaluate(NoRow());
    QCOMPARE(result.typeId(), value.typeId());
    QCOMPARE(result, value);
}

// An amount past the range of ten-thousandths in 64 bits is refused as every amount is, not
// wrapped round into a wrong figure.
void TestFuzzFindings::amountsPastTheirRangeAreRefused_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("a whole number as an amount") << "amount(1000000000000000000)";
    QTest::newRow("a whole number in words") << "words(-1000000000000000000)";
}

void TestFuzzFindings::amountsPastTheirRangeAreRefused()
{
    QFETCH(QString, expression);
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, Expression::parse(expression, QStringLiteral("test")).evaluate(NoRow()));
}

QTEST_MAIN(TestFuzzFindings)
// The largest and the least amounts are said as their hundredths, rounded as every amount is.
void TestFuzzFindings::theLargestAmountsInWords_data()
{
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<qint64>("sameHundredths");
    QTest::addColumn<bool>("arabic");
    for (const bool arabic : {false, true}) {
        const char* language = arabic ? "Arabic" : "English";
        QTest::addRow("the largest, %s", language)
            << std::numeric_limits<qint64>::max() << qint64(9223372036854775800) << arabic;
        QTest::addRow("the least, %s", language)
            << std::numeric_limits<qint64>::min() << qint64(-9223372036854775800) << arabic;
    }
}

void TestFuzzFindings::theLargestAmountsInWords()
{
    QFETCH(qint64, tenThousandths);
    QFETCH(qint64, sameHundredths);
    QFETCH(bool, arabic);
    QCOMPARE(amountInWords(Amount::fromTenThousandths(tenThousandths), arabic),
             amountInWords(Amount::fromTenThousandths(sameHundredths), arabic));
}

#include "tst_fuzzfindings.moc"
