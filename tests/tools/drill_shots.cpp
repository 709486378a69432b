// Pictures of a drill-down as a user clicks it, on a demo installation under a virtual screen:
// the profit and loss statement, a click on a revenue group (its trial balance), on an account
// of that (its statement), on a statement line (its voucher), on a voucher line (its PDF).
//   xvfb-run -a -s "-screen 0 1400x900x24" build/tests/drill_shots OUT_FOLDER [ar]
// With "ar" the interface is Arabic: the Arabic templates, right-to-left previews.
#include "DesktopService.h"
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportDocument.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportRunner.h"
#include "ReportWindows.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UQorAccRepPrfLoss.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Says which file the desktop was asked to open, in place of starting a PDF reader.
class ShownDesktop : public DesktopService {
public:
    bool open(const QString& path) override
    {
        opened = path;
        return true;
    }
    QString opened;
};

// A real click on the first item of the preview's first page that shows `text` in `style`.
bool clickItem(ReportEngine* engine, const QString& text, ItemStyle style)
{
    ReportPreview* preview = engine->preview();
    auto* view = preview ? preview->findChild<ReportPageView*>() : nullptr;
    if (!view)
        return false;
    for (const PageItem& item : engine->document()->page(0).items) {
        if (item.style == style && item.drill && withoutIsolates(item.text) == text) {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->pointFor(item.rect.center()));
            return true;
        }
    }
    qWarning("no item shows %s", qPrintable(text));
    return false;
}

void shoot(const QDir& out, const QString& name)
{
    QTest::qWait(400);
    const QString file = out.filePath(name + QStringLiteral(".png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    qInfo("%s", qPrintable(file));
}

void place(ReportEngine* engine, int step)
{
    if (ReportPreview* preview = engine->preview()) {
        preview->resize(760, 620);
        preview->move(40 + step * 150, 30 + step * 60);
        preview->raise();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QorApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        qWarning("usage: drill_shots OUT_FOLDER [ar]");
        return 2;
    }
    const QDir out(arguments.first());
    out.mkpath(QStringLiteral("."));
    TestInstallation installation(TestInstallation::Demo);
    registerReportWindows();
    installReportEngine();
    ShownDesktop desktop;
    installDesktopService(&desktop);

    // A box would wait for a click no one gives: what would have shown is printed instead.
    MessageRecorder messages;
    TFQorAccMain frame;
    installation.startUp();
    frame.FormShow();
    SavedDateFormat = QStringLiteral("yyyy/MM/dd"); // the dates typed below
    frame.resize(1000, 700);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        qWarning("the window was never shown; the picture may be empty");
    if (arguments.value(1) == QLatin1String("ar"))
        frame.N1Click();
    auto* window = qobject_cast<TFQorAccRepPrfLoss*>(frame.openWindow(QStringLiteral("TFQorAccRepPrfLoss")));
    window->Edit1->setText(QStringLiteral("2026/01/01"));
    window->Edit2->setText(QStringLiteral("2026/12/31"));
    // The demo's first Riyadh sale has its voucher's PDF filed.
    const Record sale = installation.db()
                            .select(QStringLiteral("select top 1 ach_brn, ach_srl from vwQorAccTransHedDet where "
                                                   "acd_L1 = 3101 and acd_L2 = 1 and ach_dat >= '2026/01/01'"
                                                   " order by ach_dat, ach_brn, ach_typ, ach_num"))
                            .front();
    const QString folder = InstallDir + QStringLiteral("JVPic/") + sale.text(QStringLiteral("ach_brn")).trimmed();
    QDir().mkpath(folder);
    QFile(folder + u'/' + sale.text(QStringLiteral("ach_srl")).trimmed() + QStringLiteral(".pdf"))
        .open(QIODevice::WriteOnly);
    shoot(out, QStringLiteral("0-window"));
    // The trial balance window in both languages, beside it.
    if (QWidget* trialBalance = frame.openWindow(QStringLiteral("TFQorAccRepTrailBal"))) {
        auto* sub = qobject_cast<QMdiSubWindow*>(trialBalance->parentWidget());
        sub->resize(900, 620);
        sub->move(60, 20);
        shoot(out, QStringLiteral("0-trial-balance-en"));
        trialBalance->findChild<QPushButton*>(QStringLiteral("BitLang"))->click();
        shoot(out, QStringLiteral("0-trial-balance-ar"));
        sub->close();
    }

    window->BitPrn->click();
    auto instance = [window](int number) {
        return window->findChild<ReportEngine*>(QStringLiteral("Crpe%1").arg(number));
    };
    place(instance(1), 0);
    shoot(out, QStringLiteral("1-profit-and-loss"));
    if (!instance(1)->preview() || !clickItem(instance(1), QStringLiteral("3101"), ItemStyle::GroupHead)) {
        qWarning("%s", qPrintable(messages.texts().join(u'\n')));
        return 1;
    }
    place(instance(2), 1);
    shoot(out, QStringLiteral("2-trial-balance"));
    if (!clickItem(instance(2), QStringLiteral("3101-1"), ItemStyle::GroupHead))
        return 1;
    place(instance(3), 2);
    shoot(out, QStringLiteral("3-statement"));
    // The first line of the period in the statement: its date cell.
    const PageItem* line = nullptr;
    for (const PageItem& item : instance(3)->document()->page(0).items)
        if (item.style == ItemStyle::Detail && item.drill) {
            line = &item;
            break;
        }
    if (!line)
        return 1;
    QTest::mouseClick(instance(3)->preview()->findChild<ReportPageView*>(), Qt::LeftButton, {},
                      instance(3)->preview()->findChild<ReportPageView*>()->pointFor(line->rect.center()));
    place(instance(4), 3);
    shoot(out, QStringLiteral("4-voucher"));
    for (const PageItem& item : instance(4)->document()->page(0).items)
        if (item.style == ItemStyle::Detail && item.drill) {
            auto* view = instance(4)->preview()->findChild<ReportPageView*>();
            QTest::mouseClick(view, Qt::LeftButton, {}, view->pointFor(item.rect.center()));
            break;
        }
    qInfo("formulas:\n 2: %s\n 3: %s\n 4: %s\nattachment opened: %s", qPrintable(instance(2)->selectionFormula()),
          qPrintable(instance(3)->selectionFormula()), qPrintable(instance(4)->selectionFormula()),
          qPrintable(desktop.opened));
    for (const QString& text : messages.texts())
        qWarning("box: %s", qPrintable(text));
    installDesktopService(nullptr);
    return desktop.opened.isEmpty() ? 1 : 0;
}
