#pragma once
// How long a connection waits for another's write lock before it says the book is busy: ten
// seconds in the program, a fraction of a second in a test that holds the lock on purpose.
#include "Store.h"

inline void shortenLockWait(Connection& connection, int milliseconds)
{
    const QString statement = connection.dialect().driverName() == QLatin1String("QSQLITE")
                                  ? QStringLiteral("PRAGMA busy_timeout = %1")
                                  : QStringLiteral("SET lock_timeout = %1");
    connection.query(statement.arg(milliseconds));
}
