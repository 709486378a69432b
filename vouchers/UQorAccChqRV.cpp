/*
 * Sets up the cheque receipt window entirely through the settings its constructor passes to
 * `TMoneyVoucherWindow`. It turns on the cheque fields and the drawn-to field but has no cheque
 * forms. It uses the cheque receipt declaration and print kind, plus bilingual captions for the
 * payer and the credit lines.
 */
#include "UQorAccChqRV.h"

// `drawnTo` is set here only, of the four money windows in this document.
TFQorAccChqRV::TFQorAccChqRV(QWidget* parent)
    : TMoneyVoucherWindow({.objectName = QStringLiteral("FQorAccChqRV"),
                           .englishCaption = QStringLiteral("Cheque Receipt Voucher"),
                           .arabicCaption = QString::fromUtf8("سند قبض شيك"),
                           .declaration = &vouchers::chequeReceipt,
                           .cheque = true,
                           .printKind = &voucherKinds::chequeReceipt,
                           .printVoucherArabic = QString::fromUtf8("طباعة سند قبض"),
                           .chequeForms = false,
                           .drawnTo = true,
                           .personEnglish = QStringLiteral("Received from"),
                           .personArabic = QString::fromUtf8("استلمنــا من"),
                           .personMissing = QString::fromUtf8("Enter Received from\rيجب ادخال استلمنا من"),
                           .linesEnglish = QStringLiteral("Credit Accounts"),
                           .linesArabic = QString::fromUtf8("حسـاب دائن")},
                          parent)
{}
