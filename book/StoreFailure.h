#pragma once
// What the user is told when the store fails. The failure's kind chooses the words, never the
// engine's own text, which differs from engine to engine.
#include <QString>

class StoreError;

// A busy book and a lost connection in the program's words; any other failure in the engine's.
QString storeFailureMessage(const StoreError& error);
