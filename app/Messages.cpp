/*
 * Routes every message box through a replaceable MessageService, which defaults to a built-in
 * instance, and shows each box in its parent window's direction. On the offscreen or minimal
 * platforms nothing is shown: the text goes to standard error and a fixed answer comes back.
 * reportUncaught, called inside a catch block, turns the exception in flight into an error or
 * information box. QorApplication::notify uses it, so an exception thrown while handling an event
 * is reported and the event counts as unhandled.
 */
#include "Messages.h"

#include "SqlLiteral.h"
#include "Store.h"
#include "StoreFailure.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

namespace {

MessageService defaultService;
MessageService* currentService = &defaultService;

// Boxes take the direction of their window, so an Arabic window gets a right-to-left box.
QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons)
{
    // Without a screen, a Yes/No question answers No and every other box answers Ok, so
    // confirmations are declined.
    if (headless()) {
        QTextStream(stderr) << title << ": " << boxText(text) << Qt::endl;
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
    QMessageBox box(icon, title, boxText(text), buttons, parent);
    if (parent)
        box.setLayoutDirection(parent->layoutDirection());
    return QMessageBox::StandardButton(box.exec());
}

// The buttons of the three-way question speak the asking window's language.
void nameSaveButtons(QMessageBox& box, bool arabic)
{
    box.button(QMessageBox::Save)->setText(arabic ? QString::fromUtf8("حفظ") : QStringLiteral("Save"));
    box.button(QMessageBox::Discard)->setText(arabic ? QString::fromUtf8("تجاهل") : QStringLiteral("Discard"));
    box.button(QMessageBox::Cancel)->setText(arabic ? QString::fromUtf8("إلغاء") : QStringLiteral("Cancel"));
}

} // namespace

bool headless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QString boxText(const QString& text)
{
    QString shown = text;
    // Windows line ends are replaced first, then lone carriage returns, so "\r\n" becomes one
    // newline, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void MessageService::information(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
}

bool MessageService::confirm(QWidget* parent, const QString& text)
{
    return showBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void MessageService::plain(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
}

void MessageService::error(QWidget* parent, const QString& text)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}

SaveAnswer MessageService::askToSave(QWidget* parent, const QString& text)
{
    // Nobody can answer without a screen: the typed work stays where it is.
    if (headless()) {
        QTextStream(stderr) << "Confirm: " << boxText(text) << Qt::endl;
        return SaveAnswer::Cancel;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), boxText(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    if (parent)
        box.setLayoutDirection(parent->layoutDirection());
    // Read after the direction is set, so a box without a parent follows the application's default
    // direction.
    nameSaveButtons(box, box.layoutDirection() == Qt::RightToLeft);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Any outcome other than Save or Discard, including closing the box, counts as Cancel.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    return pressed == QMessageBox::Save      ? SaveAnswer::Save
           : pressed == QMessageBox::Discard ? SaveAnswer::Discard
                                             : SaveAnswer::Cancel;
}

MessageService& messages()
{
    return *currentService;
}

void installMessageService(MessageService* service)
{
    // A null service restores the default, so messages() always has a service to return.
    currentService = service ? service : &defaultService;
}

void reportUncaught(QWidget* parent)
{
    try {
        // Rethrows the exception being handled, so this must run inside a catch block. NotANumber
        // is caught before std::exception so it gets its own message, and other exception types
        // propagate again.
        throw;
    } catch (const StoreError& error) {
        messages().error(parent, storeFailureMessage(error));
    } catch (const sql::NotANumber&) {
        messages().information(parent, QStringLiteral("non numeric \r غير رقمي"));
    } catch (const std::exception& error) {
        messages().error(parent, QString::fromStdString(error.what()));
    }
}

bool QorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The box is attached to the window of a widget receiver; any other receiver gets a box
        // without a parent.
        reportUncaught(qobject_cast<QWidget*>(receiver) ? qobject_cast<QWidget*>(receiver)->window() : nullptr);
        return false;
    }
}
