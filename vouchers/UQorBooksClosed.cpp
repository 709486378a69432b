/*
 * Shows and changes the book's closing date. FormShow reads the setting through the window's own
 * connection, and showState puts it in the state label, enables Reopen only when a date is set and
 * records it in m_shown. Both buttons end in changeTo. It asks a bilingual question, then passes
 * m_shown as the value the book is expected to hold to closedPeriod::change, together with the
 * typed date to close or an invalid QDate to reopen. Whatever the outcome, the window then shows
 * the date that change reports as current.
 */
#include "UQorBooksClosed.h"

#include "Bilingual.h"
#include "ClosedPeriod.h"
#include "Dates.h"
#include "Globals.h"
#include "Messages.h"
#include "Store.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// A date inside an Arabic sentence keeps its own left-to-right order.
QString isolated(const QString& text)
{
    // U+2068 (first strong isolate) and U+2069 (pop directional isolate) wrap the date, so the
    // bidirectional algorithm lays it out as one unit; only the Arabic halves use this.
    return QChar(0x2068) + text + QChar(0x2069);
}

QString closeQuestion(const QString& day)
{
    // One string carries both languages, English before the \r and Arabic after it, as the date
    // error message here does; %1 takes the plain date for the English half and %2 the isolated
    // one for the Arabic half.
    return QString::fromUtf8("Close the books up to %1? No voucher dated on or before it can then be saved, edited or "
                             "deleted.\rإقفال الدفاتر حتى %2؟ لن يمكن بعدها حفظ أي سند مؤرخ فيه أو قبله ولا تعديله ولا "
                             "حذفه")
        .arg(day, isolated(day));
}

QString reopenQuestion(const QString& day)
{
    return QString::fromUtf8("Reopen the books closed up to %1? Vouchers dated on or before it can then be saved, "
                             "edited and deleted again.\rإعادة فتح الدفاتر المقفلة حتى %2؟ يمكن بعدها حفظ السندات "
                             "المؤرخة فيه أو قبله وتعديلها وحذفها من جديد")
        .arg(day, isolated(day));
}

} // namespace

TFQorBooksClosed::TFQorBooksClosed(QWidget* parent)
    : FormWindow(QStringLiteral("FQorBooksClosed"), QStringLiteral("Books Closed Up To"),
                 QString::fromUtf8("إقفال الدفاتر"), parent),
      m_book(std::make_unique<Connection>(objectName() + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    m_book->setConnectionText(ConnectionText);
    LabState = new QLabel(this);
    LabState->setObjectName(QStringLiteral("LabState"));
    LabState->setWordWrap(true);
    windowLayout()->insertWidget(0, LabState);
    Edit1 = addField({.name = QStringLiteral("Edit1"),
                      .kind = FieldKind::D,
                      .role = FieldRole::Lime,
                      .english = QStringLiteral("Close up to"),
                      .arabic = QString::fromUtf8("الإقفال حتى تاريخ"),
                      .maximumWidth = 130});
    // Column 3 takes the spare width, so the date field and its caption stay packed at the start
    // of the row.
    fieldsLayout()->setColumnStretch(3, 1);

    BitClose =
        addButton(QStringLiteral("BitClose"), QStringLiteral("Close the Books"), QString::fromUtf8("إقفال الدفاتر"));
    BitReopen = addButton(QStringLiteral("BitReopen"), QStringLiteral("Reopen the Books"),
                          QString::fromUtf8("إعادة فتح الدفاتر"));
    BitDoor = addButton(QStringLiteral("BitDoor"), QStringLiteral("Exit"), QString::fromUtf8("خروج"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BitClose, BitReopen, BitDoor})
        buttons->addWidget(button);
    buttons->addStretch(1);
    windowLayout()->addLayout(buttons);
    windowLayout()->addStretch(1);

    connect(BitClose, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitCloseClick(); }); });
    connect(BitReopen, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitReopenClick(); }); });
    connect(BitDoor, &QPushButton::clicked, this, [this] {
        // Inside an MDI frame the frame itself is closed, so no empty frame is left behind.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    resize(520, 200);
}

TFQorBooksClosed::~TFQorBooksClosed() = default;

QPushButton* TFQorBooksClosed::addButton(const QString& name, const QString& english, const QString& arabic)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setAutoDefault(true); // Enter on a button presses it
    setBilingualText(button, english, arabic);
    return button;
}

void TFQorBooksClosed::FormShow()
{
    // The setting is read afresh on every show, so the label reflects the book as it is now rather
    // than an earlier visit.
    showState(closedPeriod::closedUpTo(*m_book));
    Edit1->setText(dates::toDisplay(m_shown));
    Edit1->setFocus();
}

void TFQorBooksClosed::showState(const QDate& closedUpTo)
{
    // Recorded first: a later change expects the book to hold exactly the date this label names.
    m_shown = closedUpTo;
    const QString day = dates::toDisplay(closedUpTo);
    if (closedUpTo.isValid())
        setBilingualText(LabState, QStringLiteral("The books are closed up to %1.").arg(day),
                         QString::fromUtf8("الدفاتر مقفلة حتى %1").arg(isolated(day)));
    else
        setBilingualText(LabState, QStringLiteral("The books are open: vouchers of any date can be saved."),
                         QString::fromUtf8("الدفاتر مفتوحة: يمكن حفظ السندات بأي تاريخ"));
    if (isRightToLeft())
        exchangeTexts(LabState);
    BitReopen->setEnabled(closedUpTo.isValid());
}

void TFQorBooksClosed::entryChainEnded()
{
    // After the date field, focus lands on Close, whose auto-default lets Enter press it.
    BitClose->setFocus();
}

void TFQorBooksClosed::BitCloseClick()
{
    const QDate wanted = dates::fromDisplay(Edit1->text());
    if (!wanted.isValid()) {
        messages().information(this, QString::fromUtf8("Date Error\rخطأ في التاريخ"));
        Edit1->setFocus();
        return;
    }
    changeTo(wanted, closeQuestion(dates::toDisplay(wanted)));
}

void TFQorBooksClosed::BitReopenClick()
{
    // The method is public, so it checks the state itself instead of relying on the button being
    // disabled.
    if (!m_shown.isValid())
        return;
    // Reopening writes an invalid QDate; the question names the date that is currently closed.
    changeTo(QDate(), reopenQuestion(dates::toDisplay(m_shown)));
}

void TFQorBooksClosed::changeTo(const QDate& wanted, const QString& question)
{
    if (!messages().confirm(this, question))
        return;
    const closedPeriod::Change result = closedPeriod::change(*m_book, m_shown, wanted);
    // A refused change still redisplays result.now, so the label and field show what change found,
    // e.g. a later date another user set, not the date that was asked for.
    if (!result.ok)
        messages().information(this, result.message);
    showState(result.now);
    Edit1->setText(dates::toDisplay(result.now));
    Edit1->setFocus();
}
