#pragma once
// An installation as the program lays it out: the folders and the database of the installer,
// and, when asked for, the demo company with its year of vouchers saved through the store.
#include "Installer.h"

class Connection;

// The demo company's masters and chart, then its vouchers.
void addDemoBook(Connection& connection);
// layOutInstallation with the demo book in a database created now when `demo` is set; the
// book on a server when `server` is given.
InstallReport layOutBook(const QString& folder, bool demo, const ConnectionSettings* server = nullptr);
