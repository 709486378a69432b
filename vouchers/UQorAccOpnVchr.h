#pragma once
// The opening balances of a branch: vouchers of type 0 dated 1900/01/01, without serial or
// description, in which an account may appear once across all of the branch's opening vouchers.
#include "VoucherWindow.h"

class TFQorAccOpnVchr : public VoucherWindow {
    Q_OBJECT
public:
    static QString duplicateAccountMessage();
    static QDate openingDate() { return {1900, 1, 1}; }

    explicit TFQorAccOpnVchr(QWidget* parent = nullptr);

protected:
    void setDefaults() override;
    bool saveChecks() override;
    bool editChecks() override;
    void showInitialVoucher() override { firstRecord(); }
    const VoucherKind& printKind() const override { return voucherKinds::opening; }

private:
    LineCheck checkNotDuplicate(const AccountParts& account, int row);
};
