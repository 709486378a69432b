// How many connections one running program holds on the server: the main window, one journal
// window and one report shown in its preview, on a demo installation. Run with the test server's
// settings in the environment (README: "To run tests on a server while working"):
//   build/tests/connection_count
#include "Globals.h"
#include "MessageRecorder.h"
#include "ReportRunner.h"
#include "ReportWindows.h"
#include "Store.h"
#include "TestInstallation.h"
#include "UQorAccMain.h"
#include "UQorAccRepPrfLoss.h"
#include "VoucherWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The program's sessions on the book's database, leaving out the one asking.
int sessionsOnBook(const BookInstallation& installation)
{
    Connection counter(QStringLiteral("connection-counter"));
    counter.setConnectionText(installation.connectionText());
    return counter
        .scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                               " and pid <> pg_backend_pid()"))
        .toInt();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QorApplication app(argc, argv);
    if (!BookInstallation::onServer()) {
        qWarning("connection_count counts sessions on a server: set QOR_TEST_SERVER_HOST, _PORT and _USER");
        return 2;
    }
    TestInstallation installation(TestInstallation::Demo);
    registerVoucherWindows();
    registerReportWindows();
    installReportEngine();
    MessageRecorder messages; // a box would wait for a click no one gives
    TFQorAccMain frame;
    installation.startUp();
    frame.FormShow();
    frame.show();
    QTest::qWait(200);
    qInfo("main window: %d", sessionsOnBook(installation));
    frame.openWindow(QStringLiteral("TFQorAccJV"));
    QTest::qWait(200);
    qInfo("+ journal window: %d", sessionsOnBook(installation));
    SavedDateFormat = QStringLiteral("yyyy/MM/dd");
    auto* report = qobject_cast<TFQorAccRepPrfLoss*>(frame.openWindow(QStringLiteral("TFQorAccRepPrfLoss")));
    report->Edit1->setText(QStringLiteral("2026/01/01"));
    report->Edit2->setText(QStringLiteral("2026/12/31"));
    report->BitPrn->click();
    QTest::qWait(500);
    qInfo("+ profit and loss in its preview: %d", sessionsOnBook(installation));
    for (const QString& text : messages.texts())
        qWarning("a box said: %s", qPrintable(text));
    return messages.texts().isEmpty() ? 0 : 1;
}
