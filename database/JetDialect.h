#pragma once
#include <QString>

// Turns a statement written in the Jet dialect into SQLite's: "top N" becomes a LIMIT at the
// end of its own select, "mod" becomes "%", "&" becomes "||". Quoted literals and bracketed
// names pass through untouched. `like`, when given, replaces the word LIKE (an engine whose LIKE
// heeds case has its own word for Jet's, which does not), and a literal pattern after it gets
// ESCAPE '': a backslash in it is a backslash, as in Jet. `likeText`, when given, is the text type
// a column that is the whole left operand of LIKE is cast to: Jet matches a number column by its
// digits, where an engine's LIKE may take text only.
QString translateJet(const QString& jetSql, const QString& like = {}, const QString& likeText = {});

// Whether a text holds more than one statement: anything but blanks after a semicolon outside
// quoted literals and bracketed names. One trailing semicolon ends the only statement.
bool holdsSecondStatement(const QString& sql);
