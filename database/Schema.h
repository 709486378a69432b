#pragma once
#include <QStringList>

class Connection;

// The database file's name in the installation's Data folder.
inline constexpr const char* DatabaseFileName = "QorimTrial.mdb";

// Tables, views and indexes of a new database, in the order they must be created.
QStringList schemaStatements();
// Creates the schema and the fixed rows (level-1 accounts, voucher types) in one transaction.
void createDatabase(Connection& connection);
