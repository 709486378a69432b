/*
 * Chooses what the user is told about a store failure by its kind: a busy book and a lost
 * connection get fixed text in both languages, the latter with the engine's text filled in after
 * the English sentence, and any other kind shows the engine's own text.
 */
#include "StoreFailure.h"

#include "Store.h"

QString storeFailureMessage(const StoreError& error)
{
    switch (error.kind()) {
    case StoreErrorKind::Busy:
        return QString::fromUtf8("The book is busy: another user is saving. Nothing was saved; try again.\r"
                                 "الدفتر مشغول: مستخدم آخر يحفظ الآن. لم يحفظ شيء؛ حاول مرة أخرى.");
    case StoreErrorKind::LostConnection:
        return QString::fromUtf8("The connection to the database server was lost: %1\r"
                                 "انقطع الاتصال بخادم قاعدة البيانات")
            .arg(error.text());
    default:
        return error.text();
    }
}
