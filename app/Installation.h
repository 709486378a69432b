#pragma once
// Setting up an installation, as `--install` and the first start's dialog do it: the folder and
// its book laid out (book/BookInstaller), then the setting pointed at it.
#include "Installer.h"

struct NewInstallation {
    QString folder;
    bool demo = false;                          // the sample company, in a book created now
    QString password;                           // the database password kept in the setting
    QString company;                            // the name reports print; the sample's own when empty
    const ConnectionSettings* server = nullptr; // the book on a server instead of the file
};

// Throws InstallError, naming what is wrong, before the setting is written.
InstallReport install(const NewInstallation& installation);

// The sample company's name, English and Arabic.
QString demoCompanyName();

// What a user without a screen is told to run: the command that sets up an installation.
QString installAdvice(const QString& program);
