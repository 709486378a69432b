#include "UQorAccJV.h"

#include "SqlLiteral.h"

TFQorAccJV::TFQorAccJV(QWidget* parent)
    : VoucherWindow(QStringLiteral("FQorAccJV"), QStringLiteral("Daily Journal Voucher"), QString::fromUtf8("قيد يومية"),
                    vouchers::journal, parent)
{
    // The field order is the column order of the header insert.
    addSerialField(true);
    addBranchField();
    addTypeField(false);
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCreditTotalField();
    addSerialKeyField();

    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit2, 1, 0);
    placeField(Edit3, 1, 1);
    placeField(Edit4, 2, 0);
    placeField(Edit7, 2, 1);
    placeField(Edit8, 3, 0, 2);
    placeField(Edit9, 4, 0, 2);
    addLines(journalColumns());
}

// Enter by mode: in Insert each field runs its check; in Browse the branch and the serial go to
// the voucher nearest before them in serial order.
void TFQorAccJV::enterPressed(QLineEdit* edit)
{
    const bool inserting = mode() == insertMode();
    const bool browsing = mode() == browseMode();
    if (edit == Edit1) {
        if (browsing && Edit1->text().trimmed() != CurrentKeys[1])
            goTo(sql::pad(Edit1->text().trimmed(), 4) + QStringLiteral("000000000"), true);
        else if (!inserting || checkBranch())
            Edit2->setFocus();
    } else if (edit == Edit2) {
        if (!inserting) {
            Edit3->setFocus();
        } else if (checkType()) {
            proposeNumber();
            Edit3->setFocus();
        }
    } else if (edit == Edit3) {
        if (!inserting || checkVoucherKey())
            Edit4->setFocus();
    } else if (edit == EditSrl) {
        if (!inserting)
            goTo(sql::pad(Edit1->text().trimmed(), 4) + sql::pad(EditSrl->text().trimmed(), 9), true);
        else if (checkSerial())
            Edit7->setFocus();
    } else if (edit == Edit4) {
        if (checkDate())
            Edit7->setFocus();
    } else if (edit == Edit7) {
        if (checkDescription(inserting))
            Edit8->setFocus();
    } else if (edit == Edit8) {
        Edit9->setFocus();
    } else if (edit == Edit9) {
        DBGrid1->setFocus();
    } else {
        VoucherWindow::enterPressed(edit);
    }
}

bool TFQorAccJV::saveChecks()
{
    if (!checkBranch() || !checkType() || !checkSerial())
        return false;
    // A blank serial stays blank here: the store takes the branch's next one inside the save.
    if (!checkVoucherKey()) {
        Edit3->setFocus();
        return false;
    }
    takeTypedKeys();
    return checkDate() && checkDescription(false);
}

bool TFQorAccJV::editChecks()
{
    return checkBranch() && checkType() && checkDate() && checkDescription(false);
}
