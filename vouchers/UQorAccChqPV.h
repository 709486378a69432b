#pragma once
// A cheque issued: the typed lines are debited, the bank's account is credited as the last
// line.
#include "VoucherWindow.h"

class TFQorAccChqPV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccChqPV(QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
};
