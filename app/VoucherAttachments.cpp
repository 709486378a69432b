/*
 * Keeps one PDF per voucher under the install folder's JVPic directory, at
 * JVPic/<branch>/<serial>.pdf. Branch and serial are reduced to plain digit strings before they
 * become part of a path. Checking, opening, attaching and opening from a report drill-down all
 * build the path through attachmentPath. Each failure is reported in a two-language message whose
 * lines are separated by carriage returns.
 */
#include "VoucherAttachments.h"

#include "DesktopService.h"
#include "Globals.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// These are the report field names that openFromDrill looks for among the drill-down's field
// names.
const QString branchField = QStringLiteral("{vwQorAccTransHedDet.ach_brn}");
const QString serialField = QStringLiteral("{vwQorAccTransHedDet.ach_srl}");

} // namespace

QString VoucherAttachments::noAttachmentMessage()
{
    return QString::fromUtf8("No Attachment\rلا توجد مرفقات");
}

QString VoucherAttachments::folderNotFoundMessage(const QString& folder)
{
    return QStringLiteral("Folder not found \r") + folder + u'\r' + QString::fromUtf8("لا توجد ملف");
}

QString VoucherAttachments::branchErrorMessage()
{
    return QString::fromUtf8("Branch Number Error \rرقم الفرع خطأ");
}

QString VoucherAttachments::serialErrorMessage()
{
    return QString::fromUtf8("JV Serial Error\rرقم تسلسل خطا");
}

QString VoucherAttachments::cannotOpenMessage(const QString& path)
{
    return QStringLiteral("Cannot open \r") + path + u'\r' + QString::fromUtf8("تعذر الفتح");
}

QString VoucherAttachments::replaceQuestion(const QString& path)
{
    return QStringLiteral("Replace the attached file ?\r") + path + u'\r' + QString::fromUtf8("استبدال الملف المرفق ؟");
}

QString VoucherAttachments::notPdfMessage(const QString& path)
{
    return QStringLiteral("Not a PDF file \r") + path + u'\r' + QString::fromUtf8("الملف ليس بصيغة PDF");
}

QString VoucherAttachments::cannotSaveMessage(const QString& path)
{
    return QStringLiteral("Cannot save \r") + path + u'\r' + QString::fromUtf8("تعذر الحفظ");
}

QString VoucherAttachments::pickCaption()
{
    return QString::fromUtf8("Attach PDF - إرفاق ملف PDF");
}

VoucherAttachments::VoucherAttachments(const QString& installDir) : m_installDir(installDir) {}

VoucherAttachments::VoucherAttachments() : VoucherAttachments(InstallDir) {}

// Only digits may become a folder or file name: "..", "/" or a drive letter never reach the path.
QString VoucherAttachments::plainNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // At most 18 digits always fits in a qint64, so the conversion below cannot overflow.
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return {};
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return {};
    // Passing through a number drops leading zeros, so " 0042 " and "42" name the same file.
    return QString::number(trimmed.toLongLong());
}

QString VoucherAttachments::rootFolder() const
{
    // No separator is added here, so the install folder must already end with one.
    return m_installDir + QStringLiteral("JVPic");
}

QString VoucherAttachments::branchFolder(const QString& branch) const
{
    const QString number = plainNumber(branch);
    return number.isEmpty() ? QString() : rootFolder() + u'/' + number;
}

QString VoucherAttachments::attachmentPath(const QString& branch, const QString& serial) const
{
    const QString folder = branchFolder(branch);
    const QString number = plainNumber(serial);
    if (folder.isEmpty() || number.isEmpty())
        return {};
    // For branch "3" and serial "0120" this gives <root>/3/120.pdf; an invalid part gives an empty
    // path.
    return folder + u'/' + number + QStringLiteral(".pdf");
}

bool VoucherAttachments::attached(const QString& branch, const QString& serial) const
{
    const QString path = attachmentPath(branch, serial);
    // True only for an existing regular file; a folder with that name does not count.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void VoucherAttachments::openAttachment(QWidget* owner, const QString& branch, const QString& serial) const
{
    // The branch is checked on its own first, so a bad branch and a bad serial get different
    // messages.
    if (branchFolder(branch).isEmpty()) {
        messages().information(owner, branchErrorMessage());
        return;
    }
    const QString path = attachmentPath(branch, serial);
    if (path.isEmpty()) {
        messages().information(owner, serialErrorMessage());
        return;
    }
    // The file may have gone since the indicator was set.
    if (!QFileInfo(path).isFile()) {
        messages().information(owner, noAttachmentMessage());
        return;
    }
    if (!desktop().open(path))
        messages().information(owner, cannotOpenMessage(path));
}

void VoucherAttachments::openBranchFolder(QWidget* owner, const QString& branch) const
{
    // The root must already exist; only the branch folder under it is created.
    if (!QFileInfo(rootFolder()).isDir()) {
        messages().information(owner, folderNotFoundMessage(rootFolder()));
        return;
    }
    const QString folder = branchFolder(branch);
    if (folder.isEmpty()) {
        messages().information(owner, branchErrorMessage());
        return;
    }
    if (!QDir().mkpath(folder)) {
        messages().information(owner, folderNotFoundMessage(folder));
        return;
    }
    if (!desktop().open(folder))
        messages().information(owner, cannotOpenMessage(folder));
}

namespace {

bool isPdf(const QString& path)
{
    QFile file(path);
    // A file is judged by its first five bytes, not its extension; a shorter or unreadable file
    // fails the test.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Written whole or not at all: an attachment being replaced stays as it was when the copy fails.
bool copyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        // Copies 1 MiB at a time. An empty read before the end counts as a read error.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

} // namespace

bool VoucherAttachments::attachFile(QWidget* owner, const QString& branch, const QString& serial) const
{
    // Every path check comes before the file dialog, so the user is never asked for a file that
    // cannot be stored.
    if (!QFileInfo(rootFolder()).isDir()) {
        messages().information(owner, folderNotFoundMessage(rootFolder()));
        return false;
    }
    if (branchFolder(branch).isEmpty()) {
        messages().information(owner, branchErrorMessage());
        return false;
    }
    const QString path = attachmentPath(branch, serial);
    if (path.isEmpty()) {
        messages().information(owner, serialErrorMessage());
        return false;
    }
    const QString picked = desktop().pickFile(owner, pickCaption(), QStringLiteral("PDF (*.pdf *.PDF)"));
    if (picked.isEmpty())
        return false;
    if (!isPdf(picked)) {
        messages().information(owner, notPdfMessage(picked));
        return false;
    }
    // An existing attachment is replaced only after the user confirms.
    if (QFileInfo::exists(path) && !messages().confirm(owner, replaceQuestion(path)))
        return false;
    // The branch folder is created on the first attach. The result is true only when the copy was
    // committed.
    if (!QDir().mkpath(branchFolder(branch)) || !copyWhole(picked, path)) {
        messages().information(owner, cannotSaveMessage(path));
        return false;
    }
    return true;
}

void VoucherAttachments::openFromDrill(QWidget* owner, const QStringList& fieldNames, const QStringList& fieldValues,
                                       const QString& templatePath, DrillBoxes boxes) const
{
    // Uses plain boxes for DrillBoxes::Plain and information boxes for the other modes.
    const auto say = [&](const QString& text) {
        if (boxes == DrillBoxes::Plain)
            messages().plain(owner, text);
        else
            messages().information(owner, text);
    };
    const qsizetype branchAt = fieldNames.indexOf(branchField);
    const qsizetype serialAt = fieldNames.indexOf(serialField);
    // Both indices must also fall within fieldValues, since names and values arrive as separate
    // lists.
    const bool hasBranch = branchAt >= 0 && branchAt < fieldValues.size();
    const bool hasSerial = serialAt >= 0 && serialAt < fieldValues.size();
    if (!hasBranch || !hasSerial) {
        if (boxes != DrillBoxes::SilentWhenFieldsMissing)
            say((hasBranch ? QStringLiteral("JV Serial not found in ") : QStringLiteral("Branch not found in ")) + templatePath);
        return;
    }
    // A voucher without a serial (an opening voucher) has no attachment either.
    const QString path = attachmentPath(fieldValues.at(branchAt), fieldValues.at(serialAt));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        say(noAttachmentMessage());
        return;
    }
    if (!desktop().open(path))
        say(cannotOpenMessage(path));
}
