#pragma once
// The proof that a book is sound: the engine's own check of its storage, then every rule the
// windows keep, each broken rule reported with the keys of what breaks it. Set-based reads
// over the book's indexes, so a million-line book is checked in seconds; nothing is written.
#include <QList>
#include <QString>

class Connection;

struct BookFinding {
    QString rule;       // one of the identifiers below; bookRuleText gives its description
    QString keys;       // what breaks it: "account 1101-3-0-0, branch 1, day 2009/10/10: ..."
    QString arabicKeys; // the same keys in Arabic
};

namespace bookRule {
inline constexpr const char* Storage = "storage";
inline constexpr const char* Unbalanced = "unbalanced";
inline constexpr const char* LinesWithoutHeader = "lines-without-header";
inline constexpr const char* HeaderWithoutLines = "header-without-lines";
inline constexpr const char* PostedToSummary = "posted-to-summary";
inline constexpr const char* SerialMissing = "serial-missing";
inline constexpr const char* SerialTwice = "serial-twice";
inline constexpr const char* SerialKey = "serial-key";
inline constexpr const char* SummaryFlag = "summary-flag";
inline constexpr const char* DayTotals = "day-totals";
inline constexpr const char* RunningTotals = "running-totals";
inline constexpr const char* OutOfRange = "out-of-range";
inline constexpr const char* NotChecked = "not-checked"; // a rule the book could not be read for
} // namespace bookRule

// At most this many findings of one rule are listed; one more finding says how many were left out.
inline constexpr int ListedPerRule = 100;

// Every finding, grouped by rule in the order above; empty for a sound book. A rule the book
// cannot be read for is a finding too (NotChecked); StoreError only when the book cannot be
// reached at all.
QList<BookFinding> checkBook(Connection& book);
// The same without the engine's storage check, for a caller that ran it first (a backup's check).
QList<BookFinding> checkBookRules(Connection& book);
// The description of a rule in English or Arabic.
QString bookRuleText(const QString& rule, bool arabic);
// "rule (description): keys", one line a finding, for the command line and the logs.
QString findingLine(const BookFinding& finding);

// Sums the day totals again from the lines, in one transaction of its own.
void repairDayTotals(Connection& book);
