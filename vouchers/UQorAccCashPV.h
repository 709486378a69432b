#pragma once
// Money paid in cash: the typed lines are debited, the cash type's account is credited as
// the last line.
#include "MoneyVoucherWindow.h"

class TFQorAccCashPV : public TMoneyVoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccCashPV(QWidget* parent = nullptr);
};
