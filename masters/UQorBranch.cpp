/*
 * Declares the branches master for the plain master window, which needs nothing beyond the table,
 * captions, messages, voucher column and template named here.
 */
#include "UQorBranch.h"

// The prefix brn gives the columns brn_key, brn_num, brn_arb and brn_eng; the name length stays at
// 50 and English custom print may fall back to the Arabic template.
TFQorBranch::TFQorBranch(QWidget* parent)
    : TMasterWindow({.objectName = QStringLiteral("FQorBranch"),
                     .englishCaption = QStringLiteral("Branches"),
                     .arabicCaption = QString::fromUtf8("الفروع"),
                     .table = QStringLiteral("QorBranches"),
                     .columnPrefix = QStringLiteral("brn"),
                     .numberError = QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ"),
                     .nameError = QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ"),
                     .voucherColumn = QStringLiteral("ach_brn"),
                     .reportFile = QStringLiteral("QorBranches.rpt")},
                    parent)
{}
