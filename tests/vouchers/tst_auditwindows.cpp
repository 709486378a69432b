// The audit trail through the windows, in English and in Arabic: a voucher saved, changed,
// given a new serial and deleted in the journal window, a branch added, changed and deleted in
// its master window, an account renamed in the chart each leave one row naming who and what; the
// audit report window lists the log by date, branch and user and opens a logged voucher.
#include "AuditTrail.h"
#include "EngineInspection.h"
#include "Expression.h"
#include "Globals.h"
#include "JournalFixture.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportPage.h"
#include "ReportRecorder.h"
#include "ReportRun.h"
#include "SerialChange.h"
#include "UQorAccChart.h"
#include "UQorAccRepAudit.h"
#include "UQorBranch.h"

#include <QPushButton>
#include <QtTest>

using namespace journal;

namespace {

// "record action table key | lines debit credit serial before | after" of each row of the log.
QStringList logged(Connection& db)
{
    // One text per log row, so a whole trail compares with a single QCOMPARE.
    QStringList rows;
    // Ordered by the dialect's row-id column, so rows come back in the order they were written.
    for (const Record& row :
         db.select(QStringLiteral("select * from QorAudit order by ") + db.dialect().rowIdColumn())) {
        // Trimmed because stored text columns carry trailing blanks, as the seeded values do.
        const auto t = [&row](const char* column) { return row.text(QLatin1String(column)).trimmed(); };
        rows << QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 | %9 %10 %11 %12")
                    .arg(t("aud_rec"), t("aud_act"), t("aud_tbl"), t("aud_key"), t("aud_ln0"), t("aud_dr0"),
                         t("aud_cr0"), t("aud_srl0"), t("aud_ln1"), t("aud_dr1"), t("aud_cr1"), t("aud_srl1"));
    }
    return rows;
}

QStringList usersAndCopies(Connection& db)
{
    // Distinct pairs: a list of one means every row names the same user and program copy.
    QStringList found;
    for (const Record& row : db.select(QStringLiteral("select distinct aud_usr, aud_prg from QorAudit")))
        found << row.text("aud_usr").trimmed() + u' ' + row.text("aud_prg").trimmed();
    return found;
}

// A row of the log as another day's write would have left it.
void logRow(Connection& db, const QString& date, const QString& user, const QString& table, int branch, int number)
{
    db.exec(
        QStringLiteral("insert into QorAudit (aud_dat, aud_tim, aud_usr, aud_prg, aud_rec, aud_act, aud_tbl,"
                       " aud_key, aud_brn, aud_typ, aud_num, aud_srl0, aud_srl1, aud_ln0, aud_ln1, aud_dr0, aud_cr0,"
                       " aud_dr1, aud_cr1) values (%1, '10:00:00.000 ', %2, 'desk/1 ', 'voucher ', 'add ', %3, %4,"
                       " %5, 1, %6, 0, %6, 0, 2, 0, 0, 1000000, 1000000)")
            .arg(sql::text(date), sql::text(user), sql::text(table),
                 sql::text(voucherKey(QString::number(branch), "1", QString::number(number))))
            .arg(branch)
            .arg(number));
}

} // namespace

// Each test function, and each data row, gets its own fixture from init and loses it in cleanup.
class TestAuditWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowWritesAreLogged_data();
    void windowWritesAreLogged();
    void anAccountChangedInTheChartIsLogged();
    void reportListsByDateBranchAndUser_data();
    void reportListsByDateBranchAndUser();
    void aLoggedVoucherOpensFromTheReport_data();
    void aLoggedVoucherOpensFromTheReport();

private:
    Connection& db() { return m_fixture->db(); }
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestAuditWindows::init()
{
    // A fresh installation for each row, so log rows from earlier rows never show up.
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
    // The dates typed into the audit report's fields are written in this format.
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
}

void TestAuditWindows::cleanup()
{
    // Closes the window before the recorder and the installation; the language is restored
    // afterwards because the tests change it once the fixture exists.
    m_fixture.reset();
    LanguageFlag = EnglishLanguage;
}

void TestAuditWindows::windowWritesAreLogged_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << EnglishLanguage;
    QTest::newRow("Arabic") << ArabicLanguage;
}

// Each row runs the full trail in one language.
void TestAuditWindows::windowWritesAreLogged()
{
    QFETCH(int, language);
    // Set before the window opens, so it opens in that direction, which the next check confirms.
    LanguageFlag = language;
    // The key voucherKey gives for branch 1, type 1, number 1, the same voucher whose serial
    // changes below.
    const QString voucher = QStringLiteral("QorAccTransHed 00010001000001 | ");
    // Two lines, debit and credit, as the log holds the 150 typed on each side.
    const QString twoLines = QStringLiteral("2 1500000 1500000 ");

    auto* journal = m_fixture->open<TFQorAccJV>();
    QCOMPARE(journal->layoutDirection(), language == ArabicLanguage ? Qt::RightToLeft : Qt::LeftToRight);
    // Each key in this sequence leaves one row, in the order add, edit, serial, delete asserted
    // below.
    drive(journal, {"<F6>"});
    drive(journal, header());
    // 150 debit on 1101 and 150 credit on 2101 balance, so no box is expected.
    drive(journal, line("1101", "150", "") + line("2101", "", "150") + QStringList{"<F7>"});
    QCOMPARE(m_fixture->messages().texts(), QStringList());
    m_fixture->closeWindow();
    journal = m_fixture->open<TFQorAccJV>(); // showing the voucher
    // Only the English description changes, so the edit row's before and after show the same
    // lines, totals and serial.
    retype(journal->Edit9, "Corrected");
    drive(journal, {"<F8>"});
    // The serial move goes through the window's own store, from serial 1 to 2.
    QVERIFY(serialChange::apply(journal->store(), voucherKey("1", "1", "1"), "1", "2"));
    drive(journal, {"<F9>"});
    // The delete leaves no header row, and its log row has all zeros after.
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);

    m_fixture->closeWindow();
    auto* branches = m_fixture->open<TFQorBranch>();
    // The new branch is saved as 0003 because seedBook already holds 0001 and 0002.
    press(branches, Qt::Key_F6);
    typeText(branches->Edit2, QString::fromUtf8("فرع مكة"));
    typeText(branches->Edit3, QStringLiteral("Makkah Branch"));
    press(branches, Qt::Key_F7);
    m_fixture->closeWindow();
    branches = m_fixture->open<TFQorBranch>(); // on branch 1
    retype(branches->Edit3, QStringLiteral("Head Office"));
    // Editing and then deleting branch 1 leaves 0002 and 0003, hence the count of 2.
    press(branches, Qt::Key_F8);
    press(branches, Qt::Key_F9);
    QCOMPARE(count(db(), "select count(*) from QorBranches"), 2);

    // Master rows carry zeros in the line, amount and serial fields, since a branch has none.
    QCOMPARE(logged(db()), (QStringList{"voucher add " + voucher + "0 0 0 0 | " + twoLines + "1",
                                        "voucher edit " + voucher + twoLines + "1 | " + twoLines + "1",
                                        "voucher serial " + voucher + twoLines + "1 | " + twoLines + "2",
                                        "voucher delete " + voucher + twoLines + "2 | 0 0 0 0",
                                        "master add QorBranches 0003 | 0 0 0 0 | 0 0 0 0",
                                        "master edit QorBranches 0001 | 0 0 0 0 | 0 0 0 0",
                                        "master delete QorBranches 0001 | 0 0 0 0 | 0 0 0 0"}));
    // On a server the user is the installation's configured user; otherwise it comes from USER,
    // falling back to USERNAME.
    const QString user = engine::isServer(db()) ? m_fixture->installation().settings().user
                                                : qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    QCOMPARE(usersAndCopies(db()), QStringList{user + u' ' + audit::programCopy()});
}

// The chart's own add and delete are the chart store's (tst_audittrail); a change of a shown
// account goes through the record window.
void TestAuditWindows::anAccountChangedInTheChartIsLogged()
{
    auto* chart = m_fixture->open<TFQorAccChart>();
    // The key of the account the chart shows when it opens; the logged row must name it.
    const QString shown = chart->CurrentKeys[0];
    QVERIFY(!shown.isEmpty());
    // F8 with nothing typed still writes exactly one edit row for that account.
    press(chart, Qt::Key_F8);
    const QStringList rows = logged(db());
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.first().startsWith(QStringLiteral("account edit QorAcc")), qPrintable(rows.first()));
    QVERIFY2(rows.first().contains(u' ' + shown.trimmed() + QStringLiteral(" |")), qPrintable(rows.first()));
}

// Four criteria sets per language, checked against the rows the test logs: January branch 1 by
// alice, February branch 2 by bob, March branch 1 by o'neil, and 2027 branch 1 by alice.
void TestAuditWindows::reportListsByDateBranchAndUser_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("criteria"); // from, to, from branch, to branch, user
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("keys");
    // Empty fields add nothing, so the year alone drops only the 2027 row and leaves three keys.
    const QString period = "{vwQorAudit.aud_dat} >= '2026/01/01' and {vwQorAudit.aud_dat} <= '2026/12/31'";
    for (const int language : {EnglishLanguage, ArabicLanguage}) {
        const QByteArray in = language == EnglishLanguage ? " (English)" : " (Arabic)";
        QTest::newRow("the year" + in) << language << QStringList{"2026/01/01", "2026/12/31", "", "", ""} << period
                                       << QStringList{"00010001000001", "00020001000001", "00010001000002"};
        QTest::newRow("February" + in)
            << language << QStringList{"2026/02/01", "2026/02/28", "", "", ""}
            << "{vwQorAudit.aud_dat} >= '2026/02/01' and {vwQorAudit.aud_dat} <= '2026/02/28'"
            << QStringList{"00020001000001"};
        // Branch 1 in both bounds keeps alice's and o'neil's 2026 rows.
        QTest::newRow("branch 1" + in) << language << QStringList{"2026/01/01", "2026/12/31", "1", "1", ""}
                                       << period + " and {vwQorAudit.ach_brn} >= 1 and {vwQorAudit.ach_brn} <= 1"
                                       << QStringList{"00010001000001", "00010001000002"};
        // The quote in o'neil is doubled in the formula.
        QTest::newRow("one user" + in) << language << QStringList{"2026/01/01", "2026/12/31", "", "", "o'neil"}
                                       << period + " and {vwQorAudit.aud_usr} = 'o''neil'"
                                       << QStringList{"00010001000002"};
    }
}

// Checks the request the window sends, then runs that request on the database to see which keys
// the template actually lists.
void TestAuditWindows::reportListsByDateBranchAndUser()
{
    QFETCH(int, language);
    QFETCH(QStringList, criteria);
    QFETCH(QString, formula);
    QFETCH(QStringList, keys);
    logRow(db(), "2026/01/05", "alice", "QorAccTransHed", 1, 1);
    logRow(db(), "2026/02/10", "bob", "QorAccTransHed", 2, 1);
    logRow(db(), "2026/03/01", "o'neil", "QorAccTransHed", 1, 2);
    logRow(db(), "2027/01/01", "alice", "QorAccTransHed", 1, 3);
    LanguageFlag = language;
    ReportRecorder reports;
    auto* window = m_fixture->open<TFQorAccRepAudit>();
    QCOMPARE(window->layoutDirection(), language == ArabicLanguage ? Qt::RightToLeft : Qt::LeftToRight);
    // In the same order as the criteria column: from, to, from branch, to branch, user.
    const QList<QLineEdit*> fields{window->Edit1, window->Edit2, window->Edit5, window->Edit6, window->EditUser};
    for (int i = 0; i < fields.size(); ++i)
        retype(fields.at(i), criteria.at(i));
    QTest::mouseClick(window->BitPrn, Qt::LeftButton);
    QCOMPARE(m_fixture->messages().texts(), QStringList());
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    // Arabic uses the templates under RepsA1Dir, English those under RepsE1Dir.
    QCOMPARE(request.templatePath, (language == ArabicLanguage ? RepsA1Dir : RepsE1Dir) + "QorAudit.rpt");
    QCOMPARE(request.formula, formula);

    const auto document = runReport({.templatePath = request.templatePath,
                                     .formula = request.formula,
                                     .parameters = request.parameters,
                                     .connection = &db()});
    QStringList listed;
    // Every logged key contains "0001000", so it picks the key cells out of all detail items on
    // every page; withoutIsolates lets both languages compare to the same text.
    for (int page = 0; page < document->pageCount(); ++page)
        for (const PageItem& item : document->page(page).items)
            if (item.style == ItemStyle::Detail && item.text.contains(QStringLiteral("0001000")))
                listed << withoutIsolates(item.text);
    QCOMPARE(listed, keys);
}

void TestAuditWindows::aLoggedVoucherOpensFromTheReport_data()
{
    // The same English and Arabic rows.
    windowWritesAreLogged_data();
}

void TestAuditWindows::aLoggedVoucherOpensFromTheReport()
{
    QFETCH(int, language);
    // The voucher to open is branch 2, number 7, logged with type 1, as logRow always writes.
    logRow(db(), "2026/01/05", "alice", "QorAccTransHed", 2, 7);
    LanguageFlag = language;
    ReportRecorder reports;
    auto* window = m_fixture->open<TFQorAccRepAudit>();
    const QString folder = language == ArabicLanguage ? RepsA1Dir : RepsE1Dir;
    // drillData makes items carry the field names and values a drill event needs.
    const auto document = runReport({.templatePath = folder + "QorAudit.rpt",
                                     .parameters = {{"frdate", QDate(2026, 1, 1)}, {"todate", QDate(2026, 12, 31)}},
                                     .connection = &db(),
                                     .drillData = true});
    const PageItem* clicked = nullptr;
    // Without a break this keeps the last non-group detail item that can drill; one logged row
    // makes it that row.
    for (const PageItem& item : document->page(0).items)
        if (item.style == ItemStyle::Detail && item.drill && !item.drill->group)
            clicked = &item;
    QVERIFY(clicked);

    auto* engine = window->findChild<ReportEngine*>(QStringLiteral("Crpe1"));
    // The engine is given the audit template's name, as if it had just shown that report.
    engine->setReportName(folder + "QorAudit.rpt");
    // Built from the clicked item's drill data, as a click in the preview would deliver it.
    DrillDetailEvent event;
    event.fieldNames = *clicked->drill->fieldNames;
    event.fieldValues = clicked->drill->fieldValues;
    event.fieldCount = int(event.fieldNames.size());
    event.fieldIndex = clicked->fieldIndex;
    emit engine->drillDetail(engine, event);

    QCOMPARE(m_fixture->messages().texts(), QStringList());
    QCOMPARE(reports.requests.size(), 1);
    // The voucher report is asked of instance 2, not the audit report's Crpe1.
    QCOMPARE(reports.requests.first().instance, 2);
    QCOMPARE(reports.requests.first().templatePath, folder + "QorAccJV.rpt");
    QCOMPARE(reports.requests.first().formula,
             QStringLiteral("{vwQorAccTransHedDet.ach_brn} = 2 and {vwQorAccTransHedDet.ach_typ} = 1 and "
                            "{vwQorAccTransHedDet.ach_num} = 7"));
}

QTEST_MAIN(TestAuditWindows)
#include "tst_auditwindows.moc"
