#pragma once
// Journal voucher reports: the vouchers of a period in full or as a summary, restricted by
// ranges of branch, voucher type, JV serial and voucher number.
#include "ReportWindow.h"

class TFQorAccRepJVs : public ReportWindow {
    Q_OBJECT
public:
    explicit TFQorAccRepJVs(QWidget* parent = nullptr);

    bool checkSerials();
    bool checkVoucherNumbers();

protected:
    bool checkAll() override;
    QString composeFormula(const ReportPeriod& period) const override;
    QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const override;
};
