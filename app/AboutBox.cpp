/*
 * Builds the About dialog: an icon, the program's name in bold and a label of facts, with one OK
 * button that accepts the dialog. The language is fixed when the dialog is built, and the caption,
 * the texts and the layout direction all follow the `arabic` flag. facts() is static, so the same
 * text can be had without a dialog, and the Facts label shows exactly what it returns.
 */
#include "AboutBox.h"

#include "ProgramIdentity.h"
#include "ProgramInfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A path or a server's place inside Arabic text keeps its own left-to-right order.
QString isolated(const QString& value)
{
    // Wraps the value in U+2066 (left-to-right isolate) and U+2069 (pop directional isolate), so
    // the bidirectional ordering of the Arabic sentence around it cannot move its characters; a
    // path keeps its written order.
    return QChar(0x2066) + value + QChar(0x2069);
}

} // namespace

TFQorAbout::TFQorAbout(const ConnectionSettings& book, bool arabic, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FQorAbout"));
    setWindowTitle(arabic ? arabicCaption() : englishCaption());
    // Right-to-left mirrors the row as well, so in Arabic the icon stands to the right of the
    // text.
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(64, 64));
    auto* title = new QLabel(this);
    title->setText(QStringLiteral("<b>%1</b>").arg(arabic ? utf8("قوريم للمحاسبة") : QStringLiteral("Qor Accounts")));
    Facts = new QLabel(facts(book, arabic), this);
    Facts->setObjectName(QStringLiteral("Facts"));
    // Selection by mouse only, without editing, so the facts can be copied out of the dialog.
    Facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(arabic ? utf8("موافق") : QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(Facts);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString TFQorAbout::englishCaption()
{
    return QStringLiteral("About Qor Accounts");
}

QString TFQorAbout::arabicCaption()
{
    return utf8("حول برنامج قوريم للمحاسبة");
}

QString TFQorAbout::facts(const ConnectionSettings& book, bool arabic)
{
    // Only the server engine is told apart; any other engine is named as the embedded SQLite file.
    const bool server = book.engine == ConnectionSettings::Server;
    const QString version = QLatin1String(ProgramVersion);
    const QString licence = QLatin1String(ProgramLicence);
    // In Arabic the version, the place and the licence are isolated because they are Latin text;
    // the engine phrase is not wrapped.
    if (arabic)
        return utf8("الإصدار: %1\nالدفاتر: %2\nقاعدة البيانات: %3\nالترخيص: %4")
            .arg(isolated(version), isolated(book.place()),
                 server ? utf8("خادم PostgreSQL") : utf8("ملف مدمج (SQLite)"), isolated(licence));
    return QStringLiteral("Version: %1\nBook: %2\nEngine: %3\nLicence: %4")
        .arg(version, book.place(),
             server ? QStringLiteral("PostgreSQL server") : QStringLiteral("embedded file (SQLite)"), licence);
}
