#include "MasterWindows.h"

#include "UQorAccMain.h"
#include "UQorBranch.h"

void registerMasterWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBranch"), [](TFQorAccMain*) { return new TFQorBranch; });
}
