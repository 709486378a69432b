#pragma once
// Money paid in cash: the typed lines are debited, the cash type's account is credited as
// the last line.
#include "VoucherWindow.h"

class TFQorAccCashPV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccCashPV(QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
};
