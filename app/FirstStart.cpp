/*
 * Runs the first-start dialog that creates an installation from a folder (typed or browsed), the
 * company's English and Arabic names and whether to add the sample company. Create expands a
 * leading "~" and refuses an empty folder. It then passes the folder, the flag and one joined
 * company name to install(); success accepts the dialog, and an InstallError keeps it open with
 * the error. F12 switches every captioned child, the window title and the layout direction between
 * English and Arabic. offerFirstInstallation shows the dialog, or prints the installation advice
 * and answers false when headless() is true.
 */
#include "FirstStart.h"

#include "Bilingual.h"
#include "Installation.h"
#include "Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* bilingualLabel(const char* english, const char* arabic, QWidget* buddy)
{
    auto* label = new QLabel;
    // The label starts in English with the Arabic kept for F12; each text carries its own &
    // mnemonic, which focuses the buddy.
    setBilingualText(label, utf8(english), utf8(arabic));
    label->setBuddy(buddy);
    return label;
}

// "~/" is the user's home folder, as a shell would read it.
QString expandedFolder(const QString& typed)
{
    const QString folder = typed.trimmed();
    // Only "~" alone or a path starting "~/" is expanded; e.g. "~/Books" becomes the home path
    // followed by "/Books", while "~other" stays as typed.
    if (folder == u'~' || folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

// The setting keeps one name: both, as the sample company's is written, or the one given.
QString companyName(const QString& english, const QString& arabic)
{
    // With one name empty, the other is returned as it is, and two empty names give an empty name;
    // e.g. "Alpha" with no Arabic name gives "Alpha".
    if (english.isEmpty() || arabic.isEmpty())
        return english + arabic;
    return english + QStringLiteral(" - ") + arabic;
}

} // namespace

TFQorFirstStart::TFQorFirstStart(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FQorFirstStart"));
    setWindowTitle(QStringLiteral("Set up Qor Accounts"));
    // The dialog's own Arabic title is kept in the same property as its controls' Arabic texts,
    // but keyPressEvent swaps it separately from the children.
    setProperty(OtherTextProperty, utf8("تركيب برنامج قوريم للمحاسبة"));

    FolderEdit = new QLineEdit(defaultFolder());
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    m_browse = new QPushButton;
    m_browse->setObjectName(QStringLiteral("Browse"));
    setBilingualText(m_browse, QStringLiteral("Browse..."), utf8("استعراض..."));
    EnglishNameEdit = new QLineEdit;
    EnglishNameEdit->setObjectName(QStringLiteral("EnglishNameEdit"));
    ArabicNameEdit = new QLineEdit;
    ArabicNameEdit->setObjectName(QStringLiteral("ArabicNameEdit"));
    // The Arabic name is typed right to left even while the dialog is in English.
    ArabicNameEdit->setLayoutDirection(Qt::RightToLeft);
    SampleCompany = new QCheckBox;
    SampleCompany->setObjectName(QStringLiteral("SampleCompany"));
    // Checked from the start: Create adds the sample company unless the user clears the box.
    SampleCompany->setChecked(true);
    setBilingualText(SampleCompany, QStringLiteral("Add the sample company (branches, a chart, a quarter's vouchers)"),
                     utf8("إضافة الشركة النموذجية (فروع ودليل حسابات وسندات ربع سنة)"));
    CreateButton = new QPushButton;
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    setBilingualText(CreateButton, QStringLiteral("Create"), utf8("تركيب"));
    // As the default button, Create is pressed by Enter in any field.
    CreateButton->setDefault(true);
    CancelButton = new QPushButton;
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    setBilingualText(CancelButton, QStringLiteral("Cancel"), utf8("إلغاء"));

    auto* intro = new QLabel;
    setBilingualText(intro,
                     QStringLiteral("No installation is set up yet. Create one: a folder for the book, its report "
                                    "templates and attachments."),
                     utf8("لا يوجد تركيب بعد. أنشئ واحداً: مجلد للدفاتر ونماذج التقارير والمرفقات."));
    intro->setWordWrap(true);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderEdit, 1);
    folderRow->addWidget(m_browse);
    auto* form = new QFormLayout;
    form->addRow(bilingualLabel("&Folder", "ال&مجلد", FolderEdit), folderRow);
    form->addRow(bilingualLabel("Company name (&English)", "اسم الشركة (إن&جليزي)", EnglishNameEdit), EnglishNameEdit);
    form->addRow(bilingualLabel("Company name (&Arabic)", "اسم الشركة (&عربي)", ArabicNameEdit), ArabicNameEdit);
    form->addRow(SampleCompany);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(560);

    connect(m_browse, &QPushButton::clicked, this, [this] {
        // The Browse button's current caption, English or Arabic, titles the folder dialog, which
        // starts at the typed folder. Cancelling leaves the field as it was.
        const QString chosen = QFileDialog::getExistingDirectory(this, shownText(m_browse), FolderEdit->text());
        if (!chosen.isEmpty())
            FolderEdit->setText(chosen);
    });
    connect(CreateButton, &QPushButton::clicked, this, &TFQorFirstStart::CreateClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFQorFirstStart::defaultFolder()
{
    return QDir::homePath() + QStringLiteral("/QorAccounts");
}

void TFQorFirstStart::CreateClick()
{
    // The text is trimmed before the check, so a folder of only spaces counts as empty.
    const QString folder = expandedFolder(FolderEdit->text());
    if (folder.isEmpty()) {
        messages().information(this, utf8("Choose a folder for the installation\rاختر مجلداً للتركيب"));
        FolderEdit->setFocus();
        return;
    }
    guarded(this, [&] {
        try {
            const InstallReport report =
                install({.folder = folder,
                         .demo = SampleCompany->isChecked(),
                         .company = companyName(EnglishNameEdit->text().trimmed(), ArabicNameEdit->text().trimmed())});
            // Book problems are shown, but the dialog is still accepted, because install returned
            // normally.
            if (!report.bookProblems.isEmpty())
                messages().error(this, report.bookProblems.join(u'\n'));
            accept();
        } catch (const InstallError& error) {
            // The install error's text comes first, then the Arabic failure line after the
            // carriage return; the dialog stays open for another try.
            messages().error(this, error.text() + utf8("\rتعذر التركيب"));
        }
    });
}

void TFQorFirstStart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F12) {
        QDialog::keyPressEvent(event);
        return;
    }
    // findChildren searches the whole tree, so nested controls switch as well; a control without a
    // kept text is left alone.
    for (QWidget* control : findChildren<QWidget*>())
        exchangeTexts(control);
    const QString other = property(OtherTextProperty).toString();
    setProperty(OtherTextProperty, windowTitle());
    setWindowTitle(other);
    // Each F12 flips the direction, which mirrors the form and the button row.
    setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
}

bool offerFirstInstallation(const QString& program)
{
    // Without a screen, the advice goes to the error stream and no installation is made.
    if (headless()) {
        QTextStream(stderr) << installAdvice(program) << Qt::endl;
        return false;
    }
    TFQorFirstStart dialog;
    return dialog.exec() == QDialog::Accepted;
}
