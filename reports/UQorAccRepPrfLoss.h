#pragma once
// Profit and loss: the revenues (3000s) and expenses (4000s) of a period, optionally restricted
// to branches; from its preview a click reaches a trial balance of the group, the statement of
// an account, the voucher and its attachment.
#include "ReportWindow.h"

class TFQorAccRepPrfLoss : public ReportWindow {
    Q_OBJECT
public:
    explicit TFQorAccRepPrfLoss(QWidget* parent = nullptr);

protected:
    bool checkAll() override;
    QString composeFormula(const ReportPeriod& period) const override;
    QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const override;
};
