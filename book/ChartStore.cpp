/*
 * Checks, proposes, adds and deletes accounts of a six-level chart whose key is four numeric
 * parts, each padded to width four, making a 16-character key. Checks read through m_reads with
 * count queries and return a ChartCheck; each refusal carries English then Arabic text, split by a
 * carriage return. Writes go through m_writes inside one Transaction together with an audit row.
 * addAccount and deleteAccount re-check nothing themselves, so the level checks and mayDelete are
 * meant to run first on the same parts.
 */
#include "ChartStore.h"

#include "AuditTrail.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "StoreFailure.h"

// A failing check whose message is the given UTF-8 text, so the Arabic half survives.
ChartCheck ChartCheck::refuse(const char* message)
{
    return {.ok = false, .message = QString::fromUtf8(message)};
}

QString ChartStore::hasChildrenMessage()
{
    return QStringLiteral("Record has Sub Record ");
}

ChartStore::ChartStore(Connection& reads, Connection& writes) : m_reads(reads), m_writes(writes) {}

// A null or non-numeric scalar converts to 0, so a count that reads nothing reads as none.
qint64 ChartStore::count(const QString& statement) const
{
    return m_reads.scalar(statement).toLongLong();
}

// ---------------------------------------------------------------- a new account's number

ChartCheck ChartStore::levelTwoNumber(const QString& entry) const
{
    const char* error = "Level Number 2 Error\rرقم المستوى 2 خطأ";
    // The entry must be exactly two digits and must not end in 0. For example "31" passes, "30" is
    // refused, and "5" or "315" fail the size test.
    if (entry == QLatin1String("0") || entry.size() != 2 || !sql::isInteger(entry) || entry.toInt() % 10 == 0)
        return ChartCheck::refuse(error);
    // The entry's first digit names the level-1 account it hangs under, which must exist.
    const qint64 levelOne = entry.left(1).toLongLong() * 1000;
    // "31" gives level one 3000, which must be an L1_num row. An entry such as "05" gives 0 and is
    // refused without a query.
    if (levelOne == 0
        || count(QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + sql::integer(levelOne)) == 0)
        return ChartCheck::refuse(error);
    return ChartCheck::pass();
}

ChartCheck ChartStore::levelTwoFree(const QString& entry) const
{
    // The level-2 row is keyed by its two digits plus "00" as text. For example "31" is looked up
    // as '3100'.
    if (count(QStringLiteral("select count(*) from QorAccL1 where L1_key = ") + sql::text(entry + QStringLiteral("00")))
        != 0)
        return ChartCheck::refuse("Level Number 2 exists\rرقم المستوى 2 موجود");
    return ChartCheck::pass();
}

ChartCheck ChartStore::levelThreeParent(const QString& code) const
{
    const QString digits = sql::integer(code);
    const qint64 value = code.toLongLong();
    // The code must have exactly four digits, 1000 to 9999.
    if (!(value > 999 && value < 10000))
        return ChartCheck::refuse("Level Number 1 Error \rمستوى رقم 1 خطأ");
    // dd00 is a level-2 code only with a second digit; d000 is a level-1 account.
    const bool parentIsLevelTwo = value / 100 % 10 != 0;
    // For example 3105 gives 3105 / 100 % 10 = 1, and its parent row is Acc_L1 = 3100 with every
    // deeper part 0. For 3005 the digit is 0 and the code is refused without a query.
    if (!parentIsLevelTwo
        || count(QStringLiteral("select count(*) from QorAccounts where Acc_L1 = ") + digits.left(2)
                 + QStringLiteral("00 and acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0"))
               < 1)
        return ChartCheck::refuse("Summarry Account not found ");
    return ChartCheck::pass();
}

ChartCheck ChartStore::levelThreeFree(const QString& code) const
{
    // The level-3 row is looked up by its code as text, in the same QorAccL1 table as level 2.
    if (count(QStringLiteral("select count(*) from QorAccL1 where L1_key = ") + sql::text(sql::integer(code))) != 0)
        return ChartCheck::refuse("Level Number 3 exists\rرقم المستوى 3 موجود");
    return ChartCheck::pass();
}

namespace {

bool inRange(const QString& number)
{
    // Text that is not a number converts to 0 and so fails.
    return number.toLongLong() >= 1 && number.toLongLong() <= 9999;
}

} // namespace

ChartCheck ChartStore::levelFourNumber(const QString& code, const QString& number) const
{
    const QString l1 = sql::integer(code);
    if (!inRange(number))
        return ChartCheck::refuse("Number should 1..9999 ");
    // Posting lines on the level-3 account itself block a child. addAccount turns the parent into
    // a summary (acc_typ 1).
    if (count(QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1
              + QStringLiteral(" and acd_L2 = 0 and acd_L3 = 0 and acd_L4 = 0"))
        != 0)
        return ChartCheck::refuse("Level 2 has Transaction \rمستوى 2 لة حركات");
    // Level-6 rows hung straight on this level-3 account (L4_L2 = 0) forbid a level-4 row beside
    // them.
    if (count(QStringLiteral("Select count(*) from QorAccL4 where L4_L1 = ") + l1 + QStringLiteral(" and L4_L2 = 0"))
        != 0)
        return ChartCheck::refuse("Check Level 6 ");
    // The new key is the level-3 code and the number, each padded to four, eight characters in
    // all.
    if (count(QStringLiteral("select count(*) from QorAccL2 where L2_key = ")
              + sql::text(sql::pad(l1, 4) + sql::pad(number, 4)))
        != 0)
        return ChartCheck::refuse("Level Number 4 exists\rرقم المستوى 4 موجود");
    return ChartCheck::pass();
}

ChartCheck ChartStore::levelFiveNumber(const QString& code, const QString& level4, const QString& number) const
{
    const QString l1 = sql::integer(code), l2 = sql::integer(level4);
    if (!inRange(number))
        return ChartCheck::refuse("Number should 1..9999 ");
    // Level-6 rows hung straight on this level-4 account (L4_L3 = 0) forbid a level-5 row beside
    // them.
    if (count(QStringLiteral("Select count(*) from QorAccL4 where L4_L1 = ") + l1 + QStringLiteral(" and L4_L2 = ") + l2
              + QStringLiteral(" and L4_L3 = 0"))
        != 0)
        return ChartCheck::refuse("Check Level 6 ");
    // Posting lines on the level-4 parent itself block adding a child to it.
    if (count(QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1
              + QStringLiteral(" and acd_L2 = ") + l2 + QStringLiteral(" and acd_L3 = 0 and acd_L4 = 0"))
        != 0)
        return ChartCheck::refuse("Level 4 has Transaction \rمستوى 4 لة حركات");
    if (count(QStringLiteral("select count(*) from QorAccL3 where L3_key = ")
              + sql::text(sql::pad(l1, 4) + sql::pad(l2, 4) + sql::pad(number, 4)))
        != 0)
        return ChartCheck::refuse("Level Number 5 exists\rرقم المستوى 5 موجود");
    return ChartCheck::pass();
}

ChartCheck ChartStore::levelSixNumber(const QString& code, const QString& level4, const QString& level5,
                                      const QString& number) const
{
    const QString l1 = sql::integer(code), l2 = sql::integer(level4), l3 = sql::integer(level5);
    if (!inRange(number))
        return ChartCheck::refuse("Number should 1..9999 ");
    // A level-6 account may hang on level 3 with level 4 as 0, but only while level 3 has no
    // level-4 children. The next test is the same rule one level down.
    if (level4.toLongLong() == 0
        && count(QStringLiteral("select count(*) from QorAccL2 where L2_L1 = ") + l1
                 + QStringLiteral(" and L2_num <> 0"))
               != 0)
        return ChartCheck::refuse("Level Number 4 error \rرقم مستوى 4 خطأ");
    if (level5.toLongLong() == 0
        && count(QStringLiteral("select count(*) from QorAccL3 where L3_L1 = ") + l1 + QStringLiteral(" and L3_L2 = ")
                 + l2 + QStringLiteral(" and L3_num <> 0"))
               != 0)
        return ChartCheck::refuse("Level Number 5 error \rرقم مستوى 5 خطأ");
    // The first count covers the level-5 parent and the second the level-4 parent. When level5 is
    // 0 the two counts are the same query.
    const QString postings = QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1
                             + QStringLiteral(" and acd_L2 = ") + l2;
    if (count(postings + QStringLiteral(" and acd_L3 = ") + l3 + QStringLiteral(" and acd_L4 = 0")) != 0
        || count(postings + QStringLiteral(" and acd_L3 = 0 and acd_L4 = 0")) != 0)
        return ChartCheck::refuse("Previous Level has Transaction \rمستوى سابق لة حركات");
    // The full 16-character key: four parts each padded to four.
    if (count(QStringLiteral("select count(*) from QorAccL4 where L4_key = ")
              + sql::text(sql::pad(l1, 4) + sql::pad(l2, 4) + sql::pad(l3, 4) + sql::pad(number, 4)))
        != 0)
        return ChartCheck::refuse("Level Number 6 exists\rرقم المستوى 6 موجود");
    return ChartCheck::pass();
}

// ---------------------------------------------------------------- parents

ChartCheck ChartStore::levelThreeCode(const QString& code) const
{
    // Only a level-3 code (dddd with a non-zero last pair) can be the parent of levels 4 to 6.
    const bool levelThree = code.toLongLong() % 100 != 0;
    // For example 3105 passes when its QorAccL1 row exists. 3100 is refused at once because it is
    // a level-2 code.
    if (levelThree && count(QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + sql::integer(code)) >= 1)
        return ChartCheck::pass();
    return ChartCheck::refuse("Level Number 3 error \rرقم مستوى 3 خطأ");
}

ChartParent ChartStore::levelFourParent(const QString& code, const QString& level4, bool zeroPasses,
                                        bool rightToLeft) const
{
    // The parent row is the QorAccL2 row of this level-3 code and level-4 number. Its name is read
    // from L2_arb or L2_eng.
    return parent(level4, zeroPasses,
                  QStringLiteral(" from QorAccL2 where L2_L1 = ") + sql::integer(code)
                      + QStringLiteral(" and L2_num = ") + sql::integer(level4),
                  QStringLiteral("L2"), "Level Number 4 error \rرقم مستوى 4 خطأ", rightToLeft);
}

ChartParent ChartStore::levelFiveParent(const QString& code, const QString& level4, const QString& level5,
                                        bool zeroPasses, bool rightToLeft) const
{
    return parent(level5, zeroPasses,
                  QStringLiteral(" from QorAccL3 where L3_L1 = ") + sql::integer(code) + QStringLiteral(" and L3_L2 = ")
                      + sql::integer(level4) + QStringLiteral(" and L3_num = ") + sql::integer(level5),
                  QStringLiteral("L3"), "Level Number 5 error \rرقم مستوى 5 خطأ", rightToLeft);
}

// A level-4 or level-5 parent: its row must exist (0 may mean "none" on page 6).
ChartParent ChartStore::parent(const QString& number, bool zeroPasses, const QString& fromWhere,
                               const QString& namePrefix, const char* message, bool rightToLeft) const
{
    // On page 6 a zero level means "hung higher up". A default ChartParent is returned without a
    // query.
    if (zeroPasses && number.toLongLong() == 0)
        return {};
    // A zero number without zeroPasses, or a row that is not there, falls through to the refusal.
    if (number.toLongLong() != 0 && count(QStringLiteral("select count(*)") + fromWhere) >= 1) {
        const QString nameColumn = namePrefix + (rightToLeft ? QStringLiteral("_arb") : QStringLiteral("_eng"));
        // For example prefix "L3" with rightToLeft selects L3_arb from the same row the count
        // found.
        return {.name = m_reads.scalar(QStringLiteral("select ") + nameColumn + fromWhere).toString().trimmed()};
    }
    return {.ok = false, .message = QString::fromUtf8(message)};
}

// ---------------------------------------------------------------- proposals

QString ChartStore::proposal(const QString& countSql, const QString& maxSql) const
{
    // Max over no rows is null: count first.
    return count(countSql) > 0 ? m_reads.scalar(maxSql).toString() : QStringLiteral("1");
}

QString ChartStore::proposeLevelTwo(const QString& levelOneDigit) const
{
    const QString d = levelOneDigit;
    // The range takes multiples of 100 from d000 to d999, so the level-1 row d000 is included. For
    // d = 3 with rows 3000 and 3100 the max is 3100, plus 100 gives 3200, and the proposal is
    // "32". With only 3000 present it is "31". With no rows it is "1".
    const QString range = QStringLiteral(" from QorAccL1 where L1_num mod 100 = 0 and L1_num >= ") + d
                          + QStringLiteral("000 and L1_num <= ") + d + QStringLiteral("999");
    const QString next =
        proposal(QStringLiteral("select count(*)") + range, QStringLiteral("select Max(L1_num) + 100") + range);
    // dd00 + 100: the two digits that name the level-2 account.
    return next != QLatin1String("1") ? next.left(2) : next;
}

namespace {

// A number of more than four digits does not fit a level's field.
QString fitting(const QString& proposal)
{
    // For example a max of 9999 plus 1 gives "10000", which has five characters, so the proposal
    // is an empty string.
    return proposal.size() > 4 ? QString() : proposal;
}

} // namespace

QString ChartStore::proposeLevelThree(const QString& levelTwoDigits) const
{
    const QString dd = levelTwoDigits;
    // The range dd00 to dd99 includes the level-2 row itself. With only 3100 present the proposal
    // is 3101, a full four-digit code.
    const QString range = QStringLiteral(" from QorAccL1 where L1_num >= ") + dd + QStringLiteral("00 and L1_num <= ")
                          + dd + QStringLiteral("99");
    return fitting(
        proposal(QStringLiteral("select count(*)") + range, QStringLiteral("select Max(L1_num) + 1") + range));
}

QString ChartStore::proposeLevelFour(const QString& code) const
{
    // The next level-4 number under the code is the max plus 1, or "1" when the code has none.
    const QString where = QStringLiteral(" from QorAccL2 where L2_L1 = ") + sql::integer(code);
    return fitting(
        proposal(QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L2_num) + 1") + where));
}

QString ChartStore::proposeLevelFive(const QString& code, const QString& level4) const
{
    // The same rule for level 5, counted within one level-3 code and level-4 number.
    const QString where = QStringLiteral(" from QorAccL3 where L3_L1 = ") + sql::integer(code)
                          + QStringLiteral(" and L3_L2 = ") + sql::integer(level4);
    return fitting(
        proposal(QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L3_num) + 1") + where));
}

QString ChartStore::proposeLevelSix(const QString& code, const QString& level4, const QString& level5) const
{
    // The same rule for level 6, counted within the level-3, level-4 and level-5 parts. Zeros
    // stand for the levels it hangs past.
    const QString where = QStringLiteral(" from QorAccL4 where L4_L1 = ") + sql::integer(code)
                          + QStringLiteral(" and L4_L2 = ") + sql::integer(level4) + QStringLiteral(" and L4_L3 = ")
                          + sql::integer(level5);
    return fitting(
        proposal(QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L4_num) + 1") + where));
}

// ---------------------------------------------------------------- writes

QString ChartStore::levelKey(int level, const AccountParts& parts, const QString& typedCode)
{
    // Levels 2 and 3 use the typed code. Level 4 uses the first 8 key characters, level 5 the
    // first 12, and level 6 the full key.
    switch (level) {
    case 2:
    case 3:
        return typedCode;
    case 4:
        return parts.key().left(8);
    case 5:
        return parts.key().left(12);
    default:
        return parts.key();
    }
}

QString ChartStore::addAccount(int level, const AccountParts& parts, const QString& levelRow, const QString& table,
                               const QString& levelKey) const
{
    const QString key = parts.key();
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3()),
                  p4 = sql::integer(parts.L4());
    const QString accountsInsert =
        QStringLiteral("insert into QorAccounts (acc_key, acc_L1, acc_L2, acc_L3, acc_L4, acc_typ) Values ('");
    // The caller's insert into the level's own table runs first. The QorAccounts row and the
    // parent flag follow in the same transaction.
    QStringList statements{levelRow};
    switch (level) {
    case 2:
        // A level-2 account is created as a summary (acc_typ 1). A level-3 account below is
        // created as a detail (acc_typ 0).
        statements << accountsInsert + sql::pad(p1, 4) + QStringLiteral("000000000000', ") + p1
                          + QStringLiteral(", 0, 0, 0, 1 )");
        break;
    case 3:
        statements << accountsInsert + sql::pad(p1, 4) + QStringLiteral("000000000000', ") + p1
                          + QStringLiteral(", 0, 0, 0, 0 )");
        break;
    case 4:
        // The key is zero-filled to 16 characters. The level-3 parent, with every deeper part 0,
        // becomes a summary.
        statements << accountsInsert + key.left(8) + QStringLiteral("00000000', ") + p1 + QStringLiteral(", ") + p2
                          + QStringLiteral(", 0, 0, 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1
                          + QStringLiteral(" and acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0");
        break;
    case 5:
        // The level-4 parent, with L3 and L4 at 0, becomes a summary.
        statements << accountsInsert + key.left(12) + QStringLiteral("0000', ") + p1 + QStringLiteral(", ") + p2
                          + QStringLiteral(", ") + p3 + QStringLiteral(", 0, 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1
                          + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = 0 and acc_L4 = 0");
        break;
    default:
        // Level 6 flags the row with L4 = 0 above it. When L3 is 0 that row is the level-4 parent,
        // and when L2 is also 0 it is the level-3 parent.
        statements << accountsInsert + key + QStringLiteral("', ") + p1 + QStringLiteral(", ") + p2
                          + QStringLiteral(", ") + p3 + QStringLiteral(", ") + p4 + QStringLiteral(", 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1
                          + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3
                          + QStringLiteral(" and acc_L4 = 0");
        break;
    }
    // The statements and the audit row go in one transaction. A StoreError leaves it uncommitted
    // and returns its message. An empty string means the account was added.
    try {
        Transaction transaction(m_writes);
        for (const QString& statement : statements)
            m_writes.exec(statement);
        audit::appendRow(m_writes, audit::Record::Account, audit::Action::Add, table, levelKey);
        transaction.commit();
    } catch (const StoreError& error) {
        return storeFailureMessage(error);
    }
    return {};
}

ChartDeleteRefusal ChartStore::mayDelete(int level, const AccountParts& parts, const QString& shownNumber) const
{
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3()),
                  p4 = sql::integer(parts.L4());
    const QString accountsOf = QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + p1;
    QString children;
    switch (level) {
    case 2: {
        // For example a shown "31" or "3100" gives dd "31". Any account with acc_L1 from 3101 to
        // 3199, a level-3 account under it, is a child.
        const QString dd = sql::integer(shownNumber.trimmed()).left(2);
        children = QStringLiteral("select count(*) from QorAccounts where acc_L1 > ") + dd
                   + QStringLiteral("00 and acc_L1 <= ") + dd + QStringLiteral("99");
        break;
    }
    case 3:
        // A level-3 account has children when any row under its code has a non-zero deeper part.
        children = accountsOf + QStringLiteral(" and (acc_L2 <> 0 or acc_L3 <> 0 or acc_L4 <> 0)");
        break;
    case 4:
        children =
            accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and (acc_L3 <> 0 or acc_L4 <> 0)");
        break;
    case 5:
        children = accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3
                   + QStringLiteral(" and acc_L4 <> 0");
        break;
    // A level-6 account has no children, so only postings are counted for it.
    default:
        break;
    }
    if (!children.isEmpty() && count(children) > 0)
        return ChartDeleteRefusal::HasChildren;
    // Children are counted before postings, so an account with both is refused as HasChildren.
    // Postings must match all four parts exactly.
    const QString postings = QStringLiteral("select count(*) from QorAccTransDet where acd_L1 = ") + p1
                             + QStringLiteral(" and acd_L2 = ") + p2 + QStringLiteral(" and acd_L3 = ") + p3
                             + QStringLiteral(" and acd_L4 = ") + p4;
    if (count(postings) > 0)
        return ChartDeleteRefusal::HasPostings;
    return ChartDeleteRefusal::None;
}

// The account, its index row and its parent's flag go together or not at all; the flag is
// decided from the children as they stand inside the transaction, which holds off another
// copy's add under the same parent until it is committed.
bool ChartStore::deleteAccount(const QString& table, const QString& keyColumn, const QString& key,
                               const AccountParts& parts) const
{
    Transaction transaction(m_writes);
    // When the delete removes no row, the method returns false and nothing is committed.
    const bool gone = m_writes.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyColumn
                                    + QStringLiteral(" = ") + sql::text(key))
                      == 0;
    if (gone)
        return false;
    // The QorAccounts row is matched on its four parts rather than by its key.
    m_writes.exec(QStringLiteral("delete from QorAccounts where acc_L1 = ") + sql::integer(parts.L1())
                  + QStringLiteral(" and acc_L2 = ") + sql::integer(parts.L2()) + QStringLiteral(" and acc_L3 = ")
                  + sql::integer(parts.L3()) + QStringLiteral(" and acc_L4 = ") + sql::integer(parts.L4()));
    // The flag is decided inside the same transaction, so the counts already miss the deleted row.
    resetParentFlag(parts);
    // A StoreError anywhere here is not caught and reaches the caller. It is not turned into a
    // message as addAccount does.
    audit::appendRow(m_writes, audit::Record::Account, audit::Action::Delete, table, key);
    transaction.commit();
    return true;
}

// The parent becomes a detail account again when it lost its last child.
void ChartStore::resetParentFlag(const AccountParts& parts) const
{
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3());
    const QString accountsOf = QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + p1;
    const QString update = QStringLiteral("Update QorAccounts set acc_typ = 0 where acc_L1 = ") + p1;
    // The counts read through m_writes so they run inside the open transaction.
    const auto none = [this](const QString& countSql) { return m_writes.scalar(countSql).toLongLong() == 0; };
    // A level-6 account was deleted, and its parent is the row with the same L1 to L3 and L4 0.
    // For example deleting 3105-2-4-7 makes 3105-2-4-0 a detail again unless another 3105-2-4-x
    // remains.
    if (parts.L4() >= 1) {
        if (none(accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3
                 + QStringLiteral(" and acc_L4 > 0")))
            m_writes.exec(update + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3
                          + QStringLiteral(" and acc_L4 = 0"));
    } else if (parts.L3() > 0) {
        // A level-5 account was deleted. Level-6 rows hung directly on its level-4 parent (L3 = 0,
        // L4 > 0) also keep that parent a summary.
        if (none(accountsOf + QStringLiteral(" and acc_L2 = ") + p2
                 + QStringLiteral(" and (acc_L3 > 0 or acc_L4 > 0)")))
            m_writes.exec(update + QStringLiteral(" and acc_L2 = ") + p2
                          + QStringLiteral(" and acc_L3 = 0 and acc_L4 = 0"));
    } else if (parts.L2() > 0) {
        // A level-4 account was deleted, and the level-3 parent is reset when nothing deeper
        // remains. Deleting a level-3 or level-2 account (L2 = 0) changes no flag.
        if (none(accountsOf + QStringLiteral(" and ( acc_L2 > 0 or acc_L3 > 0 or acc_L4 > 0)")))
            m_writes.exec(update + QStringLiteral(" and  acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0"));
    }
}
