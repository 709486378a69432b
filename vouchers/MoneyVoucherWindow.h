#pragma once
// The four windows that record money received or paid: one layout and one Enter chain, with
// what each declares apart (its store declaration, cash box or bank, the person's label, the
// side its lines post to, and whether a cheque is drawn).
#include "VoucherWindow.h"

class QRadioButton;

// Where a receipt's or payment's own account comes from: a cash type or a bank, each row of
// which names the account the counter line posts to.
struct CounterSource {
    QString table;  // QorAccCashTypes
    QString prefix; // cas: cas_num, cas_arb, cas_eng, cas_L1 ... cas_L4
    QString english, arabic;
    QString errorMessage;

    static CounterSource cashTypes();
    static CounterSource banks();
};

struct MoneyVoucherDeclaration {
    QString objectName;
    QString englishCaption, arabicCaption;
    const VoucherDeclaration* declaration = nullptr;
    bool cheque = false; // a bank and the cheque's number and date, else a cash type
    const VoucherKind* printKind = &voucherKinds::cashReceipt;
    QString printVoucherArabic; // the caption of "Print Voucher" in Arabic (receipt or payment)
    bool chequeForms = false;   // the cheque issue prints any of the eight cheque forms
    bool drawnTo = false;       // the cheque receipt also names who the cheque is drawn on
    QString personEnglish, personArabic, personMissing;
    QString linesEnglish, linesArabic;
};

class TMoneyVoucherWindow : public VoucherWindow {
    Q_OBJECT
public:
    TMoneyVoucherWindow(const MoneyVoucherDeclaration& declared, QWidget* parent = nullptr);

    // One typed amount spread over one side of the lines. Edit6 here is the person paid or
    // paying (it hides the journal windows' difference of the totals, which these lack).
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr,
              *Edit13 = nullptr, *EditTot = nullptr;
    QLabel* LabCas = nullptr;

    Amount sideTotal() const { return m_sideTotal; }
    // The amount field as typed; 0 while it holds no valid amount.
    Amount typedAmount() const;
    const AccountParts& counterAccount() const { return m_counterAccount; }

    // ---- checks (VoucherMoneyFields.cpp); each shows its own message and says whether it passed
    bool checkPerson();
    bool checkAmount();
    bool checkCounterAccount(); // the cash type or bank, its name and its posting account
    bool checkChequeDate();
    void recomputeTotals(bool dropUnfinishedLine = true) override;

protected:
    bool saveChecks() override { return moneyVoucherChecks(true); }
    bool editChecks() override { return moneyVoucherChecks(false); }
    Amount headerAmount() const override { return typedAmount(); }
    VoucherDraft draft() const override;
    void lookUpHeaderNames() override;
    void addTotals(QHBoxLayout* bottom) override;
    const VoucherKind& printKind() const override { return *m_printKind; }
    VoucherPrintChoice printChoice() const override;

private:
    QWidget* buildPrintChoice(const MoneyVoucherDeclaration& declared);
    // ---- building (VoucherMoneyFields.cpp): the person, the cash type or bank, the amount,
    // the cheque fields
    QLineEdit* addPersonField(const QString& english, const QString& arabic, const QString& missingMessage);
    QLineEdit* addCounterField(const CounterSource& source);
    QLineEdit* addAmountField();
    QLineEdit* addChequeNumberField();
    QLineEdit* addDrawnToField();
    QLineEdit* addChequeDateField();
    // The nine columns of a receipt or payment: the account, one amount on the declaration's
    // side, the note number and the note.
    QList<GridColumn> sideColumns();
    // The caption above the grid ("Credit Accounts"), once the grid is there.
    void addLinesCaption(const QString& english, const QString& arabic);
    void pickCounter();
    // The header checks of a receipt or payment; a save also takes the typed keys.
    bool moneyVoucherChecks(bool saving);
    // Entering the amount column of a line without amount proposes what is still to spread.
    void proposeRemainder(int row, int gridColumn);

    const VoucherKind* m_printKind;
    QList<QRadioButton*> m_printButtons; // Print Voucher, Print JV, then the cheque forms 1 ... 8
    Amount m_sideTotal;
    AccountParts m_counterAccount;
    CounterSource m_counterSource;
    QString m_personMessage;
};
