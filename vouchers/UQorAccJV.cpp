/*
 * Builds the journal voucher window on top of `VoucherWindow`: its fields and their grid places,
 * the lines grid, and a row of four buttons for changing the serial and handling attachments. The
 * buttons stay hidden or disabled until `recordShown` reports a stored voucher. `setDefaults` and
 * a search hide them again. The serial box is made once; its `serialChanged` signal brings the
 * window to the voucher at its new serial key. Enter behaves differently by mode: in insert mode
 * it runs field checks, and in browse mode the branch and serial fields jump to another voucher.
 */
#include "UQorAccJV.h"

#include "Bilingual.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UQorAccSrlBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace {

QPushButton* voucherButton(QWidget* parent, const char* name, const QString& english, const QString& arabic)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    setBilingualText(button, english, arabic);
    // None of these buttons becomes a default button that Enter could press.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFQorAccJV::TFQorAccJV(QWidget* parent)
    : VoucherWindow(QStringLiteral("FQorAccJV"), QStringLiteral("Daily Journal Voucher"),
                    QString::fromUtf8("قيد يومية"), vouchers::journal, parent)
{
    // The field order is the column order of the header insert.
    addSerialField(true);
    addBranchField();
    addTypeField(false);
    addNumberField();
    addDateField(false);
    addDescriptionFields();
    addCreditTotalField();
    addSerialKeyField();

    // The arguments are field, row, column and an optional column span. Branch and serial share
    // row 0, and the two description fields span both columns.
    placeField(Edit1, 0, 0);
    placeField(EditSrl, 0, 1);
    placeField(Edit2, 1, 0);
    placeField(Edit3, 1, 1);
    placeField(Edit4, 2, 0);
    placeField(Edit7, 2, 1);
    placeField(Edit8, 3, 0, 2);
    placeField(Edit9, 4, 0, 2);
    addLines(journalColumns());
    addVoucherButtons();
    declareEnterChain();
}

TFQorAccJV::~TFQorAccJV() = default;

void TFQorAccJV::addVoucherButtons()
{
    RoundButton1 =
        voucherButton(this, "RoundButton1", QStringLiteral("Cange JV Serial"), QString::fromUtf8("تعديل رقم التسلسل "));
    RoundButton2 = voucherButton(this, "RoundButton2", QStringLiteral("Attached"), QString::fromUtf8("مرفقات"));
    BitBtn6 = voucherButton(this, "BitBtn6", QStringLiteral("Attached Files"), QString::fromUtf8("اضافة مرفقات"));
    BitAttach = voucherButton(this, "BitAttach", QStringLiteral("Attach PDF… Ctrl-F7"),
                              QString::fromUtf8("إرفاق ملف PDF… Ctrl-F7"));
    BitAttach->setToolTip(QString::fromUtf8("Attach PDF (Ctrl-F7) - إرفاق ملف PDF"));
    // The key works wherever the focus is in this window, also while the button is disabled:
    // the click itself says why nothing can be attached.
    auto* attachKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7), this);
    attachKey->setContext(Qt::WidgetWithChildrenShortcut);
    // Turns a click member into a slot that runs it under `guarded`, so the button and the Ctrl+F7
    // key share one path.
    const auto run = [this](void (TFQorAccJV::*click)()) {
        return [this, click] { guarded(this, [&] { (this->*click)(); }); };
    };
    connect(RoundButton1, &QPushButton::clicked, this, run(&TFQorAccJV::RoundButton1Click));
    connect(RoundButton2, &QPushButton::clicked, this, run(&TFQorAccJV::RoundButton2Click));
    connect(BitBtn6, &QPushButton::clicked, this, run(&TFQorAccJV::BitBtn6Click));
    connect(BitAttach, &QPushButton::clicked, this, run(&TFQorAccJV::BitAttachClick));
    connect(attachKey, &QShortcut::activated, this, run(&TFQorAccJV::BitAttachClick));

    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(RoundButton1);
    buttons->addWidget(RoundButton2);
    buttons->addWidget(BitBtn6);
    buttons->addWidget(BitAttach);
    buttons->addStretch(1);
    // The button row sits on row 5, below the field rows 0 to 4, and spans four columns.
    addRowWidget(row, 5, 0, 4);

    // One box for the window's life, given the window's language each time it opens.
    m_serialBox = new TFQorAccSrlBox(this);
    // `open()` does not block, so the new serial arrives only through this signal.
    connect(m_serialBox, &TFQorAccSrlBox::serialChanged, this, &TFQorAccJV::showAtNewSerial);
    // No stored voucher is on screen yet when the window is built.
    hideVoucherButtons();
}

void TFQorAccJV::hideVoucherButtons()
{
    RoundButton1->hide();
    RoundButton2->hide();
    BitBtn6->setEnabled(false);
    BitAttach->setEnabled(false);
    m_voucherShown = false;
}

void TFQorAccJV::recordShown()
{
    VoucherWindow::recordShown();
    RoundButton1->show();
    BitBtn6->setEnabled(true);
    BitAttach->setEnabled(true);
    m_voucherShown = true;
    // The attached-PDF button is shown only when the branch and serial now in the fields have an
    // attachment.
    RoundButton2->setVisible(m_attachments.attached(Edit1->text(), EditSrl->text()));
}

void TFQorAccJV::setDefaults()
{
    VoucherWindow::setDefaults();
    hideVoucherButtons();
}

void TFQorAccJV::BitSearchClick()
{
    VoucherWindow::BitSearchClick();
    hideVoucherButtons();
}

void TFQorAccJV::RoundButton1Click()
{
    // Puts the stored branch back into `Edit1`, in case it was retyped, before the box is prepared
    // for the stored voucher key and branch.
    Edit1->setText(CurrentKeys[1]);
    // `prepare` must come before `open`; it sets the captions, the store on this window's own
    // connection, and an empty serial.
    m_serialBox->prepare(this, ownConnection(), CurrentKeys[0], CurrentKeys[1]);
    m_serialBox->open();
}

// The serial key is the browse order: the voucher is shown at its new place.
void TFQorAccJV::showAtNewSerial(const QString& serial, const QString& serialKey)
{
    EditSrl->setText(serial);
    goTo(serialKey, true);
}

void TFQorAccJV::RoundButton2Click()
{
    m_attachments.openAttachment(this, Edit1->text(), EditSrl->text());
}

void TFQorAccJV::BitBtn6Click()
{
    m_attachments.openBranchFolder(this, Edit1->text());
}

QString TFQorAccJV::noVoucherShownMessage()
{
    return QString::fromUtf8("Show a saved voucher first\rاعرض سندا محفوظا أولا");
}

// The PDF belongs to the voucher as stored (CurrentKeys), whatever was retyped in its fields.
void TFQorAccJV::BitAttachClick()
{
    // The shortcut fires even while the button is disabled, so this test gives the message instead
    // of acting.
    if (!m_voucherShown || mode() != browseMode()) {
        messages().information(this, noVoucherShownMessage());
        return;
    }
    const QString branch = CurrentKeys[1];
    // Drops the first four characters of the stored key, the branch width, keeping the serial
    // part.
    const QString serial = CurrentKeys[4].mid(4);
    if (m_attachments.attachFile(this, branch, serial))
        RoundButton2->setVisible(m_attachments.attached(branch, serial));
}

// Enter by mode: in Insert each field runs its check; in Browse the branch and the serial go to
// the voucher nearest before them in serial order.
void TFQorAccJV::declareEnterChain()
{
    // `Edit3`'s voucher key check runs only in insert mode; in the other modes it lets Enter pass.
    setCheck(Edit1, [this] { return branchEntered(); });
    setCheck(Edit2, [this] { return typeEntered(); });
    setCheck(Edit3, [this] { return mode() != insertMode() || checkVoucherKey(); });
    setCheck(EditSrl, [this] { return serialEntered(); });
    // There are two chains: the main one goes from branch to the lines grid, and a short one sends
    // Enter from `EditSrl` to `Edit7`.
    setEnterChain({Edit1, Edit2, Edit3, Edit4, Edit7, Edit8, Edit9, DBGrid1});
    setEnterChain({EditSrl, Edit7});
}

bool TFQorAccJV::branchEntered()
{
    if (mode() == browseMode() && Edit1->text().trimmed() != CurrentKeys[1]) {
        // Jumps to serial 0 of the typed branch; for example, branch "3" gives "0003000000000".
        // Returning false keeps Enter from moving on after the jump.
        goTo(sql::pad(Edit1->text().trimmed(), 4) + QStringLiteral("000000000"), true);
        return false;
    }
    // Browse with an unchanged branch passes; only insert mode checks the branch.
    return mode() != insertMode() || checkBranch();
}

bool TFQorAccJV::typeEntered()
{
    if (mode() != insertMode())
        return true;
    if (!checkType())
        return false;
    // A new number is proposed only after the type has passed its check.
    proposeNumber();
    return true;
}

bool TFQorAccJV::serialEntered()
{
    if (mode() != insertMode()) {
        // For example, branch 1 and serial 11 give "0001000000011".
        goTo(sql::pad(Edit1->text().trimmed(), 4) + sql::pad(EditSrl->text().trimmed(), 9), true);
        return false;
    }
    return checkSerial();
}

bool TFQorAccJV::saveChecks()
{
    // The branch, type and serial checks come before the voucher key, whose check needs them.
    if (!checkBranch() || !checkType() || !checkSerial())
        return false;
    // A blank serial stays blank here: the store takes the branch's next one inside the save.
    if (!checkVoucherKey()) {
        Edit3->setFocus();
        return false;
    }
    // The typed keys are taken only after every key check passes, and before the date and
    // description checks.
    takeTypedKeys();
    return checkDate() && checkDescription(false);
}

bool TFQorAccJV::editChecks()
{
    // Editing rechecks neither the serial nor the voucher key.
    return checkBranch() && checkType() && checkDate() && checkDescription(false);
}
