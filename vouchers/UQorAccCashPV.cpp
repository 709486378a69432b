/*
 * Sets up the cash payment window entirely through the settings its constructor passes to
 * `TMoneyVoucherWindow`. It has no cheque fields, no cheque forms and no drawn-to field. It uses
 * the cash payment declaration and print kind, plus bilingual captions for the payee and the debit
 * lines.
 */
#include "UQorAccCashPV.h"

// `personMissing` joins the English and Arabic texts with a carriage return, as every bilingual
// message in these windows does.
TFQorAccCashPV::TFQorAccCashPV(QWidget* parent)
    : TMoneyVoucherWindow({.objectName = QStringLiteral("FQorAccCashPV"),
                           .englishCaption = QStringLiteral("Cash Payment Voucher"),
                           .arabicCaption = QString::fromUtf8("سند صرف نقدي"),
                           .declaration = &vouchers::cashPayment,
                           .cheque = false,
                           .printKind = &voucherKinds::cashPayment,
                           .printVoucherArabic = QString::fromUtf8("طباعة سند صرف"),
                           .chequeForms = false,
                           .drawnTo = false,
                           .personEnglish = QStringLiteral("Pay to"),
                           .personArabic = QString::fromUtf8("ادفعـو الى"),
                           .personMissing = QString::fromUtf8("Enter Pay to\rيجب ادخال ادفعو الى"),
                           .linesEnglish = QStringLiteral("Debit Accounts"),
                           .linesArabic = QString::fromUtf8("حسـاب مدين")},
                          parent)
{}
