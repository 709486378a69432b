// Two clerks posting into one branch at the same moment, each on a connection of its own:
// every voucher is saved once, with a number and a serial of its own, and the day totals
// still equal the lines.
#include "StoreFixture.h"

#include <QtTest>

#include <thread>

using namespace fixture;

namespace {

constexpr int vouchersPerClerk = 200;

struct ClerkResult {
    int saved = 0;
    QStringList failures;
};

// Saves as the journal window does: the number proposed beforehand, taken again when another
// clerk got there first; the serial left blank for the save to take.
void postVouchers(const BookInstallation& installation, const QString& name, ClerkResult& result)
try {
    const auto connection = openConnection(installation, name);
    VoucherStore store(*connection, vouchers::journal);
    store.setAccountCheck(checkAccount);
    qint64 number = store.proposeNumber(QStringLiteral("1"), QStringLiteral("1"));
    while (result.saved < vouchersPerClerk && result.failures.size() < 5) {
        const auto lines = linesOf(store, balanced150);
        const WriteResult written = store.save(journalDraft(QString::number(number), QString(), "150"), *lines);
        if (written.ok()) {
            ++result.saved;
            number = store.proposeNumber(QStringLiteral("1"), QStringLiteral("1"));
        } else if (written.proposedNumber > 0) {
            number = written.proposedNumber;
        } else {
            result.failures << written.message;
        }
    }
} catch (const std::exception& error) {
    result.failures << QString::fromUtf8(error.what());
}

} // namespace

class TestConcurrentSaves : public QObject {
    Q_OBJECT
private slots:
    void twoClerksInOneBranchNeverShareANumberOrASerial();
};

void TestConcurrentSaves::twoClerksInOneBranchNeverShareANumberOrASerial()
{
    BookInstallation installation;
    ClerkResult first, second;
    std::thread one(postVouchers, std::cref(installation), QStringLiteral("clerk-1"), std::ref(first));
    std::thread two(postVouchers, std::cref(installation), QStringLiteral("clerk-2"), std::ref(second));
    one.join();
    two.join();
    QVERIFY2(first.failures.isEmpty(), qPrintable(first.failures.join(u'\n')));
    QVERIFY2(second.failures.isEmpty(), qPrintable(second.failures.join(u'\n')));

    Connection& db = installation.db();
    const Record headers = db.select("select count(*), count(distinct ach_num), count(distinct ach_srl),"
                                     " count(distinct ach_srlkey) from QorAccTransHed where ach_brn = 1")
                               .front();
    for (int column = 0; column < 4; ++column)
        QCOMPARE(headers.value(column).toInt(), 2 * vouchersPerClerk);
    QCOMPARE(db.scalar("select max(ach_srl) from QorAccTransHed").toInt(), 2 * vouchersPerClerk);
    QCOMPARE(db.scalar("select count(*) from QorAccTransDet").toInt(), 2 * 2 * vouchersPerClerk);
    QCOMPARE(db.scalar("select count(*) from QorAccTransHed h where not exists (select 1 from QorAccTransDet d"
                       " where d.acd_brn = h.ach_brn and d.acd_typ = h.ach_typ and d.acd_num = h.ach_num)")
                 .toInt(),
             0);
    const Record totals = db.select("select sum(adb_dr), sum(adb_cr), sum(adb_lines) from QorAccDayBal").front();
    QCOMPARE(totals.value(0).toLongLong(), qint64(150) * 10000 * 2 * vouchersPerClerk);
    QCOMPARE(totals.value(1).toLongLong(), qint64(150) * 10000 * 2 * vouchersPerClerk);
    QCOMPARE(totals.value(2).toInt(), 2 * 2 * vouchersPerClerk);
}

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
