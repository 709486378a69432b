/*
 * Lays out the installation's folder and book, then writes the setting that points at it, filling
 * in the sample company's name when none was given and the sample was added.
 */
#include "Installation.h"

#include "BookInstaller.h"
#include "SettingsStore.h"

QString demoCompanyName()
{
    return QStringLiteral("Al Qor Trading Company - ") + QString::fromUtf8("شركة القور التجارية");
}

InstallReport install(const NewInstallation& installation)
{
    const InstallReport report = layOutBook(installation.folder, installation.demo, installation.server);
    QString company = installation.company;
    // The sample name is used only when the book just received the sample; an empty book with no
    // name keeps an empty name.
    if (company.isEmpty() && report.addedDemo)
        company = demoCompanyName();
    // This runs only after layOutBook returns, so a throw from it leaves the setting untouched. It
    // stores the folder the report names, not the one requested.
    settings::writeInstallation(report.folder, installation.password, company, installation.server);
    return report;
}

QString installAdvice(const QString& program)
{
    return QStringLiteral("To set up an installation, run:\n  %1 --install ~/QorAccounts --demo\n"
                          "(--demo adds the sample company; leave it out for an empty book; see %1 --help)")
        .arg(program);
}
