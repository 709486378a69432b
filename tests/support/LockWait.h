#pragma once
// How long a connection waits for another's write lock before it says the book is busy: ten
// seconds in the program, a fraction of a second in a test that holds the lock on purpose.
#include "Store.h"

inline void shortenLockWait(Connection& connection, int milliseconds)
{
    // A server's SET cannot be prepared; set_config is its function form.
    const QString statement = connection.dialect().driverName() == QLatin1String("QSQLITE")
                                  ? QStringLiteral("PRAGMA busy_timeout = %1")
                                  : QStringLiteral("SELECT set_config('lock_timeout', '%1', false)");
    connection.query(statement.arg(milliseconds));
}
