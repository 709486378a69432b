#pragma once
// Texts in two languages: a captioned control shows one and keeps the other in its
// "HelpKeyword" property; exchanging them switches the control's language.
#include <QString>

class QWidget;

inline constexpr const char* OtherTextProperty = "HelpKeyword";

// Shows `english` and keeps `arabic` for the switch.
void setBilingualText(QWidget* control, const QString& english, const QString& arabic);
// The shown text of a label, button, group box or window.
QString shownText(const QWidget* control);
// Exchanges the shown and the kept text; a control without a kept text is left alone.
void exchangeTexts(QWidget* control);
