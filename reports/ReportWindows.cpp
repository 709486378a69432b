/*
 * Makes the five report windows reachable from the main window. Each is registered under its class
 * name with a factory that ignores the main-window pointer it is passed and builds a new window of
 * that class with no parent.
 */
#include "ReportWindows.h"

#include "UQorAccMain.h"
#include "UQorAccRepAudit.h"
#include "UQorAccRepJVs.h"
#include "UQorAccRepPrfLoss.h"
#include "UQorAccRepSOAcc.h"
#include "UQorAccRepTrailBal.h"

void registerReportWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepJVs"), [](TFQorAccMain*) { return new TFQorAccRepJVs; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepSOAcc"),
                                 [](TFQorAccMain*) { return new TFQorAccRepSOAcc; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepTrailBal"),
                                 [](TFQorAccMain*) { return new TFQorAccRepTrailBal; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepPrfLoss"),
                                 [](TFQorAccMain*) { return new TFQorAccRepPrfLoss; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepAudit"),
                                 [](TFQorAccMain*) { return new TFQorAccRepAudit; });
}
