#pragma once
// The audit trail report: every logged write of a period, restricted to a range of branches
// and to one user; a click on a voucher's line opens the voucher.
#include "ReportWindow.h"

class TFQorAccRepAudit : public ReportWindow {
    Q_OBJECT
public:
    static QString view() { return QStringLiteral("vwQorAudit"); }

    explicit TFQorAccRepAudit(QWidget* parent = nullptr);

    QLineEdit* EditUser; // who wrote, as the log names them; blank: everyone

protected:
    bool checkAll() override;
    QString composeFormula(const ReportPeriod& period) const override;
    QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const override;
};
