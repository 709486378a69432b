#pragma once
// The journal vouchers' attached documents: one PDF per voucher serial, in a folder per branch
// under the installation's JVPic folder. The rules say what they found or did; the desktop
// (opening files and folders, picking a file, asking before a replacement) is handed in by the
// window, which also shows the outcome's message.
#include <QString>
#include <QStringList>

#include <functional>

enum class AttachmentOutcome {
    Found,          // the voucher's PDF is there
    Opened,         // the desktop opened the file or folder
    Attached,       // a picked PDF became the voucher's attachment
    Cancelled,      // nothing was picked, or the user kept the attachment there was
    Missing,        // the voucher has no attachment
    CouldNotOpen,   // the desktop has no program that opens it
    FolderNotFound, // the JVPic folder, or a branch folder that could not be made
    BranchError,    // the branch is not a whole number
    SerialError,    // the serial is not a whole number
    FieldMissing,   // a clicked line lacks the branch or the serial field
    NotPdf,         // the picked file is no PDF
    CouldNotSave,   // the copy failed; an attachment being replaced stays as it was
};

struct AttachmentResult {
    AttachmentOutcome outcome = AttachmentOutcome::Found;
    QString path{};    // the file or folder the outcome is about
    QString message{}; // what the window says; empty when there is nothing to say

    bool done() const
    {
        return outcome == AttachmentOutcome::Found || outcome == AttachmentOutcome::Opened
               || outcome == AttachmentOutcome::Attached;
    }
};

// What the rules need from the desktop. `open` opens a file or folder (false when it could
// not); `pick` returns the file the user picked, empty when cancelled; `replace` asks before
// an attachment is replaced.
using OpenOnDesktop = std::function<bool(const QString& path)>;
using PickFile = std::function<QString()>;
using ConfirmReplace = std::function<bool(const QString& path)>;

class VoucherAttachments {
public:
    static QString noAttachmentMessage(); // "No Attachment\rلا توجد مرفقات"
    static QString folderNotFoundMessage(const QString& folder);
    static QString branchErrorMessage();
    static QString serialErrorMessage();
    // The desktop has no program that opens the file or folder.
    static QString cannotOpenMessage(const QString& path);
    static QString replaceQuestion(const QString& path);
    static QString notPdfMessage(const QString& path);
    static QString cannotSaveMessage(const QString& path);
    static QString pickCaption(); // the file dialog's title, both languages

    // The installation folder as stored, ending in "/".
    explicit VoucherAttachments(const QString& installDir);

    QString rootFolder() const; // <install>JVPic
    // <install>JVPic/<branch>; empty when the branch is not a whole number. Branch and serial
    // are written as plain digits, so "007" and "7" name the same file.
    QString branchFolder(const QString& branch) const;
    // <install>JVPic/<branch>/<serial>.pdf; empty when either is not a whole number.
    QString attachmentPath(const QString& branch, const QString& serial) const;

    // The "Attached" indicator: the voucher's PDF exists.
    bool attached(const QString& branch, const QString& serial) const;
    // Found, Missing, BranchError or SerialError.
    AttachmentResult find(const QString& branch, const QString& serial) const;
    // "Attached": the PDF found, then opened.
    AttachmentResult openAttachment(const QString& branch, const QString& serial, const OpenOnDesktop& open) const;
    // "Attached Files": the branch folder, made when missing, opened for the user to drop the
    // voucher's PDF into; the root folder is never made here.
    AttachmentResult openBranchFolder(const QString& branch, const OpenOnDesktop& open) const;
    // "Attach PDF…": a picked PDF becomes the voucher's attachment, after the question when it
    // would replace one; the branch folder is made when missing, the root folder never.
    AttachmentResult attachFile(const QString& branch, const QString& serial, const PickFile& pick,
                                const ConfirmReplace& replace) const;
    // A detail click in a printed voucher's preview: the branch and serial among the clicked
    // line's fields name the attachment, which is opened. A missing field is named with the
    // template's path (FieldMissing); a voucher without a serial has no attachment (Missing).
    AttachmentResult openFromDrill(const QStringList& fieldNames, const QStringList& fieldValues,
                                   const QString& templatePath, const OpenOnDesktop& open) const;

    // The plain digits of a whole number at or above 0, or empty.
    static QString plainNumber(const QString& text);

private:
    AttachmentResult openPath(const QString& path, const OpenOnDesktop& open) const;

    QString m_installDir;
};
