/*
 * Declares the banks master: the account master window reads and saves it through the table, the
 * bnk column prefix, the two captions and messages, the voucher column and the report template
 * given here.
 */
#include "UQorBanks.h"

// The prefix bnk gives the columns bnk_key, bnk_num, bnk_arb and bnk_eng; nameLength and
// customPrintFallsBack keep their defaults of 50 and true.
TFQorBanks::TFQorBanks(QWidget* parent)
    : TAccountMasterWindow({.objectName = QStringLiteral("FQorBanks"),
                            .englishCaption = QStringLiteral("Banks"),
                            .arabicCaption = QString::fromUtf8("البنوك"),
                            .table = QStringLiteral("QorAccBanks"),
                            .columnPrefix = QStringLiteral("bnk"),
                            .numberError = QString::fromUtf8("Bank Number Error \rرقم البنك خطأ"),
                            .nameError = QString::fromUtf8("Bank Name Error \rاسم البنك خطأ"),
                            .voucherColumn = QStringLiteral("ach_bnknum"),
                            .reportFile = QStringLiteral("QorBanks.rpt")},
                           parent)
{}
