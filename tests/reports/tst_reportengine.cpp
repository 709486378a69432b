// The report engine on a small fixture: a run's pages against a golden file, parameters,
// template errors, the preview with its drill events, and printing from a window.
#include "EngineError.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "Schema.h"
#include "SettingsStore.h"
#include "StatementRecorder.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorBranch.h"
#include "WindowDriver.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {
// Folder of the fixture templates and golden files, set at build time through the QOR_FIXTURES
// macro; tests append "/name" to it.
const QString fixtures = QStringLiteral(QOR_FIXTURES);
} // namespace

// Each slot gets a fresh demo installation with vouchers from init(), plus an owner widget through
// which run() reaches report engines; cleanup() tears all of it down after every slot.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ledgerRunMatchesGolden();
    void hiddenDetailIsSummedByTheDatabase();
    void totalsAreExact_data();
    void totalsAreExact();
    void parametersMatchWithoutCase();
    void unknownParameterIsRefused();
    void templateFaultsNameFileAndLine();
    void templateRefusalsSayWhatIsWrong_data();
    void templateRefusalsSayWhatIsWrong();
    void deepExpressionsAreRefused_data();
    void deepExpressionsAreRefused();
    void missingTemplateIsAnError();
    void drillEventsCarryTheClickedData();
    void noEventsWithoutWindowEvents();
    void eachRunReplacesItsInstancesPreview();
    void previewPagesOnDemandAndFindsText();
    void previewSpeaksTheReportsLanguage_data();
    void previewSpeaksTheReportsLanguage();
    void branchWindowPrintsThroughTheEngine();
    void programHandsInCompanyAndBoxes();
    void shippedTemplatesRunInEveryFolder();
    void headlessRunWritesAPdf();

private:
    // Sets up engine instance 1 of the owner for a template and a selection formula, but leaves
    // execute() to the caller so that parameters and signal connections can come first. A template
    // fault already throws EngineError from in here, and templateFaultsNameFileAndLine and
    // missingTemplateIsAnError rely on that.
    ReportEngine* run(const QString& templatePath, const QString& formula, bool preview = false);

    // The demo database and report folders, rebuilt for each slot; its connection text and folder
    // feed every run.
    std::unique_ptr<TestInstallation> m_installation;
    // Records the message boxes raised during a slot; tests check how many there were, their kind
    // and their text.
    std::unique_ptr<MessageRecorder> m_messages;
    // Parent handed to engineOf() and to the report service; engines are looked up through it by
    // instance number.
    std::unique_ptr<QWidget> m_owner;
};

void TestReportEngine::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    m_installation->startUp();
    // Adds the sample vouchers that the ledger fixture, the drill test and the parameter tests
    // read.
    addVouchers(m_installation->db());
    m_messages = std::make_unique<MessageRecorder>();
    m_owner = std::make_unique<QWidget>();
    installReportEngine();
    // LanguageFlag is a global, so each slot sets it back to English instead of inheriting a value
    // a previous slot left.
    LanguageFlag = EnglishLanguage;
}

void TestReportEngine::cleanup()
{
    // The reverse of init: the owner, through which the engines were found, goes before the
    // recorder and the installation whose connection they used, and the report service is unset
    // last.
    m_owner.reset();
    m_messages.reset();
    m_installation.reset();
    installReportService(nullptr);
}

ReportEngine* TestReportEngine::run(const QString& templatePath, const QString& formula, bool preview)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->setPreviewShown(preview);
    // Every call reuses instance 1 of the same owner, so each run goes through reset() before its
    // own settings are applied.
    engine->reset();
    engine->setButtons(true, true, true);
    // Both drill-down flags are on here; noEventsWithoutWindowEvents clears them after run() to
    // show that no page item is then marked for drilling.
    engine->setDrillDown(true, true);
    engine->setReportName(templatePath);
    engine->setConnectionText(m_installation->connectionText());
    engine->setZoomPageWidth();
    engine->setSelectionFormula(formula);
    engine->discardSavedData();
    return engine;
}

void TestReportEngine::ledgerRunMatchesGolden()
{
    // The formula drops any voucher dated after the period that the two date parameters give, and
    // that is what keeps the row count checked at the end.
    ReportEngine* engine =
        run(fixtures + QStringLiteral("/ledger.rpt"), QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'"));
    engine->setParameter(QStringLiteral("frDate"), QStringLiteral("2016/01/01"));
    engine->setParameter(QStringLiteral("toDate"), QStringLiteral("2016/12/31"));
    engine->execute();
    const QString produced = dump(*engine->document());
    const QString expected = readFile(fixtures + QStringLiteral("/ledger.golden"));
    // On a mismatch the produced dump is saved as ledger.actual in the temporary folder and also
    // logged, so it can be compared with ledger.golden before QCOMPARE fails.
    if (produced != expected) {
        QFile actual(QDir::temp().filePath(QStringLiteral("ledger.actual")));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(produced.toUtf8());
        qWarning().noquote() << "produced:\n" << produced;
    }
    QCOMPARE(produced, expected);
    QCOMPARE(engine->document()->rowCount(), 7); // the 2017 voucher is not selected
}

void TestReportEngine::hiddenDetailIsSummedByTheDatabase()
{
    const QString formula = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");
    ReportEngine* engine = run(fixtures + QStringLiteral("/ledger.rpt"), formula);
    engine->execute();
    // Keeps only the group, footer and summary lines of a dump, which are the totals both
    // templates must print alike.
    const auto totals = [](const QString& dump) {
        QStringList lines = dump.split(u'\n');
        return lines.filter(QRegularExpression(QStringLiteral("^(group|footer|summary):")));
    };
    const QStringList detailed = totals(dump(*engine->document()));
    // Statements are recorded only around the second run, so the last one recorded belongs to
    // ledger_totals.rpt.
    StatementRecorder::start();
    engine = run(fixtures + QStringLiteral("/ledger_totals.rpt"), formula);
    engine->execute();
    StatementRecorder::stop();
    // The grouping reaches the database as GROUP BY on the two level columns, so the sums come
    // from SQL. The totals must still equal those of the detailed run, and no detail line may
    // print.
    QVERIFY(StatementRecorder::statements().last().contains(QStringLiteral("GROUP BY \"acd_lvl1\", \"acd_L1\""),
                                                            Qt::CaseInsensitive));
    QCOMPARE(totals(dump(*engine->document())), detailed);
    QCOMPARE(engine->document()->rowCount(), 7);
    QVERIFY(!dump(*engine->document()).contains(QStringLiteral("detail:")));
}

void TestReportEngine::totalsAreExact_data()
{
    QTest::addColumn<QStringList>("debits");
    QTest::addColumn<QStringList>("credits");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("debitTotal");
    // Each row inserts its debits and credits as separate lines and expects an exact difference
    // plus a two-decimal debit total. In binary floating point, 0.1 + 0.2 - 0.3 comes to about
    // 5.55e-17 rather than 0. The value 100000000000.0001 needs 16 significant digits. Thirty
    // tenths must sum to exactly 3 against the credits 1 and 2.
    QTest::newRow("0.1 + 0.2 - 0.3") << QStringList{"0.1", "0.2"} << QStringList{"0.3"} << "0"
                                     << "0.30";
    QTest::newRow("a ten-thousandth beside large amounts")
        << QStringList{"100000000000.0001"} << QStringList{"100000000000"} << "0.0001"
        << "100,000,000,000.00";
    QTest::newRow("many tenths") << QStringList(30, QStringLiteral("0.1")) << QStringList{"1", "2"} << "0"
                                 << "3.00";
}

// A total printed as plain text shows every digit, so a sum that drifted cannot hide in the
// rounding of the amount format.
void TestReportEngine::totalsAreExact()
{
    QFETCH(QStringList, debits);
    QFETCH(QStringList, credits);
    QFETCH(QString, difference);
    QFETCH(QString, debitTotal);
    QStringList lines;
    // One counter numbers debits and credits together, so every inserted row gets its own line
    // number: in the first row the two debits take 1 and 2 and the credit takes 3.
    int line = 0;
    for (const QString& debit : debits)
        lines << QStringLiteral("insert into QorAccTransDet values (9, 1, 1, %1, 1101, 0, 0, 0, %2, 0, ' ', 0)")
                     .arg(++line)
                     .arg(debit);
    for (const QString& credit : credits)
        lines << QStringLiteral("insert into QorAccTransDet values (9, 1, 1, %1, 3101, 0, 0, 0, 0, %2, ' ', 0)")
                     .arg(++line)
                     .arg(credit);
    m_installation->db().execInTransaction(lines);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("totals.rpt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The difference column uses format text, so every digit of its value prints. The debit column
    // uses format amount, which shows grouped thousands and two decimals, e.g. 100,000,000,000.00.
    file.write("<report title='Totals'><source name='QorAccTransDet' order='acd_lne'/>\n"
               "<columns><column name='difference' format='text'/><column name='debit' format='amount'/></columns>\n"
               "<detail><cell column='debit' value='acd_dr'/></detail>\n"
               "<summary><cell column='difference' value='sum(acd_dr) - sum(acd_cr)'/><cell column='debit' "
               "value='sum(acd_dr)'/></summary>\n"
               "</report>\n");
    file.close();
    ReportEngine* engine = run(path, QStringLiteral("{QorAccTransDet.acd_brn} = 9"));
    engine->execute();
    const QStringList summary =
        dump(*engine->document()).split(u'\n').filter(QRegularExpression(QStringLiteral("^summary:")));
    // Exactly one summary line must appear, with its two cells joined as "summary: | difference |
    // debit".
    QCOMPARE(summary, QStringList{QStringLiteral("summary: | %1 | %2").arg(difference, debitTotal)});
}

void TestReportEngine::parametersMatchWithoutCase()
{
    ReportEngine* engine = run(fixtures + QStringLiteral("/ledger.rpt"), QString());
    // The names come in upper, lower and mixed case, against the template's own spelling. Reading
    // one back in yet another case must still find its value.
    engine->setParameter(QStringLiteral("FRDATE"), QStringLiteral("2016/01/01"));
    engine->setParameter(QStringLiteral("todate"), QStringLiteral("2016/06/30"));
    engine->setParameter(QStringLiteral("GrpLvl"), QStringLiteral("4"));
    QCOMPARE(engine->parameterValue(QStringLiteral("frdate")), QStringLiteral("2016/01/01"));
    engine->execute();
    const QString first = dump(*engine->document()).section(u'\n', 1, 4);
    QVERIFY2(first.contains(QStringLiteral("From 2016/01/01 to 2016/06/30, level 4")), qPrintable(first));
}

void TestReportEngine::unknownParameterIsRefused()
{
    ReportEngine* engine = run(fixtures + QStringLiteral("/ledger.rpt"), QString());
    try {
        engine->setParameter(QStringLiteral("No0Bal"), QStringLiteral("1"));
        QFAIL("accepted");
    } catch (const EngineError& error) {
        // A name the template lacks is refused at once with this numbered text, the same one the
        // headless run prints on standard error.
        QCOMPARE(error.text(), QStringLiteral("202:Parameter Name could not be found"));
    }
    // A known name is refused too when its value does not fit: grplvl took "4" in
    // parametersMatchWithoutCase, and "six" is not a number.
    QVERIFY_THROWS_EXCEPTION(EngineError, engine->setParameter(QStringLiteral("grplvl"), QStringLiteral("six")));
}

void TestReportEngine::templateFaultsNameFileAndLine()
{
    const QString broken = fixtures + QStringLiteral("/broken.rpt");
    try {
        // run() alone must throw, so the template is read while the engine is being set up, before
        // execute().
        run(broken, QString());
        QFAIL("accepted");
    } catch (const EngineError& error) {
        // The message starts with the template's full path and the line of the fault, written as
        // path:line:.
        QVERIFY2(error.text().startsWith(broken + QStringLiteral(":5:")), qPrintable(error.text()));
    }
    QTemporaryDir folder;
    const QString notXml = folder.filePath(QStringLiteral("notxml.rpt"));
    QFile file(notXml);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<report title='x'>\n<source name='QorBranches'/>\n<columns><column name='a'></columns>\n");
    file.close();
    try {
        run(notXml, QString());
        QFAIL("accepted");
    } catch (const EngineError& error) {
        QVERIFY2(error.text().startsWith(notXml + QStringLiteral(":3:")), qPrintable(error.text()));
    }
}

void TestReportEngine::templateRefusalsSayWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");
    // body refers to the entity big without declaring it. The two rows before it put a DOCTYPE in
    // front that does declare it.
    const QByteArray body =
        "<report title='&big;'><source name='QorBranches'/><columns><column name='a'/></columns></report>\n";
    // Twelve levels, each made of ten references to the level below, so big would stand for 10^12
    // copies of the e0 text. The template must be refused as soon as the declaration is seen.
    QByteArray bomb = "<?xml version='1.0'?>\n<!DOCTYPE report [\n<!ENTITY e0 'lol'>\n";
    for (int level = 1; level <= 12; ++level)
        bomb += QStringLiteral("<!ENTITY e%1 '%2'>\n")
                    .arg(level)
                    .arg(QStringLiteral("&e%1;").arg(level - 1).repeated(10))
                    .toUtf8();
    bomb += "<!ENTITY big '&e12;'>\n]>\n" + body;
    QTest::newRow("entity bomb") << bomb << ":17: a template may not declare a document type or entities (<!DOCTYPE>)";
    // An entity read from a file outside the template gets the same refusal as the expanding one.
    QTest::newRow("external entity")
        << "<?xml version='1.0'?>\n<!DOCTYPE report [<!ENTITY big SYSTEM 'file:///etc/passwd'>]>\n" + body
        << ":2: a template may not declare a document type or entities (<!DOCTYPE>)";
    // Without a DOCTYPE, the reference is a plain parse error from the XML reader.
    QTest::newRow("undeclared entity") << body << ":1: Entity 'big' not declared.";
    // A size outside the five listed is refused with the list of accepted sizes.
    QTest::newRow("a paper not known") << QByteArray(
        "<report size='B7'><source name='QorBranches'/><columns><column name='a'/></columns></report>")
                                       << ":1: size is A3, A4, A5, Letter or Legal";
    // Another root element and an empty file get the same message.
    QTest::newRow("other first element") << QByteArray("<page/>\n") << ":1: the template must start with <report>";
    QTest::newRow("empty file") << QByteArray() << ":1: the template must start with <report>";
    // The sql of a computed column and the order of a source must each be a single statement, so a
    // semicolon followed by more SQL is refused.
    QTest::newRow("two statements in a computed column")
        << QByteArray("<report><source name='QorBranches'><computed name='x' sql=\"1); delete from QorBranches; select "
                      "(1\"/></source>"
                      "<columns><column name='a'/></columns></report>")
        << ":1: the sql of <computed name=\"x\"> holds more than one statement";
    QTest::newRow("two statements in the order")
        << QByteArray("<report><source name='QorBranches' order='brn_num; delete from QorBranches'/>"
                      "<columns><column name='a'/></columns></report>")
        << ":1: the order of <source> holds more than one statement";
    // The source name is held to letters, digits and underscore, so the delete in this name never
    // runs; the branch count in the test shows that.
    QTest::newRow("a quote in the source")
        << QByteArray("<report><source name='QorBranches\"; delete from QorBranches; --'/>"
                      "<columns><column name='a'/></columns></report>")
        << ":1: <source> names a table or view: letters, digits and _ only";
    // A running total is known only as the lines are laid out: no group can be by it, nor by a
    // parameter or any other name that is not a column.
    QTest::newRow("group by a running total")
        << QByteArray("<report title=\"r\"><source name=\"vwQorAccTransHedDet\" order=\"ach_brn\"/>\n"
                      "<columns><column name=\"a\" caption=\"A\" width=\"10\"/></columns>\n"
                      "<running name=\"r\" value=\"1\"/>\n"
                      "<group by=\"ach_brn\"><header><cell column=\"a\" value=\"sum(acd_dr)\"/></header></group>\n"
                      "<group by=\"r\"><header><cell column=\"a\" text=\"x\"/></header></group>\n"
                      "<detail hidden=\"true\"/></report>\n")
        << ":5: <group by=\"r\"> names a running total: a group is by a column of the source";
    QTest::newRow("group by a running total declared after it")
        << QByteArray(
               "<report><source name='vwQorAccTransHedDet' order='ach_brn'/><columns><column name='a'/></columns>\n"
               "<group by='R'><header><cell column='a' text='x'/></header></group>\n"
               "<running name='r' value='acd_dr'/>\n"
               "<detail><cell column='a' value='r'/></detail></report>\n")
        << ":2: <group by=\"R\"> names a running total: a group is by a column of the source";
    // frDate is a parameter, not a column of the view. This refusal has no line number: the
    // expected text follows the path with ": " alone.
    QTest::newRow("group by a parameter") << QByteArray(
        "<report><source name='vwQorAccTransHedDet' order='ach_brn'/><parameter name='frDate' type='date'/>\n"
        "<columns><column name='a'/></columns>\n"
        "<group by='frDate'><header><cell column='a' value='sum(acd_dr)'/></header></group>\n"
        "<detail hidden='true'/></report>\n")
                                          << ": <group by=\"frDate\"> names no column of vwQorAccTransHedDet";
}

// A refused template is the user's to mend, so the message names what to mend.
void TestReportEngine::templateRefusalsSayWhatIsWrong()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("refused.rpt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Branch count before the run. Several rows hide a delete statement, and the count must be
    // unchanged after the refusal.
    const qint64 branches =
        m_installation->db().scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong();
    try {
        // Both run() and execute() sit inside the try, so a refusal from either one counts.
        run(path, QString())->execute();
        QFAIL("accepted");
    } catch (const EngineError& error) {
        // The whole text must match: the path, then the row's line and message.
        QCOMPARE(error.text(), path + refusal);
    }
    QCOMPARE(m_installation->db().scalar(QStringLiteral("select count(*) from QorBranches")).toLongLong(), branches);
}

void TestReportEngine::deepExpressionsAreRefused_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("refusal"); // empty: the report runs and prints `printed`
    QTest::addColumn<QString>("printed");
    // nested(3) gives "(((7)))".
    const auto nested = [](int depth) { return QString(depth, u'(') + u'7' + QString(depth, u')'); };
    // Depth 150 and 200 terms are within the limit and print 7 and 200. The refusal rows go far
    // past it: in depth, in unary signs, in a flat chain of 100,000 terms, inside a text
    // placeholder and inside sum(), and all get the same nesting message.
    QTest::newRow("parentheses 150 deep") << QStringLiteral("value='%1'").arg(nested(150)) << QString() << "7";
    QTest::newRow("200 terms") << QStringLiteral("value='1%1'").arg(QStringLiteral(" + 1").repeated(199)) << QString()
                               << "200";
    QTest::newRow("20,000 nested parentheses")
        << QStringLiteral("value='%1'").arg(nested(20000)) << "nested more than 200 deep" << QString();
    QTest::newRow("20,000 signs") << QStringLiteral("value='%17'").arg(QStringLiteral("-").repeated(20000))
                                  << "nested more than 200 deep" << QString();
    QTest::newRow("100,000 terms") << QStringLiteral("value='1%1'").arg(QStringLiteral("+1").repeated(99999))
                                   << "nested more than 200 deep" << QString();
    QTest::newRow("nested in a text") << QStringLiteral("text='Total {%1}'").arg(nested(20000))
                                      << "nested more than 200 deep" << QString();
    QTest::newRow("nested in a sum")
        << QStringLiteral("value='sum%1'").arg(QString(20000, u'(') + "acd_dr" + QString(20000, u')'))
        << "nested more than 200 deep" << QString();
}

// A user's own template may hold anything; none of it may take the program down.
void TestReportEngine::deepExpressionsAreRefused()
{
    QFETCH(QString, cell);
    QFETCH(QString, refusal);
    QFETCH(QString, printed);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deep.rpt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral(
            "<report title='Deep'><source name='QorBranches'/><columns><column name='a' format='text'/></columns>\n"
            "<summary><cell column='a' %1/></summary></report>\n")
            .arg(cell)
            .toUtf8());
    file.close();
    try {
        ReportEngine* engine = run(path, QString());
        engine->execute();
        // Reached only when execute() returned, so a row that expects a refusal fails here.
        QVERIFY2(refusal.isEmpty(), "accepted");
        QCOMPARE(dump(*engine->document()).split(u'\n').filter(QStringLiteral("summary:")),
                 QStringList{"summary: | " + printed});
    } catch (const EngineError& error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.text()));
        QVERIFY2(error.text().startsWith(path + QStringLiteral(":2: expression")), qPrintable(error.text().left(300)));
        QVERIFY2(error.text().endsWith(refusal), qPrintable(error.text().right(300)));
        QVERIFY2(error.text().size() < path.size() + 250, "the message quotes the whole expression");
    }
}

void TestReportEngine::missingTemplateIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(EngineError, run(RepsE2Dir + QStringLiteral("NoSuch.rpt"), QString()));
    // Through a window, the error reaches the standard error box.
    ReportRequest request;
    request.templatePath = RepsE2Dir + QStringLiteral("NoSuch.rpt");
    // Through the report service inside guarded(), the same missing template is taken to the owner
    // window's handling.
    guarded(m_owner.get(), [&] { reportService().run(m_owner.get(), request); });
    // The user sees exactly one error box, and its text names the missing file.
    QCOMPARE(m_messages->boxes().size(), 1);
    QCOMPARE(m_messages->boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY(m_messages->lastText().contains(QStringLiteral("NoSuch.rpt")));
}

void TestReportEngine::drillEventsCarryTheClickedData()
{
    ReportEngine* engine = run(fixtures + QStringLiteral("/ledger.rpt"), QString(), true);
    QList<DrillGroupEvent> groups;
    QList<DrillDetailEvent> details;
    // The group handler sets cancel and keeps a copy of the event. The detail handler only keeps a
    // copy, and that event is later checked to have cancel still false.
    connect(engine, &ReportEngine::drillGroup, this, [&](ReportEngine*, DrillGroupEvent& event) {
        event.cancel = true;
        groups << event;
    });
    connect(engine, &ReportEngine::drillDetail, this,
            [&](ReportEngine*, DrillDetailEvent& event) { details << event; });
    engine->execute();
    // With the preview shown, execute() opens one, and it must be exposed before clicks can reach
    // its page view.
    ReportPreview* preview = engine->preview();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    const Page& page = engine->document()->page(0);
    // Clicks the centre of the first item on page 0 whose text, with isolate marks removed, equals
    // the given text; pointFor maps page coordinates into the view. Returns false when no item
    // matches.
    const auto clickOn = [&](const QString& text) {
        for (const PageItem& item : page.items) {
            if (withoutIsolates(item.text) == text) {
                QTest::mouseClick(preview->pageView(), Qt::LeftButton, {},
                                  preview->pageView()->pointFor(item.rect.center()));
                return true;
            }
        }
        return false;
    };
    QVERIFY(clickOn(QStringLiteral("Account 3101-0-0-0")));
    QCOMPARE(groups.size(), 1);
    // The account heading is a level-2 group, so its event carries the values of both levels: 3000
    // for level 1 and the account 3101.
    QCOMPARE(groups.first().level, 2);
    QCOMPARE(groups.first().groupValues, (QStringList{"3000", "3101"}));

    QVERIFY(clickOn(QStringLiteral("salary")));
    QCOMPARE(details.size(), 1);
    const DrillDetailEvent& detail = details.first();
    QCOMPARE(detail.fieldNames, (QStringList{"{vwQorAccTransHedDet.ach_dat}", "{vwQorAccTransHedDet.ach_num}",
                                             "{vwQorAccTransHedDet.acd_note}", "{vwQorAccTransHedDet.acd_dr}",
                                             "{vwQorAccTransHedDet.acd_cr}", "{vwQorAccTransHedDet.ach_brn}",
                                             "{vwQorAccTransHedDet.ach_typ}", "{vwQorAccTransHedDet.ach_srl}"}));
    QCOMPARE(detail.fieldValues, (QStringList{"2016/02/10", "2", "salary", "20", "0", "1", "1", "2"}));
    // salary is the note, the third of the eight fields, so the clicked field's index is 2
    // counting from zero.
    QCOMPARE(detail.fieldIndex, 2);
    QCOMPARE(detail.fieldCount, 8);
    QVERIFY(!detail.cancel);
}

void TestReportEngine::noEventsWithoutWindowEvents()
{
    ReportEngine* engine = run(fixtures + QStringLiteral("/ledger.rpt"), QString(), true);
    // Set after run(), which turns both flags on, and before execute(), so the layout sees them
    // off: no item may be marked for drilling and no detail event may fire.
    engine->setDrillDown(false, false);
    int events = 0;
    connect(engine, &ReportEngine::drillDetail, this, [&] { ++events; });
    engine->execute();
    QVERIFY(QTest::qWaitForWindowExposed(engine->preview()));
    for (const PageItem& item : engine->document()->page(0).items)
        QVERIFY(!item.drill);
    QCOMPARE(events, 0);
}

void TestReportEngine::eachRunReplacesItsInstancesPreview()
{
    ReportEngine* first = run(RepsE1Dir + QStringLiteral("QorBranches.rpt"), QString(), true);
    first->execute();
    QPointer<ReportPreview> before = first->preview();
    // Instance 2 of the same owner is a separate engine with its own preview. It gets only the
    // settings shown here, without run().
    ReportEngine* other = engineOf(m_owner.get(), 2);
    QVERIFY(other != first);
    other->reset();
    other->setReportName(RepsE1Dir + QStringLiteral("QorAccDescr.rpt"));
    other->setConnectionText(m_installation->connectionText());
    other->execute();
    QPointer<ReportPreview> otherPreview = other->preview();
    // Running instance 1 again must close its earlier preview. The deletion can come later from
    // the event loop, so QTRY_VERIFY polls the guarded pointer until it is null.
    run(RepsE1Dir + QStringLiteral("QorBanks.rpt"), QString(), true)->execute();
    QTRY_VERIFY(before.isNull());
    QVERIFY(first->preview());
    QVERIFY(first->preview() != nullptr && first->reportName().endsWith(QStringLiteral("QorBanks.rpt")));
    // The other instance's preview stays open and visible.
    QVERIFY(!otherPreview.isNull());
    QVERIFY(otherPreview->isVisible());
}

void TestReportEngine::previewSpeaksTheReportsLanguage_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("page");
    // The rows differ only in template folder. LanguageFlag stays English from init(), so the
    // Arabic texts and the right-to-left direction must come from the report, not from the program
    // setting.
    QTest::newRow("an English report") << "RepsE1" << Qt::LeftToRight << "Print"
                                       << "Page 1 of 1";
    QTest::newRow("an Arabic report") << "RepsA1" << Qt::RightToLeft << QString::fromUtf8("طباعة")
                                      << QString::fromUtf8("صفحة 1 من 1");
}

void TestReportEngine::previewSpeaksTheReportsLanguage()
{
    QFETCH(QString, folder);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, print);
    QFETCH(QString, page);
    ReportEngine* engine = run(m_installation->folder() + folder + QStringLiteral("/QorBranches.rpt"), QString(), true);
    engine->execute();
    ReportPreview* preview = engine->preview();
    QVERIFY(preview);
    QCOMPARE(preview->layoutDirection(), direction);
    // The print action is found by the object name PrintButton; the page label is found among the
    // preview's labels by its full text.
    QCOMPARE(preview->findChild<QAction*>(QStringLiteral("PrintButton"))->text(), print);
    const QList<QLabel*> labels = preview->findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* label) { return label->text() == page; }));
}

void TestReportEngine::previewPagesOnDemandAndFindsText()
{
    // Hundreds of extra branches make the branch report run to at least six pages.
    m_installation->addBranches(TestInstallation::numbersFrom(10, 400));
    ReportEngine* engine = run(RepsE1Dir + QStringLiteral("QorBranches.rpt"), QString(), true);
    engine->execute();
    ReportPreview* preview = engine->preview();
    QVERIFY(!engine->document()->isComplete()); // only the first pages are laid out at first
    QCOMPARE(preview->currentPage(), 0);
    // The rest is laid out while the event loop runs, so the test waits for completion before
    // reading the page count.
    QTRY_VERIFY(engine->document()->isComplete());
    const int total = engine->document()->pageCount();
    QVERIFY(total >= 6);
    QCOMPARE(preview->pageLabelText(), QStringLiteral("Page 1 of %1").arg(total));
    preview->nextPage();
    QCOMPARE(preview->currentPage(), 1);
    preview->lastPage();
    QCOMPARE(preview->currentPage(), total - 1);
    // nextPage on the last page stays where it is.
    preview->nextPage();
    QCOMPARE(preview->currentPage(), total - 1);
    // The hit lies past page 3, so finding it moves the preview forward.
    QVERIFY(preview->findText(QStringLiteral("Branch 350")));
    QVERIFY(preview->currentPage() > 3);
    QVERIFY(!preview->findText(QStringLiteral("Nowhere at all")));
    preview->setZoomPercent(100);
    QCOMPARE(preview->zoom(), 1.0);
}

void TestReportEngine::branchWindowPrintsThroughTheEngine()
{
    TFQorBranch window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // After these key presses the window's engine, found by object name, holds the formula for
    // branch 2 and a one-page, one-row result.
    press(&window, Qt::Key_F4);
    press(&window, Qt::Key_F10);
    auto* engine = window.findChild<ReportEngine*>(QStringLiteral("Crpe1"));
    QVERIFY(engine);
    QCOMPARE(engine->selectionFormula(), QStringLiteral("{QorBranches.brn_num} = 2"));
    QCOMPARE(engine->document()->pageCount(), 1);
    QCOMPARE(engine->document()->rowCount(), 1);
    QVERIFY(engine->preview());

    // A second sequence types "a" into Edit3 and prints again. The formula becomes a like pattern
    // with * on both sides of the typed text, which three branches match.
    press(&window, Qt::Key_F1, Qt::ControlModifier);
    typeText(window.Edit3, QStringLiteral("a"));
    press(&window, Qt::Key_F2, Qt::ControlModifier);
    press(&window, Qt::Key_F10);
    QCOMPARE(engine->selectionFormula(), QStringLiteral("{QorBranches.brn_eng} like '*a*'"));
    QCOMPARE(engine->document()->pageCount(), 1);
    QCOMPARE(engine->document()->rowCount(), 3); // Riyadh - Head Office, Jeddah, Dammam
    // Neither print raised a message box.
    QVERIFY(m_messages->boxes().isEmpty());
}

// The engine reads no window code: the run steps hand it the installation's company, and its
// preview's boxes reach the program's message service.
void TestReportEngine::programHandsInCompanyAndBoxes()
{
    settings::writeInstallation(m_installation->folder(), QStringLiteral("test-password"),
                                QStringLiteral("Qor Test Traders"));
    ReportRequest request;
    request.templatePath = RepsE1Dir + QStringLiteral("QorBranches.rpt");
    ReportEngine* engine = runReport(m_owner.get(), request);
    // The line after the page marker is the company cell, taken from the installation settings
    // written above.
    QVERIFY(dump(*engine->document()).startsWith(QStringLiteral("== page 1\ncompany: | Qor Test Traders\n")));
    ReportPreview* preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    auto* find = preview->findChild<QLineEdit*>(QStringLiteral("SearchText"));
    QVERIFY(find);
    find->setText(QStringLiteral("Nowhere at all"));
    // A search for absent text, started with Return in the SearchText field, must end as one
    // information box, caught by the recorder.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(m_messages->boxes().size(), 1);
    QCOMPARE(m_messages->boxes().first().kind, MessageRecorder::Kind::Information);
    QCOMPARE(m_messages->lastText(), QStringLiteral("Text not found"));
}

void TestReportEngine::shippedTemplatesRunInEveryFolder()
{
    const qint64 accounts =
        m_installation->db().scalar(QStringLiteral("select count(*) from QorAccounts")).toLongLong();
    int templates = 0;
    // Every .rpt in the four shipped folders runs without a filter; an EngineError becomes a
    // failure that names the template.
    for (const QString& folder : {RepsA1Dir, RepsA2Dir, RepsE1Dir, RepsE2Dir}) {
        QDirIterator files(folder, {QStringLiteral("*.rpt")}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            ReportEngine* engine = run(path, QString());
            try {
                engine->execute();
            } catch (const EngineError& error) {
                QFAIL(qPrintable(path + QStringLiteral(": ") + error.text()));
            }
            QVERIFY2(engine->document()->pageCount() >= 1, qPrintable(path));
            // A template is right to left exactly when its folder name contains RepsA.
            QVERIFY2(engine->document()->reportTemplate().rightToLeft == folder.contains(QStringLiteral("RepsA")),
                     qPrintable(path));
            // The chart-of-accounts template prints one row per account, counted before the loop.
            if (path.endsWith(QStringLiteral("QorAccChart.rpt")))
                QCOMPARE(engine->document()->rowCount(), accounts);
            ++templates;
        }
    }
    QCOMPARE(templates, 96); // 24 in each of the four folders
}

void TestReportEngine::headlessRunWritesAPdf()
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("branches.pdf"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child program reads its settings through XDG_CONFIG_HOME, which points at this
    // installation's config folder so the program runs against the same installation.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_installation->configHome());
    // Starts the program with the given arguments, waits up to 60 seconds, returns standard error
    // through errors and returns the exit code.
    const auto runProgram = [&](const QStringList& arguments, QString* errors) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QOR_PROGRAM), arguments);
        program.waitForFinished(60000);
        *errors = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    };
    QString errors;
    QCOMPARE(
        runProgram({"--report", RepsA1Dir + "QorBranches.rpt", "--formula", "{QorBranches.brn_num} >= 2", "--pdf", pdf},
                   &errors),
        0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with %PDF, so the first five bytes must begin with it.
    QVERIFY(file.read(5).startsWith("%PDF"));
    // A formula on a field the report does not know ends with exit code 1 and an error saying it
    // is not known.
    QCOMPARE(
        runProgram({"--report", RepsA1Dir + "QorBranches.rpt", "--formula", "{QorBranches.nothing} = 2", "--pdf", pdf},
                   &errors),
        1);
    QVERIFY2(errors.contains(QStringLiteral("is not known")), qPrintable(errors));
    // A parameter the template lacks is the caller's mistake, a usage error.
    QCOMPARE(runProgram({"--report", fixtures + "/ledger.rpt", "--param", "NoSuch=1", "--pdf", pdf}, &errors), 2);
    // The same numbered text as in unknownParameterIsRefused reaches standard error.
    QVERIFY2(errors.contains(QStringLiteral("202:Parameter Name could not be found")), qPrintable(errors));
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
