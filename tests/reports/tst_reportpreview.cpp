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

private:
    ReportEngine* prepare(const QString& file, const QString& folder = {});
    ReportEngine* runBranches(const QString& folder = {});

    std::unique_ptr<TestInstallation> m_installation;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QWidget> m_owner;
};

void TestReportPreview::init()
{
    m_installation = std::make_unique<TestInstallation>(TestInstallation::DemoChart);
    m_installation->startUp();
    QStringList rows;
    for (int number = 10; number < 300; ++number)
        rows << QStringLiteral("insert into QorBranches values ('%1', %2, 'فرع %2 ', 'Branch %2 ')")
                    .arg(number, 4, 10, QLatin1Char('0'))
                    .arg(number);
    m_installation->db().execInTransaction(rows);
    m_messages = std::make_unique<MessageRecorder>();
    m_owner = std::make_unique<QWidget>();
    installReportEngine();
    LanguageFlag = EnglishLanguage;
}

void TestReportPreview::cleanup()
{
    m_owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    engine->setConnection(m_installation->databaseFile(), QString());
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
        QVERIFY(old);   // closed, its deletion still waiting
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY2(engine->document(), qPrintable(QStringLiteral("re-run %1: the old preview freed the new run").arg(rerun)));
        ReportPreview* shown = engine->preview();
        shown->resize(shown->width() - 20 - rerun, shown->height());   // page width reads the run's page size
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
    QTest::addColumn<bool>("stillShown");   // the preview is still the instance's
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
        const QString copy = m_installation->folder() + QStringLiteral("Data/copy.mdb");
        QVERIFY(QFile::copy(m_installation->databaseFile(), copy));
        engine->setConnection(copy, QString());
    }
    QCoreApplication::processEvents();   // the background layout goes on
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

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
