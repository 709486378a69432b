#include "UQorBranch.h"

#include "MasterDeclarations.h"

TFQorBranch::TFQorBranch(QWidget* parent)
    : TMasterWindow(masterDeclaration(QStringLiteral("FQorBranch"), QStringLiteral("Branches"), QString::fromUtf8("الفروع"),
                                      QStringLiteral("QorBranches"), QStringLiteral("brn"),
                                      QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ"),
                                      QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ"), QStringLiteral("ach_brn"),
                                      QStringLiteral("QorBranches.rpt")),
                    parent)
{
}
