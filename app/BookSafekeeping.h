#pragma once
// The running program's part in keeping the embedded book safe: it counts itself among the
// copies that have the book open (BookPresence), makes the day's backup when Backups/ has none
// of today yet, the closing backup when it is the last copy to close the book, and a restore
// chosen from the menu. A book on a server has none of this: the server keeps its backups.
#include "BookPresence.h"
#include "ConnectionSettings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QThread;
class QWidget;

class BookSafekeeping : public QObject {
    Q_OBJECT
public:
    // `owner` holds the boxes that say what went wrong.
    BookSafekeeping(const QString& connectionText, QWidget* owner);
    ~BookSafekeeping() override;

    bool keepsBackups() const { return m_presence != nullptr; }
    // The day's backup, made beside the running program (another thread) when Backups/ holds
    // none of today; a failure is said in the standard error box.
    void backUpIfNoneToday();
    // The closing backup, when no other copy of the program has the book open.
    void bookClosing();
    // Restore from the menu: refused while the program shows any window or another copy has
    // the book open; asks with the copy's date, branches and vouchers, then replaces the book
    // and closes every connection of the program to it (each opens again when next used).
    void restoreFromMenu(int openWindows);

private:
    void waitForBackup();
    void closeConnectionsToBook();

    ConnectionSettings m_book;
    QPointer<QWidget> m_owner;
    std::unique_ptr<BookPresence> m_presence;
    QTimer m_daily;
    QThread* m_worker = nullptr;
    QString m_workerError;
};
