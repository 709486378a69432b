#pragma once
// Statement of account and balance confirmation: the movements of one account (or of every
// account) up to a date, optionally restricted to branches and voucher types.
#include "AccountParts.h"
#include "ReportWindow.h"

class TFQorAccRepSOAcc : public ReportWindow {
    Q_OBJECT
public:
    explicit TFQorAccRepSOAcc(QWidget* parent = nullptr);

    bool checkAccount();
    // The account as the last check read it; all parts 0 for every account.
    const AccountParts& accountParts() const { return m_account; }

protected:
    bool checkAll() override;
    QString composeFormula(const ReportPeriod& period) const override;
    QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const override;

private:
    AccountParts m_account;
};
