#include "AccountMasterWindow.h"

#include "AccountMessages.h"
#include "Messages.h"
#include "UZNPAccSearch.h"
#include "UZNPDataModule.h"

#include <QLabel>
#include <QToolButton>

TAccountMasterWindow::TAccountMasterWindow(MasterDeclaration declaration, const QString& prefix, QWidget* parent)
    : TMasterWindow(std::move(declaration), parent)
{
    Edit4 = addField(QStringLiteral("Edit4"), prefix + QStringLiteral("_acc"), FieldKind::B, 0, FieldRole::Lime, 32,
                     QStringLiteral("Account Number"), QString::fromUtf8("رقم الحساب"));
    setDigitsOnly(Edit4, QStringLiteral("-#"));
    Edit4->setMaximumWidth(200);
    QLineEdit** parts[] = {&EdL1, &EdL2, &EdL3, &EdL4};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("EdL%1").arg(i + 1);
        *parts[i] = addField(name, prefix + QStringLiteral("_L%1").arg(i + 1), FieldKind::N, 0, FieldRole::Plain, 4, QString(), QString());
        (*parts[i])->hide();
        findChild<QLabel*>(name + QStringLiteral("Label"))->hide();
    }
    LabAcc = new QLabel(this);
    LabAcc->setObjectName(QStringLiteral("LabAcc"));
    LabAcc->setProperty("Tag", 1);
    LabAcc->setMinimumWidth(260);
    LabAcc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LabAcc->setStyleSheet(QStringLiteral("background: #a6caf0;"));
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("..."));
    connect(BitBtn1, &QToolButton::clicked, this, [this] {
        Edit4->setFocus();
        guarded(this, [this] { OpenSearchDialog(); });
    });
    placeBesideField(Edit4, {BitBtn1, LabAcc});
}

bool TAccountMasterWindow::accountCheck()
{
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
    if (!showAccountResult(this, accounts::pathName(generalConnection(), parts, isRightToLeft(), wording), LabAcc)
        || !showAccountResult(this, accounts::checkPosting(generalConnection(), parts, wording)))
        return false;
    QLineEdit* const edits[] = {EdL1, EdL2, EdL3, EdL4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(parts.part[i]));
    return true;
}

void TAccountMasterWindow::enterPressed(QLineEdit* edit)
{
    if (edit == Edit3) {
        if (checkNames())
            Edit4->setFocus();
    } else if (edit == Edit4) {
        if (accountCheck())
            focusCompletingButton();
    } else {
        TMasterWindow::enterPressed(edit);
    }
}

void TAccountMasterWindow::openPickDialog(QLineEdit* edit)
{
    if (edit == Edit4)
        openAccountSearch(this, Edit4, DetailAccountsSql);
    else
        TMasterWindow::openPickDialog(edit);
}
