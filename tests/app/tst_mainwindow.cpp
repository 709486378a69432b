// The frame: both menu bars, the application language, child windows and the bottom strip.
#include "AboutBox.h"
#include "BookCheckWindow.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "SettingsStore.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UZNPDataModule.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// findChild searches recursively, so this finds entries inside submenus as well as on the bar. It
// returns the first action with that object name, or null.
QAction* action(QMenuBar* bar, const QString& name)
{
    return bar->findChild<QAction*>(name);
}

// Only the bar's own top-level actions are searched, as the language and Exit entries need. It
// returns null when none matches.
QAction* topLevel(QMenuBar* bar, const QString& name)
{
    for (QAction* item : bar->actions())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuBarsHoldEveryEntry_data();
    void menuBarsHoldEveryEntry();
    void entriesWithoutTheirWindowAreDisabled();
    void languageSwitchesTheWholeFrame();
    void qtDialogsSpeakTheInterfaceLanguage();
    void eachClickOpensANewWindowAndTheStripFollows();
    void exitClosesTheFrame();
    void languageSwitchGivesTheKeysBackToTheWindow();
    void anAbsentServerIsSaidAndNoWindowOpens();
    void checkTheBookSaysWhatItFound_data();
    void checkTheBookSaysWhatItFound();
    void aboutSaysTheVersionTheBookAndTheLicence_data();
    void aboutSaysTheVersionTheBookAndTheLicence();
    void windowCarriesTheDesktopEntrysIcon();

private:
    // Both are built fresh in init and destroyed in cleanup for every test.
    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<TFQorAccMain> m_window;
};

void TestMainWindow::init()
{
    // The window registry is cleared, then holds only TFQorBranch. Its factory returns a QLabel
    // named FQorBranch, which later tests look for.
    TFQorAccMain::unregisterAllWindows();
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBranch"), [](TFQorAccMain*) {
        auto* child = new QLabel(QStringLiteral("branches"));
        child->setObjectName(QStringLiteral("FQorBranch"));
        return child;
    });
    // The installation exists before the window. startUp runs after the window is constructed and
    // before FormShow, which must report success for the tests to go on.
    m_installation = std::make_unique<TestInstallation>();
    m_window = std::make_unique<TFQorAccMain>();
    m_installation->startUp();
    QVERIFY(m_window->FormShow());
    m_window->show();
}

void TestMainWindow::cleanup()
{
    // The window is destroyed before its installation. The registry is cleared last, so windows
    // registered inside a test, such as TFQorBanks, do not reach the next test.
    m_window.reset();
    m_installation.reset();
    TFQorAccMain::unregisterAllWindows();
}

void TestMainWindow::menuBarsHoldEveryEntry_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("englishText");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("arabicText");
    // Each row pairs an entry's object name and text on the English bar with its counterpart on
    // the Arabic bar. The English object name doubles as the row name.
    const auto row = [](const char* english, const char* englishText, const char* arabic, const char* arabicText) {
        QTest::newRow(english) << QString::fromUtf8(english) << QString::fromUtf8(englishText)
                               << QString::fromUtf8(arabic) << QString::fromUtf8(arabicText);
    };
    row("Account1", "Preparation", "MenuItem1", "التجهيزات");
    row("Chart1", "Chart of Account", "MenuItem2", "تجهيز الدليل المحاسبي");
    row("Branches1", "Branches", "N30", "الفروع");
    row("Banks1", "Banks", "MenuItem4", "البنوك");
    row("CashTypes1", "Cash Types", "MenuItem5", "انواع النقدية");
    row("Descriptions1", "Descriptions", "MenuItem6", "البيان");
    row("BooksClosed1", "Books Closed Up To", "N43", "إقفال الدفاتر");
    row("ransactions1", "Receipt Vouchers", "N2", "سندات القبض ");
    row("CashReceiptVouchers1", "Cash RV", "N3", "سند قبض نقدي");
    row("ChequeReceiptVouchers1", "Cheque RV", "N5", "سند قبض شيك");
    row("PaymentVouchers1", "Payment Vouchers", "N24", "سندات الصرف");
    row("CashPaymentVouchers1", "Cash PV", "N8", "سند صرف نقدي");
    row("ChequePaymentVouchers1", "Cheque Issue", "N11", "اصدار شيك");
    row("JournalVouchers2", "Journal Vouchers", "N26", "قيود يومية");
    row("JournalVouchers1", "Journal Vouchers", "N18", "قيد يومية");
    row("OpeningVouchers1", "Opening Vouchers", "N20", "قيد افتتاحي");
    row("Reports1", "Reports", "N21", "التقارير");
    row("JournalVouchers3", "Journal Vouchers", "N29", "تقارير اليوميات");
    row("StatementsofAccounts1", "Statements of Accounts", "N31", "كشوف الحسابات");
    row("rialBalance1", "Trial Balance", "N32", "موازين المراجعة");
    row("ProfitandLoss1", "Profit and Loss", "N33", "قائمة الدخل");
    row("CheckBook1", "Check the book", "N42", "فحص سلامة الدفاتر");
    row("Help1", "Help", "N85", "مساعدة");
    row("About1", "About Qor Accounts", "N86", "حول البرنامج");
    // The two language entries: each bar's entry is the one that switches to the other bar's
    // language.
    row("N1", "عربي", "MenuItem17", "English");
    row("Exit1", "Exit", "MenuItem18", "خروج");
}

void TestMainWindow::menuBarsHoldEveryEntry()
{
    QFETCH(QString, english);
    QFETCH(QString, englishText);
    QFETCH(QString, arabic);
    QFETCH(QString, arabicText);
    QAction* englishEntry = action(m_window->MainMenu1, english);
    QAction* arabicEntry = action(m_window->MainMenu2, arabic);
    QVERIFY2(englishEntry, qPrintable(english));
    QVERIFY2(arabicEntry, qPrintable(arabic));
    QCOMPARE(englishEntry->text(), englishText);
    QCOMPARE(arabicEntry->text(), arabicText);
    // The Arabic bar has the same structure: an entry sits at the same place in its menu.
    const auto place = [](QAction* entry, QMenuBar* bar) {
        for (int top = 0; top < bar->actions().size(); ++top) {
            QAction* item = bar->actions().at(top);
            if (item == entry)
                return QStringLiteral("%1").arg(top);
            if (item->menu() && item->menu()->actions().contains(entry))
                return QStringLiteral("%1.%2").arg(top).arg(item->menu()->actions().indexOf(entry));
        }
        return QString();
    };
    QCOMPARE(place(arabicEntry, m_window->MainMenu2), place(englishEntry, m_window->MainMenu1));
    // Without this, two entries that were both not found would compare equal as empty strings.
    QVERIFY(!place(englishEntry, m_window->MainMenu1).isEmpty());
}

void TestMainWindow::entriesWithoutTheirWindowAreDisabled()
{
    // TFQorBranch is the only window registered in init, and the branch entries on both bars are
    // the ones expected to be enabled.
    QVERIFY(action(m_window->MainMenu1, QStringLiteral("Branches1"))->isEnabled());
    QVERIFY(action(m_window->MainMenu2, QStringLiteral("N30"))->isEnabled());
    for (const char* name : {"Chart1", "Banks1", "CashReceiptVouchers1", "JournalVouchers1", "ProfitandLoss1"})
        QVERIFY2(!action(m_window->MainMenu1, QLatin1String(name))->isEnabled(), name);
    // Separators are found by object name too, through the recursive search.
    QVERIFY(action(m_window->MainMenu1, QStringLiteral("N7"))->isSeparator());
    QVERIFY(action(m_window->MainMenu2, QStringLiteral("N23"))->isSeparator());
}

void TestMainWindow::languageSwitchesTheWholeFrame()
{
    // LanguageFlag is a global that starts in English after init.
    QCOMPARE(LanguageFlag, EnglishLanguage);
    QVERIFY(m_window->MainMenu1->isVisible());
    QVERIFY(!m_window->MainMenu2->isVisible());
    QCOMPARE(m_window->layoutDirection(), Qt::LeftToRight);

    topLevel(m_window->MainMenu1, QStringLiteral("N1"))->trigger();
    QCOMPARE(LanguageFlag, ArabicLanguage);
    QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
    QVERIFY(m_window->MainMenu2->isVisible());
    QVERIFY(!m_window->MainMenu1->isVisible());
    QCOMPARE(m_window->MainMenu2->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_window->windowTitle(), QString::fromUtf8("أنظمة قوريم للمحاسبة"));

    // Choosing the active language again changes nothing.
    m_window->N1Click();
    QCOMPARE(LanguageFlag, ArabicLanguage);
    QVERIFY(m_window->MainMenu2->isVisible());

    topLevel(m_window->MainMenu2, QStringLiteral("MenuItem17"))->trigger();
    QCOMPARE(LanguageFlag, EnglishLanguage);
    QCOMPARE(m_window->layoutDirection(), Qt::LeftToRight);
    QVERIFY(m_window->MainMenu1->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Qorim Accounting System"));
}

// Qt's own dialogs (print, file) and box buttons follow the interface: Arabic after the menu's
// Arabic entry, English again after its English one.
void TestMainWindow::qtDialogsSpeakTheInterfaceLanguage()
{
    // translate() with Qt's own contexts shows which of Qt's translations are installed at that
    // moment.
    const auto print = [] { return QCoreApplication::translate("QPrintDialog", "&Print"); };
    const auto save = [] { return QCoreApplication::translate("QFileDialog", "&Save"); };
    QCOMPARE(print(), QStringLiteral("&Print"));
    topLevel(m_window->MainMenu1, QStringLiteral("N1"))->trigger();
    // The message separates missing Arabic translations on the machine from a wrong switch.
    QVERIFY2(print() != QStringLiteral("&Print"),
             "Qt's Arabic translations are not loaded (Debian: qt6-translations-l10n, scripts/setup-debian.sh)");
    QCOMPARE(print(), QString::fromUtf8("ا&طبع"));
    QCOMPARE(save(), QString::fromUtf8("ا&حفظ"));
    topLevel(m_window->MainMenu2, QStringLiteral("MenuItem17"))->trigger();
    QCOMPARE(print(), QStringLiteral("&Print"));
    QCOMPARE(save(), QStringLiteral("&Save"));
}

void TestMainWindow::eachClickOpensANewWindowAndTheStripFollows()
{
    // Panel1, the bottom strip, is visible only while no child window is open.
    QVERIFY(m_window->Panel1->isVisible());
    action(m_window->MainMenu1, QStringLiteral("Branches1"))->trigger();
    QVERIFY(!m_window->Panel1->isVisible());
    // The same branch entry, triggered from the other bar, opens a second window instead of
    // raising the first.
    action(m_window->MainMenu2, QStringLiteral("N30"))->trigger();
    const QList<QMdiSubWindow*> frames = m_window->mdiArea()->subWindowList();
    QCOMPARE(frames.size(), 2);
    QVERIFY(frames.at(0)->widget() != frames.at(1)->widget());
    QCOMPARE(frames.at(1)->widget()->objectName(), QStringLiteral("FQorBranch"));

    QPointer<QWidget> first = frames.at(0)->widget();
    frames.at(0)->close();
    // QPointer turns null once the widget is destroyed. QTRY_VERIFY processes events while
    // waiting, so a destruction that happens later in the event loop is still seen.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(m_window->childWindowCount(), 1);
    QVERIFY(!m_window->Panel1->isVisible());
    frames.at(1)->close();
    QTRY_COMPARE(m_window->childWindowCount(), 0);
    QVERIFY(m_window->Panel1->isVisible());
}

void TestMainWindow::exitClosesTheFrame()
{
    action(m_window->MainMenu1, QStringLiteral("Branches1"))->trigger();
    QVERIFY(m_window->isVisible());
    // Exit hides the frame even while a child window is open.
    topLevel(m_window->MainMenu1, QStringLiteral("Exit1"))->trigger();
    QVERIFY(!m_window->isVisible());
}

// The setting names a server that is not there: the start says where, without the password,
// and the main window does not open.
void TestMainWindow::anAbsentServerIsSaidAndNoWindowOpens()
{
    // The options give host, port and dbname. The expected message joins them as
    // "/nonexistent/socket-folder:5999/books".
    ConnectionSettings absent = ConnectionSettings::fromServerOptions(
        QStringLiteral("host=/nonexistent/socket-folder port=5999 dbname=books user=clerk"));
    // The string passed here must not appear in the error.
    settings::writeInstallation(m_installation->folder(), QStringLiteral("Never-Shown-7"), {}, &absent);
    // The recorder exists before startUp, so the single error box is caught.
    MessageRecorder recorder;
    TFQorAccMain window;
    m_installation->startUp();
    QVERIFY(!window.FormShow());
    QCOMPARE(recorder.boxes().size(), 1);
    QCOMPARE(recorder.boxes().first().kind, MessageRecorder::Kind::Error);
    QVERIFY2(recorder.lastText().contains(QStringLiteral("/nonexistent/socket-folder:5999/books")),
             qPrintable(recorder.lastText()));
    QVERIFY(!recorder.lastText().contains(QStringLiteral("Never-Shown-7")));
}

void TestMainWindow::checkTheBookSaysWhatItFound_data()
{
    QTest::addColumn<QString>("language"); // the language entry to choose first, or none
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("direction");
    // keys is the expected start of the second cell of the finding. In the Arabic row each value
    // is wrapped in U+2066 and U+2069 (left-to-right isolate and pop directional isolate).
    QTest::newRow("English") << ""
                             << "CheckBook1"
                             << "The book is sound"
                             << "Check the book"
                             << "A day total that differs from its lines"
                             << "account 1101-0-0-0, branch 1, day 2026/03/01, " << int(Qt::LeftToRight);
    QTest::newRow("Arabic") << "N1"
                            << "N42" << QString::fromUtf8("الدفاتر سليمة") << QString::fromUtf8("فحص سلامة الدفاتر")
                            << QString::fromUtf8("مجموع يومي لا يساوي مجموع أسطره")
                            << QString::fromUtf8("الحساب \u20661101-0-0-0\u2069، الفرع \u20661\u2069، اليوم "
                                                 "\u20662026/03/01\u2069، ")
                            << int(Qt::RightToLeft);
}

// From either menu: a sound book is said in a box, a broken one opens its findings in a window,
// both in the language of the interface.
void TestMainWindow::checkTheBookSaysWhatItFound()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QFETCH(QString, sound);
    QFETCH(QString, caption);
    QFETCH(QString, rule);
    QFETCH(QString, keys);
    QFETCH(int, direction);
    // The language is switched before the recorder exists, so only the check's own boxes are
    // recorded.
    if (!language.isEmpty())
        topLevel(m_window->MainMenu1, language)->trigger();
    QMenuBar* bar = language.isEmpty() ? m_window->MainMenu1 : m_window->MainMenu2;
    MessageRecorder recorder;
    action(bar, entry)->trigger();
    // On a clean book: one box with the sound text and no window.
    QCOMPARE(recorder.texts(), QStringList{sound});
    QCOMPARE(m_window->childWindowCount(), 0);

    // These two inserted rows are what the check must report as one finding of the day-total rule.
    m_installation->db().exec("insert into QorAccDayBal (adb_L1, adb_L2, adb_L3, adb_L4, adb_brn, adb_dat, adb_dr,"
                              " adb_cr, adb_lines, adb_rdr, adb_rcr, adb_rlines) values (1101, 0, 0, 0, 1,"
                              " '2026/03/01', 10000000, 0, 1, 10000000, 0, 1)");
    m_installation->db().exec("insert into QorAccDayKeys values (1101, 0, 0, 0, 1)");
    action(bar, entry)->trigger();
    // Still one box in total: a broken book opens a TFQorBookCheck window instead of showing
    // another box.
    QCOMPARE(recorder.boxes().size(), 1);
    QCOMPARE(m_window->childWindowCount(), 1);
    auto* shown = qobject_cast<TFQorBookCheck*>(m_window->mdiArea()->subWindowList().first()->widget());
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), caption);
    QCOMPARE(int(shown->layoutDirection()), direction);
    QCOMPARE(shown->table()->rowCount(), 1);
    QCOMPARE(shown->table()->item(0, 0)->text(), rule);
    QVERIFY2(shown->table()->item(0, 1)->text().startsWith(keys), qPrintable(shown->table()->item(0, 1)->text()));
}

// Chosen from the menu bar by keys, the switch hides that bar; the keys that follow belong to
// the window the user was working in, not to a hidden bar.
void TestMainWindow::languageSwitchGivesTheKeysBackToTheWindow()
{
    // Registered inside this test; cleanup unregisters it.
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBanks"), [](TFQorAccMain*) {
        auto* child = new QWidget;
        auto* layout = new QVBoxLayout(child);
        layout->addWidget(new QLineEdit(child));
        auto* second = new QLineEdit(child);
        second->setObjectName(QStringLiteral("second"));
        layout->addWidget(second);
        return child;
    });
    // Focus only moves inside an active window, so the frame must be active before the focus
    // checks.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget* child = m_window->openWindow(QStringLiteral("TFQorBanks"));
    auto* second = child->findChild<QLineEdit*>(QStringLiteral("second"));
    // The second field is used rather than the first, so a window that merely gave default focus
    // to its first field would fail.
    second->setFocus();
    for (const auto& [bar, entry] :
         {std::pair{m_window->MainMenu1, "N1"}, std::pair{m_window->MainMenu2, "MenuItem17"}}) {
        // Giving the bar focus takes it from the field; the switch must hand it back.
        bar->setFocus();
        QVERIFY(!second->hasFocus());
        topLevel(bar, QLatin1String(entry))->trigger();
        QVERIFY2(second->hasFocus(), entry);
    }
}

void TestMainWindow::aboutSaysTheVersionTheBookAndTheLicence_data()
{
    QTest::addColumn<QString>("language"); // the language entry to choose first, or none
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QStringList>("labels"); // version, book, engine, licence
    // caption comes from TFQorAbout itself for each language.
    QTest::newRow("English menu") << QString() << QStringLiteral("About1") << TFQorAbout::englishCaption()
                                  << Qt::LeftToRight << QStringList{"Version: ", "Book: ", "Engine: ", "Licence: "};
    QTest::newRow("Arabic menu") << QStringLiteral("N1") << QStringLiteral("N86") << TFQorAbout::arabicCaption()
                                 << Qt::RightToLeft
                                 << QStringList{QString::fromUtf8("الإصدار: "), QString::fromUtf8("الدفاتر: "),
                                                QString::fromUtf8("قاعدة البيانات: "), QString::fromUtf8("الترخيص: ")};
}

void TestMainWindow::aboutSaysTheVersionTheBookAndTheLicence()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, labels);
    if (!language.isEmpty())
        topLevel(m_window->MainMenu1, language)->trigger();
    QMenuBar* bar = language.isEmpty() ? m_window->MainMenu1 : m_window->MainMenu2;
    action(bar, entry)->trigger();
    auto* about = m_window->findChild<TFQorAbout*>();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), caption);
    QCOMPARE(about->layoutDirection(), direction);
    // The expected book and engine depend on whether the installation runs on a server: the
    // server's database name, or the embedded file path.
    const bool server = BookInstallation::onServer();
    const QString book = ConnectionSettings::fromText(ConnectionText).place();
    QVERIFY(book.contains(server ? m_installation->settings().database : QStringLiteral("/Data/QorimTrial.mdb")));
    const bool arabic = direction == Qt::RightToLeft;
    const QString engine =
        server ? (arabic ? QString::fromUtf8("خادم PostgreSQL") : QStringLiteral("PostgreSQL server"))
               : (arabic ? QString::fromUtf8("ملف مدمج (SQLite)") : QStringLiteral("embedded file (SQLite)"));
    // Values inside the Arabic text keep their own direction (isolated).
    const auto value = [arabic](const QString& text) { return arabic ? QChar(0x2066) + text + QChar(0x2069) : text; };
    // Facts holds exactly four lines, one per label, in the label order.
    const QStringList shown = about->Facts->text().split(u'\n');
    QCOMPARE(shown, (QStringList{labels.at(0) + value(QStringLiteral(QOR_VERSION)), labels.at(1) + value(book),
                                 labels.at(2) + engine, labels.at(3) + value(QStringLiteral(QOR_LICENSE))}));
    // The connection's password must never appear in the dialog.
    QVERIFY(!about->Facts->text().contains(QStringLiteral("test-password")));
    about->accept();
    // After accept the dialog must disappear from the frame's children; QTRY waits for that while
    // events are processed.
    QTRY_VERIFY(!m_window->findChild<TFQorAbout*>());
}

// The frame shows the desktop entry's icon at each size drawn for the theme.
void TestMainWindow::windowCarriesTheDesktopEntrysIcon()
{
    const QList<QSize> sizes = m_window->windowIcon().availableSizes();
    // Each listed size must appear exactly as a square in the icon's available sizes.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
