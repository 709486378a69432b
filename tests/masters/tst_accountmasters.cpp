// Banks, cash types and descriptions: the master window with a linked account, and the
// description window's long texts, their delete checks and their prints.
#include "ChartFixture.h"
#include "EngineError.h"
#include "Globals.h"
#include "MasterWindows.h"
#include "MessageRecorder.h"
#include "ReportRunner.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UQorBanks.h"
#include "UQorCashTypes.h"
#include "UQorDescr.h"
#include "UZNPAccSearch.h"
#include "WindowDriver.h"
#include "WindowFixture.h"

#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Expected text of the box for an empty account; both languages sit in one string, joined by a
// carriage return, and are compared whole.
const QString accountError = QString::fromUtf8("Account Number Error\rرقم الحساب خطا");
// Expected text when the account exists but is not a detail account. In the tests below this
// covers an account added with the trailing 1 and an account that has gained a sub-account.
const QString detailError = QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");
} // namespace

// Every slot runs against a fresh WindowFixture built in init. Its chart is the five accounts
// added there, plus whatever rows a test adds itself.
class TestAccountMasters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savesTheAccountTextAndItsParts();
    void accountIsChecked_data();
    void accountIsChecked();
    void showingARecordChecksItsAccount();
    void accountFieldTakesDigitsDashAndHash();
    void accountSearchFillsTheField();
    void deleteRefusedWhileVouchersUseTheRecord_data();
    void deleteRefusedWhileVouchersUseTheRecord();
    void longDescriptionIsKeptWhole();
    void descriptionCustomPrintHasNoFallBack();
    void menusOpenTheMasters();

private:
    // Shorthand for opening a master window through the current fixture; the tests never delete
    // the returned window themselves.
    template <class Window> Window* open();

    // Created in init and reset in cleanup, so each test gets its own fixture.
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestAccountMasters::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    Connection& db = m_fixture->installation().db();
    // The chart every test starts from. Accounts added with the trailing 1 (1200, 1201, 1201-4)
    // are refused as detail accounts and left out of the account search. That leaves 1201-3 and
    // 1201-4-0-1 as the only accounts a master may link to.
    addAccount(db, parts(1200), QStringLiteral("Fixed"), 1);
    addAccount(db, parts(1201), QStringLiteral("Banks"), 1);
    addAccount(db, parts(1201, 3), QStringLiteral("National"));
    addAccount(db, parts(1201, 4), QStringLiteral("Gulf"), 1);
    addAccount(db, parts(1201, 4, 0, 1), QStringLiteral("Gulf current"));
    // Set for each test because the expected messages and labels are the English ones, and the
    // flag is a global that another test may have left Arabic.
    LanguageFlag = EnglishLanguage;
}

void TestAccountMasters::cleanup()
{
    m_fixture.reset();
    // Clears any report service a test installed, so a later test's print does not reach it.
    installReportService(nullptr);
}

template <class Window> Window* TestAccountMasters::open()
{
    return m_fixture->open<Window>();
}

void TestAccountMasters::savesTheAccountTextAndItsParts()
{
    TFQorBanks* window = open<TFQorBanks>();
    QCOMPARE(window->mode(), QStringLiteral("Insert"));
    typeText(window->Edit3, QStringLiteral("National Bank"));
    window->Edit3->setFocus();
    // Enter moves focus one field at a time: from the English name to the account, and from an
    // accepted account on to OK.
    press(window, Qt::Key_Return);
    QVERIFY(window->Edit4->hasFocus());
    typeText(window->Edit4, QStringLiteral("1201-3"));
    press(window, Qt::Key_Return);
    // The label joins the names of the account's levels from 1201 on: 1201 is Banks and 1201-3 is
    // National, giving Banks-National.
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Banks-National"));
    QVERIFY(window->BitOK->hasFocus());
    press(window, Qt::Key_Return);
    // On failure the last recorded message text is printed, which says why the save stopped.
    QVERIFY2(m_fixture->messages().boxes().isEmpty(), qPrintable(m_fixture->messages().lastText()));
    const Records rows = m_fixture->installation().db().select(QStringLiteral("select * from QorAccBanks"));
    QCOMPARE(int(rows.size()), 1);
    // The account text is stored with one trailing blank. Its dash-separated parts go to four
    // numeric columns, with missing levels as 0: 1201-3 gives 1201, 3, 0, 0.
    QCOMPARE(rows.front().text(QStringLiteral("bnk_acc")), QStringLiteral("1201-3 "));
    QCOMPARE(rows.front().value(QStringLiteral("bnk_L1")).toLongLong(), 1201);
    QCOMPARE(rows.front().value(QStringLiteral("bnk_L2")).toLongLong(), 3);
    QCOMPARE(rows.front().value(QStringLiteral("bnk_L3")).toLongLong(), 0);
    QCOMPARE(rows.front().value(QStringLiteral("bnk_L4")).toLongLong(), 0);
    // After the save the window is back in insert mode for the next record, with number 2 proposed
    // and the account label cleared.
    QCOMPARE(window->Edit1->text(), QStringLiteral("2"));
    QVERIFY(window->LabAcc->text().isEmpty());
}

void TestAccountMasters::accountIsChecked_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("boxKind");
    // Each row gives an account, the one message that F7 must raise, and the box kind. Only the
    // non-numeric text comes in a plain box; the other four rows expect information boxes.
    QTest::newRow("empty") << "" << accountError << int(MessageRecorder::Kind::Information);
    // 1201-4 has the child 1201-4-0-1 and was added with the trailing 1, so it is found but
    // refused.
    QTest::newRow("summary account") << "1201-4" << detailError << int(MessageRecorder::Kind::Information);
    // 1201 is the parent of 1201-3 and 1201-4, and is refused the same way.
    QTest::newRow("level 3 with children") << "1201" << detailError << int(MessageRecorder::Kind::Information);
    // No account 1201-9 exists in the chart.
    QTest::newRow("no such account") << "1201-9"
                                     << "Account Number is not Correct" << int(MessageRecorder::Kind::Information);
    // A doubled dash fails the numeric check at save time. This message's spacing differs from the
    // one the typing filter raises.
    QTest::newRow("not a number") << "1201--3" << QString::fromUtf8("non numeric - غير رقمي")
                                  << int(MessageRecorder::Kind::Plain);
}

void TestAccountMasters::accountIsChecked()
{
    QFETCH(QString, account);
    QFETCH(QString, message);
    QFETCH(int, boxKind);
    TFQorCashTypes* window = open<TFQorCashTypes>();
    typeText(window->Edit2, QString::fromUtf8("الصندوق"));
    typeText(window->Edit3, QStringLiteral("Main cash"));
    // A good account first, then the one under test in its place.
    typeText(window->Edit4, QStringLiteral("1201-3"));
    window->Edit4->setFocus();
    press(window, Qt::Key_Return);
    // Enter accepted 1201-3 and filled the hidden parts, with EdL2 taking 3. The refused account
    // below must clear them again.
    QCOMPARE(window->EdL2->text(), QStringLiteral("3"));
    retype(window->Edit4, account);
    // F7 saves directly; the account check must stop the save, so the cash type table stays empty.
    press(window, Qt::Key_F7);
    QCOMPARE(m_fixture->messages().texts(), QStringList{message});
    QCOMPARE(int(m_fixture->messages().boxes().first().kind), boxKind);
    QCOMPARE(m_fixture->installation().db().scalar(QStringLiteral("select count(*) from QorAccCashTypes")).toLongLong(),
             0);
    // A summary account has names; only an account that is not there leaves the label empty.
    QCOMPARE(window->LabAcc->text().isEmpty(), message != detailError);
    // The refused text stays in the field for the user to correct.
    QCOMPARE(window->Edit4->text(), account);
    // The hidden parts never keep an account the check refused, so no search filters on it.
    for (QLineEdit* part : {window->EdL1, window->EdL2, window->EdL3, window->EdL4})
        QVERIFY2(part->text().isEmpty(), qPrintable(part->objectName() + u'=' + part->text()));
}

void TestAccountMasters::showingARecordChecksItsAccount()
{
    Connection& db = m_fixture->installation().db();
    // Two banks on the detail account 1201-3, written with the padded keys and trailing blanks the
    // window itself stores.
    db.execInTransaction({"insert into QorAccBanks values ('0001', 1, 'أ ', 'First ', '1201-3 ', 1201, 3, 0, 0)",
                          "insert into QorAccBanks values ('0002', 2, 'ب ', 'Second ', '1201-3 ', 1201, 3, 0, 0)"});
    TFQorBanks* window = open<TFQorBanks>();
    // Opening shows the first record and checks its account. A valid account fills the label and
    // raises no box.
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Banks-National"));
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    // Meanwhile the account gains a sub-account: showing the next record says so.
    addAccount(db, parts(1201, 3, 0, 1), QStringLiteral("National current"));
    // F4 steps to the next record, whose account is checked again on display.
    press(window, Qt::Key_F4);
    QCOMPARE(window->Edit3->text(), QStringLiteral("Second"));
    QCOMPARE(m_fixture->messages().texts(), QStringList{detailError});
    // And an edit is refused for the same reason.
    m_fixture->messages().clear();
    press(window, Qt::Key_F8);
    // F8 asks its question first and only then checks the account, so both texts are recorded in
    // that order.
    QCOMPARE(m_fixture->messages().texts(), (QStringList{QString::fromUtf8("Edit ? \rتعديل ؟"), detailError}));
}

void TestAccountMasters::accountFieldTakesDigitsDashAndHash()
{
    TFQorBanks* window = open<TFQorBanks>();
    // The letter is dropped as it is typed and a message is raised; digits, dash and hash pass
    // through.
    typeText(window->Edit4, QStringLiteral("12-3#a"));
    QCOMPARE(window->Edit4->text(), QStringLiteral("12-3#"));
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("non numeric \r غير رقمي")});
}

void TestAccountMasters::accountSearchFillsTheField()
{
    TFQorBanks* window = open<TFQorBanks>();
    // The search button opens the account search dialog as a child of the bank window.
    window->BitBtn1->click();
    auto* dialog = window->findChild<TFZNPAccSearch*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->DBGrid1->model()->rowCount(), 2); // the detail accounts only
    // The search text Gulf leaves 1201-4-0-1, and Enter on the grid copies that account into Edit4
    // with its four parts joined by dashes.
    typeText(dialog->Edit1, QStringLiteral("Gulf"));
    dialog->DBGrid1->setFocus();
    QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    QCOMPARE(window->Edit4->text(), QStringLiteral("1201-4-0-1"));
    window->Edit4->setFocus();
    // Enter in the field then runs the same check as typing, filling the label from the names of
    // three levels.
    press(window, Qt::Key_Return);
    QCOMPARE(window->LabAcc->text(), QStringLiteral("Banks-Gulf-Gulf current"));
}

void TestAccountMasters::deleteRefusedWhileVouchersUseTheRecord_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("voucherColumn");
    // Each row names the window, an insert that stores one record with number 1, and the voucher
    // header column that refers to a record of that master by its number.
    QTest::newRow("bank") << "banks"
                          << "insert into QorAccBanks values ('0001', 1, 'أ ', 'Bank ', '1201-3 ', 1201, 3, 0, 0)"
                          << "ach_bnknum";
    QTest::newRow("cash type")
        << "cash"
        << "insert into QorAccCashTypes values ('0001', 1, 'أ ', 'Cash ', '1201-3 ', 1201, 3, 0, 0)"
        << "ach_castyp";
    QTest::newRow("description") << "descriptions"
                                 << "insert into QorAccDescr values ('0001', 1, 'أ ', 'Rent ')"
                                 << "ach_desnum";
}

void TestAccountMasters::deleteRefusedWhileVouchersUseTheRecord()
{
    QFETCH(QString, window);
    QFETCH(QString, insert);
    QFETCH(QString, voucherColumn);
    Connection& db = m_fixture->installation().db();
    db.exec(insert);
    // One voucher header whose column for this master holds 1, the number of the record inserted
    // above.
    db.exec(
        QStringLiteral(
            "insert into QorAccTransHed (ach_key, ach_brn, ach_typ, ach_num, %1) values ('00010001000001', 1, 1, 1, 1)")
            .arg(voucherColumn));
    // All three windows are driven through their RecordWindow base, since the delete is handled
    // the same way for each.
    RecordWindow* shown = window == QLatin1String("banks")  ? static_cast<RecordWindow*>(open<TFQorBanks>())
                          : window == QLatin1String("cash") ? static_cast<RecordWindow*>(open<TFQorCashTypes>())
                                                            : static_cast<RecordWindow*>(open<TFQorDescr>());
    // F9 looks for vouchers before asking anything, so the refusal is the only text recorded.
    press(shown, Qt::Key_F9);
    QCOMPARE(m_fixture->messages().texts(),
             QStringList{QString::fromUtf8("Can't delete has transaction \rلا يمكن إلغاءه لوجود حركة")});
    db.exec(QStringLiteral("delete from QorAccTransHed"));
    m_fixture->messages().clear();
    press(shown, Qt::Key_F9);
    // With the vouchers gone, the question comes, and with no answer queued the delete goes on, as
    // the count below confirms.
    QCOMPARE(m_fixture->messages().texts(), QStringList{QString::fromUtf8("Delete ? \rحذف ؟")});
    // Deleting the only record leaves an empty list, so the window falls back to insert mode.
    QCOMPARE(shown->mode(), QStringLiteral("Insert"));
    // The key is stored without the blank the delete's literal carries: the row is gone all the same.
    const QString table = insert.section(u' ', 2, 2);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from ") + table).toLongLong(), 0);
}

void TestAccountMasters::longDescriptionIsKeptWhole()
{
    TFQorDescr* window = open<TFQorDescr>();
    QString text;
    // Builds exactly 255 characters from a 22-character phrase: eleven copies give 242, so a
    // twelfth is added to reach 264, which is then cut to 255.
    while (text.size() < 255)
        text += QStringLiteral("Paid for office rent, ");
    text = text.left(255);
    // The text is set directly, without key handling, so the save is the first step to see the
    // full length.
    window->Edit3->setText(text);
    typeText(window->Edit2, QString::fromUtf8("إيجار"));
    // F7 saves with an Arabic name typed; no box means the 255 characters were accepted.
    press(window, Qt::Key_F7);
    QVERIFY(m_fixture->messages().boxes().isEmpty());
    // F6 leaves insert mode for the first record, so Edit3 now holds the text read back from the
    // table.
    press(window, Qt::Key_F6);
    QCOMPARE(window->Edit3->text(), text.trimmed());
    // rtrim drops the stored trailing blank before the length is taken, so the count must equal
    // the full trimmed text.
    QCOMPARE(m_fixture->installation()
                 .db()
                 .scalar(QStringLiteral("select length(rtrim(des_eng)) from QorAccDescr"))
                 .toLongLong(),
             text.trimmed().size());
    // A 258-character text is cut to 255 by the field itself.
    window->Edit3->setText(text + QStringLiteral("xyz"));
    QCOMPARE(window->Edit3->text().size(), 255);
}

void TestAccountMasters::descriptionCustomPrintHasNoFallBack()
{
    installReportEngine();
    m_fixture->installation().db().exec(QStringLiteral("insert into QorAccDescr values ('0001', 1, 'أ ', 'Rent ')"));
    // With the English custom template gone, F11 raises one error box naming that path rather than
    // printing another template.
    QFile::remove(RepsE2Dir + QStringLiteral("QorAccDescr.rpt"));
    TFQorDescr* window = open<TFQorDescr>();
    press(window, Qt::Key_F11);
    QCOMPARE(m_fixture->messages().boxes().size(), 1);
    QCOMPARE(m_fixture->messages().boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY2(m_fixture->messages().lastText().contains(RepsE2Dir + QStringLiteral("QorAccDescr.rpt")),
             qPrintable(m_fixture->messages().lastText()));
    // In Arabic the Arabic custom template prints.
    m_fixture->messages().clear();
    // F12 switches this window to Arabic before the second F11.
    press(window, Qt::Key_F12);
    press(window, Qt::Key_F11);
    QVERIFY(m_fixture->messages().boxes().isEmpty());
}

void TestAccountMasters::menusOpenTheMasters()
{
    // The main window's registrations are emptied before and after, so this test sees only the
    // masters registered here.
    TFQorAccMain::unregisterAllWindows();
    registerMasterWindows();
    TFQorAccMain frame;
    // FormShow must report success before the menu entries are looked up.
    QVERIFY(frame.FormShow());
    // Each master is opened once from MainMenu1 by entry name and once from MainMenu2, so six
    // child windows must be open.
    for (const char* entry : {"Banks1", "CashTypes1", "Descriptions1"}) {
        QAction* action = frame.MainMenu1->findChild<QAction*>(QLatin1String(entry));
        QVERIFY(action->isEnabled());
        action->trigger();
    }
    for (const char* entry : {"MenuItem4", "MenuItem5", "MenuItem6"})
        frame.MainMenu2->findChild<QAction*>(QLatin1String(entry))->trigger();
    QCOMPARE(frame.childWindowCount(), 6);
    TFQorAccMain::unregisterAllWindows();
}

QTEST_MAIN(TestAccountMasters)
#include "tst_accountmasters.moc"
