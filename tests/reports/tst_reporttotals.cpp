// A report that shows only totals by account reads the day totals the database keeps instead
// of the lines, but only when its sums add up the same way over them: whichever it reads, the
// pages are the same.
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportFixture.h"
#include "ReportQuery.h"
#include "TestInstallation.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Layout {
    QString groupBy;
    QString sum;          // the amount printed per group and in the summary
    bool detailShown = false;
};

QString templateText(const Layout& layout, bool withTotals)
{
    const QString totals = withTotals ? QStringLiteral("<totals view=\"vwQorAccDayTotals\" summed=\"acd_dr, acd_cr\" lines=\"adb_lines\"/>")
                                      : QString();
    const QString detail = layout.detailShown ? QStringLiteral("<detail><cell column=\"a\" text=\"{ach_num}\"/>"
                                                               "<cell column=\"b\" value=\"acd_dr - acd_cr\"/></detail>")
                                              : QStringLiteral("<detail hidden=\"true\"/>");
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Totals" direction="ltr">
  <source name="vwQorAccTransHedDet" order="%1, ach_dat, ach_num, acd_lne">
    <computed name="account" sql="acd_L1 || '-' || acd_L2 || '-' || acd_L3 || '-' || acd_L4"/>
    %2
  </source>
  <parameter name="frDate" type="date" default="2026/04/01"/>
  <columns>
    <column name="a" caption="Group" width="40" align="leading" format="text"/>
    <column name="b" caption="Amount" width="30" align="trailing" format="amount"/>
  </columns>
  <group by="%1"><header><cell column="a" text="{%1}"/><cell column="b" value="%3"/></header></group>
  %4
  <summary><cell column="b" value="%3"/></summary>
</report>
)")
        .arg(layout.groupBy, totals, layout.sum.toHtmlEscaped(), detail);
}

} // namespace

class TestReportTotals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void totalsReadOnlyWhenTheyAddUp_data();
    void totalsReadOnlyWhenTheyAddUp();

private:
    QString run(const QString& path, const QString& formula);

    std::unique_ptr<TestInstallation> m_installation;
    QTemporaryDir m_folder;
};

void TestReportTotals::initTestCase()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::Demo);
}

void TestReportTotals::cleanupTestCase()
{
    m_installation.reset();
}

QString TestReportTotals::run(const QString& path, const QString& formula)
{
    ReportEngine engine(QStringLiteral("Crpe1"), nullptr);
    engine.setPreviewShown(false);
    engine.setReportName(path);
    engine.setConnection(m_installation->databaseFile(), QString());
    engine.setSelectionFormula(formula);
    engine.execute();
    return dump(*engine.document());
}

void TestReportTotals::totalsReadOnlyWhenTheyAddUp_data()
{
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("detailShown");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("readsTotals");

    const QString toSeptember = QStringLiteral("{vwQorAccTransHedDet.ach_dat} <= '2026/09/30'");
    const QString movement = QStringLiteral("sum(acd_dr - acd_cr if ach_dat >= frDate)");
    QTest::newRow("movement by account, dates and branches")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.ach_brn} >= 1 and {vwQorAccTransHedDet.ach_brn} <= 2"
        << true;
    QTest::newRow("balance brought forward and lines counted")
        << "account" << "sum(acd_dr if ach_dat < frDate) - sum(acd_cr if ach_dat < frDate) + count()" << false << toSeptember << true;
    QTest::newRow("headings over shown lines") << "account" << movement << true << toSeptember << true;
    QTest::newRow("a formula on a computed column")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.account} like '11*'" << true;
    QTest::newRow("each line's size") << "acd_L1" << "sum(abs(acd_dr - acd_cr))" << false << toSeptember << false;
    QTest::newRow("a condition on an amount") << "acd_L1" << "sum(acd_dr if acd_cr = 0)" << false << toSeptember << false;
    QTest::newRow("a formula on the voucher type")
        << "acd_L1" << movement << false << toSeptember + " and {vwQorAccTransHedDet.ach_typ} = 1" << false;
    QTest::newRow("grouped by voucher") << "ach_num" << movement << false << toSeptember << false;
}

void TestReportTotals::totalsReadOnlyWhenTheyAddUp()
{
    QFETCH(QString, groupBy);
    QFETCH(QString, sum);
    QFETCH(bool, detailShown);
    QFETCH(QString, formula);
    QFETCH(bool, readsTotals);
    const Layout layout{groupBy, sum, detailShown};
    const QString lines = m_folder.filePath(QStringLiteral("lines.rpt"));
    const QString totals = m_folder.filePath(QStringLiteral("totals.rpt"));
    for (const auto& [path, withTotals] : {std::pair{lines, false}, std::pair{totals, true}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(templateText(layout, withTotals).toUtf8());
    }

    const ReportTemplate report = ReportTemplate::load(totals);
    const ReportQuery query(m_installation->db().database(), report, formula, {{QStringLiteral("frDate"), QStringLiteral("2026/04/01")}});
    QCOMPARE(detailShown ? query.headingTotalsFromTotals(1) : query.groupRowsFromTotals(), readsTotals);

    const QString fromLines = run(lines, formula);
    QVERIFY(fromLines.count(QStringLiteral("group:")) > 1);
    QCOMPARE(run(totals, formula), fromLines);
}

QTEST_MAIN(TestReportTotals)
#include "tst_reporttotals.moc"
