/*
 * Sets up the cash receipt window entirely through the settings its constructor passes to
 * `TMoneyVoucherWindow`. It has no cheque fields, no cheque forms and no drawn-to field. It uses
 * the cash receipt declaration and print kind, plus bilingual captions for the payer and the
 * credit lines.
 */
#include "UQorAccCashRV.h"

// `printVoucherArabic` is the caption of the print action, and the same text serves the cheque
// receipt window.
TFQorAccCashRV::TFQorAccCashRV(QWidget* parent)
    : TMoneyVoucherWindow({.objectName = QStringLiteral("FQorAccCashRV"),
                           .englishCaption = QStringLiteral("Cash Receipt Voucher"),
                           .arabicCaption = QString::fromUtf8("سند قبض نقدي"),
                           .declaration = &vouchers::cashReceipt,
                           .cheque = false,
                           .printKind = &voucherKinds::cashReceipt,
                           .printVoucherArabic = QString::fromUtf8("طباعة سند قبض"),
                           .chequeForms = false,
                           .drawnTo = false,
                           .personEnglish = QStringLiteral("Received from"),
                           .personArabic = QString::fromUtf8("استلمنــا من"),
                           .personMissing = QString::fromUtf8("Enter Received from\rيجب ادخال استلمنا من"),
                           .linesEnglish = QStringLiteral("Credit Accounts"),
                           .linesArabic = QString::fromUtf8("حسـاب دائن")},
                          parent)
{}
