#include "UQorBanks.h"

#include "MasterDeclarations.h"

TFQorBanks::TFQorBanks(QWidget* parent)
    : TAccountMasterWindow(masterDeclaration(QStringLiteral("FQorBanks"), QStringLiteral("Banks"), QString::fromUtf8("البنوك"),
                                             QStringLiteral("QorAccBanks"), QStringLiteral("bnk"),
                                             QString::fromUtf8("Bank Number Error \rرقم البنك خطأ"),
                                             QString::fromUtf8("Bank Name Error \rاسم البنك خطأ"), QStringLiteral("ach_bnknum"),
                                             QStringLiteral("QorBanks.rpt")),
                           QStringLiteral("bnk"), parent)
{
}
