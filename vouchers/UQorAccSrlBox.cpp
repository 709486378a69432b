/*
 * A modal dialog that takes a new serial for a shown journal voucher. `prepare` sets its language,
 * store, voucher key and branch before each showing. An event filter lets only digits and editing
 * keys into the serial, and Enter there runs `validate`. OK runs `validate` again, then
 * `serialChange::apply`, and on success emits `serialChanged` and closes. Cancel resets the result
 * to 0 and empty.
 */
#include "UQorAccSrlBox.h"

#include "FormWindow.h"
#include "Messages.h"
#include "SerialChange.h"
#include "VoucherDeclaration.h"
#include "VoucherStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Matches the nine digits that `serialChange` accepts.
constexpr int SerialLength = 9;

struct Captions {
    const char* dialog;
    const char* label;
    const char* ok;
    const char* cancel;
};

// Each caption is UTF-8 text, decoded in `setCaptions`.
const Captions english{"Change", "New Serial Number", "OK", "Cancel"};
const Captions arabic{"تعديل", "رقم التسلسل جديد", "موافق", "إلغاء"};

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFQorAccSrlBox::TFQorAccSrlBox(QWidget* parent)
    : QDialog(parent), m_label(new QLabel(this)), m_branch(new QLineEdit(this)), m_serial(new QLineEdit(this)),
      m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("FQorAccSrlBox"));
    setModal(true);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_branch->setObjectName(QStringLiteral("Edit1"));
    // `m_branch` holds the branch for the checks without showing it.
    m_branch->hide();
    m_serial->setObjectName(QStringLiteral("Edit2"));
    m_serial->setMaxLength(SerialLength);
    m_serial->setFrame(false);
    m_serial->setLayoutDirection(Qt::LeftToRight); // digits read the same in both languages
    // Routes every key press in the serial through `eventFilter`.
    m_serial->installEventFilter(this);
    m_ok->setObjectName(QStringLiteral("BitOK"));
    m_cancel->setObjectName(QStringLiteral("BitCancel"));
    // Enter on a button presses that button; Enter in the serial only checks it.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_serial);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    connect(m_ok, &QPushButton::clicked, this, &TFQorAccSrlBox::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TFQorAccSrlBox::reject);
    // The box starts in English; `prepare` may switch it to Arabic.
    setCaptions(false);
}

TFQorAccSrlBox::~TFQorAccSrlBox() = default;

void TFQorAccSrlBox::setCaptions(bool rightToLeft)
{
    const Captions& texts = rightToLeft ? arabic : english;
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(QString::fromUtf8(texts.dialog));
    m_label->setText(QString::fromUtf8(texts.label));
    m_ok->setText(QString::fromUtf8(texts.ok));
    m_cancel->setText(QString::fromUtf8(texts.cancel));
}

void TFQorAccSrlBox::prepare(QWidget* caller, Connection& connection, const QString& voucherKey, const QString& branch)
{
    // A caller laid out right to left gets the Arabic captions and mirroring.
    setCaptions(caller && caller->layoutDirection() == Qt::RightToLeft);
    // A new store is made on each `prepare`, bound to the caller's connection.
    m_store = std::make_unique<VoucherStore>(connection, vouchers::journal);
    m_voucherKey = voucherKey;
    m_branch->setText(branch.trimmed());
    m_serial->clear();
    m_newSerialNumber = 0;
    m_newSerialKey.clear();

    adjustSize();
    if (caller) {
        const QWidget* owner = caller->window();
        // Centres the box on the caller's top-level window.
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    }
}

void TFQorAccSrlBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_serial->setFocus();
}

// Digits, Backspace, Enter, copy and paste are the serial's keys; keys that type nothing
// (arrows, Delete, Home) move and edit as usual.
bool TFQorAccSrlBox::refusesKey(const QKeyEvent* key) const
{
    // These keys are always let through, whatever their modifiers.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Backspace
        || key->key() == Qt::Key_Escape)
        return false;
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Other command keys on printable keys are refused; for example, Ctrl+Z is refused.
    if (command && key->key() >= Qt::Key_Space && key->key() <= Qt::Key_AsciiTilde)
        return true;
    const QString text = key->text();
    // Keys that type nothing are allowed.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return true;
    return false;
}

bool TFQorAccSrlBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_serial || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed either way; focus moves to OK only when the serial passes.
    if (isEnter(key)) {
        if (validate())
            m_ok->setFocus();
        return true;
    }
    if (refusesKey(key)) {
        messages().information(this, FormWindow::nonNumericMessage());
        return true;
    }
    return false;
}

bool TFQorAccSrlBox::validate()
{
    // A blank serial becomes "0", which `check` then refuses as a serial error.
    if (m_serial->text().trimmed().isEmpty())
        m_serial->setText(QStringLiteral("0"));
    // Without a prepared store every serial is refused.
    const QString message = m_store ? serialChange::check(*m_store, m_branch->text(), m_serial->text())
                                    : VoucherStore::serialErrorMessage();
    if (message.isEmpty())
        return true;
    messages().information(this, message);
    m_serial->setFocus();
    return false;
}

void TFQorAccSrlBox::confirm()
{
    if (!validate())
        return;
    // Checked again inside the write: another copy may have taken the serial since.
    const SerialChangeResult result = serialChange::apply(*m_store, m_voucherKey, m_branch->text(), m_serial->text());
    // On failure the box stays open with the message, so the user can type another serial.
    if (!result) {
        messages().information(this, result.message);
        m_serial->setFocus();
        return;
    }
    m_newSerialNumber = result.serial;
    m_newSerialKey = result.serialKey;
    // The signal goes out before `accept()`, while the result fields already hold the new serial.
    emit serialChanged(QString::number(result.serial), result.serialKey);
    accept();
}

void TFQorAccSrlBox::reject()
{
    // A cancelled box leaves `NewSerialNumber` at 0 and the key empty.
    m_newSerialNumber = 0;
    m_newSerialKey.clear();
    QDialog::reject();
}
