/*
 * Keeps each control's second-language text in a dynamic property and swaps it with the shown text
 * on demand. The kind of control decides which text is meant: a label's text, a button's text, a
 * group box's title, or otherwise the window title.
 */
#include "Bilingual.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>

namespace {
void setShownText(QWidget* control, const QString& text)
{
    // The checks run in the same order as in shownText, so a control is always read and written
    // through the same text.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else
        control->setWindowTitle(text);
}
} // namespace

void setBilingualText(QWidget* control, const QString& english, const QString& arabic)
{
    setShownText(control, english);
    control->setProperty(OtherTextProperty, arabic);
}

QString shownText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return control->windowTitle();
}

void exchangeTexts(QWidget* control)
{
    // The text is trimmed, so a kept text of only spaces counts as none. The shown text then goes
    // into the property, so a second call swaps back.
    const QString other = control->property(OtherTextProperty).toString().trimmed();
    if (other.isEmpty())
        return;
    const QString shown = shownText(control);
    setShownText(control, other);
    control->setProperty(OtherTextProperty, shown);
}
