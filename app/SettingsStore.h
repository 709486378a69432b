#pragma once
// The installation setting: a small file in the user's configuration folder
// ($XDG_CONFIG_HOME/Qor/Qor.conf), read once at start-up.
#include <QString>

namespace settings {

QString filePath();
bool installationExists();  // the "Qor" setting is there at all
QString installDir();       // value "dir" as stored; empty when missing
QString databasePassword(); // value "password"; empty when missing
QString companyName();      // value "company": the name reports print at their top
// Writes the setting, readable by its owner only since it holds the database password.
void writeInstallation(const QString& installDir, const QString& password, const QString& company = {});

} // namespace settings
