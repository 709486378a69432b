// The preview window as a user meets it: it keeps the pages it shows whatever the engine does
// next, it stays with the program's main window, and it is worked from the keyboard.
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportHost.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccRepSOAcc.h"
#include "WindowDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aRerunOutlivesTheOldPreviewsDeletion();
    void aPreviewKeepsItsPagesWhateverTheEngineDoes_data();
    void aPreviewKeepsItsPagesWhateverTheEngineDoes();
    void keysTurnPagesAndClose_data();
    void keysTurnPagesAndClose();
    void everyActionHasAShortcutInItsTooltip_data();
    void everyActionHasAShortcutInItsTooltip();
    void ctrlPOpensThePrintDialog();
    void exportProposesTheTitleAndAddsTheSuffix_data();
    void exportProposesTheTitleAndAddsTheSuffix();
    void previewsBelongToTheMainWindow();
    void aDrillBoxStaysWithTheClickedPreview();

private:
    ReportEngine* prepare(const QString& file, const QString& folder = {});
    ReportEngine* runBranches(const QString& folder = {});
    ReportPreview* shownBranches(const QString& folder = {});

    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<BookInstallation> m_anotherBook; // a book a step logs on to instead
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_owner;
    ReportHost m_host;
};

void TestReportPreview::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    m_installation->startUp();
    m_installation->addBranches(TestInstallation::numbersFrom(10, 300));
    m_messages = std::make_unique<MessageRecorder>();
    m_owner = std::make_unique<QWidget>();
    installReportEngine();
    m_host = installedReportHost();
    LanguageFlag = EnglishLanguage;
}

void TestReportPreview::cleanup()
{
    installReportHost(m_host);
    m_owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_anotherBook.reset();
    m_messages.reset();
    m_installation.reset();
    installReportService(nullptr);
}

ReportEngine* TestReportPreview::prepare(const QString& file, const QString& folder)
{
    ReportEngine* engine = engineOf(m_owner.get(), 1);
    engine->reset();
    engine->setButtons(true, true, true);
    engine->setDrillDown(true, true);
    engine->setReportName((folder.isEmpty() ? RepsE1Dir : m_installation->folder() + folder + u'/') + file);
    engine->setConnectionText(m_installation->connectionText());
    engine->discardSavedData();
    return engine;
}

ReportEngine* TestReportPreview::runBranches(const QString& folder)
{
    ReportEngine* engine = prepare(QStringLiteral("QorBranches.rpt"), folder);
    engine->execute();
    return engine;
}

// A re-run closes the instance's preview at once but deletes it later. Its going must not take
// the new run with it, however the new run's pages happen to be placed in memory: each of
// these re-runs is followed by the old preview's deletion.
void TestReportPreview::aRerunOutlivesTheOldPreviewsDeletion()
{
    ReportEngine* engine = runBranches();
    for (int rerun = 0; rerun < 40; ++rerun) {
        QPointer<ReportPreview> old = engine->preview();
        QVERIFY(old);
        // Two templates in turn: runs of other sizes are placed differently in memory.
        ReportEngine* again = prepare(rerun % 2 ? QStringLiteral("QorBranches.rpt") : QStringLiteral("QorBanks.rpt"));
        again->execute();
        QCOMPARE(again, engine);
        QVERIFY(old); // closed, its deletion still waiting
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY2(engine->document(),
                 qPrintable(QStringLiteral("re-run %1: the old preview freed the new run").arg(rerun)));
        ReportPreview* shown = engine->preview();
        shown->resize(shown->width() - 20 - rerun, shown->height()); // page width reads the run's page size
        shown->nextPage();
        QCOMPARE(shown->currentPage(), qMin(1, engine->document()->pageCount() - 1));
        QVERIFY(!shown->grab().isNull());
    }
}

// What a run's steps may do while a preview is open: a preview still open goes on drawing its
// pages, and the one the instance shows afterwards turns them.
void TestReportPreview::aPreviewKeepsItsPagesWhateverTheEngineDoes_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("stillShown"); // the preview is still the instance's
    QTest::newRow("discard saved data") << "discard" << true;
    QTest::newRow("execute again") << "execute" << false;
    QTest::newRow("log on to another database") << "connection" << false;
}

void TestReportPreview::aPreviewKeepsItsPagesWhateverTheEngineDoes()
{
    QFETCH(QString, step);
    QFETCH(bool, stillShown);
    ReportEngine* engine = runBranches();
    QPointer<ReportPreview> preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    if (step == QLatin1String("discard")) {
        engine->discardSavedData();
    } else if (step == QLatin1String("execute")) {
        engine->execute();
    } else {
        m_anotherBook = std::make_unique<BookInstallation>();
        engine->setConnectionText(m_anotherBook->connectionText());
    }
    QCoreApplication::processEvents(); // the background layout goes on
    QCOMPARE(engine->preview() && engine->preview() == preview, stillShown);
    if (ReportPreview* shown = engine->preview()) {
        shown->lastPage();
        QVERIFY(shown->currentPage() > 1);
        QVERIFY(shown->pageLabelText().startsWith(QStringLiteral("Page ")));
    }
    for (ReportPreview* open : {engine->preview(), preview.data()}) {
        if (!open)
            continue;
        open->resize(open->width() + 30, open->height());
        QVERIFY(!open->grab().isNull());
    }
}

ReportPreview* TestReportPreview::shownBranches(const QString& folder)
{
    ReportPreview* preview = runBranches(folder)->preview();
    if (!QTest::qWaitForWindowActive(preview))
        qWarning("the preview did not become active");
    return preview;
}

// The keys of a preview: from the page it shows, a key, the page it shows then; -1: closed.
void TestReportPreview::keysTurnPagesAndClose_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("PageDown: the next page") << 0 << Qt::Key_PageDown << 1;
    QTest::newRow("PageUp: the page before") << 2 << Qt::Key_PageUp << 1;
    QTest::newRow("PageUp on the first page stays") << 0 << Qt::Key_PageUp << 0;
    QTest::newRow("Home: the first page") << 3 << Qt::Key_Home << 0;
    QTest::newRow("End: the last page") << 0 << Qt::Key_End << 5;
    QTest::newRow("Escape closes") << 1 << Qt::Key_Escape << -1;
}

void TestReportPreview::keysTurnPagesAndClose()
{
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(int, to);
    QPointer<ReportPreview> preview = shownBranches();
    QCOMPARE(engineOf(m_owner.get(), 1)->document()->pageCount(), 6); // the pages these cases turn
    preview->showPage(from);
    press(preview, key);
    if (to < 0) {
        QVERIFY(!preview || !preview->isVisible());
        QTRY_VERIFY(preview.isNull());
        return;
    }
    QCOMPARE(preview->currentPage(), to);
    QVERIFY(preview->isVisible());
}

// In both languages: a key for every button, and the button's tooltip says it.
void TestReportPreview::everyActionHasAShortcutInItsTooltip_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("printTip");
    QTest::newRow("English") << "RepsE1"
                             << "Print (Ctrl+P)";
    QTest::newRow("Arabic") << "RepsA1" << QString::fromUtf8("طباعة (\u2066Ctrl+P\u2069)");
}

void TestReportPreview::everyActionHasAShortcutInItsTooltip()
{
    QFETCH(QString, folder);
    QFETCH(QString, printTip);
    ReportPreview* preview = shownBranches(folder);
    const QList<QAction*> actions = preview->findChild<QToolBar*>()->actions();
    int buttons = 0;
    for (QAction* action : actions) {
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action))
            continue;
        ++buttons;
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY2(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)),
                 qPrintable(action->objectName() + QStringLiteral(": ") + action->toolTip()));
        QVERIFY2(action->toolTip().startsWith(action->text()), qPrintable(action->toolTip()));
    }
    QVERIFY(buttons >= 9);
    QCOMPARE(preview->findChild<QAction*>(QStringLiteral("PrintButton"))->toolTip(), printTip);
    for (QWidget* box : {static_cast<QWidget*>(preview->findChild<QLineEdit*>(QStringLiteral("SearchText"))),
                         static_cast<QWidget*>(preview->findChild<QComboBox*>())})
        QVERIFY2(box->toolTip().contains(QStringLiteral("Ctrl+")), qPrintable(box->toolTip()));
}

void TestReportPreview::ctrlPOpensThePrintDialog()
{
    ReportPreview* preview = shownBranches();
    QString jobName;
    QWidget* dialogParent = nullptr;
    ReportHost hooks = m_host;
    hooks.printDialog = [&](QPrinter& printer, QWidget* parent) {
        jobName = printer.docName();
        dialogParent = parent;
        return false; // the user cancels
    };
    installReportHost(hooks);
    press(preview, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(jobName, QStringLiteral("Branches"));
    QCOMPARE(dialogParent, preview);
    QVERIFY(m_messages->boxes().isEmpty());
}

// Export PDF proposes the report's title for a name and adds ".pdf" to a name typed without
// it; Export CSV does the same with ".csv".
void TestReportPreview::exportProposesTheTitleAndAddsTheSuffix_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("written");
    const QString branches = QString::fromUtf8("الفروع");
    QTest::newRow("PDF, the name typed without the suffix") << "RepsE1" << Qt::KeyboardModifiers() << "march"
                                                            << "Branches.pdf"
                                                            << "march.pdf";
    QTest::newRow("PDF, the suffix in capitals") << "RepsE1" << Qt::KeyboardModifiers() << "march.PDF"
                                                 << "Branches.pdf"
                                                 << "march.PDF";
    QTest::newRow("PDF, a dot in the name") << "RepsE1" << Qt::KeyboardModifiers() << "trial.v2"
                                            << "Branches.pdf"
                                            << "trial.v2.pdf";
    QTest::newRow("PDF, the name proposed") << "RepsE1" << Qt::KeyboardModifiers() << ""
                                            << "Branches.pdf"
                                            << "Branches.pdf";
    QTest::newRow("PDF, an Arabic title")
        << "RepsA1" << Qt::KeyboardModifiers() << "" << branches + ".pdf" << branches + ".pdf";
    QTest::newRow("CSV, the name typed without the suffix")
        << "RepsE1" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "march"
        << "Branches.csv"
        << "march.csv";
}

void TestReportPreview::exportProposesTheTitleAndAddsTheSuffix()
{
    QFETCH(QString, folder);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, proposed);
    QFETCH(QString, written);
    QTemporaryDir out;
    ReportPreview* preview = shownBranches(folder);
    QString offered;
    ReportHost hooks = m_host;
    hooks.saveFileName = [&](QWidget*, const QString&, const QString& proposedPath, const QString&) {
        offered = QFileInfo(proposedPath).fileName();
        return out.filePath(typed.isEmpty() ? offered : typed);
    };
    installReportHost(hooks);
    press(preview, Qt::Key_E, Qt::ControlModifier | modifiers);
    QCOMPARE(offered, proposed);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(m_messages->boxes().isEmpty());
}

// A preview is a window of its own kept above the program's main window: a window whose
// parent is the main window, not the report window inside it.
void TestReportPreview::previewsBelongToTheMainWindow()
{
    m_owner->show();
    auto* reportWindow = new QWidget(m_owner.get()); // a window inside the main window's area
    ReportEngine* engine = engineOf(reportWindow, 1);
    engine->reset();
    engine->setReportName(RepsE1Dir + QStringLiteral("QorBranches.rpt"));
    engine->setConnectionText(m_installation->connectionText());
    engine->execute();
    ReportPreview* preview = engine->preview();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(preview->isWindow());
    QCOMPARE(preview->parentWidget(), m_owner.get());
    QCOMPARE(preview->windowHandle()->transientParent(), m_owner->windowHandle());
    delete reportWindow; // closing the report window takes its previews along
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_owner->findChildren<ReportPreview*>().isEmpty());
}

// A box raised by a click in a preview (here: no attachment filed for the voucher) belongs to
// that preview, so answering it brings back the preview, not the main window over it.
void TestReportPreview::aDrillBoxStaysWithTheClickedPreview()
{
    TFQorAccRepSOAcc window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ReportRequest request;
    request.instance = 2;
    request.templatePath = RepsE1Dir + QStringLiteral("QorAccJV.rpt");
    request.drillDown = true;
    ReportEngine* engine = runReport(&window, request);
    QVERIFY(engine->preview());
    DrillDetailEvent event;
    event.fieldNames =
        QStringList{QStringLiteral("{vwQorAccTransHedDet.ach_brn}"), QStringLiteral("{vwQorAccTransHedDet.ach_srl}")};
    event.fieldValues = QStringList{QStringLiteral("7"), QStringLiteral("9")};
    emit engine->drillDetail(engine, event);
    QCOMPARE(m_messages->texts(), QStringList{QString::fromUtf8("No Attachment\rلا توجد مرفقات")});
    QCOMPARE(m_messages->boxes().first().parent, engine->preview());
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
