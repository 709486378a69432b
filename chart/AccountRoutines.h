#pragma once
// The account routines every window that takes an account uses: the parts of an account and
// its full number, parsing, the path-name and level-code name look-ups, the part-by-part
// existence check and the posting check, each with its statements and messages.
#include "AccountParts.h"

#include <QString>

class QLabel;
class QWidget;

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
