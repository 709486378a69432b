#include "BookBackup.h"

#include "BookFigures.h"
#include "Schema.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace backups {

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
const QString beforeRestore = QStringLiteral("-before-restore");

} // namespace

void requireFileBook(const ConnectionSettings& book)
{
    if (!Dialect::forSettings(book).keepsFileBackups())
        throw BackupError(QStringLiteral("The book is on a server (%1): it is backed up and restored with the "
                                         "server's own tools, not by this program")
                              .arg(book.place()));
}

namespace {

QString uniqueName(const char* prefix)
{
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

ConnectionSettings fileSettings(const QString& file)
{
    ConnectionSettings settings;
    settings.file = file;
    return settings;
}

// Written through to the disk before it is named or replaces anything: a power cut after the
// rename finds the whole file. Folders are synced so that the rename itself lasts.
void syncToDisk(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

void rename(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw BackupError(
            QStringLiteral("Cannot rename %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(strerror(errno))));
    syncToDisk(QFileInfo(to).absolutePath());
}

void removeBookFiles(const QString& file)
{
    for (const QString& path : sqliteDialect().filesOfBook(file))
        QFile::remove(path);
}

// A file being made for the copy: taken away with what the engine keeps beside it, unless kept.
class Scratch {
public:
    explicit Scratch(QString path) : m_path(std::move(path)) {}
    ~Scratch()
    {
        if (!m_path.isEmpty())
            removeBookFiles(m_path);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const QString& path() const { return m_path; }
    void keep() { m_path.clear(); }

private:
    QString m_path;
};

// "<folder>/.<name>.<what>-<uuid>": hidden, and never a backup's name.
QString scratchBeside(const QString& target, const char* what)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + uniqueName(what);
}

// The same check for a backup and for a copy about to be restored: the engine's integrity
// check and every table of a book refuse it; then the book's rules (a copy of an unsound book
// is still the copy a business needs, so their findings are told, not refused); then the
// copy's figures.
std::vector<TableFigures> checkCopy(Connection& copy, const QString& shownName, QList<BookFinding>& findings)
{
    QSqlDatabase db = copy.database();
    if (const QStringList problems = copy.dialect().storageProblems(db, 100); !problems.isEmpty())
        throw BackupError(
            QStringLiteral("%1 is damaged: %2").arg(shownName, problems.mid(0, 5).join(QStringLiteral("; "))));
    for (const BookTable& table : bookTables())
        if (!copy.holds(table.name))
            throw BackupError(
                QStringLiteral("%1 is not a Qor Accounts book: it has no table %2").arg(shownName, table.name));
    findings = checkBookRules(copy);
    return measureBook(copy);
}

// The book's figures and a snapshot of the same moment. A commit by another copy between the
// two shows in the engine's commit counter, and the pair is taken again; the last try keeps
// writers out (they wait) while it reads, so that a busy book is backed up all the same.
std::vector<TableFigures> snapshot(const ConnectionSettings& book, const QString& file)
{
    Connection reader(uniqueName("backup-read-"));
    Connection writer(uniqueName("backup-snapshot-"));
    reader.setConnectionText(book.text());
    writer.setConnectionText(book.text());
    constexpr int tries = 3;
    for (int attempt = 1;; ++attempt) {
        const bool holdWriters = attempt == tries;
        QSqlDatabase db = reader.database();
        const qint64 before = reader.dialect().commitCounter(db);
        holdWriters ? reader.beginWrite() : reader.begin();
        std::vector<TableFigures> figures = measureBook(reader);
        if (!holdWriters)
            reader.rollback();
        removeBookFiles(file);
        QSqlDatabase target = writer.database();
        writer.dialect().writeSnapshot(target, file);
        reader.rollback();
        if (holdWriters || reader.dialect().commitCounter(db) == before)
            return figures;
    }
}

const QRegularExpression& backupName()
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)-(\\d{4}-\\d\\d-\\d\\d-\\d{6})(?:-(\\d+))?\\.mdb$"));
    return pattern;
}

// Backups of the book in its folder: path and moment.
QList<QPair<QString, QDateTime>> backupsOf(const QString& bookFile)
{
    const QDir folder(folderFor(bookFile));
    const QString stem = QFileInfo(bookFile).completeBaseName();
    QList<QPair<QString, QDateTime>> found;
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = backupName().match(name);
        if (match.hasMatch() && match.captured(1) == stem)
            found.append({folder.filePath(name), madeAt(name)});
    }
    return found;
}

void dropOldBackups(const QString& bookFile)
{
    const QList<QPair<QString, QDateTime>> found = backupsOf(bookFile);
    QList<QDateTime> times;
    for (const auto& backup : found)
        times << backup.second;
    const QList<QDateTime> kept = toKeep(times);
    for (const auto& [path, made] : found)
        if (!kept.contains(made))
            QFile::remove(path);
    // What an interrupted backup left (a day old, so never another copy's backup under way).
    const QDir folder(folderFor(bookFile));
    for (const QFileInfo& left : folder.entryInfoList({QStringLiteral(".*.backup-*")}, QDir::Files | QDir::Hidden))
        if (left.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600)
            QFile::remove(left.absoluteFilePath());
}

QString newBackupPath(const QString& bookFile, const QDateTime& now, const QString& suffix = {})
{
    const QString folder = folderFor(bookFile);
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Cannot make the folder %1").arg(folder));
    QString name = fileName(bookFile, now);
    name.insert(name.size() - 4, suffix);
    for (int second = 2; QFileInfo::exists(folder + u'/' + name); ++second) {
        name = fileName(bookFile, now);
        name.insert(name.size() - 4, QStringLiteral("-%1").arg(second) + suffix);
    }
    return folder + u'/' + name;
}

} // namespace

QString folderFor(const QString& bookFile)
{
    QDir data = QFileInfo(bookFile).absoluteDir();
    return QDir::cleanPath(data.absoluteFilePath(QStringLiteral("../Backups")));
}

QString fileName(const QString& bookFile, const QDateTime& made)
{
    return QFileInfo(bookFile).completeBaseName() + u'-' + made.toString(timeFormat) + QStringLiteral(".mdb");
}

QDateTime madeAt(const QString& fileName)
{
    const QRegularExpressionMatch match = backupName().match(QFileInfo(fileName).fileName());
    return match.hasMatch() ? QDateTime::fromString(match.captured(2), timeFormat) : QDateTime();
}

QList<QDateTime> toKeep(QList<QDateTime> made)
{
    std::sort(made.begin(), made.end(), std::greater<>());
    QList<QDateTime> kept;
    const auto keepNewestOf = [&](int periods, auto periodOf) {
        qint64 last = -1;
        int seen = 0;
        for (const QDateTime& backup : std::as_const(made)) {
            const qint64 period = periodOf(backup.date());
            if (period == last)
                continue;
            last = period;
            if (++seen > periods)
                return;
            if (!kept.contains(backup))
                kept << backup;
        }
    };
    keepNewestOf(7, [](QDate day) { return day.toJulianDay(); });
    keepNewestOf(4, [](QDate day) {
        int year = 0;
        const int week = day.weekNumber(&year);
        return qint64(year) * 100 + week;
    });
    keepNewestOf(12, [](QDate day) { return qint64(day.year()) * 100 + day.month(); });
    std::sort(kept.begin(), kept.end(), std::greater<>());
    return kept;
}

QList<BookFinding> writeBackup(const ConnectionSettings& book, const QString& target)
{
    requireFileBook(book);
    if (QFileInfo::exists(target))
        throw BackupError(QStringLiteral("%1 already exists: a backup never replaces a file").arg(target));
    Scratch scratch(scratchBeside(target, "backup-"));
    QList<BookFinding> findings;
    try {
        const std::vector<TableFigures> figures = snapshot(book, scratch.path());
        {
            Connection copy(uniqueName("backup-check-"));
            copy.setConnectionText(fileSettings(scratch.path()).text());
            const QString difference = firstDifference(figures, checkCopy(copy, target, findings));
            if (!difference.isEmpty())
                throw BackupError(QStringLiteral("The backup differs from the book and was not kept: ") + difference);
        }
        syncToDisk(scratch.path());
        rename(scratch.path(), target);
        scratch.keep();
        return findings;
    } catch (const StoreError& error) {
        throw BackupError(
            QStringLiteral("Cannot back up the book %1 to %2: %3").arg(book.place(), target, error.text()));
    }
}

QString backUp(const ConnectionSettings& book, const QDateTime& now)
{
    requireFileBook(book);
    const QString path = newBackupPath(book.file, now);
    writeBackup(book, path);
    dropOldBackups(book.file);
    return path;
}

bool hasBackupOf(const QString& bookFile, QDate day)
{
    const QList<QPair<QString, QDateTime>> found = backupsOf(bookFile);
    return std::any_of(found.cbegin(), found.cend(), [day](const auto& backup) { return backup.second.date() == day; });
}

namespace {

void refuseWhatIsNoBookFile(const QString& copy)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("Cannot read %1: %2").arg(copy, file.errorString()));
    if (!sqliteDialect().isBookFile(file.read(16)))
        throw BackupError(QStringLiteral("%1 is not a Qor Accounts book").arg(copy));
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw BackupError(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
    QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
}

CopyDescription describe(Connection& copy, const QString& file)
{
    CopyDescription description;
    description.made = madeAt(file);
    if (!description.made.isValid())
        description.made = QFileInfo(file).lastModified();
    description.vouchers = copy.scalar(QStringLiteral("select count(*) from QorAccTransHed")).toLongLong();
    for (const Record& branch :
         copy.select(QStringLiteral("select brn_num, brn_eng, brn_arb from QorBranches order by brn_num")))
        description.branches.append(
            {branch.value(0).toLongLong(), branch.text(QStringLiteral("brn_eng")).trimmed() + QStringLiteral(" - ")
                                               + branch.text(QStringLiteral("brn_arb")).trimmed()});
    return description;
}

// The book about to be replaced is kept as a checked backup; a book that fails the check (often
// the reason for the restore) is kept all the same, its files copied as they are.
void keepAsItIs(const ConnectionSettings& book, const QString& kept)
{
    try {
        writeBackup(book, kept);
    } catch (const BackupError&) {
        const QStringList files = sqliteDialect().filesOfBook(book.file);
        const QStringList copies = sqliteDialect().filesOfBook(kept);
        for (qsizetype i = 0; i < files.size(); ++i)
            if (QFileInfo::exists(files.at(i)) && !files.at(i).endsWith(QLatin1String("-shm")))
                copyFile(files.at(i), copies.at(i));
    }
}

} // namespace

Restore::Restore(const ConnectionSettings& book, const QString& copy) : m_book(book)
{
    requireFileBook(book);
    refuseWhatIsNoBookFile(copy);
    Scratch prepared(scratchBeside(book.file, "restoring-"));
    try {
        copyFile(copy, prepared.path());
        // A log left beside a copy holds part of it.
        if (QFileInfo(copy + QStringLiteral("-wal")).size() > 0)
            copyFile(copy + QStringLiteral("-wal"), prepared.path() + QStringLiteral("-wal"));
        Connection checked(uniqueName("restore-check-"));
        checked.setConnectionText(fileSettings(prepared.path()).text());
        QList<BookFinding> findings;
        checkCopy(checked, copy, findings);
        m_description = describe(checked, copy);
        m_description.findings = findings;
        QSqlDatabase db = checked.database();
        checked.dialect().mergeLog(db);
    } catch (const StoreError& error) {
        throw BackupError(QStringLiteral("%1 cannot be restored: %2").arg(copy, error.text()));
    }
    for (const QString& beside : sqliteDialect().filesOfBook(prepared.path()).mid(1))
        QFile::remove(beside);
    syncToDisk(prepared.path());
    m_prepared = prepared.path();
    prepared.keep();
}

Restore::~Restore()
{
    if (!m_prepared.isEmpty())
        removeBookFiles(m_prepared);
}

// The old book is first made whole in its own file (its log merged and emptied, the engine's
// files beside it gone), so that the one rename swaps one whole book for another: a log left
// beside the book would otherwise be read into the copy.
QString Restore::replaceBook()
{
    const QString kept = newBackupPath(m_book.file, QDateTime::currentDateTime(), beforeRestore);
    keepAsItIs(m_book, kept);
    try {
        Connection old(uniqueName("restore-old-"));
        old.setConnectionText(m_book.text());
        QSqlDatabase db = old.database();
        old.dialect().mergeLog(db);
    } catch (const StoreError& error) {
        throw BackupError(QStringLiteral("The book was left as it was: %1").arg(error.text()));
    }
    for (const QString& path : sqliteDialect().filesOfBook(m_book.file).mid(1))
        if (QFileInfo(path).size() > 0 && path.endsWith(QLatin1String("-wal")))
            throw BackupError(QStringLiteral("The book was left as it was: another program is writing it"));
    for (const QString& path : sqliteDialect().filesOfBook(m_book.file).mid(1))
        QFile::remove(path);
    QFile::setPermissions(m_prepared, QFile::permissions(m_book.file));
    rename(m_prepared, m_book.file);
    m_prepared.clear();
    return kept;
}

} // namespace backups
