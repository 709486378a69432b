#include "UQorAccCashPV.h"

TFQorAccCashPV::TFQorAccCashPV(QWidget* parent)
    : VoucherWindow(QStringLiteral("FQorAccCashPV"), QStringLiteral("Cash Payment Voucher"), QString::fromUtf8("سند صرف نقدي"),
                    vouchers::cashPayment, parent)
{
    // The field order is the column order of the header insert.
    addSerialField(false);
    addBranchField();
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCounterField(CounterSource::cashTypes());
    addAmountField();
    addSerialKeyField();
    addPersonField(QStringLiteral("Pay to"), QString::fromUtf8("ادفعـو الى"),
                   QString::fromUtf8("Enter Pay to\rيجب ادخال ادفعو الى"));
    addTypeField(true);

    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit3, 1, 0);
    placeField(Edit4, 1, 1);
    placeField(Edit6, 2, 0, 2);
    placeField(Edit11, 3, 0);
    placeField(Edit10, 3, 1);
    placeField(Edit7, 4, 0);
    placeField(Edit8, 5, 0, 2);
    placeField(Edit9, 6, 0, 2);
    addLines(sideColumns());
    addLinesCaption(QStringLiteral("Debit Accounts"), QString::fromUtf8("حسـاب مدين"));
}

void TFQorAccCashPV::enterPressed(QLineEdit* edit)
{
    if (!enterVoucherKeyField(edit, Edit4))
        enterAlongChain(edit, {Edit4, Edit6, Edit11, Edit10, Edit7, Edit8, Edit9});
}
