#pragma once
#include <QStringList>

class Connection;

// The database file's name in the installation's Data folder.
inline constexpr const char* DatabaseFileName = "QorimTrial.mdb";

// The most characters a text column holds (trailing blanks aside), by its name (column names
// are unique across the tables); 0 for a column that is not text, or not in the schema.
int textColumnWidth(const QString& column);

// Tables, views and indexes of a new database, in the order they must be created.
QStringList schemaStatements();
// Creates the schema and the fixed rows (level-1 accounts, voucher types) in one transaction.
void createDatabase(Connection& connection);
// Brings a book made by an earlier version up to this one: the indexes it lacks, and the day
// totals filled from its lines. Each step checks again under the write lock, so two copies
// starting at once do it once; a step that cannot be done now (a unique index over serials
// already stored twice, a book another copy keeps busy) is left out, and the book still opens.
void upgradeDatabase(Connection& connection);
