#pragma once
// Accounts written straight into a test database, as the chart window would have saved them.
#include "AccountRoutines.h"
#include "SqlLiteral.h"
#include "Store.h"

#include <QStringList>

inline void addAccount(Connection& db, const AccountParts& parts, const QString& english, int summary = 0)
{
    const QString arabic = sql::text(QString::fromUtf8("ح ") + english);
    const QString name = sql::text(english);
    QString level;
    switch (parts.level()) {
    case 4:
        level = QStringLiteral("insert into QorAccL2 values ('%1', %2, %3, %4, %5)")
                    .arg(parts.key().left(8)).arg(parts.L1()).arg(parts.L2()).arg(arabic, name);
        break;
    case 5:
        level = QStringLiteral("insert into QorAccL3 values ('%1', %2, %3, %4, %5, %6)")
                    .arg(parts.key().left(12)).arg(parts.L1()).arg(parts.L2()).arg(parts.L3()).arg(arabic, name);
        break;
    case 6:
        level = QStringLiteral("insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng) values ('%1', %2, %3, %4, %5, %6, %7)")
                    .arg(parts.key()).arg(parts.L1()).arg(parts.L2()).arg(parts.L3()).arg(parts.L4()).arg(arabic, name);
        break;
    default:
        level = QStringLiteral("insert into QorAccL1 values ('%1', %2, %3, %4)").arg(parts.L1()).arg(parts.L1()).arg(arabic, name);
        break;
    }
    db.execInTransaction({level, QStringLiteral("insert into QorAccounts values ('%1', %2, %3, %4, %5, %6)")
                                     .arg(parts.key()).arg(parts.L1()).arg(parts.L2()).arg(parts.L3()).arg(parts.L4()).arg(summary)});
}

inline AccountParts parts(qint64 l1, qint64 l2 = 0, qint64 l3 = 0, qint64 l4 = 0)
{
    AccountParts p;
    p.part = {l1, l2, l3, l4};
    return p;
}

inline void postLine(Connection& db, const AccountParts& account)
{
    db.exec(QStringLiteral("insert into QorAccTransDet values (1, 1, 1, 1, %1, %2, %3, %4, 10, 0, ' ', 0)")
                .arg(account.L1()).arg(account.L2()).arg(account.L3()).arg(account.L4()));
}
