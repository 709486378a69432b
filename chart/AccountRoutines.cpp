/*
 * Implements the account routines over the general connection. A full account number is split into
 * four parts, and those parts, written into where clauses as integer literals, drive the path-name
 * and level-code look-ups, the part-by-part existence checks against the four level tables and the
 * posting check. pathName and checkPosting both open the shared data set
 * ZNPDataModule->ADODataSetGen2, so what it holds after a call belongs to whichever of them ran
 * last. Where a routine takes an owner, its failures are reported in message boxes.
 */
#include "AccountRoutines.h"

#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"

#include <QLabel>
#include <QStringList>

namespace {

// Reads the count(*) statements below as one 64-bit scalar.
qint64 count(const QString& statement)
{
    return generalConnection().scalar(statement).toLongLong();
}

QString n(qint64 value)
{
    return sql::integer(value);
}

// Matches an account by all four parts, zeros included; parts 1101-3-0-0 give acc_L1 = 1101 and
// acc_L2 = 3 and acc_L3 = 0 and acc_L4 = 0.
QString partsWhere(const AccountParts& parts)
{
    return QStringLiteral("acc_L1 = ") + n(parts.L1()) + QStringLiteral(" and acc_L2 = ") + n(parts.L2())
           + QStringLiteral(" and acc_L3 = ") + n(parts.L3()) + QStringLiteral(" and acc_L4 = ") + n(parts.L4());
}

const QString detailAccountMessage = QString::fromUtf8("Enter Detail Account\rبجب إدخال حساب تحليلي");

} // namespace

namespace accounts {

Parse parse(const QString& text, AccountParts& parts, QWidget* owner, QLabel* nameLabel)
{
    // Parts are reset first, so an empty or refused text leaves all four at zero.
    parts = AccountParts();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Parse::Empty;
    // Up to three "-" separate the parts; whatever follows the third is the fourth part.
    const QStringList pieces = trimmed.split(u'-');
    // Fewer pieces leave the later parts at zero: "1101-3" gives 1101, 3, 0, 0. "1101-3-7-2-5"
    // keeps three pieces and joins "2-5" as the fourth, which then fails toLongLong and is
    // refused; an empty piece, as in "1101--3", is refused the same way.
    QStringList partTexts = pieces.mid(0, 3);
    if (pieces.size() > 3)
        partTexts << pieces.mid(3).join(u'-');
    for (int i = 0; i < partTexts.size(); ++i) {
        const QString piece = partTexts.at(i).trimmed();
        bool whole = false;
        const qint64 value = piece.toLongLong(&whole);
        // toLongLong accepts a leading "+", so it is refused here separately.
        if (!whole || piece.startsWith(u'+')) {
            parts = AccountParts();
            if (nameLabel)
                nameLabel->clear();
            messages().plain(owner, nonNumericPartMessage());
            return Parse::NotNumeric;
        }
        parts.part[i] = value;
    }
    return Parse::Ok;
}

QString notCorrectMessage(Wording wording)
{
    return wording == Wording::EnglishOnly ? QStringLiteral("Account Number is not Correct")
                                           : QString::fromUtf8("Account Number is not Correct\rرقم الحساب خطا");
}

bool pathName(const AccountParts& parts, bool rightToLeft, QString& label)
{
    DataSet& row = ZNPDataModule->ADODataSetGen2;
    row.open(generalConnection(), QStringLiteral("select * from vwQorAccFullAcc where ") + partsWhere(parts));
    if (row.isEmpty())
        return false;
    // The view carries each level's name in an _arb and an _eng column; the window's direction
    // chooses which.
    const QString suffix = rightToLeft ? QStringLiteral("_arb") : QStringLiteral("_eng");
    label = row.fieldByName(QStringLiteral("L1") + suffix).toString().trimmed();
    // Blank names of the lower levels are skipped, so no doubled or trailing "-" appears.
    for (const char* level : {"L2", "L3", "L4"}) {
        const QString name = row.fieldByName(QLatin1String(level) + suffix).toString().trimmed();
        if (!name.isEmpty())
            label += u'-' + name;
    }
    return true;
}

bool showPathName(const AccountParts& parts, bool rightToLeft, QLabel* label, QWidget* owner, Wording wording)
{
    QString text;
    if (pathName(parts, rightToLeft, text)) {
        if (label)
            label->setText(text);
        return true;
    }
    if (label)
        label->clear();
    messages().information(owner, notCorrectMessage(wording));
    return false;
}

QString levelCodeName(qint64 code, bool rightToLeft)
{
    // Looks the code up in QorAccL1 alone, by L1_num.
    return generalConnection()
        .scalar(QStringLiteral("select %1 from QorAccL1 where L1_num = ").arg(rightToLeft ? QStringLiteral("L1_arb") : QStringLiteral("L1_eng"))
                + n(code))
        .toString()
        .trimmed();
}

bool checkPartByPart(const AccountParts& parts, QWidget* owner)
{
    // Each refusal shows the English and Arabic text for its level and makes the whole check
    // false.
    const auto refuse = [&](int level) {
        static const char* const arabic[] = {"مستوى 1 خطا", "مستوى 2 خطا", "مستوى 3 خطا", "مستوى 4 خطا"};
        messages().information(owner, QStringLiteral("Account Level %1 Error \r").arg(level) + QString::fromUtf8(arabic[level - 1]));
        return false;
    };
    // Level 1 must always exist; a lower part is checked only when non-zero, and against all its
    // parent parts, so 1101-3-0-0 queries only QorAccL1 and QorAccL2.
    if (count(QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + n(parts.L1())) == 0)
        return refuse(1);
    if (parts.L2() != 0
        && count(QStringLiteral("select count(*) from QorAccL2 where L2_L1 = ") + n(parts.L1()) + QStringLiteral(" and L2_num = ")
                 + n(parts.L2())) == 0)
        return refuse(2);
    if (parts.L3() != 0
        && count(QStringLiteral("select count(*) from QorAccL3 where L3_L1 = ") + n(parts.L1()) + QStringLiteral(" and L3_L2 = ")
                 + n(parts.L2()) + QStringLiteral(" and L3_num = ") + n(parts.L3())) == 0)
        return refuse(3);
    if (parts.L4() != 0
        && count(QStringLiteral("select count(*) from QorAccL4 where L4_L1 = ") + n(parts.L1()) + QStringLiteral(" and L4_L2 = ")
                 + n(parts.L2()) + QStringLiteral(" and L4_L3 = ") + n(parts.L3()) + QStringLiteral(" and L4_num = ")
                 + n(parts.L4())) == 0)
        return refuse(4);
    // Every non-zero part exists; whether postings are allowed is left to checkPosting with the
    // bilingual wording.
    return checkPosting(parts, owner);
}

bool checkPosting(const AccountParts& parts, QWidget* owner, Wording wording)
{
    DataSet& row = ZNPDataModule->ADODataSetGen2;
    row.open(generalConnection(), QStringLiteral("select * from vwQorAccFullAcc where ") + partsWhere(parts));
    if (row.isEmpty()) {
        messages().information(owner, notCorrectMessage(wording));
        return false;
    }
    bool hasChildren = false;
    // The deepest non-zero part decides which children count; an account with a level-4 part has
    // nothing below it and passes.
    if (parts.L4() >= 1) {
        return true;
    } else if (parts.L3() >= 1) {
        hasChildren = count(QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + n(parts.L1())
                            + QStringLiteral(" and acc_L2 = ") + n(parts.L2()) + QStringLiteral(" and acc_L3 = ") + n(parts.L3())
                            + QStringLiteral(" and acc_L4 > 0")) != 0;
    } else if (parts.L2() < 1) {
        // A first part that is a multiple of 100 counts as having children without a query, so
        // 1100 is refused, while 1101 is refused only when some account row under it has a
        // non-zero lower part.
        hasChildren = parts.L1() % 100 == 0
                      || count(QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + n(parts.L1())
                               + QStringLiteral(" and (acc_L2 > 0 or acc_L3 > 0 or acc_L4 > 0)")) != 0;
    } else {
        hasChildren = count(QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + n(parts.L1())
                            + QStringLiteral(" and acc_L2 = ") + n(parts.L2()) + QStringLiteral(" and ( acc_L3 > 0 or acc_L4 > 0)")) != 0;
    }
    if (hasChildren)
        messages().information(owner, detailAccountMessage);
    return !hasChildren;
}

} // namespace accounts
