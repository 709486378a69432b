#pragma once
// The first start: after "Qorim Systems not Installed", a program on a screen offers to set up an
// installation (the folder, the company's names, the sample company), with the installer of
// `--install`; without a screen it says how to run that command.
#include "Installer.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFQorFirstStart : public QDialog {
    Q_OBJECT
public:
    explicit TFQorFirstStart(QWidget* parent = nullptr);

    static QString defaultFolder(); // ~/QorAccounts

    QLineEdit* FolderEdit;
    QLineEdit* EnglishNameEdit;
    QLineEdit* ArabicNameEdit;
    QCheckBox* SampleCompany;
    QPushButton* CreateButton;
    QPushButton* CancelButton;

    void CreateClick(); // installs and closes the dialog; a refusal keeps what was typed

protected:
    void keyPressEvent(QKeyEvent* event) override; // F12 flips the language

private:
    QPushButton* m_browse;
};

// True when the dialog set up an installation; false after saying how to run `program --install`
// when there is no screen, or when the user cancelled.
bool offerFirstInstallation(const QString& program);
