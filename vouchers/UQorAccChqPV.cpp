/*
 * Sets up the cheque issue window entirely through the settings its constructor passes to
 * `TMoneyVoucherWindow`. It turns on the cheque fields and cheque forms but leaves out the
 * drawn-to field. It uses the cheque issue declaration and print kind, plus bilingual captions for
 * the person and lines.
 */
#include "UQorAccChqPV.h"

// `chequeForms` is set here only, of the four money windows in this document.
TFQorAccChqPV::TFQorAccChqPV(QWidget* parent)
    : TMoneyVoucherWindow({.objectName = QStringLiteral("FQorAccChqPV"),
                           .englishCaption = QStringLiteral("Cheque Issue"),
                           .arabicCaption = QString::fromUtf8("أصدار شيك"),
                           .declaration = &vouchers::chequeIssue,
                           .cheque = true,
                           .printKind = &voucherKinds::chequeIssue,
                           .printVoucherArabic = QString::fromUtf8("طباعة سند صرف"),
                           .chequeForms = true,
                           .drawnTo = false,
                           .personEnglish = QStringLiteral("Received from"),
                           .personArabic = QString::fromUtf8("استلمنــا من"),
                           .personMissing = QString::fromUtf8("Enter Received from\rيجب ادخال استلمنا من"),
                           .linesEnglish = QStringLiteral("Credit Accounts"),
                           .linesArabic = QString::fromUtf8("حسـاب دائن")},
                          parent)
{}
