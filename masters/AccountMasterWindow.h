#pragma once
// A master list whose records are each tied to one detail account of the chart (banks, cash
// types): the master window with the linked account, checked whenever it is typed, saved,
// changed or shown.
#include "MasterWindow.h"

class QLabel;

class TAccountMasterWindow : public TMasterWindow {
    Q_OBJECT
public:
    // `prefix` names the columns: prefix_acc holds the account as typed, prefix_L1 ... _L4 its parts.
    TAccountMasterWindow(MasterDeclaration declaration, QWidget* parent = nullptr);

    QLineEdit *Edit4, *EdL1, *EdL2, *EdL3, *EdL4;
    QLabel* LabAcc;
    QToolButton* BitBtn1;

    bool accountCheck();

protected:
    bool checkOwnFields() override { return accountCheck(); }
    void recordShown() override { accountCheck(); }
};
