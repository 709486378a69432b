#pragma once
// The journal vouchers' attached documents: one PDF per voucher serial, in a folder per branch
// under the installation's JVPic folder. Files and folders open through desktop(); what is
// missing is said through messages().
#include <QString>
#include <QStringList>

class QWidget;

class VoucherAttachments {
public:
    static QString noAttachmentMessage();              // "No Attachment\rلا توجد مرفقات"
    static QString folderNotFoundMessage(const QString& folder);
    static QString branchErrorMessage();
    static QString serialErrorMessage();
    // The desktop has no program that opens the file or folder.
    static QString cannotOpenMessage(const QString& path);
    static QString replaceQuestion(const QString& path);
    static QString notPdfMessage(const QString& path);
    static QString cannotSaveMessage(const QString& path);
    static QString pickCaption();                      // the file dialog's title, both languages

    // The installation folder as stored, ending in "/" (InstallDir by default).
    explicit VoucherAttachments(const QString& installDir);
    VoucherAttachments();

    QString rootFolder() const;                        // <install>JVPic
    // <install>JVPic/<branch>; empty when the branch is not a whole number. Branch and serial
    // are written as plain digits, so "007" and "7" name the same file.
    QString branchFolder(const QString& branch) const;
    // <install>JVPic/<branch>/<serial>.pdf; empty when either is not a whole number.
    QString attachmentPath(const QString& branch, const QString& serial) const;

    // The "Attached" indicator: the voucher's PDF exists.
    bool attached(const QString& branch, const QString& serial) const;
    // "Attached": opens the PDF, or says it is not there.
    void openAttachment(QWidget* owner, const QString& branch, const QString& serial) const;
    // "Attached Files": opens the branch folder, made when missing, for the user to drop the
    // voucher's PDF into; the root folder is never made here.
    void openBranchFolder(QWidget* owner, const QString& branch) const;
    // "Attach PDF…": a PDF picked with the desktop's dialog becomes the voucher's attachment,
    // after a question when it would replace one; the branch folder is made when missing, the
    // root folder never. True when the attachment was written.
    bool attachFile(QWidget* owner, const QString& branch, const QString& serial) const;

    // How a drill to the attachment speaks: the voucher windows in a plain box, the report
    // windows in an information box; the statement's voucher preview says nothing when the
    // clicked line lacks the fields.
    enum class DrillBoxes { Information, Plain, SilentWhenFieldsMissing };
    // A detail click in a printed voucher's preview: finds the branch and serial among the
    // clicked line's fields and opens the attachment. A missing field is named with the
    // template's path.
    void openFromDrill(QWidget* owner, const QStringList& fieldNames, const QStringList& fieldValues,
                       const QString& templatePath, DrillBoxes boxes = DrillBoxes::Information) const;

    // The plain digits of a whole number at or above 0, or empty.
    static QString plainNumber(const QString& text);

private:
    QString m_installDir;
};
