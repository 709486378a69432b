/*
 * Connects VoucherAttachments' rules to the desktop. Each action hands the rules callbacks that
 * open a path through desktop(), pick a PDF or ask to replace, and then shows whatever message the
 * rules' result carries. The rules decide what happens and what is said; this code supplies the
 * dialogs and chooses the kind of box.
 */
#include "AttachmentActions.h"

#include "DesktopService.h"
#include "Globals.h"
#include "Messages.h"

namespace {

bool openOnDesktop(const QString& path)
{
    return desktop().open(path);
}

void say(QWidget* owner, const AttachmentResult& result)
{
    // An empty message means the rules had nothing to say, and no box is shown.
    if (!result.message.isEmpty())
        messages().information(owner, result.message);
}

} // namespace

AttachmentActions::AttachmentActions(const QString& installDir) : m_rules(installDir) {}

AttachmentActions::AttachmentActions() : AttachmentActions(InstallDir) {}

void AttachmentActions::openAttachment(QWidget* owner, const QString& branch, const QString& serial) const
{
    say(owner, m_rules.openAttachment(branch, serial, openOnDesktop));
}

void AttachmentActions::openBranchFolder(QWidget* owner, const QString& branch) const
{
    say(owner, m_rules.openBranchFolder(branch, openOnDesktop));
}

bool AttachmentActions::attachFile(QWidget* owner, const QString& branch, const QString& serial) const
{
    // The pick and the replace question go to the rules as callbacks, and the rules decide whether
    // to call them; both dialogs belong to `owner`.
    const auto pick = [owner] {
        return desktop().pickFile(owner, VoucherAttachments::pickCaption(), QStringLiteral("PDF (*.pdf *.PDF)"));
    };
    const auto replace = [owner](const QString& path) {
        return messages().confirm(owner, VoucherAttachments::replaceQuestion(path));
    };
    const AttachmentResult result = m_rules.attachFile(branch, serial, pick, replace);
    say(owner, result);
    // Any outcome other than Attached returns false, including one whose message was just shown.
    return result.outcome == AttachmentOutcome::Attached;
}

void AttachmentActions::openFromDrill(QWidget* owner, const QStringList& fieldNames, const QStringList& fieldValues,
                                      const QString& templatePath, DrillBoxes boxes) const
{
    const AttachmentResult result = m_rules.openFromDrill(fieldNames, fieldValues, templatePath, openOnDesktop);
    // Nothing is shown for an empty message. A missing field is silent only in the
    // SilentWhenFieldsMissing mode; in every other case that mode uses the information box, as
    // Information does.
    if (result.message.isEmpty()
        || (result.outcome == AttachmentOutcome::FieldMissing && boxes == DrillBoxes::SilentWhenFieldsMissing))
        return;
    if (boxes == DrillBoxes::Plain)
        messages().plain(owner, result.message);
    else
        messages().information(owner, result.message);
}
