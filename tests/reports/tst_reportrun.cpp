// A whole run in one call: typed parameters kept to the bound value, template names matched to
// the database's ignoring case, and sums of ten-thousandths past 32 bits.
#include "EngineError.h"
#include "EngineInspection.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportRun.h"
#include "ReportTemplate.h"
#include "StatementRecorder.h"
#include "Store.h"
#include "TestInstallation.h"

#include <QDate>
#include <QRegularExpression>
#include <QtTest>

// Lets TemplateParameter travel in a QTest data column.
Q_DECLARE_METATYPE(TemplateParameter)

namespace {
// The fixture folder is given by the build as QOR_FIXTURES.
const QString fixtures = QStringLiteral(QOR_FIXTURES);

// Keeps, in order, the lines of the document's dump that start with "summary:" or "footer:", the
// totals these tests compare.
QStringList summaryLines(ReportDocument& document)
{
    return dump(document).split(u'\n').filter(QRegularExpression(QStringLiteral("^(summary|footer):")));
}

// The book's views and columns a fixture names.
const QRegularExpression bookName(QStringLiteral("\\b(?:acd_|ach_|adb_|vwQor)\\w+"));

// "acd_L1" as "AcD_l1": every other letter's case turned over.
QString mixedCase(const QString& name)
{
    // Only even positions change. A character without case, such as "_", comes back unchanged.
    QString mixed = name;
    for (qsizetype i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed.at(i).isUpper() ? mixed.at(i).toLower() : mixed.at(i).toUpper();
    return mixed;
}

// `text` with every name of the book written in mixed case; `names` collects them.
QString inMixedCase(const QString& text, QSet<QString>* names = nullptr)
{
    // Copies the text between matches unchanged and each match in mixed case. `at` marks the end
    // of the last match, so the tail after it is appended at the end; names are collected as the
    // text spells them, each once.
    QString mixed;
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : bookName.globalMatch(text)) {
        mixed += text.mid(at, match.capturedStart() - at) + mixedCase(match.captured());
        at = match.capturedEnd();
        if (names)
            names->insert(match.captured());
    }
    return mixed + text.mid(at);
}
} // namespace

// Tests drive runReport directly with a ReportRun rather than an engine widget; each test gets a
// fresh installation holding the vouchers.
class TestReportRun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedParametersRunAsTheirTexts();
    void parametersAreBoundByKind_data();
    void parametersAreBoundByKind();
    void namesMatchTheDatabaseIgnoringCase_data();
    void namesMatchTheDatabaseIgnoringCase();
    void namesInMixedCaseGiveTheSameRows_data();
    void namesInMixedCaseGiveTheSameRows();
    void sumsPassThirtyTwoBits();
    void theDatabaseSumsAsTheEngineDoes_data();
    void theDatabaseSumsAsTheEngineDoes();

private:
    ReportRun runOf(const QString& templatePath);
    std::unique_ptr<TestInstallation> m_installation;
};

void TestReportRun::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    // Adds the voucher rows every test here reads.
    addVouchers(m_installation->db());
}

void TestReportRun::cleanup()
{
    m_installation.reset();
}

// The run's connection points into m_installation, so a ReportRun made here must not be run after
// cleanup has reset the installation.
ReportRun TestReportRun::runOf(const QString& templatePath)
{
    ReportRun run;
    run.templatePath = templatePath;
    run.connection = &m_installation->db();
    return run;
}

// A window's dates and numbers, given as they are, print and select exactly as their texts do.
void TestReportRun::typedParametersRunAsTheirTexts()
{
    // Typed values: QDate for the dates and qint64 for the level, with names in other cases than
    // the text run uses.
    ReportRun typed = runOf(fixtures + QStringLiteral("/ledger.rpt"));
    typed.formula = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");
    typed.parameters = {{QStringLiteral("FRDATE"), QDate(2016, 1, 1)},
                        {QStringLiteral("todate"), QDate(2016, 6, 30)},
                        {QStringLiteral("grplvl"), qint64(4)}};
    // The copy keeps the template and formula, so the two runs differ only in parameters, whose
    // names also differ in case ("FRDATE" against "frDate"). Equal dumps therefore also show the
    // case of a name does not matter.
    ReportRun texts = typed;
    texts.parameters = {{QStringLiteral("frDate"), QStringLiteral("2016/01/01")},
                        {QStringLiteral("toDate"), QStringLiteral("2016/06/30")},
                        {QStringLiteral("grplvl"), QStringLiteral("4")}};
    const auto fromTyped = runReport(typed);
    const QString produced = dump(*fromTyped);
    QVERIFY2(produced.contains(QStringLiteral("From 2016/01/01 to 2016/06/30, level 4")),
             qPrintable(produced.left(300)));
    // The whole document's dump must match, not only the heading line checked above.
    QCOMPARE(produced, dump(*runReport(texts)));
    QCOMPARE(fromTyped->rowCount(), 7);
}

void TestReportRun::parametersAreBoundByKind_data()
{
    QTest::addColumn<TemplateParameter>("declared");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("bound"); // invalid: refused
    const TemplateParameter date{QStringLiteral("frDate"), QStringLiteral("date"), QString()};
    const TemplateParameter number{QStringLiteral("grplvl"), QStringLiteral("number"), QStringLiteral("6")};
    const TemplateParameter text{QStringLiteral("title"), QStringLiteral("text"), QString()};
    // A QDate is bound as its text in year/month/day order, the order the stored dates use, e.g.
    // 29 February 2016 as "2016/02/29".
    QTest::newRow("a date as the book stores it")
        << date << QVariant(QDate(2016, 2, 29)) << QVariant(QStringLiteral("2016/02/29"));
    QTest::newRow("a date's text") << date << QVariant(QStringLiteral("2016/02/29"))
                                   << QVariant(QStringLiteral("2016/02/29"));
    // An empty text is kept as an empty text, not refused.
    QTest::newRow("no date") << date << QVariant(QString()) << QVariant(QString());
    // Day/month/year order is refused rather than read another way.
    QTest::newRow("a date in another order") << date << QVariant(QStringLiteral("29/02/2016")) << QVariant();
    // 2015 is no leap year, so its 29 February is refused.
    QTest::newRow("a day that does not exist") << date << QVariant(QStringLiteral("2015/02/29")) << QVariant();
    QTest::newRow("a whole number stays whole") << number << QVariant(qint64(4)) << QVariant(qint64(4));
    // Spaces around a number are dropped; a whole number binds as qint64 and a fraction as double.
    QTest::newRow("a number's text") << number << QVariant(QStringLiteral(" 4 ")) << QVariant(qint64(4));
    QTest::newRow("a fraction's text") << number << QVariant(QStringLiteral("2.5")) << QVariant(2.5);
    QTest::newRow("a word for a number") << number << QVariant(QStringLiteral("six")) << QVariant();
    // A text is bound as given, apostrophe included.
    QTest::newRow("a text") << text << QVariant(QStringLiteral("O'Neil")) << QVariant(QStringLiteral("O'Neil"));
}

void TestReportRun::parametersAreBoundByKind()
{
    QFETCH(TemplateParameter, declared);
    QFETCH(QVariant, given);
    QFETCH(QVariant, bound);
    // An invalid expected value stands for refusal, so binding has to throw ParameterError.
    if (!bound.isValid()) {
        QVERIFY_THROWS_EXCEPTION(ParameterError, boundParameter(declared, given));
        return;
    }
    const QVariant value = boundParameter(declared, given);
    // The type is compared first because QVariant equality converts between numbers; otherwise a 4
    // bound as a double would pass for the whole number 4.
    QCOMPARE(value.typeId(), bound.typeId());
    QCOMPARE(value, bound);
}

// Engines spell unquoted names in their own case; a template's names are taken as the
// database spells them, for the lines, the totals view and the columns.
void TestReportRun::namesMatchTheDatabaseIgnoringCase_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("column");
    QTest::newRow("as the database spells them") << "vwQorAccTransHedDet"
                                                 << "vwQorAccDayTotals"
                                                 << "acd_L1";
    QTest::newRow("lower case") << "vwqoracctranshedDet"
                                << "vwqoraccdaytotals"
                                << "acd_l1";
    QTest::newRow("upper case") << "VWQORACCTRANSHEDDET"
                                << "VWQORACCDAYTOTALS"
                                << "ACD_L1";
}

void TestReportRun::namesMatchTheDatabaseIgnoringCase()
{
    QFETCH(QString, source);
    QFETCH(QString, totals);
    QFETCH(QString, column);
    QTemporaryDir folder;
    // Each name goes into the template as the row spells it: %1 the source view, %2 the totals
    // view, %3 the column, used as both the order and the group. The detail is hidden, so the
    // report is groups alone.
    const QString path = writeFile(
        folder.filePath(QStringLiteral("names.rpt")),
        QStringLiteral("<report title='Names'><source name='%1' order='%3'>"
                       "<totals view='%2' summed='acd_dr, acd_cr' lines='adb_lines'/></source>\n"
                       "<columns><column name='acc' format='text'/><column name='dr' format='amount'/></columns>\n"
                       "<group by='%3'><footer><cell column='acc' value='%3'/><cell column='dr' "
                       "value='sum(acd_dr)'/></footer></group>\n"
                       "<detail hidden='true'/></report>\n")
            .arg(source, totals, column)
            .toUtf8());
    ReportRun run = runOf(path);
    // The selection formula spells the names the same way as the template.
    run.formula = QStringLiteral("{%1.%2} >= 1101 and {%1.ach_dat} <= '2016/12/31'").arg(source, column);
    StatementRecorder::start();
    const auto document = runReport(run);
    StatementRecorder::stop();
    // The same four footers for every spelling; only accounts from 1101 upward are kept by the
    // formula.
    QCOMPARE(summaryLines(*document),
             (QStringList{QStringLiteral("footer: | 1101 | 160.25"), QStringLiteral("footer: | 3101 | 0.00"),
                          QStringLiteral("footer: | 3102 | 0.00"), QStringLiteral("footer: | 4101 | 20.00")}));
    // The database's own spelling of the totals view. Finding it in double quotes in a recorded
    // statement shows the view was queried by that spelling, whatever case the row used.
    const QString spelled =
        engine::asReported(m_installation->db(), {QStringLiteral("vwQorAccDayTotals")}).constFirst();
    QVERIFY2(StatementRecorder::statements().join(u'\n').contains(u'"' + spelled + u'"'),
             qPrintable(StatementRecorder::statements().join(u'\n')));
}

// Whatever case a template writes the book's names in, its rows are those of the names as the
// database spells them; in the statements every quoted name is the database's spelling.
void TestReportRun::namesInMixedCaseGiveTheSameRows_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("lines under headings with totals") << "ledger.rpt";
    QTest::newRow("groups summed by the database") << "ledger_totals.rpt";
    QTest::newRow("groups with a computed column and running totals") << "trial.rpt";
    QTest::newRow("lines in a long order") << "statement.rpt";
}

void TestReportRun::namesInMixedCaseGiveTheSameRows()
{
    QFETCH(QString, fixture);
    // The fixture as shipped; the mixed copy is written under the same name in a temporary folder.
    const QString proper = fixtures + u'/' + fixture;
    QSet<QString> names;
    QTemporaryDir folder;
    const QString mixed = writeFile(folder.filePath(fixture), inMixedCase(readFile(proper), &names).toUtf8());
    const QString formula =
        QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31' and {vwQorAccTransHedDet.acd_L1} <> 3102");
    // The rows as text, and the fields a click on the first line reports.
    const auto rowsOf = [this](const QString& path, const QString& formula) {
        // With drillData set, page items carry drill data, from which the field names a click
        // reports are taken. Both runs use the same typed dates.
        ReportRun run = runOf(path);
        run.formula = formula;
        run.drillData = true;
        run.parameters = {{QStringLiteral("frDate"), QDate(2016, 2, 1)},
                          {QStringLiteral("toDate"), QDate(2016, 12, 31)}};
        const auto document = runReport(run);
        QStringList clicked;
        // Only the first item with drill field names counts, standing for a click on the first
        // line.
        for (const PageItem& item : document->page(0).items)
            if (clicked.isEmpty() && item.drill && item.drill->fieldNames)
                clicked = *item.drill->fieldNames;
        return std::pair{dump(*document), clicked.join(u' ')};
    };
    // The shipped template runs before recording starts, so the recorded statements are those of
    // the mixed-case run alone.
    const auto [rows, fields] = rowsOf(proper, formula);
    StatementRecorder::start();
    const auto [mixedRows, mixedFields] = rowsOf(mixed, inMixedCase(formula));
    StatementRecorder::stop();
    // The formula leaves out account 3102, so "service" must be absent, while account 3101 or its
    // sales must show, so the comparison below is not between two empty reports.
    QVERIFY2(rows.contains(QStringLiteral("sales")) || rows.contains(QStringLiteral("3101")), qPrintable(rows));
    QVERIFY2(!rows.contains(QStringLiteral("service")), qPrintable(rows));
    QCOMPARE(mixedRows, rows);
    // A click names the fields as the template does, whatever the engine's spelling.
    QCOMPARE(mixedFields, inMixedCase(fields));
    const QString statements = StatementRecorder::statements().join(u'\n');
    // No name found in the template may appear in double quotes in its mixed spelling, the way the
    // template wrote it.
    for (const QString& name : names)
        QVERIFY2(!statements.contains(u'"' + mixedCase(name) + u'"'), qPrintable(statements));
}

// 300,000.0000 is 3,000,000,000 ten-thousandths: past a 32-bit whole number, in the day totals
// the database keeps and in a sum the report has the database make.
void TestReportRun::sumsPassThirtyTwoBits()
{
    // Branch 9 on 2018/05/01 debits 1101 with 300,000 and 214,748.3648 and credits 3101 with their
    // sum, 514,748.3648, so the voucher balances.
    Connection& db = m_installation->db();
    db.execInTransaction({
        "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_dat, ach_val) values "
        "('00090001000001', 9, 1, 1, 1, '2018/05/01 ', 0)",
        "insert into QorAccTransDet values (9, 1, 1, 1, 1101, 0, 0, 0, 300000, 0, ' ', 0)",
        "insert into QorAccTransDet values (9, 1, 1, 2, 1101, 0, 0, 0, 214748.3648, 0, ' ', 0)",
        "insert into QorAccTransDet values (9, 1, 1, 3, 3101, 0, 0, 0, 0, 514748.3648, ' ', 0)",
    });
    // The day totals hold ten-thousandths: 300,000 + 214,748.3648 is 5,147,483,648, past both
    // 2,147,483,647, the largest signed 32-bit value, and 4,294,967,296. The second line alone is
    // 2^31 ten-thousandths.
    QCOMPARE(
        db.scalar(QStringLiteral("select adb_dr from QorAccDayBal where adb_brn = 9 and adb_L1 = 1101")).toLongLong(),
        Q_INT64_C(5147483648));
    QTemporaryDir folder;
    // The sum prints in a text column, so all four decimals show. With the lines hidden, the
    // report is groups alone and the database sums them.
    const QString path =
        writeFile(folder.filePath(QStringLiteral("big.rpt")),
                  "<report title='Big'><source name='vwQorAccTransHedDet' order='acd_L1'/>\n"
                  "<columns><column name='acc' format='text'/><column name='dr' format='text'/></columns>\n"
                  "<group by='acd_L1'><footer><cell column='acc' value='acd_L1'/><cell column='dr' "
                  "value='sum(acd_dr)'/></footer></group>\n"
                  "<detail hidden='true'/></report>\n");
    ReportRun run = runOf(path);
    // Only branch 9's lines, the three inserted above.
    run.formula = QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 9");
    // 3101 has no debit, so its sum prints 0.
    QCOMPARE(summaryLines(*runReport(run)),
             (QStringList{QStringLiteral("footer: | 1101 | 514748.3648"), QStringLiteral("footer: | 3101 | 0")}));
}

// A report of groups alone has the database add up its sums; with its lines shown the engine
// adds them up itself. Both give the same figures.
void TestReportRun::theDatabaseSumsAsTheEngineDoes_data()
{
    QTest::addColumn<QString>("sum");
    QTest::newRow("a condition between two parameters") << "sum(acd_dr if ach_dat >= frDate and ach_dat <= toDate)";
    QTest::newRow("whole numbers divided") << "sum(ach_num / 4)";
    // ach_num - ach_num is zero on every line, so each line divides by nought; both ways of
    // summing must agree on what that prints.
    QTest::newRow("divided by zero") << "sum(acd_dr / (ach_num - ach_num))";
    QTest::newRow("the lesser of two") << "sum(min(acd_dr, 30) + max(acd_cr, 6))";
    // & joins branch and number as text, e.g. branch 1 with voucher 2 gives "12", and lines where
    // that equals "12" are counted.
    QTest::newRow("numbers joined as text") << "count(ach_brn & ach_num = '12')";
    QTest::newRow("a text as the condition") << "count(acd_note)";
}

void TestReportRun::theDatabaseSumsAsTheEngineDoes()
{
    QFETCH(QString, sum);
    QTemporaryDir folder;
    // Writes the same template twice, differing only in whether its lines are hidden. The sum is
    // HTML-escaped because it sits in a double-quoted attribute and holds < and > signs.
    const auto footers = [&](bool linesShown) {
        const QString path = writeFile(
            folder.filePath(QStringLiteral("sums.rpt")),
            QStringLiteral("<report title='Sums'><source name='vwQorAccTransHedDet' order='acd_L1, ach_dat'/>\n"
                           "<parameter name='frDate' type='date'/><parameter name='toDate' type='date'/>\n"
                           "<columns><column name='acc' format='text'/><column name='sum' format='text'/></columns>\n"
                           "<group by='acd_L1'><footer><cell column='acc' value='acd_L1'/>"
                           "<cell column='sum' value=\"%1\"/></footer></group>\n"
                           "<detail hidden='%2'/></report>\n")
                .arg(sum.toHtmlEscaped(), linesShown ? QStringLiteral("false") : QStringLiteral("true"))
                .toUtf8());
        ReportRun run = runOf(path);
        // February 2016 is the window the first row's condition reads.
        run.parameters = {{QStringLiteral("frDate"), QDate(2016, 2, 1)},
                          {QStringLiteral("toDate"), QDate(2016, 2, 29)}};
        return summaryLines(*runReport(run));
    };
    const QStringList byTheEngine = footers(true);
    // The engine's run gives four account groups; a different count would mean the comparison
    // below covers other groups than intended.
    QCOMPARE(byTheEngine.size(), 4);
    // The database's sums must give the very same footer lines.
    QCOMPARE(footers(false), byTheEngine);
}

QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
