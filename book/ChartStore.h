#pragma once
// The chart's own rules and writes: whether a new account's number may be taken at its level,
// which parents exist and what they are called, the number proposed for a new child, and the
// account added or deleted together with its index row and its parent's summary flag. The
// chart window declares the fields, hands in what they hold (number fields already made
// numbers, an empty one 0) and shows what comes back; every message is the one it shows.
#include "AccountParts.h"

#include <QString>

class Connection;

// A check's answer: it passes, or it refuses with the message the window shows.
struct ChartCheck {
    bool ok = true;
    QString message{};

    static ChartCheck pass() { return {}; }
    static ChartCheck refuse(const char* message);
};

// A parent account named by number: found with its name, or refused. A 0 that may mean "no
// parent" passes with no name.
struct ChartParent {
    bool ok = true;
    QString name{};
    QString message{};
};

enum class ChartDeleteRefusal { None, HasChildren, HasPostings };

class ChartStore {
public:
    static QString hasChildrenMessage(); // "Record has Sub Record "

    // Checks and proposals read through `reads` (the window's general connection); additions
    // and deletions are written through `writes` (the chart's own), each in one transaction.
    ChartStore(Connection& reads, Connection& writes);

    // ---- a new account's number, level by level
    // Level 2: the two typed digits; the first names the level-1 account it hangs under.
    ChartCheck levelTwoNumber(const QString& entry) const;
    ChartCheck levelTwoFree(const QString& entry) const; // its code entry + "00" is not taken
    // Level 3: a code dddd in 1000..9999 whose level-2 summary account dd00 exists.
    ChartCheck levelThreeParent(const QString& code) const;
    ChartCheck levelThreeFree(const QString& code) const;
    ChartCheck levelFourNumber(const QString& code, const QString& number) const;
    ChartCheck levelFiveNumber(const QString& code, const QString& level4, const QString& number) const;
    ChartCheck levelSixNumber(const QString& code, const QString& level4, const QString& level5,
                              const QString& number) const;

    // ---- parents of levels 4 to 6
    // A level-3 code (dddd with a non-zero last pair) that exists.
    ChartCheck levelThreeCode(const QString& code) const;
    // A level-4 (or level-5) parent named by number; `zeroPasses`: 0 stands for "none".
    ChartParent levelFourParent(const QString& code, const QString& level4, bool zeroPasses, bool rightToLeft) const;
    ChartParent levelFiveParent(const QString& code, const QString& level4, const QString& level5, bool zeroPasses,
                                bool rightToLeft) const;

    // ---- the number proposed for a new child: the highest + 1, 1 for a first one, empty when
    // it would not fit
    QString proposeLevelTwo(const QString& levelOneDigit) const; // the two digits of dd00
    QString proposeLevelThree(const QString& levelTwoDigits) const;
    QString proposeLevelFour(const QString& code) const;
    QString proposeLevelFive(const QString& code, const QString& level4) const;
    QString proposeLevelSix(const QString& code, const QString& level4, const QString& level5) const;

    // ---- writes
    // The key of a new account in its level table: levels 2 and 3 keep their code as typed.
    static QString levelKey(int level, const AccountParts& parts, const QString& typedCode);
    // The account's level row (`levelRow`, composed from the window's fields, into `table`
    // under `key`), its index row, its parent's summary flag and its audit row stand or fall
    // together. The store's error text, or empty when all was written.
    QString addAccount(int level, const AccountParts& parts, const QString& levelRow, const QString& table,
                       const QString& key) const;
    // Whether the shown account may go: no accounts below it, no lines posted to it. Level 2
    // is named by its shown number (dd00).
    ChartDeleteRefusal mayDelete(int level, const AccountParts& parts, const QString& shownNumber) const;
    // Deletes the account's level row (`table`, `keyColumn` = `key`), its index row and, when it
    // was the last child, its parent's summary flag, and logs it. False when another copy deleted it first.
    bool deleteAccount(const QString& table, const QString& keyColumn, const QString& key,
                       const AccountParts& parts) const;

private:
    qint64 count(const QString& statement) const;
    QString proposal(const QString& countSql, const QString& maxSql) const;
    ChartParent parent(const QString& number, bool zeroPasses, const QString& fromWhere, const QString& namePrefix,
                       const char* message, bool rightToLeft) const;
    void resetParentFlag(const AccountParts& parts) const;

    Connection& m_reads;
    Connection& m_writes;
};
