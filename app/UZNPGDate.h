#pragma once
// The date chooser: a month calendar that writes the double-clicked date into the date field
// it was opened from (SearchTargetEdit).
#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QLineEdit;

class TFZNPGDate : public QDialog {
    Q_OBJECT
public:
    explicit TFZNPGDate(QWidget* owner);
    QCalendarWidget* MonthCalendar1;

    void MonthCalendar1DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QLineEdit> m_target;
};

// The caller's part: hand the field over and show the chooser without waiting.
TFZNPGDate* openDateChooser(QWidget* owner, QLineEdit* dateEdit);
