#pragma once
// Qt's own dialogs and buttons (print, page setup, file, the buttons of message boxes) speak
// the interface's language: Qt's Arabic translations are loaded while the interface is Arabic.

// False when Arabic was asked for and Qt's translations are not installed (Debian:
// qt6-translations-l10n); Qt's dialogs then stay in English.
bool useQtTranslations(bool arabic);
