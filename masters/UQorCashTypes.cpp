#include "UQorCashTypes.h"

#include "MasterDeclarations.h"

TFQorCashTypes::TFQorCashTypes(QWidget* parent)
    : TAccountMasterWindow(masterDeclaration(QStringLiteral("FQorCashTypes"), QStringLiteral("Cash Types"),
                                             QString::fromUtf8("أنواع النقدية"), QStringLiteral("QorAccCashTypes"), QStringLiteral("cas"),
                                             QString::fromUtf8("Cash Type Number Error \rرقم النوع النقدية خطأ"),
                                             QString::fromUtf8("Cash Type Name Error \rاسم النوع النقدية خطأ"),
                                             QStringLiteral("ach_castyp"), QStringLiteral("QorCashTypes.rpt")),
                           QStringLiteral("cas"), parent)
{
}
