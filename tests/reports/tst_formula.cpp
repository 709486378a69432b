// Selection formulas: what they compile to, and what they refuse.
#include "EngineError.h"
#include "SelectionFormula.h"

#include <QtTest>

namespace {
// The columns the compiler accepts; any other column is refused. Matching ignores case and the
// output uses the spelling given here, so "ACD_L1" becomes "acd_L1".
const QStringList columns = {"ach_brn", "ach_typ", "ach_num", "ach_dat", "acd_L1", "acd_lvl1", "brn_eng"};
// The only table a field may name; a field on any other table is refused as not the report's data.
const QString view = QStringLiteral("vwQorAccTransHedDet");
} // namespace

class TestFormula : public QObject {
    Q_OBJECT
private slots:
    void compiles_data();
    void compiles();
    void refuses_data();
    void refuses();
};

void TestFormula::compiles_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("values");
    // Empty and blank-only formulas compile to an empty where clause with no values, meaning no
    // selection.
    QTest::newRow("empty") << ""
                           << "" << QVariantList{};
    QTest::newRow("blanks only") << "   "
                                 << "" << QVariantList{};
    // Values never enter the where text: each becomes a "?" placeholder and is bound in order.
    // Whole numbers bind as qint64.
    QTest::newRow("number") << "{vwQorAccTransHedDet.ach_brn} = 2"
                            << "\"ach_brn\" = ?" << QVariantList{qint64(2)};
    QTest::newRow("names ignore case") << "{VWQORACCTRANSHEDDET.ACD_L1} >= 3000"
                                       << "\"acd_L1\" >= ?" << QVariantList{qint64(3000)};
    QTest::newRow("date range")
        << "{vwQorAccTransHedDet.ach_dat} >= '2016/01/01' and {vwQorAccTransHedDet.ach_dat} <= '2016/12/31'"
        << "\"ach_dat\" >= ? AND \"ach_dat\" <= ?"
        << QVariantList{QStringLiteral("2016/01/01"), QStringLiteral("2016/12/31")};
    QTest::newRow("all comparisons") << "{vwQorAccTransHedDet.ach_brn} <> 1 and {vwQorAccTransHedDet.ach_typ} < 5 and "
                                        "{vwQorAccTransHedDet.ach_num} > 0 and {vwQorAccTransHedDet.acd_lvl1} <= 4000"
                                     << "\"ach_brn\" <> ? AND \"ach_typ\" < ? AND \"ach_num\" > ? AND \"acd_lvl1\" <= ?"
                                     << QVariantList{qint64(1), qint64(5), qint64(0), qint64(4000)};
    // A number with a fraction or a sign binds as a double.
    QTest::newRow("decimal and negative") << "{vwQorAccTransHedDet.ach_num} > -2.5"
                                          << "\"ach_num\" > ?" << QVariantList{-2.5};
    // In like patterns "*" becomes "%" and "?" becomes "_", and the clause names the backslash as
    // its escape character.
    QTest::newRow("like with wildcards") << "{vwQorAccTransHedDet.brn_eng} like '*Main*'"
                                         << "\"brn_eng\" LIKE ? ESCAPE '\\'" << QVariantList{QStringLiteral("%Main%")};
    // SQL wildcards typed as text are escaped: '*50%_off?*' gives "%", "50", "\%", "\_", "off",
    // "_", "%", that is %50\%\_off_%.
    QTest::newRow("like keeps SQL wildcards literal")
        << "{vwQorAccTransHedDet.brn_eng} like '*50%_off?*'"
        << "\"brn_eng\" LIKE ? ESCAPE '\\'" << QVariantList{QStringLiteral("%50\\%\\_off_%")};
    // Two quotes inside a quoted text stand for one quote in the bound value.
    QTest::newRow("doubled quote") << "{vwQorAccTransHedDet.brn_eng} = 'O''Neil'"
                                   << "\"brn_eng\" = ?" << QVariantList{QStringLiteral("O'Neil")};
    // The quote is doubled, so the text up to the final quote stays one bound value and the where
    // clause keeps a single placeholder.
    QTest::newRow("injection stays a value") << "{vwQorAccTransHedDet.brn_eng} = 'x'' or 1=1 --'"
                                             << "\"brn_eng\" = ?" << QVariantList{QStringLiteral("x' or 1=1 --")};
    QTest::newRow("or with parentheses") << "({vwQorAccTransHedDet.ach_brn} = 1 or {vwQorAccTransHedDet.ach_brn} = 3) "
                                            "AND {vwQorAccTransHedDet.ach_typ} = 1"
                                         << "(\"ach_brn\" = ? OR \"ach_brn\" = ?) AND \"ach_typ\" = ?"
                                         << QVariantList{qint64(1), qint64(3), qint64(1)};
    // 100 levels of parentheses is the deepest nesting accepted, and every level is kept in the
    // output.
    QTest::newRow("nested 100 deep") << QString(100, u'(') + "{vwQorAccTransHedDet.ach_brn} = 1" + QString(100, u')')
                                     << QString(100, u'(') + "\"ach_brn\" = ?" + QString(100, u')')
                                     << QVariantList{qint64(1)};
}

void TestFormula::compiles()
{
    QFETCH(QString, formula);
    QFETCH(QString, where);
    QFETCH(QVariantList, values);
    // Each case checks the where text and the bound values together; the values must line up with
    // the placeholders from left to right.
    const CompiledFormula compiled = compileFormula(formula, view, columns);
    QCOMPARE(compiled.where, where);
    QCOMPARE(compiled.values, values);
}

void TestFormula::refuses_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    // The messages are matched as parts of the full error text, not as the whole text.
    QTest::newRow("unknown column") << "{vwQorAccTransHedDet.ach_xyz} = 1"
                                    << "ach_xyz} is not known";
    QTest::newRow("other view") << "{QorBranches.brn_num} = 1"
                                << "does not name the report's data";
    QTest::newRow("missing value") << "{vwQorAccTransHedDet.ach_brn} ="
                                   << "a number or a quoted text expected";
    QTest::newRow("missing operator") << "{vwQorAccTransHedDet.ach_brn} 2"
                                      << "a comparison expected";
    QTest::newRow("open quote") << "{vwQorAccTransHedDet.brn_eng} = 'Main"
                                << "not closed";
    QTest::newRow("bare SQL after a clause") << "{vwQorAccTransHedDet.ach_brn} = 1; drop table QorBranches"
                                             << "is not understood";
    // After "or" a field must come next, so a comparison between bare values is refused.
    QTest::newRow("SQL word") << "{vwQorAccTransHedDet.ach_brn} = 1 or 1 = 1"
                              << "a field such as";
    QTest::newRow("field without table") << "{ach_brn} = 1"
                                         << "{table.column}";
    QTest::newRow("like a number") << "{vwQorAccTransHedDet.ach_brn} like 5"
                                   << "like takes a quoted text";
    QTest::newRow("dangling and") << "{vwQorAccTransHedDet.ach_brn} = 1 and"
                                  << "a field such as";
    QTest::newRow("unbalanced") << "({vwQorAccTransHedDet.ach_brn} = 1"
                                << "missing \")\"";
    QTest::newRow("two numbers") << "{vwQorAccTransHedDet.ach_brn} = 1.2.3"
                                 << "is not a number";
    // One level past the limit is refused, and the message gives the depth at which it happened.
    QTest::newRow("nested 101 deep") << QString(101, u'(') + "{vwQorAccTransHedDet.ach_brn} = 1" + QString(101, u')')
                                     << "at 101: parentheses nested more than 100 deep";
    // Far deeper nesting must give the same refusal.
    QTest::newRow("10,000 nested parentheses")
        << QString(10000, u'(') + "{vwQorAccTransHedDet.ach_brn} = 1" + QString(10000, u')')
        << "parentheses nested more than 100 deep";
}

void TestFormula::refuses()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    // Only EngineError counts as a refusal; any other exception leaves this catch and fails the
    // test.
    try {
        compileFormula(formula, view, columns);
        QFAIL("the formula was accepted");
    } catch (const EngineError& error) {
        QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        // Error texts are capped so they stay short enough to show in a message box.
        QVERIFY2(error.text().size() < 300, "a message box must stay readable");
    }
}

// Compiling needs no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestFormula)
#include "tst_formula.moc"
