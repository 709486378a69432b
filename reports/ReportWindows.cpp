#include "ReportWindows.h"

#include "UQorAccMain.h"
#include "UQorAccRepJVs.h"
#include "UQorAccRepSOAcc.h"

void registerReportWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepJVs"), [](TFQorAccMain*) { return new TFQorAccRepJVs; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccRepSOAcc"), [](TFQorAccMain*) { return new TFQorAccRepSOAcc; });
}
