#pragma once
// The cash and cheque receipt and payment windows on the journal tests' small book: a cash type
// and banks to post to, and the keys a user types into their header and lines.
#include "JournalFixture.h"
#include "UQorAccCashPV.h"
#include "UQorAccCashRV.h"
#include "UQorAccChqPV.h"
#include "UQorAccChqRV.h"

namespace money {

using namespace journal;

// Cash type 1 and bank 1 post to detail accounts (1101, 1102); bank 2 to 3101; bank 3 to
// 1103, which has an account below it and so takes no lines.
inline void seedMoney(Connection& db)
{
    addAccount(db, parts(3101), "Capital");
    db.execInTransaction(
        {QString::fromUtf8(
             "insert into QorAccCashTypes values ('0001', 1, 'الصندوق ', 'Main Cash ', ' ', 1101, 0, 0, 0)"),
         QString::fromUtf8(
             "insert into QorAccBanks values ('0001', 1, 'البنك الأهلي ', 'National Bank ', ' ', 1102, 0, 0, 0)"),
         QString::fromUtf8(
             "insert into QorAccBanks values ('0002', 2, 'بنك الخليج ', 'Gulf Bank ', ' ', 3101, 0, 0, 0)"),
         QString::fromUtf8(
             "insert into QorAccBanks values ('0003', 3, 'بنك المدينين ', 'Debtors Bank ', ' ', 1103, 0, 0, 0)")});
}

inline TMoneyVoucherWindow* openByType(WindowFixture& fixture, int type)
{
    switch (type) {
    case 2:
        return fixture.open<TFQorAccCashRV>();
    case 3:
        return fixture.open<TFQorAccChqRV>();
    case 4:
        return fixture.open<TFQorAccCashPV>();
    default:
        return fixture.open<TFQorAccChqPV>();
    }
}

inline bool isCheque(int type)
{
    return type == 3 || type == 5;
}

// The header typed from the branch on, ending in the grid: person, amount, cash type or bank,
// for cheques the cheque number (and for a cheque receipt the drawee) with a blank date.
inline QStringList moneyHeader(int type, const QString& amount, const QString& source = "1",
                               const QString& person = "Ali Hassan")
{
    QStringList keys{"1", "<Enter>", "<Enter>", "<Enter>", person, "<Enter>", amount, "<Enter>", source, "<Enter>"};
    if (isCheque(type)) {
        keys << "CH-7"
             << "<Enter>";
        if (type == 3)
            keys << "Riyadh Bank"
                 << "<Enter>";
        keys << "<Enter>";
    }
    return keys + QStringList{"<Enter>", QString::fromUtf8("سند"), "<Enter>", "Rent", "<Enter>"};
}

// One grid line: the account's level-3 code, the amount (empty: the proposal stays), the note
// number and note passed as they are.
inline QStringList sideLine(const QString& account, const QString& amount)
{
    QStringList keys{account, "<Enter>", "<Enter>", "<Enter>", "<Enter>"};
    if (!amount.isEmpty())
        keys << amount;
    return keys + QStringList{"<Enter>", "<Enter>", "<Enter>"};
}

} // namespace money
