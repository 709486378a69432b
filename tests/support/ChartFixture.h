#pragma once
// Accounts written straight into a test database, as the chart window would have saved them.
#include "AccountParts.h"
#include "Store.h"

inline void addAccount(Connection& db, const AccountParts& parts, const QString& english, int summary = 0)
{
    db.execInTransaction(accountRowStatements(parts, QString::fromUtf8("ح ") + english, english, summary != 0));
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
                .arg(account.L1())
                .arg(account.L2())
                .arg(account.L3())
                .arg(account.L4()));
}
