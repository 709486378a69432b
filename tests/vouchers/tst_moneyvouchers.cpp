// The cash and cheque receipt and payment windows driven by keys: the counter line each adds
// for its cash type or bank, the remainder proposed in the amount column, the refusals of the
// header and of the lines, the cheque fields and an edit that replaces the counter line.
#include "JournalFixture.h"

#include "MoneyFixture.h"

#include "DesktopRecorder.h"
#include "Globals.h"
#include "ReportRecorder.h"
#include "SqlLiteral.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QtTest>

using namespace journal;

using namespace money;

// Each case opens a money window by voucher type: 2 cash receipt, 3 cheque receipt, 4 cash
// payment, 5 cheque issue. Type 1 is the journal voucher.
class TestMoneyVouchers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storesTheCounterLine_data();
    void storesTheCounterLine();
    void remainderIsProposed_data();
    void remainderIsProposed();
    void refusedLinesKeepTheVoucher_data();
    void refusedLinesKeepTheVoucher();
    void refusedHeaderFields_data();
    void refusedHeaderFields();
    void editingReplacesTheCounterLine_data();
    void editingReplacesTheCounterLine();
    void staleEditIsRefused();
    void goToByVoucherKey_data();
    void goToByVoucherKey();
    void printChoiceNamesTheTemplate_data();
    void printChoiceNamesTheTemplate();
    void counterNameFollowsTheLanguage_data();
    void counterNameFollowsTheLanguage();
    void decimalAmountIsACriterion_data();
    void decimalAmountIsACriterion();

private:
    Connection& db() { return m_fixture->db(); }
    QStringList boxes() { return m_fixture->messages().texts(); }

    std::unique_ptr<WindowFixture> m_fixture;
};

void TestMoneyVouchers::init()
{
    // The book and the money data (cash types, banks and their accounts) are seeded for every
    // case.
    m_fixture = std::make_unique<WindowFixture>();
    seedBook(db());
    seedMoney(db());
}

void TestMoneyVouchers::cleanup()
{
    m_fixture.reset();
}

void TestMoneyVouchers::storesTheCounterLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("sourceColumn");

    QTest::newRow("cash receipt: cash debited as line 1")
        << 2 << QStringList{"1|500|0|1101|Rent ", "2|0|300|2101|Rent ", "3|0|200|3101|Rent "} << "ach_castyp";
    QTest::newRow("cheque receipt: bank debited as line 1")
        << 3 << QStringList{"1|500|0|1102|Rent ", "2|0|300|2101|Rent ", "3|0|200|3101|Rent "} << "ach_bnknum";
    QTest::newRow("cash payment: cash credited as line 3")
        << 4 << QStringList{"1|300|0|2101|Rent ", "2|200|0|3101|Rent ", "3|0|500|1101|Rent "} << "ach_castyp";
    QTest::newRow("cheque issue: bank credited as line 3")
        << 5 << QStringList{"1|300|0|2101|Rent ", "2|200|0|3101|Rent ", "3|0|500|1102|Rent "} << "ach_bnknum";
}

void TestMoneyVouchers::storesTheCounterLine()
{
    QFETCH(int, type);
    QFETCH(QStringList, stored);
    QFETCH(QString, sourceColumn);
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    // The type field shows the type the window was opened for.
    QCOMPARE(window->Edit2->text(), QString::number(type));
    drive(window, moneyHeader(type, "500"));
    QVERIFY(window->DBGrid1->hasFocus());
    drive(window, sideLine("2101", "300"));
    drive(window, sideLine("3101", "")); // the remainder, 200, as proposed
    drive(window, {"<F7>"});

    QCOMPARE(boxes(), QStringList());
    QCOMPARE(storedLines(db(), 1, type, 1), stored);
    const Records header = db().select(QStringLiteral("select * from QorAccTransHed where ach_key = ")
                                       + sql::text(voucherKey("1", QString::number(type), "1")));
    QCOMPARE(int(header.size()), 1);
    QCOMPARE(header.front().value("ach_val").toDouble(), 500.0);
    QCOMPARE(header.front().value("ach_srl").toInt(), 1);
    QCOMPARE(header.front().text("ach_srlkey").trimmed(), serialKey("1", "1"));
    QCOMPARE(header.front().text("ach_prsn"), QStringLiteral("Ali Hassan "));
    // The source typed in the header (1) is stored in the cash-type column for cash windows and in
    // the bank column for cheque windows.
    QCOMPARE(header.front().value(sourceColumn).toInt(), 1);
    // A blank cheque date is stored as one blank, as are the cheque fields a window lacks.
    QCOMPARE(header.front().text("ach_chqdat"), QStringLiteral(" "));
    // The cheque number is stored only for the cheque types. The window without the field stores a
    // single blank.
    QCOMPARE(header.front().text("ach_chqnum"), isCheque(type) ? QStringLiteral("CH-7 ") : QStringLiteral(" "));
    // The field checked here is filled only for type 3. The other types store a single blank.
    QCOMPARE(header.front().text("ach_chqto"), type == 3 ? QStringLiteral("Riyadh Bank ") : QStringLiteral(" "));
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    QCOMPARE(window->lines->rowCount(), 0);
}

void TestMoneyVouchers::remainderIsProposed_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("first");
    QTest::addColumn<double>("proposed");

    QTest::newRow("200 after 300 of 500") << "500"
                                          << "300" << 200.0;
    // 500 − 299.99 = 200.01. The remainder keeps its decimals.
    QTest::newRow("a decimal remainder") << "500"
                                         << "299.99" << 200.01;
    // When the first line already takes the whole amount, the proposal is 0.
    QTest::newRow("nothing left to spread") << "300"
                                            << "300" << 0.0;
}

void TestMoneyVouchers::remainderIsProposed()
{
    QFETCH(QString, amount);
    QFETCH(QString, first);
    QFETCH(double, proposed);
    TMoneyVoucherWindow* window = openByType(*m_fixture, 2);
    drive(window, moneyHeader(2, amount));
    drive(window, sideLine("2101", first));
    // Typing account 3101 and pressing four Enters moves along the second line to its credit
    // column, where the remainder is proposed.
    drive(window, {"3101", "<Enter>", "<Enter>", "<Enter>", "<Enter>"});
    QCOMPARE(window->DBGrid1->gridColumn(window->DBGrid1->currentGridColumn()).name, QStringLiteral("acd_cr"));
    // The proposal sits on row 1, the second line. On a receipt the side lines are credits.
    QCOMPARE(window->lines->value(1, "acd_cr").toDouble(), proposed);
    QCOMPARE(boxes(), QStringList());
}

void TestMoneyVouchers::refusedLinesKeepTheVoucher_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("linesKept");

    // 300 + 199.99 = 499.99 against a header of 500. A difference of 0.01 is enough to refuse.
    QTest::newRow("499.99 against 500") << 2 << QStringList{"300", "199.99"} << unbalanced() << 2;
    QTest::newRow("payment 499.99 against 500") << 4 << QStringList{"300", "199.99"} << unbalanced() << 2;
    // With no side line, the money window reports the voucher as unbalanced rather than short of
    // lines.
    QTest::newRow("no lines") << 2 << QStringList{} << unbalanced() << 0;
}

void TestMoneyVouchers::refusedLinesKeepTheVoucher()
{
    QFETCH(int, type);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    QFETCH(int, linesKept);
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    drive(window, moneyHeader(type, "500"));
    for (const QString& amount : lines)
        drive(window, sideLine("2101", amount));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList{message});
    QCOMPARE(count(db(), "select count(*) from QorAccTransHed"), 0);
    QCOMPARE(count(db(), "select count(*) from QorAccTransDet"), 0);
    QCOMPARE(window->lines->rowCount(), linesKept);
    // The amount and the person typed in the header stay after the refusal.
    QCOMPARE(window->Edit11->text(), QStringLiteral("500"));
    QCOMPARE(window->Edit6->text(), QStringLiteral("Ali Hassan"));
}

void TestMoneyVouchers::refusedHeaderFields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stoppedAt");

    QTest::newRow("nobody received from")
        << 3 << ""
        << "1" << QString::fromUtf8("Enter Received from\rيجب ادخال استلمنا من") << "Edit6";
    QTest::newRow("nobody paid") << 4 << ""
                                 << "1" << QString::fromUtf8("Enter Pay to\rيجب ادخال ادفعو الى") << "Edit6";
    QTest::newRow("amount 0") << 2 << "0"
                              << "1" << QString::fromUtf8("Enter Value \rيجب ادخال المبلغ ") << "Edit11";
    // Amount::parse supplies the expected text for the bad amounts, so the window and the parser
    // must agree on the message.
    QTest::newRow("two decimal points") << 2 << "5.0.0"
                                        << "1" << Amount::parse("5.0.0").message << "Edit11";
    QTest::newRow("five decimals") << 4 << "1.23456"
                                   << "1" << Amount::parse("1.23456").message << "Edit11";
    QTest::newRow("unknown cash type") << 2 << "500"
                                       << "9" << QString::fromUtf8("Cash Type Error\rنوع النقدية خطا") << "Edit10";
    QTest::newRow("unknown bank") << 3 << "500"
                                  << "9" << QString::fromUtf8("Bank Number Error\rرقم البنك خطا") << "Edit10";
    // Bank 3 exists, but its account is a summary account, so the account check refuses it.
    QTest::newRow("bank on a summary account") << 5 << "500"
                                               << "3" << detailAccount() << "Edit10";
}

void TestMoneyVouchers::refusedHeaderFields()
{
    QFETCH(int, type);
    QFETCH(QString, amount);
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(QString, stoppedAt);
    // The rows that take their text from Amount::parse rely on it reporting one.
    QVERIFY(!message.isEmpty());
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    // Up to the field that refuses.
    const int keys = stoppedAt == QLatin1String("Edit6") ? 6 : stoppedAt == QLatin1String("Edit11") ? 8 : 10;
    // The person is left blank only in the rows that test it, so later refusals cannot come from
    // it.
    const QString person = stoppedAt == QLatin1String("Edit6") ? QString() : QStringLiteral("Ali Hassan");
    drive(window, moneyHeader(type, amount, source, person).mid(0, keys));
    QCOMPARE(boxes(), QStringList{message});
    // Focus is held on the field that refused.
    QCOMPARE(focused(window)->objectName(), stoppedAt);
}

void TestMoneyVouchers::editingReplacesTheCounterLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("cheque receipt: line 1 replaced") << 3 << QStringList{"1|800|0|3101|Rent ", "2|0|800|2101|Rent "};
    QTest::newRow("cheque issue: the credit line replaced")
        << 5 << QStringList{"1|800|0|2101|Rent ", "2|0|800|3101|Rent "};
}

void TestMoneyVouchers::editingReplacesTheCounterLine()
{
    QFETCH(int, type);
    QFETCH(QStringList, stored);
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    drive(window, moneyHeader(type, "500"));
    // A blank side amount takes the whole 500 as the remainder.
    drive(window, sideLine("2101", ""));
    drive(window, {"<F7>", "<F6>"}); // Add again leaves the new voucher for the newest
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->LabCas->text(), QStringLiteral("National Bank"));
    QCOMPARE(window->lines->rowCount(), 1); // the counter line stays out of the grid

    retype(window->Edit11, "800");
    retype(window->Edit10, "2");
    window->DBGrid1->setFocus();
    // lineSide() gives the debit or credit column the side lines use for this type. Row 0 is the
    // only side line.
    window->DBGrid1->focusCell(0, window->DBGrid1->gridColumnOf(window->declaration().lineSide()));
    drive(window, {"800", "<Enter>", "<F8>"});

    QCOMPARE(boxes(), QStringList{RecordWindow::editQuestion()});
    // The stored counter line is rebuilt from the new bank and amount, not kept from the first
    // save.
    QCOMPARE(storedLines(db(), 1, type, 1), stored);
    QCOMPARE(db().scalar("select ach_val from QorAccTransHed").toDouble(), 800.0);
    QCOMPARE(db().scalar("select ach_bnknum from QorAccTransHed").toInt(), 2);
    // The name beside the source field follows the new bank.
    QCOMPARE(window->LabCas->text(), QStringLiteral("Gulf Bank"));
}

// Another copy changed the voucher since it was shown: the edit writes nothing.
void TestMoneyVouchers::staleEditIsRefused()
{
    TMoneyVoucherWindow* window = openByType(*m_fixture, 2);
    drive(window, moneyHeader(2, "500"));
    drive(window, sideLine("2101", ""));
    drive(window, {"<F7>", "<F6>"});
    // The stored person is changed after the window has shown the voucher.
    db().exec("update QorAccTransHed set ach_prsn = 'Someone else '");
    retype(window->Edit6, "Omar");
    drive(window, {"<F8>"});
    QCOMPARE(boxes(), QStringList({RecordWindow::editQuestion(), VoucherStore::changedMessage()}));
    // Neither the header nor the lines change. The window keeps "Omar" as typed.
    QCOMPARE(db().scalar("select ach_prsn from QorAccTransHed").toString(), QStringLiteral("Someone else "));
    QCOMPARE(storedLines(db(), 1, 2, 1), QStringList({"1|500|0|1101|Rent ", "2|0|500|2101|Rent "}));
    QCOMPARE(window->Edit6->text(), QStringLiteral("Omar"));
}

void TestMoneyVouchers::goToByVoucherKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownBranch");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("position");

    // Shown first: branch 2, number 1, the last in key order.
    QTest::newRow("an earlier branch") << "Edit1"
                                       << "1"
                                       << "1"
                                       << "1"
                                       << "1";
    // Number 2 typed on branch 2 lands on that voucher, at position 3.
    QTest::newRow("a number of the shown branch") << "Edit3"
                                                  << "2"
                                                  << "2"
                                                  << "2"
                                                  << "3";
    // No branch 3 exists, so the window lands on the last voucher in key order, branch 2 number 3,
    // at position 4.
    QTest::newRow("a later branch than any") << "Edit1"
                                             << "3"
                                             << "2"
                                             << "3"
                                             << "4";
}

void TestMoneyVouchers::goToByVoucherKey()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shownBranch);
    QFETCH(QString, shownNumber);
    QFETCH(QString, position);
    // The arguments are branch, number, serial and type. Positions in key order: (1,1)=1, (2,1)=2,
    // (2,2)=3, (2,3)=4.
    storeVoucher(db(), 1, 1, 1, 2);
    storeVoucher(db(), 2, 1, 1, 2);
    storeVoucher(db(), 2, 2, 2, 2);
    storeVoucher(db(), 2, 3, 3, 2);
    storeVoucher(db(), 1, 9, 2, 1); // a journal voucher: not browsed here
    db().exec("update QorAccTransHed set ach_castyp = 1");
    TMoneyVoucherWindow* window = openByType(*m_fixture, 2);
    // The journal voucher of type 1 does not count in the total of the type-2 window.
    QCOMPARE(window->StaticTot->text(), QStringLiteral("4"));
    press(window, Qt::Key_F2);
    // F2 then F4 lands on position 2: branch 2, number 1.
    press(window, Qt::Key_F4);
    QCOMPARE(window->Edit3->text(), QStringLiteral("1"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("2"));
    // The field to retype is found by the object name given in the row.
    retype(window->findChild<QLineEdit*>(field), typed);
    drive(window, {"<Enter>"});
    QCOMPARE(window->Edit1->text(), shownBranch);
    QCOMPARE(window->Edit3->text(), shownNumber);
    QCOMPARE(window->StaticCur->text(), position);
    QCOMPARE(boxes(), QStringList());
}

void TestMoneyVouchers::counterNameFollowsTheLanguage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("english");

    // Cash types show one Arabic and one English name. Banks show theirs.
    QTest::newRow("cash receipt") << 2 << QString::fromUtf8("الصندوق") << "Main Cash";
    QTest::newRow("cheque receipt") << 3 << QString::fromUtf8("البنك الأهلي") << "National Bank";
    QTest::newRow("cash payment") << 4 << QString::fromUtf8("الصندوق") << "Main Cash";
    QTest::newRow("cheque issue") << 5 << QString::fromUtf8("البنك الأهلي") << "National Bank";
}

// The name beside the cash type or bank is the Arabic one in the Arabic layout: for the shown
// voucher, after F12 there and back, and for a number typed into a new voucher.
void TestMoneyVouchers::counterNameFollowsTheLanguage()
{
    QFETCH(int, type);
    QFETCH(QString, arabic);
    QFETCH(QString, english);
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    drive(window, moneyHeader(type, "500"));
    drive(window, sideLine("2101", ""));
    drive(window, {"<F7>"});
    QCOMPARE(boxes(), QStringList());

    // The global language flag is switched before the window is reopened, so the new window opens
    // in the Arabic layout.
    LanguageFlag = ArabicLanguage;
    window = openByType(*m_fixture, type);
    QVERIFY(window->isRightToLeft());
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    QCOMPARE(window->LabCas->text(), arabic);
    // F12 switches to the other language and back. The name beside the source field follows each
    // switch.
    drive(window, {"<F12>"});
    QCOMPARE(window->LabCas->text(), english);
    drive(window, {"<F12>"});
    QCOMPARE(window->LabCas->text(), arabic);

    // On a new voucher the name is empty until a source is typed and Return looks it up.
    drive(window, {"<F6>"});
    QCOMPARE(window->LabCas->text(), QString());
    retype(window->Edit10, "1");
    press(window, Qt::Key_Return);
    QCOMPARE(window->LabCas->text(), arabic);
    QCOMPARE(boxes(), QStringList());
}

// The slot definitions after the macro still compile, because the class above already declares
// them.
QTEST_MAIN(TestMoneyVouchers)
// F10 prints what the print choice names: the journal voucher by default, the voucher itself,
// or a cheque form; the preview takes clicks (drill) in every money window.
void TestMoneyVouchers::printChoiceNamesTheTemplate_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button"); // empty: the default
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opensAttachment"); // a detail click in the preview
    // With no button clicked, F10 prints the journal voucher template. A detail click in its
    // preview can open an attachment.
    QTest::newRow("receipt, default") << 2 << ""
                                      << "QorAccJV.rpt" << true;
    QTest::newRow("receipt voucher") << 2 << "RadioButton1"
                                     << "QorAccRcptVchr.rpt" << false;
    QTest::newRow("cheque receipt voucher") << 3 << "RadioButton1"
                                            << "QorAccRcptVchr.rpt" << false;
    QTest::newRow("payment voucher") << 4 << "RadioButton1"
                                     << "QorAccPmntVchr.rpt" << false;
    // RadioButton5 on a cheque issue prints cheque form 3.
    QTest::newRow("cheque form 3") << 5 << "RadioButton5"
                                   << "QorAccChqPV3.rpt" << false;
    // RadioButton2 goes back to the journal voucher template, which again takes detail clicks.
    QTest::newRow("cheque issue as its journal voucher") << 5 << "RadioButton2"
                                                         << "QorAccJV.rpt" << true;
}

void TestMoneyVouchers::printChoiceNamesTheTemplate()
{
    QFETCH(int, type);
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(bool, opensAttachment);
    ReportRecorder reports;
    DesktopRecorder desktop;
    // A header with no lines is inserted directly. Its key is branch 1, the window's type padded
    // to four digits, and number 1, matching the columns set beside it.
    db().exec(
        QStringLiteral("insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, ach_srl, ach_srlkey, ach_dat,"
                       " ach_val, ach_castyp, ach_bnknum) values ('0001%1000001', 1, %2, 1, 1, '0001000000001',"
                       " '2026/01/05', 100, 1, 1)")
            .arg(sql::pad(type, 4))
            .arg(type));
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    QCOMPARE(window->mode(), QStringLiteral("Browse"));
    if (!button.isEmpty())
        window->findChild<QRadioButton*>(button)->click();
    // ReportRecorder captures the print request instead of showing a report.
    press(window, Qt::Key_F10);
    QCOMPARE(reports.requests.size(), 1);
    QVERIFY2(reports.requests.last().templatePath.endsWith(QStringLiteral("/") + file),
             qPrintable(reports.requests.last().templatePath));
    // Drill-down is requested for every print choice. Only some choices have a detail-click
    // handler.
    QVERIFY(reports.requests.last().drillDown);
    QCOMPARE(bool(reports.requests.last().detailClicked), opensAttachment);
    if (opensAttachment) {
        // The attachment sits under JVPic, in a folder per branch and a file per serial: branch 1,
        // serial 1.
        QVERIFY(QDir().mkpath(InstallDir + "JVPic/1"));
        QFile pdf(InstallDir + "JVPic/1/1.pdf");
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        // The click passes the branch and serial fields of the clicked detail. The handler builds
        // the file path from their values.
        reports.requests.last().detailClicked({"{vwQorAccTransHedDet.ach_brn}", "{vwQorAccTransHedDet.ach_srl}"},
                                              {"1", "1"}, reports.requests.last().templatePath);
        // DesktopRecorder captures the file the click opens.
        QCOMPARE(desktop.opened(), QStringList{InstallDir + "JVPic/1/1.pdf"});
    }
}

void TestMoneyVouchers::decimalAmountIsACriterion_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");   // past the key filter, as a paste is
    QTest::addColumn<QString>("found"); // the number found; empty: the criterion is refused

    // Each money type finds its own 500.5 voucher, number 2.
    QTest::newRow("cash receipt") << 2 << "500.5" << false << "2";
    QTest::newRow("cheque receipt") << 3 << "500.5" << false << "2";
    QTest::newRow("cash payment") << 4 << "500.5" << false << "2";
    QTest::newRow("cheque issue") << 5 << "500.5" << false << "2";
    // 500 finds number 1 only, not 500.5.
    QTest::newRow("a whole amount") << 2 << "500" << false << "1";
    // .25 with no whole part matches 0.25, number 3.
    QTest::newRow("no whole part") << 4 << ".25" << false << "3";
    // Anything beyond a plain decimal amount is refused. These rows set the text directly, because
    // the key filter would not let it be typed.
    QTest::newRow("a statement after the amount") << 2 << "500.5 or 1=1" << true << "";
    QTest::newRow("a quote") << 3 << "500.5'" << true << "";
    QTest::newRow("two points") << 5 << "500.5.5" << true << "";
}

// Amounts of 500, 500.5 and 0.25 in the window's type, and 500.5 in a journal voucher outside it.
void TestMoneyVouchers::decimalAmountIsACriterion()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, found);
    // The arguments are branch, number, serial, type and amount. The fourth voucher has the same
    // amount but type 1, so no money window may find it.
    storeVoucher(db(), 1, 1, 1, type, "500");
    storeVoucher(db(), 1, 2, 2, type, "500.5");
    storeVoucher(db(), 1, 3, 3, type, "0.25");
    storeVoucher(db(), 1, 4, 4, 1, "500.5");
    db().exec("update QorAccTransHed set ach_castyp = 1, ach_bnknum = 1");
    ReportRecorder reports;
    TMoneyVoucherWindow* window = openByType(*m_fixture, type);
    // Ctrl+F1 puts the window in Search, the mode the refused rows stay in. Ctrl+F2 runs the
    // search.
    press(window, Qt::Key_F1, Qt::ControlModifier);
    if (pasted) {
        window->Edit11->setFocus();
        window->Edit11->setText(typed);
    } else {
        retype(window->Edit11, typed);
    }
    press(window, Qt::Key_F2, Qt::ControlModifier);

    if (found.isEmpty()) {
        QCOMPARE(boxes(), QStringList{FormWindow::nonNumericMessage()});
        // The refused criterion leaves the window searching, with the typed text still in the
        // amount field.
        QCOMPARE(window->mode(), QStringLiteral("Search"));
        QCOMPARE(window->Edit11->text(), typed);
        return;
    }
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(window->StaticSearch->text(), QStringLiteral("Result"));
    // Exactly one voucher is found in each accepted row. The journal voucher of 500.5 is never
    // among them.
    QCOMPARE(window->total(), 1);
    QCOMPARE(window->Edit3->text(), found);
    // Printing the result selects by the same amount.
    press(window, Qt::Key_F10);
    QCOMPARE(reports.requests.size(), 1);
    // The report selection compares the amount with the typed text as given. Only texts the search
    // accepted get this far.
    QCOMPARE(reports.requests.last().formula, QStringLiteral("{vwQorAccTransHedDet.ach_val} = ") + typed);
}

#include "tst_moneyvouchers.moc"
