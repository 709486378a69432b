#pragma once
// A cheque received: the bank's account is debited as line 1, the typed lines are credited.
#include "MoneyVoucherWindow.h"

class TFQorAccChqRV : public TMoneyVoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccChqRV(QWidget* parent = nullptr);
};
