// Drill-down from every report window's previews: each row of the window's drill table, driven
// by the events its engine instances raise. A group click opens the account group on the next
// instance up to the clicked preview's to-date and within the window's branches as they stand;
// a line opens its voucher, a voucher line its attachment.
#include "DesktopRecorder.h"
#include "EngineError.h"
#include "Globals.h"
#include "ReportDrill.h"
#include "ReportEngine.h"
#include "ReportRecorder.h"
#include "ReportRun.h"
#include "ReportRunner.h"
#include "UQorAccRepJVs.h"
#include "UQorAccRepPrfLoss.h"
#include "UQorAccRepSOAcc.h"
#include "UQorAccRepTrailBal.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include "Store.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Wraps a column in the view's field syntax, e.g. field("acd_note") gives
// "{vwQorAccTransHedDet.acd_note}", the form the drill events carry their field names in.
QString field(const char* column)
{
    return QStringLiteral("{vwQorAccTransHedDet.") + QLatin1String(column) + u'}';
}

// "name=value" for each parameter of a request, in its order.
QStringList parameterTexts(const ReportRequest& request)
{
    // Values go through parameterText so dates and numbers compare as the same strings the table
    // rows spell out; order is kept, so a reordered parameter list fails the comparison.
    QStringList texts;
    for (const auto& [name, value] : request.parameters)
        texts << name + u'=' + parameterText(value);
    return texts;
}

} // namespace

// Each test function gets a fresh WindowFixture from init, dropped in cleanup; clickedInstance
// reads m_window, so openWindow must come first.
class TestReportDrill : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accountGroupClauses_data();
    void accountGroupClauses();
    void groupClicks_data();
    void groupClicks();
    void lineClicks_data();
    void lineClicks();
    void dateBoundFromThePreviewBranchesFromTheWindow();
    void drillOpensTheArabicTemplateAfterAFlip();

private:
    // Maps a row's window name to a report window; any name not matched opens the journal vouchers
    // window, which the "journal vouchers" rows rely on.
    ReportWindow* openWindow(const QString& window);
    // The window's instance as a preview of `file` with the given dates had left it.
    ReportEngine* clickedInstance(int instance, const QString& file, const QString& from = QStringLiteral("2016/01/01"),
                                  const QString& to = QStringLiteral("2016/06/30"));

    std::unique_ptr<WindowFixture> m_fixture;
    // The window last opened by openWindow; clickedInstance looks up its engines here.
    ReportWindow* m_window = nullptr;
};

void TestReportDrill::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // English and a yyyy/MM/dd format are set before any window opens, so dates in formulas and
    // parameters read as in the table rows.
    LanguageFlag = EnglishLanguage;
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
}

void TestReportDrill::cleanup()
{
    // Cleared before the fixture goes, so no pointer into the released fixture's windows carries
    // into the next test.
    m_window = nullptr;
    m_fixture.reset();
}

ReportWindow* TestReportDrill::openWindow(const QString& window)
{
    if (window == QLatin1String("profit and loss"))
        m_window = m_fixture->open<TFQorAccRepPrfLoss>();
    else if (window == QLatin1String("trial balance"))
        m_window = m_fixture->open<TFQorAccRepTrailBal>();
    else if (window == QLatin1String("statement"))
        m_window = m_fixture->open<TFQorAccRepSOAcc>();
    else
        m_window = m_fixture->open<TFQorAccRepJVs>();
    return m_window;
}

// Finds the engine named "Crpe<instance>", clears it and sets the template under the English
// reports folder and the two dates, as a preview would have left it; the drill handlers then read
// the clicked preview's state from it.
ReportEngine* TestReportDrill::clickedInstance(int instance, const QString& file, const QString& from,
                                               const QString& to)
{
    auto* engine = m_window->findChild<ReportEngine*>(QStringLiteral("Crpe%1").arg(instance));
    engine->reset();
    engine->setReportName(RepsE1Dir + file);
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("frDate"), from}, std::pair{QStringLiteral("toDate"), to}}) {
        // Templates without a period throw EngineError for frDate and toDate; the throw is
        // swallowed so the same helper serves vouchers.
        try {
            engine->setParameter(name, value);
        } catch (const EngineError&) {
            // A voucher has no period.
        }
    }
    return engine;
}

void TestReportDrill::accountGroupClauses_data()
{
    // Thousands separators are dropped from each value, e.g. "3,100" gives 3100.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("clauses");
    const QStringList nine{"3,000", "3,100", "3,101", "2", "7", "1", "0", "0", "0"};
    auto upTo = [&nine](int level) { return nine.mid(0, level); };
    QTest::newRow("1") << upTo(1) << "{vwQorAccTransHedDet.acd_lvl1} = 3000";
    // Levels 1 and 2 each give a single clause on their own column (acd_lvl1, acd_lvl2) and never
    // repeat the level above.
    QTest::newRow("2 stands alone") << upTo(2) << "{vwQorAccTransHedDet.acd_lvl2} = 3100";
    // From level 3 the clause list restarts: level 3's value goes to acd_L1, and each deeper level
    // adds the next column, acd_L2 to acd_L4 then acd_C1 to acd_C3; level 5 with 3101, 2, 7 gives
    // L1, L2 and L3.
    QTest::newRow("3") << upTo(3) << "{vwQorAccTransHedDet.acd_L1} = 3101";
    QTest::newRow("4") << upTo(4) << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2";
    QTest::newRow("5") << upTo(5)
                       << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2"
                          " and {vwQorAccTransHedDet.acd_L3} = 7";
    QTest::newRow("9") << upTo(9)
                       << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2"
                          " and {vwQorAccTransHedDet.acd_L3} = 7 and {vwQorAccTransHedDet.acd_L4} = 1"
                          " and {vwQorAccTransHedDet.acd_C1} = 0 and {vwQorAccTransHedDet.acd_C2} = 0"
                          " and {vwQorAccTransHedDet.acd_C3} = 0";
    QTest::newRow("a million") << QStringList{"1,000,000"} << "{vwQorAccTransHedDet.acd_lvl1} = 1000000";
}

void TestReportDrill::accountGroupClauses()
{
    QFETCH(QStringList, values);
    QFETCH(QString, clauses);
    // The level passed is the number of values, as the group click passes it.
    QCOMPARE(drill::accountGroupClauses(values, int(values.size())), clauses);
}

// A group click: the window, its checked report type, the instance clicked and what it
// showed, the level and values; then the instance the next report runs on (0: nothing runs),
// its template, formula and parameters.
void TestReportDrill::groupClicks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("reportType");
    QTest::addColumn<int>("instance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("parameters");

    // Appended to each formula that runs for an account drill: the to-date that clickedInstance
    // gave the preview.
    const QString upTo = QStringLiteral(" and {vwQorAccTransHedDet.ach_dat} <= '2016/06/30'");
    // The request carries lowercase names, frdate and todate, though the instance was set with
    // frDate and toDate.
    const QStringList dates{"frdate=2016/01/01", "todate=2016/06/30"};
    // Only the profit and loss window adds the group level and the zero-balance switch to its
    // drill.
    const QStringList fromProfitAndLoss = dates + QStringList{"grplvl=6", "No0Bal=0"};
    const QStringList account{"3000", "3100", "3101", "2", "7", "1"};

    QTest::newRow("profit and loss, level 2 with separators")
        << "profit and loss" << 1 << 1 << "QorAccRepPrfLoss.rpt" << QStringList{"3,000", "3,100"} << 2
        << "QorAccRepTrlBal2.rpt"
        << "{vwQorAccTransHedDet.acd_lvl2} = 3100" + upTo << fromProfitAndLoss;
    QTest::newRow("profit and loss, level 5: three clauses")
        << "profit and loss" << 1 << 1 << "QorAccRepPrfLoss.rpt" << account.mid(0, 5) << 2 << "QorAccRepTrlBal2.rpt"
        << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2 and {vwQorAccTransHedDet.acd_L3} "
           "= 7"
               + upTo
        << fromProfitAndLoss;
    // Six values from the trial balance on instance 2 give four clauses, levels 3 to 6 as acd_L1
    // to acd_L4, and a statement on instance 3 with the dates only.
    QTest::newRow("profit and loss's trial balance to the statement")
        << "profit and loss" << 1 << 2 << "QorAccRepTrlBal2.rpt" << account << 3 << "QorAccRepSOAcc.rpt"
        << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2 and {vwQorAccTransHedDet.acd_L3} "
           "= 7"
           " and {vwQorAccTransHedDet.acd_L4} = 1"
               + upTo
        << dates;
    // Each window's last instance is a statement, and a group click there runs nothing.
    QTest::newRow("profit and loss's statement heading: nothing")
        << "profit and loss" << 1 << 3 << "QorAccRepSOAcc.rpt" << account.mid(0, 3) << 0 << ""
        << "" << QStringList();
    QTest::newRow("trial balance 1, level 1")
        << "trial balance" << 1 << 1 << "QorAccRepTrlBal1.rpt" << QStringList{"1,000"} << 2 << "QorAccRepSOAcc.rpt"
        << "{vwQorAccTransHedDet.acd_lvl1} = 1000" + upTo << dates;
    QTest::newRow("trial balance 2, level 4")
        << "trial balance" << 2 << 1 << "QorAccRepTrlBal2.rpt" << account.mid(0, 4) << 2 << "QorAccRepSOAcc.rpt"
        << "{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.acd_L2} = 2" + upTo << dates;
    // A seventh value is beyond the six account levels, so nothing runs.
    QTest::newRow("trial balance, level 7: beyond the accounts")
        << "trial balance" << 1 << 1 << "QorAccRepTrlBal1.rpt" << account + QStringList{"0"} << 0 << ""
        << "" << QStringList();
    QTest::newRow("trial balance's statement heading: nothing")
        << "trial balance" << 1 << 2 << "QorAccRepSOAcc.rpt" << account.mid(0, 3) << 0 << ""
        << "" << QStringList();
    // Branch, type and number of a voucher give a formula with no date bound and no parameters.
    QTest::newRow("summary journal, a voucher")
        << "journal vouchers" << 2 << 1 << "QorAccRepJVsSum.rpt" << QStringList{"1", "2", "15"} << 2 << "QorAccJV.rpt"
        << "{vwQorAccTransHedDet.ach_brn} = 1 and {vwQorAccTransHedDet.ach_typ} = 2 and {vwQorAccTransHedDet.ach_num} "
           "= 15"
        << QStringList();
    // Stopping at the branch level is not a voucher, so nothing runs.
    QTest::newRow("summary journal, a branch: nothing")
        << "journal vouchers" << 2 << 1 << "QorAccRepJVsSum.rpt" << QStringList{"1", "2"} << 0 << ""
        << "" << QStringList();
    QTest::newRow("journal listing: nothing")
        << "journal vouchers" << 1 << 1 << "QorAccJV.rpt" << QStringList{"1", "2", "15"} << 0 << ""
        << "" << QStringList();
    QTest::newRow("statement heading: nothing")
        << "statement" << 1 << 1 << "QorAccRepSOAcc.rpt" << account.mid(0, 3) << 0 << ""
        << "" << QStringList();
}

void TestReportDrill::groupClicks()
{
    QFETCH(QString, window);
    QFETCH(int, reportType);
    QFETCH(int, instance);
    QFETCH(QString, shown);
    QFETCH(QStringList, values);
    QFETCH(int, next);
    QFETCH(QString, file);
    QFETCH(QString, formula);
    QFETCH(QStringList, parameters);
    // Collects every report request made while it lives, so each row can check what the drill
    // asked for.
    ReportRecorder reports;
    // The checked report type picks which templates the window's instances drill between.
    openWindow(window)->RB(reportType)->click();
    ReportEngine* clicked = clickedInstance(instance, shown);
    DrillGroupEvent event;
    event.level = int(values.size());
    event.groupValues = values;
    emit clicked->drillGroup(clicked, event);
    QVERIFY2(event.cancel, "the engine never opens a drill-down view of its own");
    // A group click answers with a report or with nothing, never with a message box.
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    if (next == 0) {
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    QCOMPARE(request.instance, next);
    QCOMPARE(request.templatePath, RepsE1Dir + file);
    QCOMPARE(request.formula, formula);
    QCOMPARE(parameterTexts(request), parameters);
    // The request is marked as a drill-down.
    QVERIFY(request.drillDown);
}

// A line click: the fields the clicked report carries (brn, typ, num, srl), the attachment
// filed (none, the branch folder only, the file); then the voucher formula run on the next
// instance, the box shown, or the file opened.
void TestReportDrill::lineClicks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("reportType");
    QTest::addColumn<int>("instance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fields");
    // "folder" creates JVPic/2 only; "file" also creates 57.pdf in it; empty creates neither.
    QTest::addColumn<QString>("filed");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("message"); // followed by the clicked template's path when it ends in "in "
    QTest::addColumn<bool>("opened");

    const QString none;
    // The bilingual text joins its English and Arabic halves with a carriage return.
    const QString noAttachment = QString::fromUtf8("No Attachment\rلا توجد مرفقات");
    QTest::newRow("statement line: its voucher") << "statement" << 1 << 1 << "QorAccRepSOAcc.rpt"
                                                 << "brn typ num srl" << none << 2 << none << false;
    // A missing key field names the clicked template's full path in the message.
    QTest::newRow("statement without the type") << "statement" << 1 << 1 << "QorAccRepSOAcc.rpt"
                                                << "brn num srl" << none << 0 << "Voucher Type not found in " << false;
    QTest::newRow("statement without the branch") << "statement" << 1 << 1 << "QorAccRepSOAcc.rpt"
                                                  << "typ srl" << none << 0 << "Branch not found in " << false;
    QTest::newRow("statement without the number") << "statement" << 1 << 1 << "QorAccRepSOAcc.rpt"
                                                  << "brn typ" << none << 0 << "Voucher Number not found in " << false;
    QTest::newRow("balance confirmation: nothing") << "statement" << 2 << 1 << "QorAccRepBalConf.rpt"
                                                   << "brn typ num srl" << none << 0 << none << false;
    QTest::newRow("statement's voucher: the attachment") << "statement" << 1 << 2 << "QorAccJV.rpt"
                                                         << "brn typ num srl"
                                                         << "file" << 0 << none << true;
    // Opening an attachment needs only the branch and serial, which name the folder and file, so
    // it works under the confirmation type too.
    QTest::newRow("statement's voucher, even under confirmation") << "statement" << 2 << 2 << "QorAccJV.rpt"
                                                                  << "brn srl"
                                                                  << "file" << 0 << none << true;
    // On the statement window a voucher without a serial stays silent, while the trial balance
    // window's voucher reports it.
    QTest::newRow("statement's voucher without the serial: silent") << "statement" << 1 << 2 << "QorAccJV.rpt"
                                                                    << "brn typ num"
                                                                    << "file" << 0 << none << false;
    QTest::newRow("statement's voucher, folder missing") << "statement" << 1 << 2 << "QorAccJV.rpt"
                                                         << "brn srl" << none << 0 << noAttachment << false;
    // Branch, type and number are enough to run a voucher; the serial is not part of its formula.
    QTest::newRow("trial balance's statement: the voucher") << "trial balance" << 2 << 2 << "QorAccRepSOAcc.rpt"
                                                            << "brn typ num" << none << 3 << none << false;
    QTest::newRow("trial balance's voucher: the attachment") << "trial balance" << 1 << 3 << "QorAccJV.rpt"
                                                             << "brn srl"
                                                             << "file" << 0 << none << true;
    QTest::newRow("trial balance's voucher without the serial") << "trial balance" << 1 << 3 << "QorAccJV.rpt"
                                                                << "brn typ num"
                                                                << "file" << 0 << "JV Serial not found in " << false;
    // A folder without the file gives the same message as a missing folder.
    QTest::newRow("trial balance's voucher, file missing") << "trial balance" << 1 << 3 << "QorAccJV.rpt"
                                                           << "brn srl"
                                                           << "folder" << 0 << noAttachment << false;
    QTest::newRow("trial balance's own line: nothing") << "trial balance" << 1 << 1 << "QorAccRepTrlBal1.rpt"
                                                       << "brn typ num srl" << none << 0 << none << false;
    QTest::newRow("profit and loss's statement: the voucher") << "profit and loss" << 1 << 3 << "QorAccRepSOAcc.rpt"
                                                              << "brn typ num srl" << none << 4 << none << false;
    QTest::newRow("profit and loss's voucher: the attachment") << "profit and loss" << 1 << 4 << "QorAccJV.rpt"
                                                               << "brn srl"
                                                               << "file" << 0 << none << true;
    QTest::newRow("profit and loss's voucher without the branch") << "profit and loss" << 1 << 4 << "QorAccJV.rpt"
                                                                  << "srl"
                                                                  << "file" << 0 << "Branch not found in " << false;
    QTest::newRow("journal listing: the attachment") << "journal vouchers" << 1 << 1 << "QorAccJV.rpt"
                                                     << "brn typ num srl"
                                                     << "file" << 0 << none << true;
    QTest::newRow("summary's voucher: the attachment") << "journal vouchers" << 2 << 2 << "QorAccJV.rpt"
                                                       << "brn typ num srl"
                                                       << "file" << 0 << none << true;
    // A file is on disk, yet a summary line opens nothing.
    QTest::newRow("summary line: nothing") << "journal vouchers" << 2 << 1 << "QorAccRepJVsSum.rpt"
                                           << "brn typ num srl"
                                           << "file" << 0 << none << false;
}

void TestReportDrill::lineClicks()
{
    QFETCH(QString, window);
    QFETCH(int, reportType);
    QFETCH(int, instance);
    QFETCH(QString, shown);
    QFETCH(QString, fields);
    QFETCH(QString, filed);
    QFETCH(int, next);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    ReportRecorder reports;
    // Records files handed to the desktop to open, so the test can check what was opened.
    DesktopRecorder desktop;
    // Branch 2, type 1, number 15, serial 57.
    if (!filed.isEmpty())
        QDir().mkpath(InstallDir + QStringLiteral("JVPic/2"));
    if (filed == QLatin1String("file")) {
        // Opening for writing creates an empty file, which is enough for the attachment to be
        // found; it closes when the block ends.
        QFile pdf(InstallDir + QStringLiteral("JVPic/2/57.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
    }
    openWindow(window)->RB(reportType)->click();
    ReportEngine* clicked = clickedInstance(instance, shown);
    DrillDetailEvent event;
    const QHash<QString, QString> values{{"brn", "2"}, {"typ", "1"}, {"num", "15"}, {"srl", "57"}};
    // A non-key field comes first and fieldIndex points at it, so the handler must find the key
    // fields by name, not by the clicked position.
    event.fieldNames << field("acd_note");
    event.fieldValues << QStringLiteral("a note");
    for (const QString& name : fields.split(u' ')) {
        // Each key field is named ach_<name>; a name missing from `fields` is simply left out of
        // the event.
        event.fieldNames << field(qPrintable(QStringLiteral("ach_") + name));
        event.fieldValues << values.value(name);
    }
    event.fieldCount = int(event.fieldNames.size());
    event.fieldIndex = 0;
    emit clicked->drillDetail(clicked, event);

    // Unlike a group click, a line click leaves event.cancel false.
    QVERIFY(!event.cancel);
    if (message.isEmpty())
        QVERIFY(m_fixture->messages().boxes().isEmpty());
    else if (message.endsWith(QLatin1String("in ")))
        QCOMPARE(m_fixture->messages().texts(), QStringList{message + RepsE1Dir + shown});
    else
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
    QCOMPARE(desktop.opened(), opened ? QStringList{InstallDir + QStringLiteral("JVPic/2/57.pdf")} : QStringList());
    if (next == 0) {
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    QCOMPARE(reports.requests.size(), 1);
    QCOMPARE(reports.requests.first().instance, next);
    QCOMPARE(reports.requests.first().templatePath, RepsE1Dir + QStringLiteral("QorAccJV.rpt"));
    // The voucher formula uses branch, type and number only, without the serial or a date bound.
    QCOMPARE(reports.requests.first().formula,
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_typ} = 1"
                            " and {vwQorAccTransHedDet.ach_num} = 15"));
    QVERIFY(reports.requests.first().parameters.isEmpty());
}

// The first preview really runs; afterwards the user changes the to-date and the branches.
// The drill keeps the previewed period and takes the branches now typed.
void TestReportDrill::dateBoundFromThePreviewBranchesFromTheWindow()
{
    m_fixture->db().exec(QString::fromUtf8("insert into QorBranches values ('0002', 2, 'فرع 2 ', 'Branch 2 ')"));
    m_fixture->db().exec(QString::fromUtf8("insert into QorBranches values ('0003', 3, 'فرع 3 ', 'Branch 3 ')"));
    // The real engine is installed, so the first print actually previews before the drill.
    installReportEngine();
    auto* window = static_cast<TFQorAccRepTrailBal*>(openWindow(QStringLiteral("trial balance")));
    retype(window->Edit1, QStringLiteral("2016/02/01"));
    retype(window->Edit2, QStringLiteral("2016/03/31"));
    // With only the from-branch typed, the preview's formula uses a single equality on the branch.
    retype(window->Edit5, QStringLiteral("2"));
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    auto* first = window->findChild<ReportEngine*>(QStringLiteral("Crpe1"));
    QCOMPARE(first->selectionFormula(), QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2016/03/31'"
                                                       " and {vwQorAccTransHedDet.ach_brn} = 2"));
    QVERIFY(first->preview());

    // These edits come after the preview: the to-date change must not reach the drill, the new
    // to-branch must.
    retype(window->Edit2, QStringLiteral("2016/12/31"));
    retype(window->Edit6, QStringLiteral("3"));
    ReportRecorder reports;
    DrillGroupEvent event;
    // Level 3 with value 3101 gives the one clause acd_L1 = 3101.
    event.level = 3;
    event.groupValues = QStringList{"3000", "3100", "3101"};
    emit first->drillGroup(first, event);
    QCOMPARE(reports.requests.size(), 1);
    // The account clause comes first, then the previewed to-date, then the branch range 2 to 3 as
    // now typed.
    QCOMPARE(reports.requests.first().formula,
             QStringLiteral("{vwQorAccTransHedDet.acd_L1} = 3101 and {vwQorAccTransHedDet.ach_dat} <= '2016/03/31'"
                            " and {vwQorAccTransHedDet.ach_brn} >= 2 and {vwQorAccTransHedDet.ach_brn} <= 3"));
    // The parameters keep the previewed period, not the retyped to-date.
    QCOMPARE(parameterTexts(reports.requests.first()), (QStringList{"frdate=2016/02/01", "todate=2016/03/31"}));
}

void TestReportDrill::drillOpensTheArabicTemplateAfterAFlip()
{
    ReportRecorder reports;
    ReportWindow* window = openWindow(QStringLiteral("profit and loss"));
    // The instance is set with the English template path before the flip.
    ReportEngine* clicked = clickedInstance(1, QStringLiteral("QorAccRepPrfLoss.rpt"));
    QTest::mouseClick(window->BitLang, Qt::LeftButton);
    DrillGroupEvent event;
    event.level = 1;
    event.groupValues = QStringList{"4000"};
    emit clicked->drillGroup(clicked, event);
    QCOMPARE(reports.requests.size(), 1);
    // The drilled template comes from the Arabic folder, chosen by the language at click time
    // rather than by the clicked instance's own path.
    QCOMPARE(reports.requests.first().templatePath, RepsA1Dir + QStringLiteral("QorAccRepTrlBal2.rpt"));
}

QTEST_MAIN(TestReportDrill)
#include "tst_reportdrill.moc"
