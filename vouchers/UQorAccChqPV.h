#pragma once
// A cheque issued: the typed lines are debited, the bank's account is credited as the last
// line.
#include "MoneyVoucherWindow.h"

class TFQorAccChqPV : public TMoneyVoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccChqPV(QWidget* parent = nullptr);
};
