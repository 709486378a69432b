/*
 * Declares the cash types master, handled like banks by the account master window; only the table,
 * the cas prefix, the texts, the voucher column ach_castyp and the template differ.
 */
#include "UQorCashTypes.h"

// The columns read are cas_key, cas_num, cas_arb and cas_eng; names stay limited to the default 50
// characters, and a missing English custom template falls back to the Arabic one.
TFQorCashTypes::TFQorCashTypes(QWidget* parent)
    : TAccountMasterWindow({.objectName = QStringLiteral("FQorCashTypes"),
                            .englishCaption = QStringLiteral("Cash Types"),
                            .arabicCaption = QString::fromUtf8("أنواع النقدية"),
                            .table = QStringLiteral("QorAccCashTypes"),
                            .columnPrefix = QStringLiteral("cas"),
                            .numberError = QString::fromUtf8("Cash Type Number Error \rرقم النوع النقدية خطأ"),
                            .nameError = QString::fromUtf8("Cash Type Name Error \rاسم النوع النقدية خطأ"),
                            .voucherColumn = QStringLiteral("ach_castyp"),
                            .reportFile = QStringLiteral("QorCashTypes.rpt")},
                           parent)
{}
