#include "MoneyVoucherWindow.h"

TMoneyVoucherWindow::TMoneyVoucherWindow(const MoneyVoucherSpec& spec, QWidget* parent)
    : VoucherWindow(spec.objectName, spec.englishCaption, spec.arabicCaption, *spec.declaration, parent)
{
    // The field order is the column order of the header insert.
    addSerialField(false);
    addBranchField();
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCounterField(spec.cheque ? CounterSource::banks() : CounterSource::cashTypes());
    addAmountField();
    addSerialKeyField();
    addPersonField(spec.personEnglish, spec.personArabic, spec.personMissing);
    addTypeField(true);
    if (spec.cheque) {
        addChequeNumberField();
        if (spec.drawnTo)
            addDrawnToField();
        addChequeDateField();
    }

    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit3, 1, 0);
    placeField(Edit4, 1, 1);
    placeField(Edit6, 2, 0, 2);
    placeField(Edit11, 3, 0);
    placeField(Edit10, 3, 1);
    int row = 4;
    m_enterChain = {Edit4, Edit6, Edit11, Edit10};
    if (spec.cheque) {
        placeField(Edit5, row, 0);
        placeField(Edit13, row++, 1);
        m_enterChain << Edit5;
        if (spec.drawnTo) {
            placeField(Edit12, row++, 0, 2);
            m_enterChain << Edit12;
        }
        m_enterChain << Edit13;
    }
    placeField(Edit7, row++, 0);
    placeField(Edit8, row++, 0, 2);
    placeField(Edit9, row, 0, 2);
    m_enterChain << Edit7 << Edit8 << Edit9;
    addLines(sideColumns());
    addLinesCaption(spec.linesEnglish, spec.linesArabic);
}

void TMoneyVoucherWindow::enterPressed(QLineEdit* edit)
{
    if (!enterVoucherKeyField(edit, Edit4))
        enterAlongChain(edit, m_enterChain);
}
