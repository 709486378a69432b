// Pictures of the program as a user sees it, for looking at by eye: the main window with a
// child window open, in English and in Arabic, on a demo installation.
//   xvfb-run -a -s "-screen 0 1400x900x24" build/tests/tools/window_shots OUT_FOLDER [CLASS ...]
#include "ChartWindows.h"
#include "Globals.h"
#include "MasterWindows.h"
#include "Messages.h"
#include "ReportWindows.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "VoucherWindows.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTest>

int main(int argc, char** argv)
{
    QorApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        qWarning("usage: window_shots OUT_FOLDER [WINDOW_CLASS ...]");
        return 2;
    }
    const QDir out(arguments.first());
    out.mkpath(QStringLiteral("."));
    QStringList classes = arguments.mid(1);
    if (classes.isEmpty())
        classes = {QStringLiteral("TFQorBranch"), QStringLiteral("TFQorBanks"), QStringLiteral("TFQorAccChart")};

    TestInstallation installation(TestInstallation::Demo);
    registerMasterWindows();
    registerChartWindows();
    registerVoucherWindows();
    registerReportWindows();
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        for (const QString& windowClass : classes) {
            TFQorAccMain frame;
            installation.startUp();
            frame.FormShow();
            if (language == QLatin1String("ar"))
                frame.N1Click();
            frame.resize(1300, 820);
            frame.show();
            if (!QTest::qWaitForWindowExposed(&frame))
                qWarning("the window was never shown; the picture may be empty");
            QWidget* child = frame.openWindow(windowClass);
            if (auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr)
                sub->showMaximized();
            QTest::qWait(300);
            const QString file = out.filePath(windowClass + u'-' + language + QStringLiteral(".png"));
            frame.grab().save(file);
            qInfo("%s", qPrintable(file));
        }
    }
    return 0;
}
