#include "UQorBranch.h"

namespace {
MasterDeclaration branches()
{
    MasterDeclaration declaration;
    declaration.objectName = QStringLiteral("FQorBranch");
    declaration.englishCaption = QStringLiteral("Branches");
    declaration.arabicCaption = QString::fromUtf8("الفروع");
    declaration.table = QStringLiteral("QorBranches");
    declaration.keyColumn = QStringLiteral("brn_key");
    declaration.numberColumn = QStringLiteral("brn_num");
    declaration.arabicColumn = QStringLiteral("brn_arb");
    declaration.englishColumn = QStringLiteral("brn_eng");
    declaration.numberError = QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ");
    declaration.nameError = QString::fromUtf8("Branch Name Error \rاسم الفرع خطأ");
    declaration.voucherColumn = QStringLiteral("ach_brn");
    declaration.reportFile = QStringLiteral("QorBranches.rpt");
    return declaration;
}
} // namespace

TFQorBranch::TFQorBranch(QWidget* parent) : TMasterWindow(branches(), parent)
{
}
