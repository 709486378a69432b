#pragma once
// Trial balance: every account's balance up to a date, for all accounts, a level-1 or level-2
// group or one account's subtree, optionally restricted to branches, grouped down to a chosen
// level and optionally without zero balances.
#include "AccountParts.h"
#include "ReportWindow.h"

class QCheckBox;

class TFQorAccRepTrailBal : public ReportWindow {
    Q_OBJECT
public:
    explicit TFQorAccRepTrailBal(QWidget* parent = nullptr);

    QRadioButton* LRB(int number) const { return m_levels.value(number - 1); }
    QCheckBox* CheckBox1 = nullptr;

    bool checkAccount();
    // The account as the last check read it: a level prefix keeps all four parts 0.
    const AccountParts& accountParts() const { return m_account; }
    int groupLevel() const; // the tag of the checked level button

protected:
    bool checkAll() override;
    QString composeFormula(const ReportPeriod& period) const override;
    QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const override;

private:
    void addLevelChoice();
    bool checkLevelPrefix(const QString& prefix, const QString& code);

    QList<QRadioButton*> m_levels;
    AccountParts m_account;
};
