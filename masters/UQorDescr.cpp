#include "UQorDescr.h"

#include "MasterDeclarations.h"

namespace {
MasterDeclaration descriptions()
{
    MasterDeclaration declaration = masterDeclaration(
        QStringLiteral("FQorDescr"), QStringLiteral("Descriptions"), QString::fromUtf8("البيان"), QStringLiteral("QorAccDescr"),
        QStringLiteral("des"), QString::fromUtf8("Description Number Error \rرقم البيان خطأ"),
        QString::fromUtf8("Description Name Error \rاسم البيان خطأ"), QStringLiteral("ach_desnum"), QStringLiteral("QorAccDescr.rpt"));
    declaration.nameLength = 255;
    declaration.customPrintFallsBack = false;
    return declaration;
}
} // namespace

TFQorDescr::TFQorDescr(QWidget* parent) : TMasterWindow(descriptions(), parent)
{
}
