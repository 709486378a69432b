#pragma once
// The four windows that record money received or paid: one layout and one Enter chain, with
// what each declares apart (its store declaration, cash box or bank, the person's label, the
// side its lines post to, and whether a cheque is drawn).
#include "VoucherWindow.h"

class QRadioButton;

struct MoneyVoucherDeclaration {
    QString objectName;
    QString englishCaption, arabicCaption;
    const VoucherDeclaration* declaration = nullptr;
    bool cheque = false;            // a bank and the cheque's number and date, else a cash type
    const VoucherKind* printKind = &voucherKinds::cashReceipt;
    QString printVoucherArabic;     // the caption of "Print Voucher" in Arabic (receipt or payment)
    bool chequeForms = false;       // the cheque issue prints any of the eight cheque forms
    bool drawnTo = false;           // the cheque receipt also names who the cheque is drawn on
    QString personEnglish, personArabic, personMissing;
    QString linesEnglish, linesArabic;
};

class TMoneyVoucherWindow : public VoucherWindow {
    Q_OBJECT
public:
    TMoneyVoucherWindow(const MoneyVoucherDeclaration& declared, QWidget* parent = nullptr);

protected:
    void enterPressed(QLineEdit* edit) override;
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
    const VoucherKind& printKind() const override { return *m_printKind; }
    VoucherPrintChoice printChoice() const override;

private:
    QWidget* buildPrintChoice(const MoneyVoucherDeclaration& declared);

    QList<QLineEdit*> m_enterChain;
    const VoucherKind* m_printKind;
    QList<QRadioButton*> m_printButtons;   // Print Voucher, Print JV, then the cheque forms 1 ... 8
};
