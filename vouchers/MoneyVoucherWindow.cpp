/*
 * Builds the shared window for money received or paid from one MoneyVoucherDeclaration. The header
 * fields are added in the column order of the header insert, and the cheque fields are added only
 * when the declaration has a cheque. The widgets are then placed on the grid, chained for Enter,
 * and topped off with the F10 print panel. printChoice later reads that panel's radio buttons back
 * into the VoucherPrintChoice that printing uses. The declaration's printKind is kept so that
 * printKind() can answer for the window.
 */
#include "MoneyVoucherWindow.h"

#include "Bilingual.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

TMoneyVoucherWindow::TMoneyVoucherWindow(const MoneyVoucherDeclaration& declared, QWidget* parent)
    : VoucherWindow(declared.objectName, declared.englishCaption, declared.arabicCaption, *declared.declaration,
                    parent),
      m_printKind(declared.printKind)
{
    // The field order is the column order of the header insert.
    addSerialField(false);
    addBranchField();
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCounterField(declared.cheque ? CounterSource::banks() : CounterSource::cashTypes());
    addAmountField();
    addSerialKeyField();
    addPersonField(declared.personEnglish, declared.personArabic, declared.personMissing);
    addTypeField(true);
    // The cheque number, drawn-to and cheque date fields come last because they sit at the end of
    // the header insert. Only a cheque window adds them, and only a window that declares drawnTo
    // adds the drawn-to field.
    if (declared.cheque) {
        addChequeNumberField();
        if (declared.drawnTo)
            addDrawnToField();
        addChequeDateField();
    }

    // The arguments are the widget, its row, its column and an optional span. Rows 0 to 3 are
    // fixed for every money window.
    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit3, 1, 0);
    placeField(Edit4, 1, 1);
    placeField(Edit6, 2, 0, 2);
    placeField(Edit11, 3, 0);
    placeField(Edit10, 3, 1);
    // The variable rows start at 4, so each cheque row pushes the amount and the later fields down
    // by one.
    int row = 4;
    // Enter runs from the date through the fields in this order into the lines.
    QList<QWidget*> enterChain{Edit4, Edit6, Edit11, Edit10};
    // The cheque number and cheque date share one row, and the drawn-to field takes a full-width
    // row of its own. In the Enter chain the cheque number comes first, then drawn-to, then the
    // date, even though the date was placed on the number's row.
    if (declared.cheque) {
        placeField(Edit5, row, 0);
        placeField(Edit13, row++, 1);
        enterChain << Edit5;
        if (declared.drawnTo) {
            placeField(Edit12, row++, 0, 2);
            enterChain << Edit12;
        }
        enterChain << Edit13;
    }
    placeField(Edit7, row++, 0);
    placeField(Edit8, row++, 0, 2);
    placeField(Edit9, row++, 0, 2);
    enterChain << Edit7 << Edit8 << Edit9;
    // The print panel spans four columns on the row after the last field.
    fieldsLayout()->addWidget(buildPrintChoice(declared), row, 0, 1, 4);
    addLines(sideColumns());
    addLinesCaption(declared.linesEnglish, declared.linesArabic);
    enterByVoucherKey(Edit4);
    // The grid closes the chain, so Enter from the last header field moves into the lines.
    setEnterChain(enterChain << DBGrid1);
}

// What F10 prints: the voucher, its journal voucher (the default), or a cheque form.
QWidget* TMoneyVoucherWindow::buildPrintChoice(const MoneyVoucherDeclaration& declared)
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* row = new QHBoxLayout(panel);
    // Each button is appended to m_printButtons as it is built. The fixed order is 0 for Print
    // Voucher, 1 for Print JV, and 2 onward for the cheque forms, and printChoice relies on these
    // indices.
    const auto add = [&](const QString& name, const QString& english, const QString& arabic) {
        auto* button = new QRadioButton(panel);
        button->setObjectName(name);
        setBilingualText(button, english, arabic);
        row->addWidget(button);
        m_printButtons << button;
    };
    add(QStringLiteral("RadioButton1"), QStringLiteral("Print Voucher"), declared.printVoucherArabic);
    add(QStringLiteral("RadioButton2"), QStringLiteral("Print JV"), QString::fromUtf8("طباعة قيد"));
    if (declared.chequeForms)
        for (int form = 1; form <= 8; ++form) {
            add(QStringLiteral("RadioButton%1").arg(form + 2), QString::number(form), QString());
            // The form number is kept in the "Tag" property, and printChoice converts it back with
            // toInt. For example, the button "RadioButton5" carries form 3.
            m_printButtons.last()->setProperty("Tag", form);
        }
    row->addStretch(1);
    // Print JV starts checked, so a window whose user never touches the panel prints the journal
    // voucher.
    m_printButtons.at(1)->setChecked(true);
    return panel;
}

VoucherPrintChoice TMoneyVoucherWindow::printChoice() const
{
    // When the window has no cheque forms, mid(2) is empty and the loop is skipped. Any state
    // other than "voucher" or a checked form therefore falls through to the journal voucher.
    if (m_printButtons.at(0)->isChecked())
        return VoucherPrintChoice::voucher();
    for (QRadioButton* button : m_printButtons.mid(2))
        if (button->isChecked())
            return VoucherPrintChoice::cheque(button->property("Tag").toInt());
    return VoucherPrintChoice::journalVoucher();
}
