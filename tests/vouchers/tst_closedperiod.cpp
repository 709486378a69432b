// The books closed up to a date, seen from every voucher window: a voucher dated on or before
// it cannot be saved, edited, moved into the closed period, deleted or given another serial,
// the refusal says why in both languages and the typed voucher stays on the screen; opening
// vouchers are closed whole once any period is. The close is made by another connection after
// the window opened, as another user would. The window that closes and reopens the books asks
// first, naming the date, and writes only what it showed is still the book's.
#include "MoneyFixture.h"

#include "ClosedPeriod.h"
#include "Dates.h"
#include "Globals.h"
#include "UQorAccOpnVchr.h"
#include "UQorAccSrlBox.h"
#include "UQorBooksClosed.h"
#include "VoucherKindNames.h"

#include <QPushButton>
#include <QtTest>

using namespace money;

namespace {

const QDate closedUpTo(2025, 12, 31);
const QDate inClosedPeriod(2025, 6, 30);
const QDate afterIt(2026, 3, 1);

enum class Act { SaveNew, SaveAfter, Edit, MoveInto, MoveOut, Delete, Serial };

QString closedVoucher()
{
    return QString::fromUtf8("The books are closed up to 31/12/2025: this voucher cannot be saved, changed or deleted."
                             "\rالدفاتر مقفلة حتى \u206831/12/2025\u2069: لا يمكن حفظ هذا السند أو تعديله أو حذفه");
}

QString closedOpening(const QString& day)
{
    return QString::fromUtf8("The books are closed up to %1: opening vouchers can no longer be saved, changed or "
                             "deleted.\rالدفاتر مقفلة حتى \u2068%1\u2069: لا يمكن بعد الآن حفظ القيود الافتتاحية أو "
                             "تعديلها أو حذفها")
        .arg(day);
}

// What another user's copy does: closes the books through a connection of its own.
void closeBooksElsewhere(const BookInstallation& installation, const QDate& day)
{
    Connection other(QStringLiteral("another-user"));
    other.setConnectionText(installation.connectionText());
    QVERIFY(closedPeriod::change(other, QDate(), day).ok);
}

bool isOpening(WindowKind kind)
{
    return kind == Kind::Opening;
}

VoucherWindow* openWindow(WindowFixture& fixture, WindowKind kind)
{
    if (kind == Kind::Journal)
        return fixture.open<TFQorAccJV>();
    if (isOpening(kind))
        return fixture.open<TFQorAccOpnVchr>();
    return openByType(fixture, kind->type);
}

// A new balanced voucher of branch 1, typed into a window showing no voucher yet.
void typeNewVoucher(VoucherWindow* window, WindowKind kind)
{
    if (kind == Kind::Journal)
        drive(window, header() + line("1101", "100", "") + line("2101", "", "100"));
    else if (isOpening(kind))
        drive(window, QStringList{"1", "<Enter>", "<Enter>", "1101", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "100",
                                  "<Enter>", "<Enter>", "2101", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>",
                                  "100", "<Enter>"});
    else
        drive(window, moneyHeader(kind->type, "500") + sideLine("2101", ""));
}

// What the user sees of the voucher: every header field and every line typed.
QStringList onScreen(VoucherWindow* window)
{
    QStringList shown{window->mode()};
    for (const BoundField& field : window->boundFields())
        shown << field.edit->objectName() + u'=' + field.edit->text();
    // A blank line the grid appended after the last one is no typing.
    for (int row = 0; row < window->lines->rowCount(); ++row)
        if (window->lines->value(row, QStringLiteral("acd_L1")).toInt() != 0)
            shown << QStringLiteral("line %1: %2 %3 %4")
                         .arg(row)
                         .arg(window->lines->value(row, QStringLiteral("acd_L1")).toString())
                         .arg(window->lines->value(row, QStringLiteral("acd_dr")).toDouble()) // blank or 0 alike
                         .arg(window->lines->value(row, QStringLiteral("acd_cr")).toDouble());
    return shown;
}

QStringList storedVouchers(Connection& db)
{
    QStringList rows;
    for (const Record& row : db.select(QStringLiteral("select ach_key, ach_dat, ach_srl, ach_deseng, ach_val from "
                                                      "QorAccTransHed order by ach_key")))
        rows << QStringList{row.text("ach_key"), row.text("ach_dat"), row.text("ach_srl"), row.text("ach_deseng"),
                            row.text("ach_val")}
                    .join(u'|');
    return rows << QString::number(count(db, QStringLiteral("select count(*) from QorAccTransDet")));
}

} // namespace

Q_DECLARE_METATYPE(Act)

class TestClosedPeriod : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyVoucherWindowHonoursTheClose_data();
    void everyVoucherWindowHonoursTheClose();
    void openingVouchersCloseWithAnyPeriod();
    void settingWindowAsksNamingTheDate_data();
    void settingWindowAsksNamingTheDate();
    void settingWindowRefusesAStaleChange();

private:
    Connection& db() { return m_fixture->db(); }
    QStringList informed() const;

    std::unique_ptr<WindowFixture> m_fixture;
};

void TestClosedPeriod::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    SavedDateFormat = QStringLiteral("dd/MM/yyyy"); // after the start-up, which sets the locale's
    seedBook(db());
    seedMoney(db());
}

void TestClosedPeriod::cleanup()
{
    m_fixture.reset();
    SavedDateFormat = dates::regionalShortFormat();
    LanguageFlag = EnglishLanguage;
}

QStringList TestClosedPeriod::informed() const
{
    QStringList texts;
    for (const MessageRecorder::Box& box : m_fixture->messages().boxes())
        if (box.kind == MessageRecorder::Kind::Information)
            texts << box.text;
    return texts;
}

void TestClosedPeriod::everyVoucherWindowHonoursTheClose_data()
{
    QTest::addColumn<WindowKind>("kind");
    QTest::addColumn<Act>("act");
    const QList<QPair<const char*, WindowKind>> kinds{{"journal", Kind::Journal},
                                                      {"cash receipt", Kind::CashReceipt},
                                                      {"cheque receipt", Kind::ChequeReceipt},
                                                      {"cash payment", Kind::CashPayment},
                                                      {"cheque issue", Kind::ChequeIssue},
                                                      {"opening", Kind::Opening}};
    const QList<QPair<const char*, Act>> acts{
        {"save new in it", Act::SaveNew},    {"save new after it", Act::SaveAfter}, {"edit one in it", Act::Edit},
        {"move one into it", Act::MoveInto}, {"move one out of it", Act::MoveOut},  {"delete one in it", Act::Delete},
        {"change its serial", Act::Serial}};
    for (const auto& [kindName, kind] : kinds)
        for (const auto& [actName, act] : acts) {
            // Only the journal window has the serial box; an opening voucher keeps its fixed date.
            if (act == Act::Serial && kind != Kind::Journal)
                continue;
            if (isOpening(kind) && (act == Act::MoveInto || act == Act::MoveOut || act == Act::SaveAfter))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(kindName, actName))) << kind << act;
        }
}

void TestClosedPeriod::everyVoucherWindowHonoursTheClose()
{
    QFETCH(WindowKind, kind);
    QFETCH(Act, act);
    VoucherWindow* window = openWindow(*m_fixture, kind);
    typeNewVoucher(window, kind);
    const bool typedAfter = act == Act::SaveAfter || act == Act::MoveInto;
    if (!isOpening(kind))
        window->Edit4->setText(dates::toDisplay(typedAfter ? afterIt : inClosedPeriod));

    if (act != Act::SaveNew && act != Act::SaveAfter) {
        // Saved while the books were open, whatever its date; then shown again.
        drive(window, {"<F7>", "<F6>"}); // Add again leaves the new voucher for the newest
        QCOMPARE(informed(), QStringList());
        QCOMPARE(window->mode(), RecordWindow::browseMode());
    }
    closeBooksElsewhere(m_fixture->installation(), closedUpTo);
    const QStringList storedBefore = storedVouchers(db());

    TFQorAccSrlBox* box = nullptr;
    switch (act) {
    case Act::SaveNew:
    case Act::SaveAfter:
        break;
    case Act::Edit:
        if (!isOpening(kind))
            retype(window->Edit9, QStringLiteral("Changed after the close"));
        break;
    case Act::MoveInto:
        retype(window->Edit4, dates::toDisplay(inClosedPeriod));
        break;
    case Act::MoveOut:
        retype(window->Edit4, dates::toDisplay(afterIt));
        break;
    case Act::Delete:
    case Act::Serial:
        break;
    }
    const QStringList typed = onScreen(window);
    switch (act) {
    case Act::SaveNew:
    case Act::SaveAfter:
        drive(window, {"<F7>"});
        break;
    case Act::Edit:
    case Act::MoveInto:
    case Act::MoveOut:
        drive(window, {"<F8>"});
        break;
    case Act::Delete:
        drive(window, {"<F9>"});
        break;
    case Act::Serial: {
        auto* journalWindow = static_cast<TFQorAccJV*>(window);
        QTest::mouseClick(journalWindow->RoundButton1, Qt::LeftButton);
        box = journalWindow->serialBox();
        QVERIFY(QTest::qWaitForWindowActive(box));
        typeText(box->focusWidget(), QStringLiteral("2"));
        press(box, Qt::Key_Return); // the serial is free
        press(box, Qt::Key_Return); // OK
        break;
    }
    }

    if (act == Act::SaveAfter) {
        QCOMPARE(informed(), QStringList());
        QCOMPARE(
            count(db(), QStringLiteral("select count(*) from QorAccTransHed where ach_dat = ") + sql::date(afterIt)),
            1);
        return;
    }
    QCOMPARE(informed(), QStringList{isOpening(kind) ? closedOpening(QStringLiteral("31/12/2025")) : closedVoucher()});
    QCOMPARE(storedVouchers(db()), storedBefore);
    QCOMPARE(onScreen(window), typed);
    if (box) {
        QVERIFY(box->isVisible()); // the serial typed stays in the box
        box->reject();
    }
}

// The opening vouchers' fixed date lies before any close a business makes; still, once any
// period is closed they are closed whole.
void TestClosedPeriod::openingVouchersCloseWithAnyPeriod()
{
    VoucherWindow* window = openWindow(*m_fixture, Kind::Opening);
    typeNewVoucher(window, Kind::Opening);
    closeBooksElsewhere(m_fixture->installation(), QDate(1899, 12, 31));
    drive(window, {"<F7>"});
    QCOMPARE(informed(), QStringList{closedOpening(QStringLiteral("31/12/1899"))});
    QCOMPARE(count(db(), QStringLiteral("select count(*) from QorAccTransHed")), 0);
    QCOMPARE(window->lines->rowCount(), 2);
}

void TestClosedPeriod::settingWindowAsksNamingTheDate_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("English, yes") << false << true;
    QTest::newRow("English, no") << false << false;
    QTest::newRow("Arabic, yes") << true << true;
    QTest::newRow("Arabic, no") << true << false;
}

// Closing and reopening each ask a question naming the date; a No leaves the book as it was.
void TestClosedPeriod::settingWindowAsksNamingTheDate()
{
    QFETCH(bool, arabic);
    QFETCH(bool, accepted);
    LanguageFlag = arabic ? ArabicLanguage : EnglishLanguage;
    auto* window = m_fixture->open<TFQorBooksClosed>();
    QCOMPARE(window->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(window->BitClose->text(), arabic ? QString::fromUtf8("إقفال الدفاتر") : QStringLiteral("Close the Books"));
    QVERIFY(!window->BitReopen->isEnabled());
    MessageRecorder& recorder = m_fixture->messages();

    retype(window->Edit1, QStringLiteral("31/12/2025"));
    press(window, Qt::Key_Return);
    QVERIFY(window->BitClose->hasFocus());
    recorder.answer({accepted});
    QTest::mouseClick(window->BitClose, Qt::LeftButton);
    QCOMPARE(recorder.lastText(),
             QString::fromUtf8("Close the books up to 31/12/2025? No voucher dated on or before it can then be saved, "
                               "edited or deleted.\rإقفال الدفاتر حتى \u206831/12/2025\u2069؟ لن يمكن بعدها حفظ أي "
                               "سند مؤرخ فيه أو قبله ولا تعديله ولا حذفه"));
    QCOMPARE(closedPeriod::closedUpTo(db()), accepted ? closedUpTo : QDate());
    QCOMPARE(window->BitReopen->isEnabled(), accepted);
    const QString state = arabic ? QString::fromUtf8("الدفاتر مقفلة حتى \u206831/12/2025\u2069")
                                 : QStringLiteral("The books are closed up to 31/12/2025.");
    QCOMPARE(window->LabState->text() == state, accepted);
    if (!accepted)
        return;

    recorder.answer({false, true});
    QTest::mouseClick(window->BitReopen, Qt::LeftButton);
    QVERIFY(recorder.lastText().startsWith(QStringLiteral("Reopen the books closed up to 31/12/2025? ")));
    QCOMPARE(closedPeriod::closedUpTo(db()), closedUpTo);
    QTest::mouseClick(window->BitReopen, Qt::LeftButton);
    QCOMPARE(closedPeriod::closedUpTo(db()), QDate());
    QVERIFY(!window->BitReopen->isEnabled());
    QCOMPARE(informed(), QStringList());
}

// Another user changed the setting after the window showed it: nothing is written over it,
// the window says so and shows what the book now holds.
void TestClosedPeriod::settingWindowRefusesAStaleChange()
{
    auto* window = m_fixture->open<TFQorBooksClosed>();
    closeBooksElsewhere(m_fixture->installation(), closedUpTo);
    retype(window->Edit1, QStringLiteral("30/06/2026"));
    QTest::mouseClick(window->BitClose, Qt::LeftButton);
    QCOMPARE(informed(), QStringList{QString::fromUtf8(
                             "Another user closed the books up to 31/12/2025 meanwhile; nothing was changed\rأقفل "
                             "مستخدم آخر الدفاتر حتى \u206831/12/2025\u2069 في هذه الأثناء ولم يتغير شيء")});
    QCOMPARE(closedPeriod::closedUpTo(db()), closedUpTo);
    QCOMPARE(window->Edit1->text(), QStringLiteral("31/12/2025"));
    QVERIFY(window->BitReopen->isEnabled());
}

QTEST_MAIN(TestClosedPeriod)
#include "tst_closedperiod.moc"
