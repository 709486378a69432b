// The scoped transaction: how each way out of its scope leaves the database, what the writing
// connection and another connection see meanwhile.
#include "BookInstallation.h"
#include "Store.h"

#include <QtTest>

namespace {

// The three ways a test row can leave the transaction's scope: an explicit commit, a thrown
// StoreError, or reaching the end of the scope with neither.
enum class Ending { Commit, Exception, ScopeLeft };

const QString countBranches = QStringLiteral("select count(*) from QorBranches");

void insertBranch(Connection& db, int number)
{
    // The key is the number padded with zeros to four digits, so number 1 gives key '0001' and
    // brn_num 1; distinct numbers give distinct keys.
    db.exec(QStringLiteral("insert into QorBranches (brn_key, brn_num, brn_arb, brn_eng) values ('%1', %2, 'a ', 'b ')")
                .arg(number, 4, 10, QChar(u'0'))
                .arg(number));
}

qint64 count(Connection& db)
{
    return db.scalar(countBranches).toLongLong();
}

} // namespace

// Registers Ending with Qt's meta-type system so that QTest can use it as a column type and QFETCH
// can read it.
Q_DECLARE_METATYPE(Ending)

class TestTransaction : public QObject {
    Q_OBJECT
private slots:
    void endingDecidesWhatStays_data();
    void endingDecidesWhatStays();
    void failedCommitIsRolledBack();
    void secondGuardOnTheSameConnectionLeavesTheFirstAlone();
};

void TestTransaction::endingDecidesWhatStays_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("afterCommitRan");

    QTest::newRow("commit persists") << Ending::Commit << qint64(2) << true;
    QTest::newRow("an exception rolls back") << Ending::Exception << qint64(0) << false;
    QTest::newRow("leaving without commit rolls back") << Ending::ScopeLeft << qint64(0) << false;
}

void TestTransaction::endingDecidesWhatStays()
{
    QFETCH(Ending, ending);
    QFETCH(qint64, stored);
    QFETCH(bool, afterCommitRan);

    BookInstallation installation;
    Connection& db = installation.db();
    Connection other(QStringLiteral("other"));
    other.setConnectionText(installation.connectionText());
    bool ran = false;
    try {
        Transaction transaction(db);
        transaction.afterCommit([&ran] { ran = true; });
        insertBranch(transaction.connection(), 1);
        // A later step reads what an earlier one wrote (the highest line number of a voucher).
        QCOMPARE(count(transaction.connection()), 1);
        // Writing through db directly lands in the same transaction as writing through
        // transaction.connection(), so Max sees both rows.
        insertBranch(db, 2);
        QCOMPARE(db.scalar(QStringLiteral("select Max(brn_num) from QorBranches")).toLongLong(), 2);
        // The second connection still counts none before the ending, so rows written inside the
        // transaction stay invisible outside it until a commit.
        QCOMPARE(count(other), 0);
        QVERIFY(!ran);
        if (ending == Ending::Commit)
            transaction.commit();
        else if (ending == Ending::Exception)
            throw StoreError(QStringLiteral("a later step failed"));
    } catch (const StoreError&) {
        QCOMPARE(ending, Ending::Exception);
    }
    // Whichever ending was taken, the connection is out of a transaction once the guard has left
    // scope, and the afterCommit callback has run only after a commit.
    QVERIFY(!db.inTransaction());
    QCOMPARE(ran, afterCommitRan);
    QCOMPARE(count(db), stored);
    QCOMPARE(count(other), stored);
}

void TestTransaction::failedCommitIsRolledBack()
{
    BookInstallation installation;
    Connection& db = installation.db();
    bool ran = false;
    {
        Transaction transaction(db);
        transaction.afterCommit([&ran] { ran = true; });
        insertBranch(db, 1);
        db.exec(QStringLiteral("rollback")); // the engine ends it behind the guard's back
        // With the transaction already ended by the engine, commit throws StoreError and committed
        // stays false; after the scope, the callback has not run and the insert is gone.
        QVERIFY_THROWS_EXCEPTION(StoreError, transaction.commit());
        QVERIFY(!transaction.committed());
    }
    QVERIFY(!ran);
    QVERIFY(!db.inTransaction());
    QCOMPARE(count(db), 0);
}

void TestTransaction::secondGuardOnTheSameConnectionLeavesTheFirstAlone()
{
    BookInstallation installation;
    Connection& db = installation.db();
    Transaction outer(db);
    insertBranch(db, 1);
    // A second guard on a connection already in a transaction throws from its constructor, and the
    // outer transaction stays open with its first insert.
    QVERIFY_THROWS_EXCEPTION(StoreError, Transaction inner(db));
    QVERIFY(db.inTransaction());
    insertBranch(db, 2);
    // Committing the outer guard keeps both inserts, so the count is 2.
    outer.commit();
    QCOMPARE(count(db), 2);
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
