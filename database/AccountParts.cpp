/*
 * Turns an account's four numbers into its level, a dashed number and a 16-digit key, and a key
 * back into numbers; it also finds the account above. accountRowStatements uses level() and key()
 * to write the account's level-table row and its index row. level() is the pivot: parent() and the
 * choice of table both switch on it, so a change to how levels are read changes both.
 */
#include "AccountParts.h"

#include "SqlLiteral.h"

#include <QStringList>

// Levels 1 to 3 are read from the zeros at the end of L1: 1000 is level 1, 1100 level 2, 1101
// level 3. Any non-zero L2, L3 or L4 wins over that, deepest first, and an all-zero account counts
// as level 1.
int AccountParts::level() const
{
    if (L4() != 0)
        return 6;
    if (L3() != 0)
        return 5;
    if (L2() != 0)
        return 4;
    if (L1() % 1000 == 0)
        return 1;
    return L1() % 100 == 0 ? 2 : 3;
}

QString AccountParts::fullNumber() const
{
    return QStringLiteral("%1-%2-%3-%4").arg(L1()).arg(L2()).arg(L3()).arg(L4());
}

QString AccountParts::key() const
{
    return sql::pad(L1(), 4) + sql::pad(L2(), 4) + sql::pad(L3(), 4) + sql::pad(L4(), 4);
}

AccountParts AccountParts::fromKey(const QString& key)
{
    // The key is padded with zeros on the right and cut at 16, so "1101" reads as 1101-0-0-0; a
    // slice that is not a number reads as 0.
    const QString full = key.trimmed().leftJustified(16, u'0', true);
    AccountParts parts;
    for (int i = 0; i < 4; ++i)
        parts.part[i] = full.mid(i * 4, 4).toLongLong();
    return parts;
}

AccountParts AccountParts::parent() const
{
    AccountParts above = *this;
    switch (level()) {
    case 6:
        above.part[3] = 0;
        break; // a level-6 account hangs under its deepest non-zero part
    case 5:
        above.part[2] = 0;
        break;
    case 4:
        above.part[1] = 0;
        break;
    case 3:
        // 1101 becomes 1100; the default turns 1100 into 1000 and leaves a level-1 1000 as it is.
        above.part[0] = L1() / 100 * 100;
        break;
    default:
        above.part[0] = L1() / 1000 * 1000;
        break;
    }
    return above;
}

QStringList accountRowStatements(const AccountParts& parts, const QString& arabic, const QString& english, bool summary)
{
    const QString names = sql::text(arabic) + QStringLiteral(", ") + sql::text(english);
    const QString n1 = sql::integer(parts.L1()), n2 = sql::integer(parts.L2()), n3 = sql::integer(parts.L3()),
                  n4 = sql::integer(parts.L4());
    QString levelRow;
    // Levels 1 to 3 all share QorAccL1, since L1 alone holds them; each deeper table is keyed by
    // the first 8, 12 or 16 characters of the key.
    switch (parts.level()) {
    case 4:
        levelRow =
            QStringLiteral("insert into QorAccL2 (L2_key, L2_L1, L2_num, L2_arb, L2_eng) values ('%1', %2, %3, %4)")
                .arg(parts.key().left(8), n1, n2, names);
        break;
    case 5:
        levelRow =
            QStringLiteral(
                "insert into QorAccL3 (L3_key, L3_L1, L3_L2, L3_num, L3_arb, L3_eng) values ('%1', %2, %3, %4, %5)")
                .arg(parts.key().left(12), n1, n2, n3, names);
        break;
    case 6:
        levelRow =
            QStringLiteral("insert into QorAccL4 (L4_key, L4_L1, L4_L2, L4_L3, L4_num, L4_arb, L4_eng, L4_tel, L4_fax,"
                           " L4_pobox, L4_zip, L4_city, L4_addr, L4_email, L4_prdlmt, L4_crlmt, L4_mob, L4_prsn)"
                           " values ('%1', %2, %3, %4, %5, %6, ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0, ' ', ' ')")
                .arg(parts.key(), n1, n2, n3, n4, names);
        break;
    default:
        levelRow = QStringLiteral("insert into QorAccL1 (L1_key, L1_num, L1_arb, L1_eng) values ('%1', %2, %3)")
                       .arg(parts.key().left(4), n1, names);
        break;
    }
    return {levelRow, QStringLiteral("insert into QorAccounts (acc_key, acc_L1, acc_L2, acc_L3, acc_L4, acc_typ) "
                                     "values ('%1', %2, %3, %4, %5, %6)")
                          .arg(parts.key(), n1, n2, n3, n4, summary ? QStringLiteral("1") : QStringLiteral("0"))};
}
