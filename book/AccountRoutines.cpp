/*
 * Parses account numbers typed as up to four dash-separated parts and answers questions about them
 * by querying the chart through the given connection: whether each part exists at its level,
 * whether the account has children, and what its names are. Checks return a CheckResult with the
 * refused part and a bilingual message, and name look-ups return empty or nothing when no row
 * matches. checkPartByPart runs checkParts over all four parts first, so a posting refusal is only
 * reached for an account whose parts all exist.
 */
#include "AccountRoutines.h"

#include "SqlLiteral.h"
#include "Store.h"

#include <QStringList>

namespace {

// Every number placed in a statement goes through sql::integer, because the statements here are
// built as text.
QString n(qint64 value)
{
    return sql::integer(value);
}

qint64 count(Connection& db, const QString& statement)
{
    return db.scalar(statement).toLongLong();
}

// Matches all four parts exactly, zeros included, so 1101-3 finds only the row whose acc_L3 and
// acc_L4 are 0 and not the accounts below it.
QString partsWhere(const AccountParts& parts)
{
    return QStringLiteral("acc_L1 = ") + n(parts.L1()) + QStringLiteral(" and acc_L2 = ") + n(parts.L2())
           + QStringLiteral(" and acc_L3 = ") + n(parts.L3()) + QStringLiteral(" and acc_L4 = ") + n(parts.L4());
}

accounts::CheckResult refused(int part, const QString& message)
{
    return {false, part, message};
}

// The statement that finds part `part` (1-4) of the account among the accounts of its level.
QString partExistsStatement(const AccountParts& parts, int part)
{
    // Each level's table is keyed by the parts above it as well, so part 3 of 1101-3-7 is found
    // only under 1101 and 3; any part other than 1 to 3 takes the level-4 statement.
    switch (part) {
    case 1:
        return QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + n(parts.L1());
    case 2:
        return QStringLiteral("select count(*) from QorAccL2 where L2_L1 = ") + n(parts.L1())
               + QStringLiteral(" and L2_num = ") + n(parts.L2());
    case 3:
        return QStringLiteral("select count(*) from QorAccL3 where L3_L1 = ") + n(parts.L1())
               + QStringLiteral(" and L3_L2 = ") + n(parts.L2()) + QStringLiteral(" and L3_num = ") + n(parts.L3());
    default:
        return QStringLiteral("select count(*) from QorAccL4 where L4_L1 = ") + n(parts.L1())
               + QStringLiteral(" and L4_L2 = ") + n(parts.L2()) + QStringLiteral(" and L4_L3 = ") + n(parts.L3())
               + QStringLiteral(" and L4_num = ") + n(parts.L4());
    }
}

QString partMissingMessage(int part)
{
    static const char* const arabic[] = {"مستوى 1 خطا", "مستوى 2 خطا", "مستوى 3 خطا", "مستوى 4 خطا"};
    // part must be 1 to 4 because it indexes the four Arabic texts; the \r separates the English
    // line from the Arabic one, as in the other messages here.
    return QStringLiteral("Account Level %1 Error \r").arg(part) + QString::fromUtf8(arabic[part - 1]);
}

// Looks below the deepest non-zero part: a level-4 account never has children, a level-3 one has
// them when some account under it has acc_L4 above 0, and a level-2 one when some account has
// acc_L3 or acc_L4 above 0.
bool hasChildren(Connection& db, const AccountParts& parts)
{
    const QString accountsOf = QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + n(parts.L1());
    if (parts.L4() >= 1)
        return false;
    if (parts.L3() >= 1)
        return count(db, accountsOf + QStringLiteral(" and acc_L2 = ") + n(parts.L2())
                             + QStringLiteral(" and acc_L3 = ") + n(parts.L3()) + QStringLiteral(" and acc_L4 > 0"))
               != 0;
    // Only L1 is given: a code that is a multiple of 100 counts as a parent without any query, so
    // 1100 is refused, while 1101 is refused only when an account under it has a deeper part.
    if (parts.L2() < 1)
        return parts.L1() % 100 == 0
               || count(db, accountsOf + QStringLiteral(" and (acc_L2 > 0 or acc_L3 > 0 or acc_L4 > 0)")) != 0;
    return count(db, accountsOf + QStringLiteral(" and acc_L2 = ") + n(parts.L2())
                         + QStringLiteral(" and ( acc_L3 > 0 or acc_L4 > 0)"))
           != 0;
}

const char* const detailAccountMessage = "Enter Detail Account\rبجب إدخال حساب تحليلي";

} // namespace

namespace accounts {

ParseResult parse(const QString& text)
{
    ParseResult result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return result;
    // Each part runs to the next "-"; whatever follows the third is the fourth part. A part
    // that is never reached (nothing after a last "-") is 0; an empty part between two is not
    // a number.
    QString rest = trimmed;
    // Worked through: "1101-3" takes 1101, leaves "3", takes 3 and stops, so parts 3 and 4 stay 0;
    // "1101--3" meets an empty piece and is NotNumeric; "1-2-3-4-5" leaves "4-5" as the fourth
    // piece, which is not a whole number.
    for (int i = 0; i < 4 && (i == 0 || !rest.isEmpty()); ++i) {
        const qsizetype dash = i < 3 ? rest.indexOf(u'-') : -1;
        const QString piece = (dash < 0 ? rest : rest.left(dash)).trimmed();
        rest = dash < 0 ? QString() : rest.mid(dash + 1);
        bool whole = false;
        const qint64 value = piece.toLongLong(&whole);
        // toLongLong accepts a leading plus sign, so a leading plus is refused here; a refusal
        // returns all parts reset to 0.
        if (!whole || piece.startsWith(u'+'))
            return {Parse::NotNumeric, AccountParts(), QString::fromUtf8("non numeric - غير رقمي")};
        result.parts.part[i] = value;
    }
    result.status = Parse::Ok;
    return result;
}

QString notCorrectMessage(Wording wording)
{
    return wording == Wording::EnglishOnly ? QStringLiteral("Account Number is not Correct")
                                           : QString::fromUtf8("Account Number is not Correct\rرقم الحساب خطا");
}

PathResult pathName(Connection& db, const AccountParts& parts, bool rightToLeft, Wording wording)
{
    const Records rows = db.select(QStringLiteral("select * from vwQorAccFullAcc where ") + partsWhere(parts));
    if (rows.empty())
        return {false, QString(), notCorrectMessage(wording)};
    const Record& row = rows.front();
    const QString suffix = rightToLeft ? QStringLiteral("_arb") : QStringLiteral("_eng");
    PathResult result{true, row.text(QStringLiteral("L1") + suffix).trimmed(), QString()};
    // Only non-empty names are joined, so a blank level adds no stray dash: "Assets", "Cash",
    // blank, "Box" gives "Assets-Cash-Box".
    for (const char* level : {"L2", "L3", "L4"}) {
        const QString name = row.text(QLatin1String(level) + suffix).trimmed();
        if (!name.isEmpty())
            result.names += u'-' + name;
    }
    return result;
}

QString levelCodeName(Connection& db, qint64 code, bool rightToLeft)
{
    const QString column = rightToLeft ? QStringLiteral("L1_arb") : QStringLiteral("L1_eng");
    return db.scalar(QStringLiteral("select ") + column + QStringLiteral(" from QorAccL1 where L1_num = ") + n(code))
        .toString()
        .trimmed();
}

CheckResult checkParts(Connection& db, const AccountParts& parts, int upToPart)
{
    // The first part is always looked up; a later one only when the account goes that deep.
    for (int part = 1; part <= qBound(1, upToPart, 4); ++part) {
        // A zero part is skipped without ending the loop, so 1101-0-5 still looks up part 3 with 0
        // as its L2; upToPart outside 1 to 4 is clamped.
        if (part > 1 && parts.part[part - 1] == 0)
            continue;
        if (count(db, partExistsStatement(parts, part)) == 0)
            return refused(part, partMissingMessage(part));
    }
    return {};
}

CheckResult checkPosting(Connection& db, const AccountParts& parts, Wording wording)
{
    // Existence is checked first, so an unknown account gets the not-correct message and not the
    // detail-account one; both refusals report part 4.
    if (db.select(QStringLiteral("select * from vwQorAccFullAcc where ") + partsWhere(parts)).empty())
        return refused(4, notCorrectMessage(wording));
    if (hasChildren(db, parts))
        return refused(4, QString::fromUtf8(detailAccountMessage));
    return {};
}

CheckResult checkPartByPart(Connection& db, const AccountParts& parts)
{
    const CheckResult found = checkParts(db, parts, 4);
    return found.ok ? checkPosting(db, parts) : found;
}

} // namespace accounts

namespace accounts {

AccountNames deepestNames(Connection& db, const AccountParts& parts)
{
    QString statement;
    // The deepest part above 0 picks the table; an account with no part above 0 gives an empty
    // statement, and both names come back empty.
    if (parts.L4() >= 1)
        statement = QStringLiteral(
            "Select L4_arb, L4_eng from QorAccL4 where L4_L1 = %1 and L4_L2 = %2 and L4_L3 = %3 and L4_num = %4");
    else if (parts.L3() >= 1)
        statement =
            QStringLiteral("Select L3_arb, L3_eng from QorAccL3 where L3_L1 = %1 and L3_L2 = %2 and L3_num = %3");
    else if (parts.L2() >= 1)
        statement = QStringLiteral("Select L2_arb, L2_eng from QorAccL2 where L2_L1 = %1 and L2_num = %2");
    else if (parts.L1() > 0)
        statement = QStringLiteral("Select L1_arb, L1_eng from QorAccL1 where L1_num = %1");
    if (statement.isEmpty())
        return {};
    // Each arg call fills the lowest-numbered placeholder still left, so the parts are fed in
    // order until none remains: the level-3 statement takes L1, L2 and L3 and never L4.
    for (int i = 0; i < 4 && statement.contains(u'%'); ++i)
        statement = statement.arg(n(parts.part[i]));
    const Records found = db.select(statement);
    if (found.empty())
        return {};
    return {found.front().value(0).toString().trimmed(), found.front().value(1).toString().trimmed()};
}

std::optional<QString> partialName(Connection& db, const AccountParts& parts, int level, bool rightToLeft)
{
    const QString name = rightToLeft ? QStringLiteral("arb") : QStringLiteral("eng");
    QString statement;
    // A deeper level needs L1 and its own part to be non-zero, and it queries the view with the
    // parts beyond it forced to 0, so with 1101-3-7 typed, level 2 names 1101-3-0-0; a level below
    // 1 gives nothing.
    if (level == 1 && parts.L1() != 0) {
        statement = QStringLiteral("select L1_%1 from QorAccL1 where L1_num = %2").arg(name, n(parts.L1()));
    } else if (level > 1 && parts.L1() != 0 && parts.part[level - 1] != 0) {
        statement =
            QStringLiteral("select acc_%1 from vwQorAccFullAcc where acc_L1 = %2 and acc_L2 = %3 and acc_L3 = %4 "
                           "and acc_L4 = %5")
                .arg(name, n(parts.L1()), n(parts.L2()), n(level >= 3 ? parts.L3() : 0),
                     n(level >= 4 ? parts.L4() : 0));
    }
    if (statement.isEmpty())
        return std::nullopt;
    const Records found = db.select(statement);
    if (found.empty())
        return std::nullopt;
    return found.front().value(0).toString().trimmed();
}

} // namespace accounts
