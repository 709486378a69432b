/*
 * Registers four master windows with the main window by class name, each with a factory that
 * builds it with no parent and ignores the main window it is handed.
 */
#include "MasterWindows.h"

#include "UQorAccMain.h"
#include "UQorBanks.h"
#include "UQorBranch.h"
#include "UQorCashTypes.h"
#include "UQorDescr.h"

void registerMasterWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBranch"), [](TFQorAccMain*) { return new TFQorBranch; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBanks"), [](TFQorAccMain*) { return new TFQorBanks; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorCashTypes"), [](TFQorAccMain*) { return new TFQorCashTypes; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorDescr"), [](TFQorAccMain*) { return new TFQorDescr; });
}
