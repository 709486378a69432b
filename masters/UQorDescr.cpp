/*
 * Declares the descriptions master for the plain master window; it is the one master here that
 * departs from the declaration's defaults.
 */
#include "UQorDescr.h"

// Names may run to 255 characters instead of 50, and with customPrintFallsBack false an English
// custom print does not borrow the Arabic template when its own is missing.
TFQorDescr::TFQorDescr(QWidget* parent)
    : TMasterWindow({.objectName = QStringLiteral("FQorDescr"),
                     .englishCaption = QStringLiteral("Descriptions"),
                     .arabicCaption = QString::fromUtf8("البيان"),
                     .table = QStringLiteral("QorAccDescr"),
                     .columnPrefix = QStringLiteral("des"),
                     .nameLength = 255,
                     .numberError = QString::fromUtf8("Description Number Error \rرقم البيان خطأ"),
                     .nameError = QString::fromUtf8("Description Name Error \rاسم البيان خطأ"),
                     .voucherColumn = QStringLiteral("ach_desnum"),
                     .reportFile = QStringLiteral("QorAccDescr.rpt"),
                     .customPrintFallsBack = false},
                    parent)
{}
