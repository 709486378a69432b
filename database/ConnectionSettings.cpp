/*
 * Moves connection settings between three forms. The first is the stored "key=value;..."
 * connection text (fromText and text()). The second is libpq-style space-separated options typed
 * for a server (fromServerOptions). The third is the plain place shown in messages. The
 * textSettings table maps both kinds of key to the same members, so a text setting listed there is
 * read by both parsers; port, provider and data source are handled apart.
 */
#include "ConnectionSettings.h"

#include <QList>
#include <QPair>

#include <stdexcept>

namespace {

using Items = QList<QPair<QString, QString>>;

// "key=value;key=value", values that hold a ';' or a '"' in double quotes with the quote doubled.
Items splitConnectionText(const QString& text)
{
    Items items;
    int i = 0;
    while (i < text.size()) {
        const int equals = text.indexOf(u'=', i);
        if (equals < 0)
            break;
        const QString key = text.mid(i, equals - i).trimmed();
        QString value;
        int j = equals + 1;
        // Inside quotes a doubled quote stands for one: Password="a;""b" reads as a;"b. Whatever
        // follows the closing quote before the next ';' is dropped.
        if (j < text.size() && text.at(j) == u'"') {
            for (++j; j < text.size(); ++j) {
                if (text.at(j) == u'"' && j + 1 < text.size() && text.at(j + 1) == u'"') {
                    value += u'"';
                    ++j;
                } else if (text.at(j) == u'"') {
                    ++j;
                    break;
                } else {
                    value += text.at(j);
                }
            }
            const int semicolon = text.indexOf(u';', j);
            i = semicolon < 0 ? int(text.size()) : semicolon + 1;
        } else {
            const int semicolon = text.indexOf(u';', j);
            const int end = semicolon < 0 ? int(text.size()) : semicolon;
            // Keys and unquoted values are trimmed; text with no further '=' ends the list.
            value = text.mid(j, end - j).trimmed();
            i = end + 1;
        }
        items.append({key, value});
    }
    return items;
}

QString item(const QString& key, const QString& value)
{
    // Leading or trailing spaces are quoted too, since an unquoted value is trimmed when read
    // back; this keeps text() and fromText in step.
    if (value.contains(u';') || value.contains(u'"') || value != value.trimmed())
        return key + QStringLiteral("=\"") + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return key + u'=' + value;
}

bool is(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The server's text settings: the connection text's key, libpq's key, and where each is kept.
struct TextSetting {
    const char* textKey;
    const char* optionKey;
    // A pointer to the member the setting is written into.
    QString ConnectionSettings::*member;
};
const TextSetting textSettings[] = {
    {"Host", "host", &ConnectionSettings::host},           {"Database", "dbname", &ConnectionSettings::database},
    {"User ID", "user", &ConnectionSettings::user},        {"Password", "password", &ConnectionSettings::password},
    {"SSL Mode", "sslmode", &ConnectionSettings::sslMode}, {"Standby", "standby", &ConnectionSettings::standby},
};

// Keeps `value` in the text setting `key` names (by the connection text's key or libpq's);
// false when `key` names none.
bool keepTextSetting(ConnectionSettings& settings, const QString& key, const QString& value, bool optionKeys)
{
    for (const TextSetting& setting : textSettings) {
        if (is(key, optionKeys ? setting.optionKey : setting.textKey)) {
            settings.*setting.member = value;
            return true;
        }
    }
    return false;
}

int portNumber(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // Only 1 to 65535 passes; anything else, or text that is no number, throws invalid_argument.
    if (!ok || port <= 0 || port > 65535)
        throw std::invalid_argument(QStringLiteral("The port %1 is not a port number").arg(text).toStdString());
    return port;
}

} // namespace

ConnectionSettings ConnectionSettings::fromText(const QString& connectionText)
{
    ConnectionSettings settings;
    // Any provider but PostgreSQL means a file. A missing or bad port quietly becomes 5432, unlike
    // in fromServerOptions, where it throws. Unknown keys are ignored, and a repeated key keeps
    // its last value.
    for (const auto& [key, value] : splitConnectionText(connectionText)) {
        if (is(key, "Provider"))
            settings.engine = is(value, "PostgreSQL") ? Server : File;
        else if (is(key, "Data Source"))
            settings.file = value;
        else if (is(key, "Port"))
            settings.port = value.toInt() > 0 ? value.toInt() : 5432;
        else
            keepTextSetting(settings, key, value, false);
    }
    return settings;
}

ConnectionSettings ConnectionSettings::fromServerOptions(const QString& options)
{
    ConnectionSettings settings;
    settings.engine = Server;
    // Words are split on spaces, so no value here can hold a space.
    const QStringList words = options.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // indexOf gives -1 when there is no '=', and 0 means an empty key; both throw below.
        const int equals = word.indexOf(u'=');
        const QString key = word.left(equals);
        const QString value = word.mid(equals + 1);
        // Said by its place, not its text: a word without a key may be a password typed apart.
        if (equals <= 0)
            throw std::invalid_argument(
                QStringLiteral("Server setting %1 is not written key=value").arg(i + 1).toStdString());
        // Unlike in fromText, an unknown key is an error here, and so is a bad port.
        if (is(key, "port"))
            settings.port = portNumber(value);
        else if (!keepTextSetting(settings, key, value, true))
            throw std::invalid_argument(QStringLiteral("Unknown server setting: %1").arg(key).toStdString());
    }
    if (settings.database.isEmpty())
        throw std::invalid_argument("The server settings name no database (dbname=...)");
    return settings;
}

QString ConnectionSettings::text() const
{
    if (engine == File)
        return item(QStringLiteral("Data Source"), file);
    // These are the same keys fromText reads; Standby and Password are written only when set.
    QStringList items{QStringLiteral("Provider=PostgreSQL"), item(QStringLiteral("Host"), host),
                      QStringLiteral("Port=%1").arg(port),   item(QStringLiteral("Database"), database),
                      item(QStringLiteral("User ID"), user), item(QStringLiteral("SSL Mode"), sslMode)};
    if (!standby.isEmpty())
        items << item(QStringLiteral("Standby"), standby);
    if (!password.isEmpty())
        items << item(QStringLiteral("Password"), password);
    return items.join(u';');
}

QString ConnectionSettings::place() const
{
    if (engine == File)
        return file;
    // No password is put in, e.g. db:5432/ledger as admin; an empty host shows as localhost.
    QString where =
        QStringLiteral("%1:%2/%3").arg(host.isEmpty() ? QStringLiteral("localhost") : host).arg(port).arg(database);
    if (!user.isEmpty())
        where += QStringLiteral(" as ") + user;
    return where;
}

ConnectionSettings ConnectionSettings::standbySettings() const
{
    ConnectionSettings standbyServer = *this;
    standbyServer.standby.clear();
    // A file book, or a server without a standby, yields settings with engine File; the standby
    // field is cleared in the result either way.
    if (engine != Server || standby.isEmpty()) {
        standbyServer.engine = File;
        return standbyServer;
    }
    const int colon = standby.lastIndexOf(u':');
    bool hasPort = false;
    // A port is taken only when the text after the last colon is a number: "backup:5433" gives
    // host backup and port 5433, while "backup" keeps the primary's port.
    if (colon > 0)
        standby.mid(colon + 1).toInt(&hasPort);
    standbyServer.host = hasPort ? standby.left(colon) : standby;
    if (hasPort)
        standbyServer.port = standby.mid(colon + 1).toInt();
    return standbyServer;
}
