#pragma once
// The journal voucher window: any voucher type above 0, a serial the user may type, the lines
// balanced debit against credit.
#include "AttachmentActions.h"
#include "VoucherWindow.h"

class QPushButton;
class TFQorAccSrlBox;

class TFQorAccJV : public VoucherWindow {
    Q_OBJECT
public:
    explicit TFQorAccJV(QWidget* parent = nullptr);
    ~TFQorAccJV() override;

    QPushButton* RoundButton1 = nullptr; // change the serial
    QPushButton* RoundButton2 = nullptr; // the attached PDF, shown when there is one
    QPushButton* BitBtn6 = nullptr;      // the branch's attachment folder
    QPushButton* BitAttach = nullptr;    // "Attach PDF…" (Ctrl+F7): the shown voucher's PDF from a file

    void BitSearchClick() override;
    void RoundButton1Click();
    void RoundButton2Click();
    void BitBtn6Click();
    void BitAttachClick();
    static QString noVoucherShownMessage();
    TFQorAccSrlBox* serialBox() const { return m_serialBox; }

protected:
    bool saveChecks() override;
    bool editChecks() override;
    void recordShown() override;
    void setDefaults() override;

private:
    void addVoucherButtons();
    void declareEnterChain();
    bool branchEntered();
    bool typeEntered();
    bool serialEntered();
    // No stored voucher on the screen: nothing to re-serial or attach to.
    void hideVoucherButtons();
    void showAtNewSerial(const QString& serial, const QString& serialKey);

    bool m_voucherShown = false; // a stored voucher is on the screen, named by CurrentKeys
    AttachmentActions m_attachments;
    TFQorAccSrlBox* m_serialBox = nullptr;
};
