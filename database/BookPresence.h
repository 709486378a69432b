#pragma once
// Which running copies of the program have a book file open, across processes: each holds a
// shared lock on a file beside the book (<book>.presence) for as long as it uses the book. One
// that gets the lock exclusively knows no other copy has the book open: the last one to close
// makes the closing backup, and a restore replaces the book only then. The system lets go of a
// copy's lock when it ends in any way (a crash, a kill), so a dead copy never counts.
#include <QString>

class BookPresence {
public:
    explicit BookPresence(const QString& bookFile);
    ~BookPresence(); // lets go of the lock
    BookPresence(const BookPresence&) = delete;
    BookPresence& operator=(const BookPresence&) = delete;

    static QString presenceFileOf(const QString& bookFile);

    // Counts this copy in; waits up to `waitMs` while a restore holds the book alone. False when
    // the presence file cannot be made (a read-only folder) or the wait ran out.
    bool share(int waitMs = 30000);
    // True when no other copy has the book open: this one then holds it alone until
    // share() or the destructor. Never waits.
    bool tryAlone();
    bool isAlone() const { return m_alone; }

private:
    QString m_path;
    int m_descriptor = -1;
    bool m_alone = false;
};
