#pragma once
#include "AccountMasterWindow.h"

// Cash types, each tied to the account that cash vouchers post for it.
class TFQorCashTypes : public TAccountMasterWindow {
    Q_OBJECT
public:
    explicit TFQorCashTypes(QWidget* parent = nullptr);
};
