#pragma once
// The journal voucher window: any voucher type above 0, a serial the user may type, the lines
// balanced debit against credit.
#include "VoucherWindow.h"

class TFQorAccJV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccJV(QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override;
    bool editChecks() override;
};
