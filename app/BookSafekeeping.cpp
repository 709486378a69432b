/*
 * Runs the backups of an embedded book inside the program. The constructor registers this copy
 * with BookPresence and starts a timer that makes the day's backup on a worker thread. bookClosing
 * makes a backup on the spot when this copy is alone, and restoreFromMenu swaps in a chosen
 * backup. The worker thread and its error text are shared with waitForBackup, which the closing,
 * the restore and the destructor each call first, so no backup is still running when the book is
 * backed up again or replaced. With a server book m_presence stays null, and each action returns
 * early.
 */
#include "BookSafekeeping.h"

#include "BookBackup.h"
#include "DesktopService.h"
#include "Dialect.h"
#include "Messages.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QThread>
#include <QWidget>

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Values inside an Arabic sentence are isolated, so that a date or a number keeps its order.
QString isolated(const QString& value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}

QString restoreQuestion(const backups::CopyDescription& copy)
{
    const QString made = copy.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QStringList branches;
    for (const auto& [number, name] : copy.branches)
        branches << QStringLiteral("%1 %2").arg(number).arg(name);
    const QString list = branches.join(QStringLiteral("\n"));
    const QString vouchers = QString::number(copy.vouchers);
    const QString branchCount = QString::number(copy.branches.size());
    // An unsound copy may still be the one to go back to: the question says so, and the menu's
    // "Check the book" lists the findings afterwards.
    const QString found = QString::number(copy.findings.size());
    // The copy's date, vouchers and branch count fill both sentences. In Arabic the date and the
    // numbers are isolated, but the branch list is not.
    QString english = QStringLiteral("Restore the backup made on %1?\nIt holds %2 vouchers and %3 branches:\n%4\n")
                          .arg(made, vouchers, branchCount, list);
    QString arabic = utf8("هل تريد استرجاع النسخة الاحتياطية المأخوذة في %1؟\nفيها %2 سند و%3 فرع:\n%4\n")
                         .arg(isolated(made), isolated(vouchers), isolated(branchCount), list);
    if (!copy.findings.isEmpty()) {
        english += QStringLiteral("The book check finds %1 problems in it.\n").arg(found);
        arabic += utf8("يجد فحص سلامة الدفاتر فيها %1 مشكلة.\n").arg(isolated(found));
    }
    english += QStringLiteral("The book as it is now is kept in Backups first.");
    arabic += utf8("يحفظ الدفتر الحالي في مجلد النسخ الاحتياطية أولاً.");
    // The English and the Arabic text are joined by a carriage return, the same separator every
    // message in this file puts between the two languages.
    return english + QLatin1Char('\r') + arabic;
}

// The first check comes one minute after the start, and after that one comes every hour. An hourly
// check backs up only when Backups/ has no copy of today.
constexpr int firstDailyCheckMs = 60 * 1000;
constexpr int dailyCheckMs = 60 * 60 * 1000;

} // namespace

BookSafekeeping::BookSafekeeping(const QString& connectionText, QWidget* owner)
    : m_book(ConnectionSettings::fromText(connectionText)), m_owner(owner)
{
    // When the dialect keeps no file backups, m_presence stays null, keepsBackups() reads false,
    // and no timer is started.
    if (!Dialect::forSettings(m_book).keepsFileBackups())
        return;
    m_presence = std::make_unique<BookPresence>(m_book.file);
    m_presence->share();
    // The interval is set to an hour on each timeout, so only the first wait is one minute.
    connect(&m_daily, &QTimer::timeout, this, [this] {
        m_daily.setInterval(dailyCheckMs);
        backUpIfNoneToday();
    });
    m_daily.start(firstDailyCheckMs);
}

BookSafekeeping::~BookSafekeeping()
{
    waitForBackup();
}

void BookSafekeeping::backUpIfNoneToday()
{
    // A non-null m_worker means a backup is still running, and no second one is started.
    if (!keepsBackups() || m_worker || backups::hasBackupOf(m_book.file, QDate::currentDate()))
        return;
    // The thread gets its own copy of the settings, so it never reads m_book. It writes only
    // m_workerError, which the GUI thread reads after wait().
    const ConnectionSettings book = m_book;
    m_worker = QThread::create([this, book] {
        try {
            backups::backUp(book);
        } catch (const BackupError& error) {
            m_workerError = error.text();
        }
    });
    // `finished` is emitted in the worker thread, but with `this` as the context the call is
    // queued to this object's thread, so waitForBackup runs on the GUI thread.
    connect(m_worker, &QThread::finished, this, [this] { waitForBackup(); });
    m_worker->start();
}

// Collects the day's backup: its thread ended, its failure said.
void BookSafekeeping::waitForBackup()
{
    if (!m_worker)
        return;
    // Blocks until the thread ends. Because of this, the closing backup or a restore never starts
    // while the daily backup is still writing.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (!m_workerError.isEmpty())
        messages().error(m_owner, m_workerError + utf8("\rتعذر أخذ النسخة الاحتياطية اليومية"));
    m_workerError.clear();
}

void BookSafekeeping::bookClosing()
{
    m_daily.stop();
    waitForBackup();
    // When another copy still has the book open, tryAlone fails and no closing backup is made.
    if (!keepsBackups() || !m_presence->tryAlone())
        return;
    try {
        backups::backUp(m_book);
    } catch (const BackupError& error) {
        messages().error(m_owner, error.text() + utf8("\rتعذر أخذ النسخة الاحتياطية عند الإغلاق"));
    }
}

void BookSafekeeping::restoreFromMenu(int openWindows)
{
    if (!keepsBackups()) {
        messages().information(m_owner, utf8("The book is on a server: its backups are the server's own, and it is "
                                             "restored there.\rالدفتر على خادم: النسخ الاحتياطية والاسترجاع من "
                                             "أدوات الخادم نفسه"));
        return;
    }
    // The caller counts the open windows, and a single open window is enough to refuse the
    // restore.
    if (openWindows > 0) {
        messages().information(m_owner, utf8("Close every window before restoring a backup: they show the book "
                                             "that the backup replaces.\rأغلق جميع النوافذ قبل استرجاع نسخة "
                                             "احتياطية"));
        return;
    }
    const QString file = desktop().pickFile(m_owner, utf8("Restore a Backup - استرجاع نسخة احتياطية"),
                                            utf8("Backups (*.mdb);;All files (*)"));
    if (file.isEmpty())
        return;
    // A daily backup that is still running must end before this copy's presence changes or the
    // book is replaced.
    waitForBackup();
    if (!m_presence->tryAlone()) {
        messages().information(m_owner, utf8("Another copy of the program has the book open: close it first. The "
                                             "book was left as it was.\rنسخة أخرى من البرنامج تستخدم الدفتر: "
                                             "أغلقها أولاً. بقي الدفتر كما كان"));
        return;
    }
    // However the block ends (declined, restored or failed), the guard shares this copy's presence
    // again, undoing tryAlone.
    const auto shareAgain = qScopeGuard([this] { m_presence->share(); });
    try {
        backups::Restore restore(m_book, file);
        // A "no" returns here, before any connection is closed or replaceBook runs; the guard
        // still shares again.
        if (!messages().confirm(m_owner, restoreQuestion(restore.description())))
            return;
        // Connections are closed before replaceBook, so no open connection of this program holds
        // the old file while it is replaced.
        closeConnectionsToBook();
        const QString kept = restore.replaceBook();
        // %1 receives the plain path for the English sentence, and %2 the isolated path for the
        // Arabic one.
        messages().information(m_owner, utf8("The backup was restored. The book as it was is kept in\n%1\rتم "
                                             "استرجاع النسخة الاحتياطية، وحُفظ الدفتر السابق في\n%2")
                                            .arg(kept, isolated(kept)));
    } catch (const BackupError& error) {
        messages().error(m_owner, error.text() + utf8("\rتعذر استرجاع النسخة الاحتياطية، وبقي الدفتر كما كان"));
    }
}

// Every connection of the program to the book (the data module's, a report engine's) lets go
// of the old file; each opens the restored book the next time it is used.
void BookSafekeeping::closeConnectionsToBook()
{
    const QString book = QFileInfo(m_book.file).absoluteFilePath();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // `false` looks up the connection without opening it. Only open connections whose file
        // resolves to the same absolute path are closed, so a relative name for the book counts as
        // the book.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && QFileInfo(db.databaseName()).absoluteFilePath() == book)
            db.close();
    }
}
