#pragma once
// The account routines every window that takes an account uses: parsing a full account
// number, the path-name and level-code name look-ups, the part-by-part existence check and the
// posting check. They read the chart through the connection they are given and say what they
// found; showing a refusal is the window's part.
#include "AccountParts.h"

#include <QString>

#include <optional>

class Connection;

namespace accounts {

enum class Parse { Ok, Empty, NotNumeric };
struct ParseResult {
    Parse status = Parse::Empty;
    AccountParts parts; // all 0 unless the parse succeeded
    QString message;    // NotNumeric: "non numeric - غير رقمي", shown without a title
    bool ok() const { return status == Parse::Ok; }
};
// Reads a full account number: 1101-3 means 1101-3-0-0; up to three "-" separate the parts.
ParseResult parse(const QString& text);

// Which variant of "Account Number is not Correct" a window shows.
enum class Wording { Bilingual, EnglishOnly };
QString notCorrectMessage(Wording wording);

struct PathResult {
    bool found = false;
    QString names;   // the level-3 name, then each non-empty name of levels 4 to 6, joined by "-"
    QString message; // when there is no such account
};
PathResult pathName(Connection& db, const AccountParts& parts, bool rightToLeft, Wording wording = Wording::Bilingual);

// The name of a level-1, -2 or -3 code (1000, 1100, 1101); empty when there is none.
QString levelCodeName(Connection& db, qint64 code, bool rightToLeft);

// The Arabic and English names of the deepest level an account names (level 6, 5, 4, else its
// level-1 to -3 code); both empty when there is no such account.
struct AccountNames {
    QString arabic;
    QString english;
};
AccountNames deepestNames(Connection& db, const AccountParts& parts);

// The name, in the window's language, of what the first `level` (1 to 4) parts of an account
// name so far, as a voucher line's account is typed column by column; nothing when there is
// nothing to name yet or no such account.
std::optional<QString> partialName(Connection& db, const AccountParts& parts, int level, bool rightToLeft);

struct CheckResult {
    bool ok = true;
    // The part (1 to 4) whose check refused, 0 when none did; a refusal of the posting check
    // counts as part 4, the last one it completes.
    int stoppedAt = 0;
    QString message;
};
// Steps 1 to `upToPart` of the part-by-part check: the parts of the account up to that one
// name existing accounts. A voucher line checks its columns one at a time this way.
CheckResult checkParts(Connection& db, const AccountParts& parts, int upToPart);
// Only an existing account without children may be posted to.
CheckResult checkPosting(Connection& db, const AccountParts& parts, Wording wording = Wording::Bilingual);
// All four parts, then the posting check.
CheckResult checkPartByPart(Connection& db, const AccountParts& parts);

} // namespace accounts
