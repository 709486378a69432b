#pragma once
// Money received in cash: the cash type's account is debited as line 1, the typed lines
// are credited.
#include "VoucherWindow.h"

class TFQorAccCashRV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccCashRV(QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
};
