#pragma once
// Process-wide settings, written once at start-up (LanguageFlag also by the main menus).
#include "Dates.h" // SavedDateFormat

#include <QString>

extern QString InstallDir;
extern QString DataDir;
extern QString RepsA1Dir;
extern QString RepsA2Dir;
extern QString RepsE1Dir;
extern QString RepsE2Dir;
extern int LanguageFlag;       // 1 = English, 2 = Arabic
extern QString ConnectionText; // every connection of the program uses it unchanged

inline constexpr int EnglishLanguage = 1;
inline constexpr int ArabicLanguage = 2;

// Reads the installation setting into the globals (folders, date format, connection text: the
// installation's file, or the server the setting names);
// false when the program is not installed, and then nothing is set.
bool loadGlobalSettings();
// The folders, joined to the installation folder exactly as it is stored: no separator is added.
void composeFolders(const QString& installDir);
// "Provider=...;Data Source=<DataDir>/QorimTrial.mdb;...;Password=<password>"
QString composeConnectionText(const QString& dataDir, const QString& password);
