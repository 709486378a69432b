#pragma once
// The installation setting: a small file in the user's configuration folder
// ($XDG_CONFIG_HOME/Qor/Qor.conf), read once at start-up.
#include "ConnectionSettings.h"

#include <QString>

namespace settings {

QString filePath();
bool installationExists();  // the "Qor" setting is there at all
QString installDir();       // value "dir" as stored; empty when missing
QString databasePassword(); // value "password"; empty when missing
QString companyName();      // value "company": the name reports print at their top
// The book's server ("engine" = "server", with "host", "port", "database", "user", "sslmode",
// "standby"; the password is "password"); engine File (the installation's own file) otherwise.
ConnectionSettings serverSettings();
// Writes the setting, readable by its owner only since it holds the database password. With
// `server`, the book is on that server (its password, if any, goes to "password").
void writeInstallation(const QString& installDir, const QString& password, const QString& company = {},
                       const ConnectionSettings* server = nullptr);

} // namespace settings
