/*
 * Lays out an installation, handing the installer a writer that adds the demo company and then its
 * vouchers only when demo is set.
 */
#include "BookInstaller.h"

#include "DemoCompany.h"
#include "DemoVouchers.h"

void addDemoBook(Connection& connection)
{
    addDemoCompany(connection);
    addDemoVouchers(connection);
}

InstallReport layOutBook(const QString& folder, bool demo, const ConnectionSettings* server)
{
    return layOutInstallation(folder, demo ? DemoWriter(addDemoBook) : DemoWriter(), server);
}
