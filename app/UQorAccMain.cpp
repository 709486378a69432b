#include "UQorAccMain.h"

#include "AboutBox.h"
#include "BookCheckWindow.h"
#include "BookSafekeeping.h"
#include "BookUpgradeWindow.h"
#include "ConnectionSettings.h"
#include "Globals.h"
#include "Messages.h"
#include "ProgramIdentity.h"
#include "QtTranslations.h"
#include "RecordWindow.h"
#include "Schema.h"
#include "UZNPDataModule.h"
#include "VoucherKinds.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

TFQorAccMain* FQorAccMain = nullptr;

namespace {

QMap<QString, TFQorAccMain::WindowFactory>& windowFactories()
{
    static QMap<QString, TFQorAccMain::WindowFactory> factories;
    return factories;
}

struct MenuEntry {
    const char* english;
    const char* englishName;
    const char* arabic;
    const char* arabicName;
    const char* windowClass; // nullptr: separator, unless the entry runs a command
    void (TFQorAccMain::*command)() = nullptr;
};

struct MenuGroup {
    const char* english;
    const char* englishName;
    const char* arabic;
    const char* arabicName;
    std::vector<MenuEntry> entries;
};

// A voucher group lists the voucher kinds declared for it, in their order.
std::vector<MenuEntry> voucherEntries(VoucherMenu menu)
{
    std::vector<MenuEntry> entries;
    for (const VoucherKind* kind : voucherKinds::all)
        if (kind->menu == menu)
            entries.push_back(
                {kind->menuEnglish, kind->menuEnglishName, kind->menuArabic, kind->menuArabicName, kind->windowClass});
    return entries;
}

const std::vector<MenuGroup> menuGroups = {
    {"Preparation",
     "Account1",
     "التجهيزات",
     "MenuItem1",
     {{"Chart of Account", "Chart1", "تجهيز الدليل المحاسبي", "MenuItem2", "TFQorAccChart"},
      {nullptr, "N7", nullptr, "N23", nullptr},
      {"Branches", "Branches1", "الفروع", "N30", "TFQorBranch"},
      {"Banks", "Banks1", "البنوك", "MenuItem4", "TFQorBanks"},
      {"Cash Types", "CashTypes1", "انواع النقدية", "MenuItem5", "TFQorCashTypes"},
      {"Descriptions", "Descriptions1", "البيان", "MenuItem6", "TFQorDescr"},
      {nullptr, "N80", nullptr, "N81", nullptr},
      {"Restore a Backup...", "RestoreBackup1", "استرجاع نسخة احتياطية...", "N82", nullptr,
       &TFQorAccMain::RestoreBackupClick},
      {"Check the book", "CheckBook1", "فحص سلامة الدفاتر", "N42", nullptr, &TFQorAccMain::CheckBookClick},
      {nullptr, "N83", nullptr, "N84", nullptr},
      {"Books Closed Up To", "BooksClosed1", "إقفال الدفاتر", "N43", "TFQorBooksClosed"}}},
    {"Receipt Vouchers", "ransactions1", "سندات القبض ", "N2", voucherEntries(VoucherMenu::Receipts)},
    {"Payment Vouchers", "PaymentVouchers1", "سندات الصرف", "N24", voucherEntries(VoucherMenu::Payments)},
    {"Journal Vouchers", "JournalVouchers2", "قيود يومية", "N26", voucherEntries(VoucherMenu::Journals)},
    {"Reports",
     "Reports1",
     "التقارير",
     "N21",
     {{"Journal Vouchers", "JournalVouchers3", "تقارير اليوميات", "N29", "TFQorAccRepJVs"},
      {"Statements of Accounts", "StatementsofAccounts1", "كشوف الحسابات", "N31", "TFQorAccRepSOAcc"},
      {"Trial Balance", "rialBalance1", "موازين المراجعة", "N32", "TFQorAccRepTrailBal"},
      {"Profit and Loss", "ProfitandLoss1", "قائمة الدخل", "N33", "TFQorAccRepPrfLoss"},
      {"Audit Trail", "AuditTrail1", "سجل التدقيق", "N34", "TFQorAccRepAudit"}}},
    {"Help",
     "Help1",
     "مساعدة",
     "N85",
     {{"About Qor Accounts", "About1", "حول البرنامج", "N86", nullptr, &TFQorAccMain::AboutClick}}},
};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Image1: the picture behind the child windows, drawn to fill the client area at any size.
class BackgroundArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0.0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1.0, QColor(0x8f, 0xb8, 0xd8));
        painter.fillRect(area, gradient);
        painter.setPen(QColor(255, 255, 255, 70));
        QFont font = painter.font();
        font.setPixelSize(qMax(18, area.height() / 12));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(area, Qt::AlignCenter, TFQorAccMain::englishTitle() + u'\n' + TFQorAccMain::arabicTitle());
    }
};

} // namespace

void TFQorAccMain::registerWindow(const QString& windowClass, WindowFactory factory)
{
    windowFactories().insert(windowClass, std::move(factory));
}

void TFQorAccMain::unregisterAllWindows()
{
    windowFactories().clear();
}

QString TFQorAccMain::englishTitle()
{
    return QStringLiteral("Qorim Accounting System");
}

QString TFQorAccMain::arabicTitle()
{
    return utf8("أنظمة قوريم للمحاسبة");
}

TFQorAccMain::TFQorAccMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FQorAccMain"));
    setWindowTitle(QStringLiteral("Accounts"));
    setWindowIcon(programIcon());
    if (!FQorAccMain)
        FQorAccMain = this;

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new BackgroundArea(client);
    m_mdiArea->setObjectName(QStringLiteral("Image1"));
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(Panel1);
    setCentralWidget(client);

    buildMenus();
    resize(1024, 720);
}

TFQorAccMain::~TFQorAccMain()
{
    m_safekeeping.reset();
    // Child frames die after this object's members; they must not reach back into it. A frame
    // already closed (its deletion still pending) is no longer in the area's list, but is still
    // a child.
    for (QMdiSubWindow* frame : m_mdiArea->findChildren<QMdiSubWindow*>())
        disconnect(frame, nullptr, this, nullptr);
    if (FQorAccMain == this)
        FQorAccMain = nullptr;
}

void TFQorAccMain::buildMenus()
{
    MainMenu1 = buildMenuBar(false);
    MainMenu2 = buildMenuBar(true);
    // Both bars live for the whole run; the language decides which one shows.
    m_menuBars = new QStackedWidget(this);
    m_menuBars->addWidget(MainMenu1);
    m_menuBars->addWidget(MainMenu2);
    m_menuBars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMenuWidget(m_menuBars);
    applyLanguage(EnglishLanguage);
}

QMenuBar* TFQorAccMain::buildMenuBar(bool arabic)
{
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    bar->setObjectName(arabic ? QStringLiteral("MainMenu2") : QStringLiteral("MainMenu1"));
    bar->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    for (const MenuGroup& group : menuGroups) {
        QMenu* menu = bar->addMenu(utf8(arabic ? group.arabic : group.english));
        menu->setObjectName(utf8(arabic ? group.arabicName : group.englishName));
        menu->menuAction()->setObjectName(menu->objectName());
        menu->setLayoutDirection(bar->layoutDirection());
        for (const MenuEntry& entry : group.entries) {
            const bool separator = !entry.windowClass && !entry.command;
            QAction* action =
                separator ? menu->addSeparator() : menu->addAction(utf8(arabic ? entry.arabic : entry.english));
            action->setObjectName(utf8(arabic ? entry.arabicName : entry.englishName));
            if (entry.command)
                connect(action, &QAction::triggered, this, entry.command);
            if (!entry.windowClass)
                continue;
            const QString windowClass = utf8(entry.windowClass);
            action->setEnabled(windowFactories().contains(windowClass));
            connect(action, &QAction::triggered, this, [this, windowClass] { openWindow(windowClass); });
        }
    }
    QAction* language = bar->addAction(arabic ? QStringLiteral("English") : utf8("عربي"));
    language->setObjectName(arabic ? QStringLiteral("MenuItem17") : QStringLiteral("N1"));
    connect(language, &QAction::triggered, this, arabic ? &TFQorAccMain::MenuItem17Click : &TFQorAccMain::N1Click);
    QAction* exit = bar->addAction(arabic ? utf8("خروج") : QStringLiteral("Exit"));
    exit->setObjectName(arabic ? QStringLiteral("MenuItem18") : QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TFQorAccMain::Exit1Click);
    return bar;
}

namespace {

// A book made by an earlier version gets what this one adds, a damaged one is mended, and what
// cannot be done is said in the standard error box; a book that cannot be reached at all is said
// by the first window that reads it.
// A server that cannot be reached (or refuses the sign-in) is said before any window opens: with
// the book elsewhere, no window could do anything. The embedded file says its faults when used.
bool reachServer(QWidget* parent, Connection& connection)
{
    if (ConnectionSettings::fromText(connection.connectionText()).engine != ConnectionSettings::Server)
        return true;
    try {
        connection.database();
        return true;
    } catch (const StoreError& error) {
        messages().error(parent, error.text() + QString::fromUtf8("\rتعذر الاتصال بخادم قاعدة البيانات"));
        return false;
    }
}

// A long upgrade (a large book's day totals summed) shows its progress, and may be cancelled.
void upgradeBook(QWidget* parent, Connection& connection)
{
    QStringList problems;
    std::unique_ptr<TFQorBookUpgrade> progress;
    bool cancelled = false;
    try {
        problems = upgradeDatabase(connection, [&](qint64 done, qint64 total) {
            if (!progress)
                progress = std::make_unique<TFQorBookUpgrade>(LanguageFlag == ArabicLanguage, parent);
            cancelled = !progress->step(done, total);
            return !cancelled;
        });
    } catch (const StoreError&) {
        return;
    }
    progress.reset();
    if (cancelled)
        messages().information(parent, TFQorBookUpgrade::cancelledText());
    if (!problems.isEmpty())
        messages().error(parent, QString::fromUtf8("The book could not be brought up to date:\n%1\r"
                                                   "تعذر تحديث الدفتر أو إصلاحه بالكامل")
                                     .arg(problems.join(u'\n')));
}

} // namespace

bool TFQorAccMain::FormShow()
{
    if (!loadGlobalSettings()) {
        messages().plain(this, utf8("Qorim Systems not Installed\rبرنامج قوريم ليس مركب"));
        return false;
    }
    applyLanguage(EnglishLanguage);
    if (ZNPDataModule) {
        ZNPDataModule->setConnectionText(ConnectionText);
        if (!reachServer(this, ZNPDataModule->ADOConnectionGen1))
            return false;
        upgradeBook(this, ZNPDataModule->ADOConnectionGen1);
    }
    m_safekeeping = std::make_unique<BookSafekeeping>(ConnectionText, this);
    return true;
}

void TFQorAccMain::applyLanguage(int language)
{
    const bool arabic = language == ArabicLanguage;
    LanguageFlag = language;
    useQtTranslations(arabic);
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    m_menuBars->setCurrentWidget(arabic ? MainMenu2 : MainMenu1);
    MainMenu1->setVisible(!arabic);
    MainMenu2->setVisible(arabic);
    setWindowTitle(arabic ? arabicTitle() : englishTitle());
}

void TFQorAccMain::N1Click()
{
    applyLanguage(ArabicLanguage);
    returnFocusToActiveChild();
}

void TFQorAccMain::MenuItem17Click()
{
    applyLanguage(EnglishLanguage);
    returnFocusToActiveChild();
}

// The switch hides the bar that was chosen from: the keys go back to the window worked in.
void TFQorAccMain::returnFocusToActiveChild()
{
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!active || !active->widget())
        return;
    QWidget* child = active->widget();
    (child->focusWidget() ? child->focusWidget() : child)->setFocus(Qt::OtherFocusReason);
}

// The check reads the whole book; its findings open in a window of their own, a sound book
// is said in a box. Both in the interface's language.
void TFQorAccMain::CheckBookClick()
{
    if (!ZNPDataModule)
        return;
    const bool arabic = LanguageFlag == ArabicLanguage;
    guarded(this, [&] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const QList<BookFinding> findings = checkBook(ZNPDataModule->ADOConnectionGen1);
        restoreCursor.dismiss();
        QGuiApplication::restoreOverrideCursor();
        if (findings.isEmpty())
            messages().information(this, TFQorBookCheck::soundText(arabic));
        else
            addChildWindow(new TFQorBookCheck(findings, arabic));
    });
}

// Shown beside the work, in the interface's language; the book is the one the start-up opened.
void TFQorAccMain::AboutClick()
{
    auto* about = new TFQorAbout(ConnectionSettings::fromText(ConnectionText), LanguageFlag == ArabicLanguage, this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
}

void TFQorAccMain::Exit1Click()
{
    close();
}

void TFQorAccMain::RestoreBackupClick()
{
    guarded(this, [this] {
        if (m_safekeeping)
            m_safekeeping->restoreFromMenu(m_children);
    });
}

void TFQorAccMain::closeEvent(QCloseEvent* event)
{
    // Each window with typed work asks in turn, shown in front; a Cancel or a failed save keeps
    // the program, and every window, as it was.
    const QList<QMdiSubWindow*> frames = m_mdiArea->subWindowList();
    for (QMdiSubWindow* frame : frames) {
        auto* window = qobject_cast<RecordWindow*>(frame->widget());
        if (!window || !window->holdsTypedWork())
            continue;
        m_mdiArea->setActiveSubWindow(frame);
        if (!window->settleTypedWork()) {
            event->ignore();
            return;
        }
    }
    for (QMdiSubWindow* frame : frames) {
        if (auto* window = qobject_cast<RecordWindow*>(frame->widget()))
            window->closeDroppingTypedWork();
        else
            frame->close();
    }
    QMainWindow::closeEvent(event);
    // The last copy of the program to close the book leaves a backup of it.
    if (event->isAccepted() && m_safekeeping)
        m_safekeeping->bookClosing();
}

QWidget* TFQorAccMain::openWindow(const QString& windowClass)
{
    const auto factory = windowFactories().value(windowClass);
    if (!factory)
        return nullptr;
    QWidget* child = nullptr;
    guarded(this, [&] { child = factory(this); });
    if (child)
        addChildWindow(child);
    return child;
}

QMdiSubWindow* TFQorAccMain::addChildWindow(QWidget* child)
{
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = m_mdiArea->addSubWindow(child);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    ++m_children;
    Panel1->hide();
    connect(frame, &QObject::destroyed, this, [this] {
        if (--m_children == 0)
            Panel1->show();
    });
    child->show();
    return frame;
}
