/*
 * Builds the account part of a master window whose records each link to one chart account: the
 * visible account text with its pick button and a label beside it, plus four hidden fields holding
 * the account's parts in their own columns. accountCheck is the one gate for all of them: it
 * empties the parts, refuses blank text, parses the account, shows its path name in the label,
 * checks it for posting, and fills the parts only after every step has passed.
 */
#include "AccountMasterWindow.h"

#include "AccountMessages.h"
#include "Messages.h"
#include "UZNPAccSearch.h"
#include "UZNPDataModule.h"

#include <QLabel>
#include <QToolButton>

TAccountMasterWindow::TAccountMasterWindow(MasterDeclaration declaration, QWidget* parent)
    : TMasterWindow(std::move(declaration), parent)
{
    // Columns are named from the declaration's prefix: with prefix "x" the account goes to x_acc
    // and its parts to x_L1 … x_L4.
    const QString prefix = this->declaration().columnPrefix;
    LabAcc = new QLabel(this);
    LabAcc->setObjectName(QStringLiteral("LabAcc"));
    LabAcc->setProperty("Tag", 1);
    LabAcc->setMinimumWidth(260);
    LabAcc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LabAcc->setStyleSheet(QStringLiteral("background: #a6caf0;"));
    Edit4 = addField({.name = QStringLiteral("Edit4"),
                      .column = prefix + QStringLiteral("_acc"),
                      .kind = FieldKind::B,
                      .role = FieldRole::Lime,
                      .maxLength = 32,
                      .english = QStringLiteral("Account Number"),
                      .arabic = QString::fromUtf8("رقم الحساب"),
                      .pickButton = QStringLiteral("BitBtn1"),
                      .beside = LabAcc,
                      .maximumWidth = 200,
                      .check = [this] { return accountCheck(); },
                      .pick = [this] { openAccountSearch(this, Edit4, DetailAccountsSql); }});
    BitBtn1 = fieldOf(Edit4)->pickButton;
    setDigitsOnly(Edit4, QStringLiteral("-#"));
    // The account's parts, written beside its text and never shown.
    QLineEdit** parts[] = {&EdL1, &EdL2, &EdL3, &EdL4};
    // The loop writes through pointers to the members, so EdL1 … EdL4 are set in order: hidden
    // numeric fields of up to four digits each.
    for (int i = 0; i < 4; ++i)
        *parts[i] = addField({.name = QStringLiteral("EdL%1").arg(i + 1),
                              .column = prefix + QStringLiteral("_L%1").arg(i + 1),
                              .kind = FieldKind::N,
                              .maxLength = 4,
                              .hidden = true});
}

bool TAccountMasterWindow::accountCheck()
{
    // The hidden parts hold only an account that passed: a refused one leaves them empty.
    QLineEdit* const edits[] = {EdL1, EdL2, EdL3, EdL4};
    for (QLineEdit* part : edits)
        part->clear();
    // A blank account is refused here, before parsing, and the label is cleared so no earlier
    // account's name stays beside it.
    if (Edit4->text().trimmed().isEmpty()) {
        messages().information(this, QString::fromUtf8("Account Number Error\rرقم الحساب خطا"));
        LabAcc->clear();
        return false;
    }
    const accounts::ParseResult parsed = accounts::parse(Edit4->text());
    if (!showAccountResult(this, parsed, LabAcc))
        return false;
    const AccountParts& parts = parsed.parts;
    const auto wording = accounts::Wording::EnglishOnly;
    // The || short-circuits, so the posting check only runs once the path name was found; both use
    // English-only wording whatever the layout direction.
    if (!showAccountResult(this, accounts::pathName(generalConnection(), parts, isRightToLeft(), wording), LabAcc)
        || !showAccountResult(this, accounts::checkPosting(generalConnection(), parts, wording)))
        return false;
    // Each part is written as a plain number, so a part of 12 becomes "12".
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(parts.part[i]));
    return true;
}
