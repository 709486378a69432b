// The serial number box, driven by keys: its checks and messages, the change written on the
// journal window's connection, Cancel, a clash with another copy's save, and its language.
#include "FormWindow.h"
#include "MessageRecorder.h"
#include "StatementRecorder.h"
#include "StoreFixture.h"
#include "UQorAccSrlBox.h"
#include "WindowDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace fixture;

namespace {

const QString branch = QStringLiteral("1");
// Each message holds an English and an Arabic half split by a carriage return; both are compared
// in full.
const QString serialExists = QString::fromUtf8("JV Serial already exists\rرقم تسلسل موجود");
const QString serialError = QString::fromUtf8("JV Serial Error\rرقم تسلسل خطا");

// Journal voucher n of branch 1 carries serial n.
QString keyOfVoucher(int number)
{
    return voucherKey(branch, QStringLiteral("1"), QString::number(number));
}

} // namespace

class TestSerialBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serialsAfterOneToTen_data();
    void serialsAfterOneToTen();
    void acceptedSerialIsWrittenAndReported();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void onlyDigitsAreTyped();
    void aSerialTakenMeanwhileIsRefused();
    void languageFollowsTheCaller();

private:
    TFQorAccSrlBox& openBox(int voucherNumber, Qt::LayoutDirection callerDirection = Qt::LeftToRight);
    // The box's widgets are found by object name, so these names must stay as they are.
    QLineEdit* serialEdit() const { return m_box->findChild<QLineEdit*>("Edit2"); }
    QPushButton* button(const char* name) const { return m_box->findChild<QPushButton*>(name); }
    QStringList serials();

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_caller;
    // The box is created with m_caller as its parent.
    std::unique_ptr<TFQorAccSrlBox> m_box;
};

void TestSerialBox::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_messages = std::make_unique<MessageRecorder>();
    // Ten vouchers of branch 1 are stored; voucher n carries serial n.
    for (int serial = 1; serial <= 10; ++serial)
        storeHeader(m_fixture->db(), 1, 1, serial, serial);
    storeHeader(m_fixture->db(), 2, 1, 1, 20); // another branch's serials are no concern
    // The caller is shown and sized, so the box opens over a visible parent.
    m_caller = std::make_unique<QWidget>();
    m_caller->resize(600, 400);
    m_caller->show();
    m_box = std::make_unique<TFQorAccSrlBox>(m_caller.get());
}

void TestSerialBox::cleanup()
{
    // The observer is cleared first, because a test's lambda may capture that test's locals and
    // the test may have returned early. The box is freed before its parent caller; the reverse
    // order would delete the box twice.
    StatementRecorder::setObserver({});
    m_box.reset();
    m_caller.reset();
    m_messages.reset();
    m_fixture.reset();
}

TFQorAccSrlBox& TestSerialBox::openBox(int voucherNumber, Qt::LayoutDirection callerDirection)
{
    // The direction is set before prepare, so the box takes its language from the caller.
    m_caller->setLayoutDirection(callerDirection);
    m_box->prepare(m_caller.get(), m_fixture->window(), keyOfVoucher(voucherNumber), branch);
    m_box->open();
    // A box that never becomes active only logs a warning; the checks that follow then fail.
    if (!QTest::qWaitForWindowActive(m_box.get()))
        qWarning("serial box not active");
    return *m_box;
}

// "number:serial:serial key" of branch 1's vouchers, by number.
QStringList TestSerialBox::serials()
{
    // Voucher 3 starts as "3:3:" followed by its serial key.
    QStringList rows;
    for (const Record& row : m_fixture->db().select(
             "select ach_num, ach_srl, ach_srlkey from QorAccTransHed where ach_brn = 1 order by ach_num"))
        rows << row.text("ach_num") + u':' + row.text("ach_srl") + u':' + row.text("ach_srlkey").trimmed();
    return rows;
}

void TestSerialBox::serialsAfterOneToTen_data()
{
    QTest::addColumn<int>("deleted"); // a voucher deleted first, leaving a gap; 0: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted

    // 3 is voucher 3's own serial and 7 belongs to voucher 7, so both exist. With 1 to 10 taken,
    // only 11 is the next serial, and 12 and 0 are errors.
    QTest::newRow("the serial it already has") << 0 << "3" << serialExists;
    QTest::newRow("another voucher's serial") << 0 << "7" << serialExists;
    QTest::newRow("the next one, 11") << 0 << "11"
                                      << "";
    QTest::newRow("past the next one, 12") << 0 << "12" << serialError;
    QTest::newRow("nought") << 0 << "0" << serialError;
    QTest::newRow("nothing typed") << 0 << "" << serialError;
    QTest::newRow("leading zeros: 011 is 11") << 0 << "011"
                                              << "";
    // Deleting voucher 5 frees serial 5, so 5 is accepted while the others stay at 1 to 10.
    QTest::newRow("a gap left by a deleted voucher") << 5 << "5"
                                                     << "";
}

void TestSerialBox::serialsAfterOneToTen()
{
    QFETCH(int, deleted);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    if (deleted)
        m_fixture->db().exec("delete from QorAccTransHed where ach_key = '" + keyOfVoucher(deleted) + "'");
    const QStringList before = serials();
    TFQorAccSrlBox& box = openBox(3);
    QCOMPARE(QApplication::focusWidget(), serialEdit());
    typeText(serialEdit(), typed);
    press(&box, Qt::Key_Return); // Enter checks; a serial that passes moves on to OK
    // On a refusal the caret returns to the edit. A click on OK repeats the same message, and the
    // box stays open without writing.
    if (!message.isEmpty()) {
        QCOMPARE(m_messages->texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), serialEdit());
        QTest::mouseClick(button("BitOK"), Qt::LeftButton); // OK checks the same way
        QCOMPARE(m_messages->texts(), (QStringList{message, message}));
        QVERIFY(box.isVisible());
        QCOMPARE(box.NewSerialNumber(), 0);
        QCOMPARE(serials(), before);
        return;
    }
    QVERIFY(m_messages->boxes().isEmpty());
    // On acceptance the caret moves to OK, and Return there closes the box as Accepted.
    QCOMPARE(QApplication::focusWidget(), button("BitOK"));
    press(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.NewSerialNumber(), typed.toLongLong());
    QStringList after = before;
    // Row 2 is voucher 3 even after voucher 5 is deleted. The key is 0001 followed by the serial
    // padded to nine digits: typing "011" gives 11, so the row becomes "3:11:0001000000011".
    after.replace(2, QStringLiteral("3:%1:0001%2").arg(typed.toLongLong()).arg(typed.toLongLong(), 9, 10, QChar(u'0')));
    QCOMPARE(serials(), after);
}

void TestSerialBox::acceptedSerialIsWrittenAndReported()
{
    TFQorAccSrlBox& box = openBox(3);
    QSignalSpy changed(&box, &TFQorAccSrlBox::serialChanged);
    typeText(serialEdit(), "11");
    // Recording only around the click keeps the checks to the statements OK runs.
    StatementRecorder::start();
    QTest::mouseClick(button("BitOK"), Qt::LeftButton);
    StatementRecorder::stop();
    QVERIFY(StatementRecorder::statements().contains(
        "update QorAccTransHed set ach_srl = 11, ach_srlkey = '0001000000011' where ach_key = '00010001000003'"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.front(), (QVariantList{"11", "0001000000011"}));
    QCOMPARE(box.newSerialKey(), QStringLiteral("0001000000011"));
    // The voucher moved to the end of the branch's browse order, after serial 10.
    const Records order =
        m_fixture->db().select("select ach_num from QorAccTransHed where ach_brn = 1 order by ach_srlkey");
    QCOMPARE(order.back().text("ach_num"), QStringLiteral("3"));
    QCOMPARE(order.at(order.size() - 2).text("ach_num"), QStringLiteral("10"));
}

void TestSerialBox::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestSerialBox::cancelChangesNothing()
{
    QFETCH(bool, escape);
    const QStringList before = serials();
    TFQorAccSrlBox& box = openBox(3);
    QSignalSpy changed(&box, &TFQorAccSrlBox::serialChanged);
    typeText(serialEdit(), "11");
    // Return passes the check and moves to OK. Cancel or Escape after that still writes nothing.
    press(&box, Qt::Key_Return);
    if (escape)
        press(&box, Qt::Key_Escape);
    else
        QTest::mouseClick(button("BitCancel"), Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.NewSerialNumber(), 0);
    QVERIFY(box.newSerialKey().isEmpty());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(serials(), before);
    QVERIFY(m_messages->boxes().isEmpty());
}

void TestSerialBox::onlyDigitsAreTyped()
{
    TFQorAccSrlBox& box = openBox(3);
    // Three keys are refused, each with a message: 'a', Ctrl+A and the Arabic-Indic digit. Only
    // the two ASCII 1s remain.
    typeText(serialEdit(), "1a");
    QTest::keyClick(serialEdit(), Qt::Key_A, Qt::ControlModifier);
    typeText(serialEdit(), QString::fromUtf8("١1"));
    QCOMPARE(serialEdit()->text(), QStringLiteral("11"));
    QCOMPARE(m_messages->texts(), QStringList(3, FormWindow::nonNumericMessage()));
    // Backspace is taken without a message.
    QTest::keyClick(serialEdit(), Qt::Key_Backspace);
    QCOMPARE(serialEdit()->text(), QStringLiteral("1"));
    // The edit keeps nine characters, so "1" plus "2345678901" becomes "123456789".
    typeText(serialEdit(), "2345678901"); // nine characters at most
    QCOMPARE(serialEdit()->text(), QStringLiteral("123456789"));
    QVERIFY(box.isVisible());
}

// Another copy saves a voucher with serial 11 between the box's check and its write: the
// write checks again under the write lock and refuses; serial 11 is stored once.
void TestSerialBox::aSerialTakenMeanwhileIsRefused()
{
    TFQorAccSrlBox& box = openBox(3);
    typeText(serialEdit(), "11");
    auto other = openConnection(m_fixture->installation(), "another-copy");
    bool saved = false;
    // The saved flag makes the other connection insert serial 11 once, at the first Max(ach_srl)
    // select of the write.
    StatementRecorder::setObserver([&](const QString& statement) {
        if (!saved && statement.startsWith("select Max(ach_srl)")) {
            saved = true;
            storeHeader(*other, 1, 1, 11, 11);
        }
    });
    QTest::mouseClick(button("BitOK"), Qt::LeftButton);
    // The observer is cleared right after the click, because the lambda refers to this test's
    // locals.
    StatementRecorder::setObserver({});
    QVERIFY(saved);
    QCOMPARE(m_messages->texts(), QStringList{serialExists});
    QVERIFY(box.isVisible());
    QCOMPARE(box.NewSerialNumber(), 0);
    QCOMPARE(
        m_fixture->db().scalar("select count(*) from QorAccTransHed where ach_brn = 1 and ach_srl = 11").toLongLong(),
        1);
    // Voucher 3 keeps serial 3.
    QCOMPARE(m_fixture->db()
                 .scalar("select ach_srl from QorAccTransHed where ach_key = '" + keyOfVoucher(3) + "'")
                 .toLongLong(),
             3);

    // The user takes the next free one instead.
    retype(serialEdit(), "12");
    QTest::mouseClick(button("BitOK"), Qt::LeftButton);
    QCOMPARE(box.NewSerialNumber(), 12);
}

void TestSerialBox::languageFollowsTheCaller()
{
    TFQorAccSrlBox& box = openBox(3, Qt::RightToLeft);
    QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(box.windowTitle(), QString::fromUtf8("تعديل"));
    QCOMPARE(box.findChild<QLabel*>("Label1")->text(), QString::fromUtf8("رقم التسلسل جديد"));
    QCOMPARE(button("BitOK")->text(), QString::fromUtf8("موافق"));
    QCOMPARE(button("BitCancel")->text(), QString::fromUtf8("إلغاء"));
    // In right-to-left, OK stands to the right of Cancel, while the serial edit stays
    // left-to-right.
    QVERIFY(button("BitOK")->mapTo(&box, QPoint()).x() > button("BitCancel")->mapTo(&box, QPoint()).x());
    QCOMPARE(serialEdit()->layoutDirection(), Qt::LeftToRight);
    typeText(serialEdit(), "5"); // a number the box refuses: it stays, still in Arabic
    press(&box, Qt::Key_Return);
    press(&box, Qt::Key_Escape);

    // Reopening the same box left-to-right brings back the English texts and an empty edit.
    openBox(3, Qt::LeftToRight);
    QCOMPARE(box.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(box.windowTitle(), QStringLiteral("Change"));
    QCOMPARE(box.findChild<QLabel*>("Label1")->text(), QStringLiteral("New Serial Number"));
    QCOMPARE(button("BitOK")->text(), QStringLiteral("OK"));
    QCOMPARE(button("BitCancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(serialEdit()->text().isEmpty());
}

QTEST_MAIN(TestSerialBox)
#include "tst_serialbox.moc"
