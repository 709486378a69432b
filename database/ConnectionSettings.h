#pragma once
// Where the book lives and how to sign in to it, as one connection text that every connection of
// the program takes unchanged: the embedded file ("Data Source=<file>"), or a PostgreSQL server.
#include <QString>

struct ConnectionSettings {
    enum Engine { File, Server };
    Engine engine = File;

    QString file; // the embedded book

    // The server: host is a name, an address or a socket directory.
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password; // empty: the server's password file (~/.pgpass) or no password at all
    QString sslMode = QStringLiteral("prefer");
    // A read-only standby the reports may read from ("host" or "host:port", the host a name, an
    // address or a socket folder); empty: none.
    QString standby;

    static ConnectionSettings fromText(const QString& connectionText);
    // Reads libpq's "key=value key=value" form (host, port, dbname, user, password, sslmode,
    // standby), as an administrator writes it after --server. Throws std::invalid_argument
    // naming a key it does not know or a value it cannot read.
    static ConnectionSettings fromServerOptions(const QString& options);
    QString text() const;

    // Where the book is, for messages: the file, or "host:port/database as user". Never the password.
    QString place() const;

    // The standby as settings of its own (same database, user and password); engine File when none is set.
    ConnectionSettings standbySettings() const;
};
