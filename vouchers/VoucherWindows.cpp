#include "VoucherWindows.h"

#include "UQorAccJV.h"
#include "UQorAccMain.h"

void registerVoucherWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccJV"), [](TFQorAccMain*) { return new TFQorAccJV; });
}
