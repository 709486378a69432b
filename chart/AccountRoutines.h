#pragma once
// The account routines every window that takes an account uses: the parts of an account and
// its full number, parsing, the path-name and level-code name look-ups, the part-by-part
// existence check and the posting check, each with its statements and messages.
#include <QString>

#include <array>

class QLabel;
class QWidget;

struct AccountParts {
    std::array<qint64, 4> part {0, 0, 0, 0};    // L1 (levels 1-3), L2, L3, L4

    qint64 L1() const { return part[0]; }
    qint64 L2() const { return part[1]; }
    qint64 L3() const { return part[2]; }
    qint64 L4() const { return part[3]; }
    int level() const;
    QString fullNumber() const;                // 1101-3-0-7
    QString key() const;                       // 1101000300000007
    static AccountParts fromKey(const QString& key);   // padded on the right to 16 characters
    bool operator==(const AccountParts& other) const = default;
};

namespace accounts {

enum class Parse { Ok, Empty, NotNumeric };
// Reads a full account number (1101-3 means 1101-3-0-0). A part that is not a whole number
// clears `nameLabel` and shows "non numeric - غير رقمي" without a title.
Parse parse(const QString& text, AccountParts& parts, QWidget* owner = nullptr, QLabel* nameLabel = nullptr);

// Which variant of "Account Number is not Correct" a window shows.
enum class Wording { Bilingual, EnglishOnly };
QString notCorrectMessage(Wording wording);

// The names along the account's path joined by "-", or nothing when there is no such account.
bool pathName(const AccountParts& parts, bool rightToLeft, QString& label);
// The same with its message: on failure the label is cleared and the message shown.
bool showPathName(const AccountParts& parts, bool rightToLeft, QLabel* label, QWidget* owner, Wording wording);

// The name of a level-1, -2 or -3 code (1000, 1100, 1101); empty when there is none.
QString levelCodeName(qint64 code, bool rightToLeft);

// Part by part, then the posting check: each failure shows its message.
bool checkPartByPart(const AccountParts& parts, QWidget* owner);
// Only accounts without children may be posted to.
bool checkPosting(const AccountParts& parts, QWidget* owner, Wording wording = Wording::Bilingual);

} // namespace accounts
