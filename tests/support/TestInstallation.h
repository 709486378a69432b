#pragma once
// A fresh installation in a temporary folder, as the program starts on it: the book's
// installation, its own configuration folder with the setting, and the start-up step.
#include "BookInstallation.h"

#include <memory>

class TZNPDataModule;

// Points XDG_CONFIG_HOME at a folder for the life of the object.
class ConfigHome {
public:
    explicit ConfigHome(const QString& folder);
    ~ConfigHome();

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

class TestInstallation : public BookInstallation {
public:
    explicit TestInstallation(Contents contents = Empty);
    ~TestInstallation() override;

    QString configHome() const;

    // What the start-up step does: the globals and a data module with the connection text.
    TZNPDataModule& startUp();

private:
    ConfigHome m_configHome;
    std::unique_ptr<TZNPDataModule> m_dataModule;
};
