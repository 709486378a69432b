#pragma once
// A failure of the book itself, in the middle of a write: the engine refuses every row one kind
// of statement changes in one table, in words the test chose, until the test allows it again.
// Spelled for each engine, as EngineInspection.h spells what a test looks at.
#include "EngineInspection.h"
#include "SqlLiteral.h"
#include "Store.h"

namespace failure {

// Every `operation` ("INSERT", "UPDATE", "DELETE") on `table` fails with `message`.
inline void refuse(Connection& db, const QString& table, const QString& operation, const QString& message)
{
    const QString trigger = QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2").arg(operation, table);
    if (!engine::isServer(db)) {
        db.exec(trigger + QStringLiteral(" BEGIN SELECT RAISE(ABORT, %1); END").arg(sql::bareText(message)));
        return;
    }
    // The server's trigger runs a function; the message reaches it as the trigger's argument.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger LANGUAGE plpgsql"
                           " AS 'BEGIN RAISE EXCEPTION USING MESSAGE = TG_ARGV[0]; END'"));
    db.exec(trigger
            + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION injected_failure(%1)").arg(sql::bareText(message)));
}

// The refused statements go through again.
inline void allow(Connection& db)
{
    // On the server the trigger goes with the function it runs.
    db.exec(engine::isServer(db) ? QStringLiteral("DROP FUNCTION injected_failure() CASCADE")
                                 : QStringLiteral("DROP TRIGGER injected"));
}

} // namespace failure
