#pragma once
#include "AccountMasterWindow.h"

// Banks, each tied to the account that cheque vouchers post for it.
class TFQorBanks : public TAccountMasterWindow {
    Q_OBJECT
public:
    explicit TFQorBanks(QWidget* parent = nullptr);
};
