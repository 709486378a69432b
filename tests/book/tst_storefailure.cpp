// What the user reads when the store fails: the program's own words for a busy book and a lost
// connection, whatever the engine says; the engine's words for anything else.
#include "Store.h"
#include "StoreFailure.h"

#include <QtTest>

// Registers StoreErrorKind with Qt's metatype system, so it can serve as a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(StoreErrorKind)

class TestStoreFailure : public QObject {
    Q_OBJECT
private slots:
    void messageFollowsTheKind_data();
    void messageFollowsTheKind();
};

void TestStoreFailure::messageFollowsTheKind_data()
{
    QTest::addColumn<StoreErrorKind>("kind");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("message");

    // Both Busy rows expect this one text, English and then the second language after a carriage
    // return, whatever the engine reported.
    const QString busy = QString::fromUtf8("The book is busy: another user is saving. Nothing was saved; try again.\r"
                                           "الدفتر مشغول: مستخدم آخر يحفظ الآن. لم يحفظ شيء؛ حاول مرة أخرى.");
    QTest::newRow("busy, in the engine's words") << StoreErrorKind::Busy << "database is locked" << busy;
    QTest::newRow("busy, in other words") << StoreErrorKind::Busy << "canceling statement due to lock timeout"
                                          << busy;
    // For a lost connection the expected text keeps the engine's words after the colon, ahead of
    // the second-language line.
    QTest::newRow("connection lost")
        << StoreErrorKind::LostConnection << "server closed the connection unexpectedly"
        << QString::fromUtf8("The connection to the database server was lost: server closed the connection "
                             "unexpectedly\rانقطع الاتصال بخادم قاعدة البيانات");
    // The kind, not the engine text, picks the message: an Other error whose text merely contains
    // "locked" comes back word for word.
    QTest::newRow("a word that sounds busy is not busy")
        << StoreErrorKind::Other << "no such table: locked" << "no such table: locked";
    QTest::newRow("a unique key") << StoreErrorKind::Unique << "UNIQUE constraint failed: QorBranches.brn_key"
                                  << "UNIQUE constraint failed: QorBranches.brn_key";
}

void TestStoreFailure::messageFollowsTheKind()
{
    QFETCH(StoreErrorKind, kind);
    QFETCH(QString, engineText);
    QFETCH(QString, message);
    // Builds the StoreError from the row's text and kind, then compares the whole message, both
    // languages included.
    QCOMPARE(storeFailureMessage(StoreError(engineText, kind)), message);
}

QTEST_GUILESS_MAIN(TestStoreFailure)
#include "tst_storefailure.moc"
