/*
 * Works out and handles the PDF attached to a journal voucher, whose path is built only from the
 * branch and the serial reduced to plain digits. Each public action checks the folders and names
 * in a fixed order, then hands the desktop work to the window's callbacks and returns an
 * AttachmentResult whose outcome and message the window shows. Copies are written through
 * QSaveFile, so a replaced attachment changes only when the whole new file was written.
 */
#include "VoucherAttachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The report field names are matched by exact text with indexOf(), braces and table prefix
// included.
const QString branchField = QStringLiteral("{vwQorAccTransHedDet.ach_brn}");
const QString serialField = QStringLiteral("{vwQorAccTransHedDet.ach_srl}");

AttachmentResult result(AttachmentOutcome outcome, const QString& path, const QString& message)
{
    return {.outcome = outcome, .path = path, .message = message};
}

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

// Only digits may become a folder or file name: "..", "/" or a drive letter never reach the path.
QString VoucherAttachments::plainNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // At most 18 digits keeps any value below the qint64 limit, so toLongLong() cannot overflow;
    // signs, blanks inside and any other character are refused.
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return {};
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return {};
    // Going through a number drops leading zeros: "007" becomes "7" and "000" becomes "0".
    return QString::number(trimmed.toLongLong());
}

QString VoucherAttachments::rootFolder() const
{
    // No separator is added here, so the installation folder must already end in "/".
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
    return folder + u'/' + number + QStringLiteral(".pdf");
}

bool VoucherAttachments::attached(const QString& branch, const QString& serial) const
{
    const QString path = attachmentPath(branch, serial);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

AttachmentResult VoucherAttachments::find(const QString& branch, const QString& serial) const
{
    // The branch is checked first, so a bad branch reports BranchError even when the serial is bad
    // as well.
    if (branchFolder(branch).isEmpty())
        return result(AttachmentOutcome::BranchError, {}, branchErrorMessage());
    const QString path = attachmentPath(branch, serial);
    if (path.isEmpty())
        return result(AttachmentOutcome::SerialError, {}, serialErrorMessage());
    // The file may have gone since the indicator was set.
    if (!QFileInfo(path).isFile())
        return result(AttachmentOutcome::Missing, path, noAttachmentMessage());
    return result(AttachmentOutcome::Found, path, {});
}

AttachmentResult VoucherAttachments::openPath(const QString& path, const OpenOnDesktop& open) const
{
    if (!open(path))
        return result(AttachmentOutcome::CouldNotOpen, path, cannotOpenMessage(path));
    return result(AttachmentOutcome::Opened, path, {});
}

AttachmentResult VoucherAttachments::openAttachment(const QString& branch, const QString& serial,
                                                    const OpenOnDesktop& open) const
{
    const AttachmentResult found = find(branch, serial);
    // Any result other than Found is passed on unchanged, with its own message.
    return found.outcome == AttachmentOutcome::Found ? openPath(found.path, open) : found;
}

AttachmentResult VoucherAttachments::openBranchFolder(const QString& branch, const OpenOnDesktop& open) const
{
    if (!QFileInfo(rootFolder()).isDir())
        return result(AttachmentOutcome::FolderNotFound, rootFolder(), folderNotFoundMessage(rootFolder()));
    const QString folder = branchFolder(branch);
    if (folder.isEmpty())
        return result(AttachmentOutcome::BranchError, {}, branchErrorMessage());
    // QDir::mkpath() also returns true when the folder already exists.
    if (!QDir().mkpath(folder))
        return result(AttachmentOutcome::FolderNotFound, folder, folderNotFoundMessage(folder));
    return openPath(folder, open);
}

namespace {

bool isPdf(const QString& path)
{
    QFile file(path);
    // Only the first five bytes are read; a file that is shorter or cannot be opened is no PDF.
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
        const QByteArray chunk = source.read(1 << 20);
        // A read that gives nothing before the end of the file counts as a failure;
        // cancelWriting() makes the later commit() fail, so the target is never touched.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

} // namespace

AttachmentResult VoucherAttachments::attachFile(const QString& branch, const QString& serial, const PickFile& pick,
                                                const ConfirmReplace& replace) const
{
    if (!QFileInfo(rootFolder()).isDir())
        return result(AttachmentOutcome::FolderNotFound, rootFolder(), folderNotFoundMessage(rootFolder()));
    if (branchFolder(branch).isEmpty())
        return result(AttachmentOutcome::BranchError, {}, branchErrorMessage());
    const QString path = attachmentPath(branch, serial);
    if (path.isEmpty())
        return result(AttachmentOutcome::SerialError, {}, serialErrorMessage());
    // The folders and names are checked before the file dialog opens, and the PDF test comes
    // before the replace question, so the user is asked only about a copy that can go ahead.
    const QString picked = pick();
    if (picked.isEmpty())
        return result(AttachmentOutcome::Cancelled, path, {});
    if (!isPdf(picked))
        return result(AttachmentOutcome::NotPdf, picked, notPdfMessage(picked));
    // The question is asked only when something already exists at the attachment's path.
    if (QFileInfo::exists(path) && !replace(path))
        return result(AttachmentOutcome::Cancelled, path, {});
    if (!QDir().mkpath(branchFolder(branch)) || !copyWhole(picked, path))
        return result(AttachmentOutcome::CouldNotSave, path, cannotSaveMessage(path));
    return result(AttachmentOutcome::Attached, path, {});
}

AttachmentResult VoucherAttachments::openFromDrill(const QStringList& fieldNames, const QStringList& fieldValues,
                                                   const QString& templatePath, const OpenOnDesktop& open) const
{
    const qsizetype branchAt = fieldNames.indexOf(branchField);
    const qsizetype serialAt = fieldNames.indexOf(serialField);
    // A field named but beyond the end of the values counts as missing, since the two lists can
    // differ in length.
    const bool hasBranch = branchAt >= 0 && branchAt < fieldValues.size();
    const bool hasSerial = serialAt >= 0 && serialAt < fieldValues.size();
    if (!hasBranch || !hasSerial) {
        // When both fields are missing, only the branch is named.
        const QString said =
            hasBranch ? QStringLiteral("JV Serial not found in ") : QStringLiteral("Branch not found in ");
        return result(AttachmentOutcome::FieldMissing, templatePath, said + templatePath);
    }
    // A voucher without a serial (an opening voucher) has no attachment either.
    const QString path = attachmentPath(fieldValues.at(branchAt), fieldValues.at(serialAt));
    // A serial that is blank or not all digits gives Missing here, not SerialError as in find().
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result(AttachmentOutcome::Missing, path, noAttachmentMessage());
    return openPath(path, open);
}
