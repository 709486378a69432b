#include "AccountMasterWindow.h"

#include "AccountRoutines.h"
#include "Messages.h"
#include "UZNPAccSearch.h"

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
    AccountParts parts;
    if (accounts::parse(Edit4->text(), parts, this, LabAcc) != accounts::Parse::Ok)
        return false;
    if (!accounts::showPathName(parts, isRightToLeft(), LabAcc, this, accounts::Wording::EnglishOnly)
        || !accounts::checkPosting(parts, this, accounts::Wording::EnglishOnly))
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
