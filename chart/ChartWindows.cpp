/*
 * Registers with the main window a factory that creates a new chart window under its name.
 */
#include "ChartWindows.h"

#include "UQorAccChart.h"
#include "UQorAccMain.h"

void registerChartWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccChart"), [](TFQorAccMain*) { return new TFQorAccChart; });
}
