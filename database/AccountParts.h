#pragma once
// An account as four integers: L1 carries levels 1 to 3 in one code, L2 to L4 the numbers of
// levels 4 to 6 (0 where unused).
#include <QString>
#include <QStringList>

#include <array>

struct AccountParts {
    std::array<qint64, 4> part{0, 0, 0, 0}; // L1 (levels 1-3), L2, L3, L4

    qint64 L1() const { return part[0]; }
    qint64 L2() const { return part[1]; }
    qint64 L3() const { return part[2]; }
    qint64 L4() const { return part[3]; }
    int level() const;
    QString fullNumber() const;                      // 1101-3-0-7
    QString key() const;                             // 1101000300000007
    static AccountParts fromKey(const QString& key); // padded on the right to 16 characters
    AccountParts parent() const;                     // the account directly above (a level-1 account: itself)
    bool operator==(const AccountParts& other) const = default;
};

// The statements that write one account of the chart: its level table row and its index row.
QStringList accountRowStatements(const AccountParts& parts, const QString& arabic, const QString& english,
                                 bool summary);
