#include "UQorAccChqRV.h"

TFQorAccChqRV::TFQorAccChqRV(QWidget* parent)
    : VoucherWindow(QStringLiteral("FQorAccChqRV"), QStringLiteral("Cheque Receipt Voucher"), QString::fromUtf8("سند قبض شيك"),
                    vouchers::chequeReceipt, parent)
{
    // The field order is the column order of the header insert.
    addSerialField(false);
    addBranchField();
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCounterField(CounterSource::banks());
    addAmountField();
    addSerialKeyField();
    addPersonField(QStringLiteral("Received from"), QString::fromUtf8("استلمنــا من"),
                   QString::fromUtf8("Enter Received from\rيجب ادخال استلمنا من"));
    addTypeField(true);
    addChequeNumberField();
    addDrawnToField();
    addChequeDateField();

    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit3, 1, 0);
    placeField(Edit4, 1, 1);
    placeField(Edit6, 2, 0, 2);
    placeField(Edit11, 3, 0);
    placeField(Edit10, 3, 1);
    placeField(Edit5, 4, 0);
    placeField(Edit13, 4, 1);
    placeField(Edit12, 5, 0, 2);
    placeField(Edit7, 6, 0);
    placeField(Edit8, 7, 0, 2);
    placeField(Edit9, 8, 0, 2);
    addLines(sideColumns());
    addLinesCaption(QStringLiteral("Credit Accounts"), QString::fromUtf8("حسـاب دائن"));
}

void TFQorAccChqRV::enterPressed(QLineEdit* edit)
{
    if (!enterVoucherKeyField(edit, Edit4))
        enterAlongChain(edit, {Edit4, Edit6, Edit11, Edit10, Edit5, Edit12, Edit13, Edit7, Edit8, Edit9});
}
