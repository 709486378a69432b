#include "VoucherWindows.h"

#include "UQorAccCashPV.h"
#include "UQorAccCashRV.h"
#include "UQorAccChqPV.h"
#include "UQorAccChqRV.h"
#include "UQorAccJV.h"
#include "UQorAccMain.h"
#include "UQorAccOpnVchr.h"

void registerVoucherWindows()
{
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccJV"), [](TFQorAccMain*) { return new TFQorAccJV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccCashRV"), [](TFQorAccMain*) { return new TFQorAccCashRV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccChqRV"), [](TFQorAccMain*) { return new TFQorAccChqRV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccCashPV"), [](TFQorAccMain*) { return new TFQorAccCashPV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccChqPV"), [](TFQorAccMain*) { return new TFQorAccChqPV; });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorAccOpnVchr"), [](TFQorAccMain*) { return new TFQorAccOpnVchr; });
}
