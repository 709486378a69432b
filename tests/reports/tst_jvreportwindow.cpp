// The journal voucher report window driven by keys: the criteria every report window shares
// (dates, branches, voucher types, their checks, names and picks, the language and its
// template folder) and its own serial and voucher number ranges, formula and parameters.
#include "Globals.h"
#include "ReportRecorder.h"
#include "ReportRun.h"
#include "ReportWindows.h"
#include "SearchHandOver.h"
#include "Store.h"
#include "UQorAccMain.h"
#include "UQorAccRepJVs.h"
#include "UZNPGDate.h"
#include "UZNPSearch1.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The formula every run starts with when the window keeps the dates of a default Criteria; the
// dates are always written year first with slashes.
const QString dateClauses =
    QStringLiteral("{vwQorAccTransHedDet.ach_dat} >= '2016/01/01' and {vwQorAccTransHedDet.ach_dat} <= '2016/12/31'");

// The text to type into each of the window's ten range fields. The dates default to the whole of
// 2016 and every other bound is blank.
struct Criteria {
    QString fromDate = QStringLiteral("2016/01/01"), toDate = QStringLiteral("2016/12/31");
    QString fromBranch, toBranch, fromType, toType, fromSerial, toSerial, fromNumber, toNumber;
};

} // namespace

// Registers Criteria as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Criteria)

class TestJvReportWindow : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh fixture in English with year-first dates. Only branches 2, 3, 4, 5
    // and 7 exist, so 6 and 9 serve as unknown branches.
    void init();
    void cleanup();

    void opensWithThePeriodAndTheReportTypes();
    void checksAndFormula_data();
    void checksAndFormula();
    void failedCheckStopsTheEnterChain_data();
    void failedCheckStopsTheEnterChain();
    void enterChainRunsThroughEveryRangeToPreview();
    void namesFollowTheWindowLanguage();
    void arabicTemplatesAfterAFlip();
    void parametersOfEachReportType_data();
    void parametersOfEachReportType();
    void regionalDateFormatStillWritesFormulaDates();
    void codeFieldsRefuseLetters();
    void pastedTextInACodeFieldRunsNothing();
    void picksByField();
    void bothMenusOpenTheReportWindows();

private:
    TFQorAccRepJVs* openWindow();
    void fill(const Criteria& criteria);
    void preview();

    std::unique_ptr<WindowFixture> m_fixture;
    TFQorAccRepJVs* m_window = nullptr;
};

void TestJvReportWindow::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    LanguageFlag = EnglishLanguage;
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    m_fixture->installation().addBranches({2, 3, 4, 5, 7});
}

// The language is put back because some tests switch it to Arabic, and later tests expect English.
void TestJvReportWindow::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
    LanguageFlag = EnglishLanguage;
}

// The window is kept so that fill and preview can act on it.
TFQorAccRepJVs* TestJvReportWindow::openWindow()
{
    m_window = m_fixture->open<TFQorAccRepJVs>();
    return m_window;
}

// Every field is retyped, so a blank criterion empties its field rather than leaving what was
// there.
void TestJvReportWindow::fill(const Criteria& criteria)
{
    const QList<QPair<QLineEdit*, QString>> fields{
        {m_window->Edit1, criteria.fromDate},    {m_window->Edit2, criteria.toDate},
        {m_window->Edit5, criteria.fromBranch},  {m_window->Edit6, criteria.toBranch},
        {m_window->Edit7, criteria.fromType},    {m_window->Edit8, criteria.toType},
        {m_window->Edit15, criteria.fromSerial}, {m_window->Edit16, criteria.toSerial},
        {m_window->Edit20, criteria.fromNumber}, {m_window->Edit21, criteria.toNumber}};
    for (const auto& [edit, text] : fields)
        retype(edit, text);
}

// BitPrn runs the checks and, when they pass, sends one report request.
void TestJvReportWindow::preview()
{
    QTest::mouseClick(m_window->BitPrn, Qt::LeftButton);
}

void TestJvReportWindow::opensWithThePeriodAndTheReportTypes()
{
    TFQorAccRepJVs* window = openWindow();
    QCOMPARE(window->Edit1->text(), QStringLiteral("2016/01/01"));
    // The to-date starts at today, written in the saved date format.
    QCOMPARE(window->Edit2->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    QVERIFY(window->Edit1->hasFocus());
    // Only the first two report types can be chosen; the rest are shown but disabled.
    QVERIFY(window->RB(1)->isChecked());
    QVERIFY(window->RB(1)->isEnabled() && window->RB(2)->isEnabled());
    for (int type = 3; type <= 10; ++type)
        QVERIFY2(!window->RB(type)->isEnabled(), qPrintable(window->RB(type)->text()));
    QCOMPARE(window->RB(7)->text(), QStringLiteral("Summary  None Posted JVs"));
    QVERIFY(!window->BitCusPrn->isEnabled());
    QVERIFY(window->PortRB->isChecked() && !window->LandRB->isEnabled());
    // These fields are found by object name and must be disabled in this window.
    for (const char* unused : {"EditSalesman1", "EditCostCenter2", "EditReference1"})
        QVERIFY2(!window->findChild<QLineEdit*>(QLatin1String(unused))->isEnabled(), unused);
}

// Each case fills every criterion and previews: either one message and no run, or a run
// whose formula is the dates followed by `clauses`.
void TestJvReportWindow::checksAndFormula_data()
{
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("clauses");
    // `c` carries over from row to row until it is reset with Criteria(), so each row adds to the
    // one before unless it resets.
    Criteria c;
    QTest::newRow("all blank") << c << QString() << QString();
    c.fromBranch = QStringLiteral("3");
    // A from-bound alone gives an equality clause, not an open-ended range.
    QTest::newRow("from-branch alone") << c << QString() << QStringLiteral(" and {vwQorAccTransHedDet.ach_brn} = 3");
    c.toBranch = QStringLiteral("5");
    QTest::newRow("branch range")
        << c << QString()
        << QStringLiteral(" and {vwQorAccTransHedDet.ach_brn} >= 3 and {vwQorAccTransHedDet.ach_brn} <= 5");
    c = Criteria();
    c.toBranch = QStringLiteral("5");
    // A to-bound with no from-bound is refused.
    QTest::newRow("to-branch without from") << c << QString::fromUtf8("To branch Error \rالى الفرع خطا") << QString();
    c.fromBranch = QStringLiteral("7");
    // With a to-branch of 5, a from-branch of 7 is refused as out of order.
    QTest::newRow("branches in the wrong order")
        << c << QString::fromUtf8("Branch Order Error \rالفرع  : خطا في الترتيب") << QString();
    c = Criteria();
    // Branch 6 is not among the branches installed in init.
    c.fromBranch = QStringLiteral("6");
    QTest::newRow("unknown from-branch") << c << QString::fromUtf8("From Branch Number Error \rمن الفرع خطا")
                                         << QString();
    c.fromBranch = QStringLiteral("2");
    c.toBranch = QStringLiteral("6");
    QTest::newRow("unknown to-branch") << c << QString::fromUtf8("To Branch Number Error \rالى الفرع خطا") << QString();
    c = Criteria();
    c.fromDate = QStringLiteral("2016/12/31");
    c.toDate = QStringLiteral("2016/01/01");
    QTest::newRow("dates in the wrong order")
        << c << QString::fromUtf8("Date Order Error \rالتاريخ : خطا في الترتيب") << QString();
    c = Criteria();
    c.fromDate = QStringLiteral("2016/02/30");
    // A well-formed date that does not exist is refused in the same way as text that is no date at
    // all.
    QTest::newRow("no such from-date") << c << QString::fromUtf8("invalid date \r التاريخ خطا") << QString();
    c = Criteria();
    c.toDate = QStringLiteral("someday");
    QTest::newRow("no such to-date") << c << QString::fromUtf8("invalid date \r التاريخ خطا") << QString();
    c = Criteria();
    c.fromType = QStringLiteral("2");
    c.toType = QStringLiteral("4");
    QTest::newRow("voucher types")
        << c << QString()
        << QStringLiteral(" and {vwQorAccTransHedDet.ach_typ} >= 2 and {vwQorAccTransHedDet.ach_typ} <= 4");
    // The to-type is still 4, so a from-type of 5 is out of order.
    c.fromType = QStringLiteral("5");
    QTest::newRow("voucher types in the wrong order")
        << c << QString::fromUtf8("Voucher Order Error \rالسند  : خطا في الترتيب") << QString();
    c = Criteria();
    c.fromType = QStringLiteral("9");
    QTest::newRow("unknown voucher type")
        << c << QString::fromUtf8("From Voucher Number Error \rمن السند خطا") << QString();
    c = Criteria();
    c.toType = QStringLiteral("3");
    QTest::newRow("to-type without from") << c << QString::fromUtf8("To Voucher Error \rالى السند خطا") << QString();
    c = Criteria();
    c.toSerial = QStringLiteral("12");
    QTest::newRow("to-serial without from")
        << c << QString::fromUtf8("to JV Serial Error\r الى رقم تسلسل خطا") << QString();
    c = Criteria();
    c.fromSerial = QStringLiteral("12");
    // As with branches, a from-serial alone gives an equality clause.
    QTest::newRow("from-serial alone") << c << QString() << QStringLiteral(" and {vwQorAccTransHedDet.ach_srl} = 12");
    c.toSerial = QStringLiteral("7");
    QTest::newRow("serials in the wrong order")
        << c << QString::fromUtf8("JV Serial Order Error\rرقم تسلسل ـ خطا في الترتيب") << QString();
    c = Criteria();
    c.fromNumber = QStringLiteral("20");
    c.toNumber = QStringLiteral("10");
    QTest::newRow("numbers in the wrong order")
        << c << QString::fromUtf8("JV Voucher Error\rرقم السند ـ خطا في الترتيب") << QString();
    // The to-number stays 10 and the from-number is cleared.
    c.fromNumber = QString();
    QTest::newRow("to-number without from")
        << c << QString::fromUtf8("to Voucher Error\r الى رقم السند خطا") << QString();
    c.fromNumber = QStringLiteral("10");
    c.toNumber = QStringLiteral("10");
    // Equal bounds are still written as a two-sided range, unlike a from-bound alone.
    QTest::newRow("one number as a range")
        << c << QString()
        << QStringLiteral(" and {vwQorAccTransHedDet.ach_num} >= 10 and {vwQorAccTransHedDet.ach_num} <= 10");
    // The dates keep their defaults. The type has only a from-bound, so it gives an equality
    // clause between the two ranges.
    c = Criteria{.fromBranch = QStringLiteral("2"),
                 .toBranch = QStringLiteral("4"),
                 .fromType = QStringLiteral("1"),
                 .fromSerial = QStringLiteral("5"),
                 .toSerial = QStringLiteral("9"),
                 .fromNumber = QStringLiteral("3")};
    QTest::newRow("every range, in order")
        << c << QString()
        << QStringLiteral(" and {vwQorAccTransHedDet.ach_brn} >= 2 and {vwQorAccTransHedDet.ach_brn} <= 4"
                          " and {vwQorAccTransHedDet.ach_typ} = 1"
                          " and {vwQorAccTransHedDet.ach_srl} >= 5 and {vwQorAccTransHedDet.ach_srl} <= 9"
                          " and {vwQorAccTransHedDet.ach_num} = 3");
}

void TestJvReportWindow::checksAndFormula()
{
    QFETCH(Criteria, criteria);
    QFETCH(QString, message);
    QFETCH(QString, clauses);
    // The recorder collects the report requests the window sends, so no report actually runs.
    ReportRecorder reports;
    openWindow();
    fill(criteria);
    preview();
    // A refused case must show exactly one message and send no request.
    if (!message.isEmpty()) {
        QCOMPARE(m_fixture->messages().texts(), QStringList{message});
        QVERIFY(reports.requests.isEmpty());
        return;
    }
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    QCOMPARE(reports.requests.size(), 1);
    // The formula is the date clauses followed by each range in field order: branch, type, serial,
    // number.
    QCOMPARE(reports.requests.first().formula, dateClauses + clauses);
    // Blank bounds became 0, which means no bound.
    for (QLineEdit* edit : {m_window->Edit5, m_window->Edit6, m_window->Edit7, m_window->Edit8, m_window->Edit15,
                            m_window->Edit16, m_window->Edit20, m_window->Edit21})
        QVERIFY(!edit->text().isEmpty());
}

// Enter runs the field's own check; a refusal keeps the focus in the field.
void TestJvReportWindow::failedCheckStopsTheEnterChain_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("from-date") << "Edit1"
                               << "2016/13/01" << QString::fromUtf8("invalid date \r التاريخ خطا");
    QTest::newRow("to-date before the from-date")
        << "Edit2"
        << "2015/12/31" << QString::fromUtf8("Date Order Error \rالتاريخ : خطا في الترتيب");
    QTest::newRow("from-branch") << "Edit5"
                                 << "9" << QString::fromUtf8("From Branch Number Error \rمن الفرع خطا");
    QTest::newRow("to-branch") << "Edit6"
                               << "3" << QString::fromUtf8("To branch Error \rالى الفرع خطا");
    QTest::newRow("to-type") << "Edit8"
                             << "2" << QString::fromUtf8("To Voucher Error \rالى السند خطا");
    QTest::newRow("to-serial") << "Edit16"
                               << "12" << QString::fromUtf8("to JV Serial Error\r الى رقم تسلسل خطا");
    QTest::newRow("to-number") << "Edit21"
                               << "4" << QString::fromUtf8("to Voucher Error\r الى رقم السند خطا");
}

void TestJvReportWindow::failedCheckStopsTheEnterChain()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    openWindow();
    // The field is found by object name; the row gives the name and the text to type.
    auto* edit = m_window->findChild<QLineEdit*>(field);
    retype(edit, typed);
    // Return checks only the focused field, so the message comes from that field's own check.
    press(m_window, Qt::Key_Return);
    QCOMPARE(m_fixture->messages().texts(), QStringList{message});
    QVERIFY(edit->hasFocus());
}

void TestJvReportWindow::enterChainRunsThroughEveryRangeToPreview()
{
    ReportRecorder reports;
    TFQorAccRepJVs* window = openWindow();
    // Return moves the focus through these ten fields in this order and then to BitPrn.
    const QList<QLineEdit*> chain{window->Edit1, window->Edit2,  window->Edit5,  window->Edit6,  window->Edit7,
                                  window->Edit8, window->Edit15, window->Edit16, window->Edit20, window->Edit21};
    for (QLineEdit* edit : chain) {
        QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName()));
        press(window, Qt::Key_Return);
    }
    QVERIFY(window->BitPrn->hasFocus());
    // The blank from-fields of the plain ranges took their 0 on the way.
    QCOMPARE(window->Edit15->text(), QStringLiteral("0"));
    QCOMPARE(window->Edit20->text(), QStringLiteral("0"));
    // Return on BitPrn runs the same preview as clicking it.
    press(window, Qt::Key_Return);
    QCOMPARE(reports.requests.size(), 1);
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestJvReportWindow::namesFollowTheWindowLanguage()
{
    TFQorAccRepJVs* window = openWindow();
    retype(window->Edit5, QStringLiteral("3"));
    press(window, Qt::Key_Return);
    // The name label beside a bound is filled in when the field passes its check on Return.
    QCOMPARE(window->Labbrn1->text(), QStringLiteral("Branch 3"));
    retype(window->Edit6, QStringLiteral("5"));
    press(window, Qt::Key_Return);
    QCOMPARE(window->Labbrn2->text(), QStringLiteral("Branch 5"));
    retype(window->Edit7, QStringLiteral("2"));
    press(window, Qt::Key_Return);
    QVERIFY(!window->LabVch1->text().isEmpty());
    // A bound taken away clears its name.
    retype(window->Edit6, QString());
    // Return acts on the focused field, so the focus is put back on Edit6 before pressing it.
    window->Edit6->setFocus();
    press(window, Qt::Key_Return);
    QVERIFY(window->Labbrn2->text().isEmpty());

    // BitLang switches this window alone: its texts, title and names change, but the global
    // language stays English.
    QTest::mouseClick(window->BitLang, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), QString::fromUtf8("تقارير اليوميات"));
    QCOMPARE(window->GroupBoxOptions->title(), QString::fromUtf8("خيارات العرض"));
    QCOMPARE(window->BitPrn->text(), QString::fromUtf8("عرض 1"));
    QCOMPARE(window->RB(2)->text(), QString::fromUtf8("ملخص قيود اليومية"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Edit7Label"))->text(), QString::fromUtf8("حسب السند"));
    // Names already shown are not redone by the switch; running the field's check again writes the
    // name in the new language.
    window->Edit5->setFocus();
    press(window, Qt::Key_Return);
    QCOMPARE(window->Labbrn1->text(), QString::fromUtf8("فرع 3"));
    QCOMPARE(LanguageFlag, EnglishLanguage);

    // A second switch restores the English texts and the left-to-right layout.
    QTest::mouseClick(window->BitLang, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), QStringLiteral("Journal Voucher Reports"));
    QCOMPARE(window->RB(2)->text(), QStringLiteral("Summary Journal Voucher"));
    QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
}

void TestJvReportWindow::arabicTemplatesAfterAFlip()
{
    ReportRecorder reports;
    TFQorAccRepJVs* window = openWindow();
    preview();
    // The template folder follows the window's own language, not the global flag.
    QCOMPARE(reports.requests.last().templatePath, RepsE1Dir + QStringLiteral("QorAccJV.rpt"));
    QTest::mouseClick(window->BitLang, Qt::LeftButton);
    preview();
    QCOMPARE(reports.requests.last().templatePath, RepsA1Dir + QStringLiteral("QorAccJV.rpt"));
    QCOMPARE(window->layoutDirection(), Qt::RightToLeft);
    // A window opened in Arabic starts in the Arabic folder.
    LanguageFlag = ArabicLanguage;
    window = openWindow();
    QCOMPARE(window->windowTitle(), QString::fromUtf8("تقارير اليوميات"));
    preview();
    QCOMPARE(reports.requests.last().templatePath, RepsA1Dir + QStringLiteral("QorAccJV.rpt"));
}

void TestJvReportWindow::parametersOfEachReportType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // Each entry is written as name=value, in the order the parameters are sent.
    QTest::addColumn<QStringList>("parameters"); // name=value
    QTest::newRow("listing") << 1 << "QorAccJV.rpt" << QStringList();
    // The summary report also gets the dates as parameters, written year first.
    QTest::newRow("summary") << 2 << "QorAccRepJVsSum.rpt" << QStringList{"frdate=2016/01/01", "todate=2016/12/31"};
}

void TestJvReportWindow::parametersOfEachReportType()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QStringList, parameters);
    ReportRecorder reports;
    openWindow();
    fill(Criteria());
    // The radio button picks the report type, and with it the template file and the parameters
    // sent.
    m_window->RB(type)->click();
    preview();
    QCOMPARE(reports.requests.size(), 1);
    const ReportRequest& request = reports.requests.first();
    QCOMPARE(request.templatePath, RepsE1Dir + file);
    // Every run uses instance 1 with drill-down on.
    QCOMPARE(request.instance, 1);
    QVERIFY(request.drillDown);
    QStringList sent;
    for (const auto& [name, value] : request.parameters)
        sent << name + u'=' + parameterText(value);
    QCOMPARE(sent, parameters);
    // The global selection formula is left holding the last formula sent, here only the dates.
    QCOMPARE(SelectionFormula, dateClauses);
}

void TestJvReportWindow::regionalDateFormatStillWritesFormulaDates()
{
    ReportRecorder reports;
    // Set before opening, so the fields show dates in this format from the start.
    SavedDateFormat = QStringLiteral("dd.MM.yyyy");
    TFQorAccRepJVs* window = openWindow();
    QCOMPARE(window->Edit1->text(), QStringLiteral("01.01.2016"));
    retype(window->Edit2, QStringLiteral("31.03.2016"));
    window->RB(2)->click();
    preview();
    QCOMPARE(reports.requests.size(), 1);
    // Dates typed as "31.03.2016" are read in the saved format and written in the formula as
    // '2016/03/31'.
    QCOMPARE(reports.requests.first().formula,
             QStringLiteral(
                 "{vwQorAccTransHedDet.ach_dat} >= '2016/01/01' and {vwQorAccTransHedDet.ach_dat} <= '2016/03/31'"));
    // The summary report sends the to-date last, in the same year-first form.
    QCOMPARE(parameterText(reports.requests.first().parameters.last().second), QStringLiteral("2016/03/31"));
    // Running the report changes neither the saved format nor what the field shows.
    QCOMPARE(SavedDateFormat, QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(window->Edit2->text(), QStringLiteral("31.03.2016"));
    // Month before day is no date in this user's format (a four-digit year first would be read).
    retype(window->Edit1, QStringLiteral("03.31.2016"));
    preview();
    // Only the refusal is shown and the request count stays at one, so no second request was sent.
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("invalid date \r التاريخ خطا")});
    QCOMPARE(reports.requests.size(), 1);
}

void TestJvReportWindow::codeFieldsRefuseLetters()
{
    TFQorAccRepJVs* window = openWindow();
    // "1" stays in each field; the "-" and the "x" are both refused, one message per key.
    for (QLineEdit* edit : {window->Edit5, window->Edit8, window->Edit15, window->Edit21}) {
        retype(edit, QStringLiteral("1"));
        typeText(edit, QStringLiteral("-"));
        typeText(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("1"));
    }
    // Four fields with two refused keys each give eight messages.
    QCOMPARE(m_fixture->messages().texts(), QStringList(8, QString::fromUtf8("non numeric - غير رقمي")));
    // Dates take whatever the regional format writes, however long.
    retype(window->Edit1, QStringLiteral("2016/01/01"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("2016/01/01"));
    retype(window->Edit2, QStringLiteral("13 December 2026"));
    QCOMPARE(window->Edit2->text(), QStringLiteral("13 December 2026"));
}

// A paste that is not a number is refused by the field; what it held stays and nothing runs
// on text that is not one.
void TestJvReportWindow::pastedTextInACodeFieldRunsNothing()
{
    ReportRecorder reports;
    TFQorAccRepJVs* window = openWindow();
    window->Edit5->setFocus();
    // insert() stands in for a paste at the cursor. The check accepts either an empty field or
    // digits only, but never the typed "or".
    window->Edit5->insert(QStringLiteral("3 or 1=1"));
    QVERIFY(window->Edit5->text().isEmpty() || FormWindow::isDigitsOnly(window->Edit5->text()));
    window->Edit5->setText(QStringLiteral("3'")); // what no key and no paste can leave
    // Messages from the paste are dropped, so only the preview's message is counted.
    m_fixture->messages().clear();
    preview();
    QVERIFY(reports.requests.isEmpty());
    // A run that finds a non-digit in a code field shows this message and sends nothing; its text
    // differs from the one for a refused key.
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("non numeric \r غير رقمي")});
}

void TestJvReportWindow::picksByField()
{
    TFQorAccRepJVs* window = openWindow();
    window->Edit6->setFocus();
    // Ctrl+F5 on a bound opens the search list for that field's table; SearchTargetEdit names the
    // field that gets the pick.
    press(window, Qt::Key_F5, Qt::ControlModifier);
    auto* list = window->findChild<TFZNPSearch1*>();
    QVERIFY(list);
    QCOMPARE(SearchSql, QStringLiteral("Select brn_num, brn_arb, brn_eng from QorBranches"));
    QCOMPARE(SearchTargetEdit.data(), window->Edit6);
    // Each list is deleted so that the next findChild, and the final check that serials open none,
    // cannot find an earlier one.
    delete list;

    // The button beside the field opens the same kind of list as Ctrl+F5, here for voucher types.
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("ButtonEdit7")), Qt::LeftButton);
    list = window->findChild<TFZNPSearch1*>();
    QVERIFY(list);
    QCOMPARE(SearchSql, QStringLiteral("Select vtp_num, vtp_arb, vtp_eng from QorAccVchrTypes"));
    QCOMPARE(SearchTargetEdit.data(), window->Edit7);
    delete list;

    // A double-click on a date field opens the date chooser for that field.
    QTest::mouseDClick(window->Edit2, Qt::LeftButton);
    auto* chooser = window->findChild<TFZNPGDate*>();
    QVERIFY(chooser);
    QCOMPARE(SearchTargetEdit.data(), window->Edit2);
    delete chooser;

    // Serials have no list.
    window->Edit15->setFocus();
    press(window, Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(!window->findChild<TFZNPSearch1*>());
    QVERIFY(!window->findChild<QToolButton*>(QStringLiteral("ButtonEdit15")));
}

void TestJvReportWindow::bothMenusOpenTheReportWindows()
{
    // The registry is emptied and filled with the report windows only, so the menu entries can
    // open nothing else.
    TFQorAccMain::unregisterAllWindows();
    registerReportWindows();
    {
        // The frame lives in this block so that it is destroyed before the registry is emptied
        // again.
        TFQorAccMain frame;
        QVERIFY(frame.FormShow());
        // Each report window has an entry in both menus; every pair maps an action's object name
        // to the object name of the window it must open.
        const QList<QPair<const char*, const char*>> entries{{"JournalVouchers3", "FQorAccRepJVs"},
                                                             {"N29", "FQorAccRepJVs"},
                                                             {"StatementsofAccounts1", "FQorAccRepSOAcc"},
                                                             {"N31", "FQorAccRepSOAcc"}};
        for (const auto& [entry, window] : entries) {
            auto* action = frame.findChild<QAction*>(QLatin1String(entry));
            QVERIFY2(action && action->isEnabled(), entry);
            action->trigger();
            // The newest sub-window is last in the list, so it is the one the action just opened.
            QCOMPARE(frame.mdiArea()->subWindowList().last()->widget()->objectName(), QLatin1String(window));
        }
    }
    // Leaves the registry empty, as it was after the first call.
    TFQorAccMain::unregisterAllWindows();
}

QTEST_MAIN(TestJvReportWindow)
#include "tst_jvreportwindow.moc"
