/*
 * Registers a factory for each voucher kind's window with the main window, under that kind's
 * window class name, and one for the window closing the books. The table pairs kinds with windows,
 * so adding a kind takes one row.
 */
#include "VoucherWindows.h"

#include "UQorAccCashPV.h"
#include "UQorAccCashRV.h"
#include "UQorAccChqPV.h"
#include "UQorAccChqRV.h"
#include "UQorAccJV.h"
#include "UQorAccMain.h"
#include "UQorAccOpnVchr.h"
#include "UQorBooksClosed.h"
#include "VoucherKinds.h"

namespace {

// Each voucher kind with the window its menu entry opens.
struct VoucherWindowRow {
    const VoucherKind& kind;
    QWidget* (*open)();
};

// A template with no captures, so each window type yields a plain function pointer that fits the
// table's open field.
template <class Window> QWidget* make()
{
    return new Window;
}

const VoucherWindowRow voucherWindows[] = {
    {voucherKinds::cashReceipt, make<TFQorAccCashRV>}, {voucherKinds::chequeReceipt, make<TFQorAccChqRV>},
    {voucherKinds::cashPayment, make<TFQorAccCashPV>}, {voucherKinds::chequeIssue, make<TFQorAccChqPV>},
    {voucherKinds::journal, make<TFQorAccJV>},         {voucherKinds::opening, make<TFQorAccOpnVchr>},
};

} // namespace

void registerVoucherWindows()
{
    // Each registered factory ignores the main window it is passed and returns a newly made
    // window.
    for (const VoucherWindowRow& row : voucherWindows)
        TFQorAccMain::registerWindow(QLatin1String(row.kind.windowClass),
                                     [open = row.open](TFQorAccMain*) { return open(); });
    TFQorAccMain::registerWindow(QStringLiteral("TFQorBooksClosed"),
                                 [](TFQorAccMain*) -> QWidget* { return new TFQorBooksClosed; });
}
