#pragma once
#include "ConnectionSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class Connection;

class InstallError : public std::runtime_error {
public:
    explicit InstallError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

struct InstallReport {
    QString folder; // the installation folder as written to the setting, ending in "/"
    bool createdDatabase = false;
    bool addedDemo = false;
    QStringList bookProblems; // what bringing a kept book up to date could not do
};

// The folders below an installation folder, each ending in "/".
QStringList installationFolders();

// What fills a new database with the sample company, run on it before it is moved into place.
using DemoWriter = std::function<void(Connection& connection)>;

// Lays out an installation folder: the database (never overwritten), the template folders with
// any templates the program ships, the attachment folder. `demo`, when given, fills a database
// created now. A file already at the database's name that is not a database of ours is an
// InstallError.
// With `server` settings the book is that server's database instead of the file: an empty one
// gets the schema, the fixed rows and the book's two group roles in one transaction; one that
// holds a book is brought up to date; one holding other tables, or made with another collation
// than "C", is refused and left as it is. Nothing is ever dropped.
InstallReport layOutInstallation(const QString& folder, const DemoWriter& demo = nullptr,
                                 const ConnectionSettings* server = nullptr);

// Readies the connection's database for a book copied into it, inside the transaction open on
// it: one without tables (a new file, an empty server database) gets the schema and the fixed
// rows, on a server under the installer's rules (the "C" collation, the book's group roles); a
// book is left as it is, for the copy to look into. A database holding other tables, or on a
// server made with another collation, is an InstallError.
void prepareCopyTarget(Connection& connection, const ConnectionSettings& target);

// The group roles an installation on a server makes for its database: one owns the book (and
// may change its schema), the other may read and post. Sign-in roles are made members of them.
QString bookOwnerRole(const QString& database);
QString bookClerkRole(const QString& database);
