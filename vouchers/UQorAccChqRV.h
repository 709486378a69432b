#pragma once
// A cheque received: the bank's account is debited as line 1, the typed lines are credited.
#include "VoucherWindow.h"

class TFQorAccChqRV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccChqRV(QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
};
