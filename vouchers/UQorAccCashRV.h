#pragma once
// Money received in cash: the cash type's account is debited as line 1, the typed lines
// are credited.
#include "MoneyVoucherWindow.h"

class TFQorAccCashRV : public TMoneyVoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccCashRV(QWidget* parent = nullptr);
};
