#pragma once
// What the attachment buttons and drills do on the screen: the book's attachment rules, with
// files and folders opened and picked through desktop() and every outcome said through
// messages(), in the texts the rules give.
#include "VoucherAttachments.h"

class QWidget;

class AttachmentActions {
public:
    // The installation folder as stored, ending in "/" (InstallDir by default).
    explicit AttachmentActions(const QString& installDir);
    AttachmentActions();

    const VoucherAttachments& rules() const { return m_rules; }
    bool attached(const QString& branch, const QString& serial) const { return m_rules.attached(branch, serial); }

    // "Attached": opens the PDF, or says it is not there.
    void openAttachment(QWidget* owner, const QString& branch, const QString& serial) const;
    // "Attached Files": opens the branch folder, made when missing.
    void openBranchFolder(QWidget* owner, const QString& branch) const;
    // "Attach PDF…": true when the attachment was written.
    bool attachFile(QWidget* owner, const QString& branch, const QString& serial) const;

    // How a drill to the attachment speaks: the voucher windows in a plain box, the report
    // windows in an information box; the statement's voucher preview says nothing when the
    // clicked line lacks the fields.
    enum class DrillBoxes { Information, Plain, SilentWhenFieldsMissing };
    void openFromDrill(QWidget* owner, const QStringList& fieldNames, const QStringList& fieldValues,
                       const QString& templatePath, DrillBoxes boxes = DrillBoxes::Information) const;

private:
    VoucherAttachments m_rules;
};
