#pragma once
#include <QString>

// Turns a statement written in the Jet dialect into SQLite's: "top N" becomes a LIMIT at the
// end of its own select, "mod" becomes "%", "&" becomes "||". Quoted literals and bracketed
// names pass through untouched. `like`, when given, replaces the word LIKE (an engine whose LIKE
// heeds case has its own word for Jet's, which does not), and a literal pattern after it gets
// ESCAPE '': a backslash in it is a backslash, as in Jet.
QString translateJet(const QString& jetSql, const QString& like = {});

// Whether a text holds more than one statement: anything but blanks after a semicolon outside
// quoted literals and bracketed names. One trailing semicolon ends the only statement.
bool holdsSecondStatement(const QString& sql);
