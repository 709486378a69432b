/*
 * A calendar dialog for picking a date. When shown, it preselects the date held in the field
 * handed over through SearchTargetEdit; when a day is activated, it writes that day back in
 * display form and closes. openDateChooser must set SearchTargetEdit before it constructs the
 * dialog, because the constructor copies the field into a guarded pointer that becomes null if the
 * field is destroyed.
 */
#include "UZNPGDate.h"

#include "Dates.h"
#include "SearchHandOver.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QVBoxLayout>

TFZNPGDate::TFZNPGDate(QWidget* owner) : QDialog(owner), m_target(SearchTargetEdit)
{
    setObjectName(QStringLiteral("FZNPGDate"));
    setWindowTitle(QStringLiteral("Choose Date"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);
    MonthCalendar1 = new QCalendarWidget(panel);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    inner->addWidget(MonthCalendar1);
    layout->addWidget(panel);
    // The dialog is sized to at least 277 by 199, or slightly larger than the calendar's own size
    // hint when that is bigger.
    resize(qMax(277, MonthCalendar1->sizeHint().width() + 8), qMax(199, MonthCalendar1->sizeHint().height() + 8));
    // Double-click (and Enter) on a day picks it.
    connect(MonthCalendar1, &QCalendarWidget::activated, this, &TFZNPGDate::MonthCalendar1DblClick);
}

void TFZNPGDate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A destroyed field leaves a null pointer, and empty or unparseable text falls back to today's
    // date.
    const QString shown = m_target ? m_target->text().trimmed() : QString();
    const QDate date = shown.isEmpty() ? QDate() : dates::fromDisplay(shown);
    MonthCalendar1->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    MonthCalendar1->setFocus();
}

void TFZNPGDate::MonthCalendar1DblClick()
{
    if (m_target)
        m_target->setText(dates::toDisplay(MonthCalendar1->selectedDate()));
    close();
}

TFZNPGDate* openDateChooser(QWidget* owner, QLineEdit* dateEdit)
{
    SearchTargetEdit = dateEdit;
    // Cleared so that a kind left by an earlier hand-over does not carry over.
    SearchTargetKind.clear();
    auto* chooser = new TFZNPGDate(owner);
    chooser->show();
    return chooser;
}
