// The audit trail below the windows: each write of the voucher store and the chart store appends
// exactly one row, with who wrote from which copy of the program and the voucher before and after;
// a write that fails leaves no row and a row that cannot be written fails the write; no statement
// changes or removes a row; a book made before the trail gets it when it is upgraded.
#include "AuditTrail.h"
#include "ChartStore.h"
#include "EngineInspection.h"
#include "FailureInjection.h"
#include "Schema.h"
#include "StoreFixture.h"

#include <QtTest>

using namespace fixture;

namespace {

enum class Write { Save, Edit, Delete };

// A row of the log, as the tests compare it: "what key | before | after" with the voucher's
// lines, debit and credit (ten-thousandths) and serial.
QString entryText(const Record& row)
{
    const auto t = [&row](const char* column) { return row.text(QLatin1String(column)).trimmed(); };
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8 | %9 %10 %11 %12")
        .arg(t("aud_rec"), t("aud_act"), t("aud_tbl"), t("aud_key"), t("aud_ln0"), t("aud_dr0"), t("aud_cr0"),
             t("aud_srl0"), t("aud_ln1"), t("aud_dr1"), t("aud_cr1"), t("aud_srl1"));
}

Records logRows(Connection& db)
{
    return db.select(QStringLiteral("select * from QorAudit order by ") + db.dialect().rowIdColumn());
}

// Who the log should name: the operating-system user on the file, the signed-in role on a server.
QString expectedUser(BookInstallation& installation)
{
    if (engine::isServer(installation.db()))
        return installation.settings().user;
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

const QString refusedChange = QString::fromUtf8("The audit trail cannot be changed");

} // namespace

Q_DECLARE_METATYPE(Write)

class TestAuditTrail : public QObject {
    Q_OBJECT
private slots:
    void eachVoucherWriteAppendsOneRow_data();
    void eachVoucherWriteAppendsOneRow();
    void accountWritesAppendOneRowEach();
    void aFailedSaveLeavesNoRow_data();
    void aFailedSaveLeavesNoRow();
    void logRowsCannotBeChanged_data();
    void logRowsCannotBeChanged();
    void anUpgradedBookGetsTheTrail();
};

void TestAuditTrail::eachVoucherWriteAppendsOneRow_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("entry");
    // The saved voucher: 150.00 on two lines, serial 1; the edit makes it 200.5 on three.
    QTest::newRow("save") << Write::Save << "voucher add QorAccTransHed 00010001000001 | 0 0 0 0 | 2 1500000 1500000 1";
    QTest::newRow("edit") << Write::Edit
                          << "voucher edit QorAccTransHed 00010001000001 | 2 1500000 1500000 1 | 3 2005000 2005000 1";
    QTest::newRow("delete") << Write::Delete
                            << "voucher delete QorAccTransHed 00010001000001 | 2 1500000 1500000 1 | 0 0 0 0";
}

void TestAuditTrail::eachVoucherWriteAppendsOneRow()
{
    QFETCH(Write, write);
    QFETCH(QString, entry);
    StoreFixture fixture;
    VoucherStore& store = fixture.storeFor(vouchers::journal);
    const VoucherDraft draft = journalDraft("1", "", "150");
    if (write != Write::Save)
        QVERIFY(store.save(draft, *linesOf(store, balanced150)).ok());
    const qsizetype rowsBefore = logRows(fixture.db()).size();

    WriteResult result;
    switch (write) {
    case Write::Save:
        result = store.save(draft, *linesOf(store, balanced150));
        break;
    case Write::Edit: {
        std::unique_ptr<RowSet> lines(store.newLineSet());
        store.loadLines(*lines, draft.id);
        lines->setValue(0, QStringLiteral("acd_dr"), QStringLiteral("200.25"));
        addLine(*lines, {.account = 1103, .debit = "0.25"});
        lines->setValue(1, QStringLiteral("acd_cr"), QStringLiteral("200.5"));
        const Records header = fixture.window().select(voucherSql::selectHeader(draft.id.key()));
        result = store.update(journalDraft("1", "1", "200.5"), *lines, VoucherStore::shownValues(header.front()));
        break;
    }
    case Write::Delete:
        result = store.remove(draft.id);
        break;
    }
    QVERIFY2(result.ok(), qPrintable(result.message));

    const Records rows = logRows(fixture.db());
    QCOMPARE(rows.size(), rowsBefore + 1);
    const Record& logged = rows.back();
    QCOMPARE(entryText(logged), entry);
    QCOMPARE(logged.text("aud_brn").toLongLong(), 1);
    QCOMPARE(logged.text("aud_typ").toLongLong(), 1);
    QCOMPARE(logged.text("aud_num").toLongLong(), 1);
    QCOMPARE(logged.text("aud_usr").trimmed(), expectedUser(fixture.installation()));
    QCOMPARE(logged.text("aud_prg").trimmed(), audit::programCopy());
    QCOMPARE(logged.text("aud_dat").trimmed(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
}

// The chart store's add and delete; an edit goes through the record window (the window tests).
void TestAuditTrail::accountWritesAppendOneRowEach()
{
    BookInstallation installation(BookInstallation::DemoChart);
    Connection& db = installation.db();
    const ChartStore chart(db, db);
    const AccountParts car{{1202, 2, 0, 1}};
    const QString levelRow = accountRowStatements(car, "سيارة المدير", "Manager's Car", false).first();
    const qsizetype rowsBefore = logRows(db).size();

    QCOMPARE(chart.addAccount(6, car, levelRow, "QorAccL4", car.key()), QString());
    QVERIFY(!chart.addAccount(6, car, levelRow, "QorAccL4", car.key()).isEmpty()); // refused: no row
    QVERIFY(chart.deleteAccount("QorAccL4", "L4_key", car.key(), car));

    const Records rows = logRows(db);
    QCOMPARE(rows.size(), rowsBefore + 2);
    QCOMPARE(entryText(rows.at(rowsBefore)), "account add QorAccL4 1202000200000001 | 0 0 0 0 | 0 0 0 0");
    QCOMPARE(entryText(rows.at(rowsBefore + 1)), "account delete QorAccL4 1202000200000001 | 0 0 0 0 | 0 0 0 0");
    QCOMPARE(rows.back().text("aud_usr").trimmed(), expectedUser(installation));
}

void TestAuditTrail::aFailedSaveLeavesNoRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("the lines cannot be written") << "QorAccTransDet";
    QTest::newRow("the header cannot be written") << "QorAccTransHed";
    // And the other way round: a write whose log row cannot be written is no write at all.
    QTest::newRow("the log row cannot be written") << "QorAudit";
}

void TestAuditTrail::aFailedSaveLeavesNoRow()
{
    QFETCH(QString, table);
    StoreFixture fixture;
    VoucherStore& store = fixture.storeFor(vouchers::journal);
    failure::refuse(fixture.db(), table, "INSERT", "the disk is full");
    const QStringList vouchersBefore = everything(fixture.db());
    const qsizetype rowsBefore = logRows(fixture.db()).size();

    const WriteResult result = store.save(journalDraft("1", "", "150"), *linesOf(store, balanced150));
    QCOMPARE(result.outcome, WriteOutcome::StoreFailed);
    QVERIFY2(result.message.contains("the disk is full"), qPrintable(result.message));
    failure::allow(fixture.db());
    QCOMPARE(logRows(fixture.db()).size(), rowsBefore);
    QCOMPARE(everything(fixture.db()), vouchersBefore);
}

void TestAuditTrail::logRowsCannotBeChanged_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("update") << "update QorAudit set aud_usr = 'someone else'";
    QTest::newRow("update of one amount") << "update QorAudit set aud_dr1 = 0 where aud_act = 'add'";
    QTest::newRow("delete") << "delete from QorAudit";
}

void TestAuditTrail::logRowsCannotBeChanged()
{
    QFETCH(QString, statement);
    StoreFixture fixture;
    VoucherStore& store = fixture.storeFor(vouchers::journal);
    QVERIFY(store.save(journalDraft("1", "", "150"), *linesOf(store, balanced150)).ok());
    QStringList before;
    for (const Record& row : logRows(fixture.db()))
        before << entryText(row) + row.text("aud_usr");
    QVERIFY(!before.isEmpty());

    try {
        fixture.db().exec(statement);
        QFAIL("the log was changed");
    } catch (const StoreError& error) {
        QVERIFY2(error.text().contains(refusedChange), qPrintable(error.text()));
    }
    QStringList after;
    for (const Record& row : logRows(fixture.db()))
        after << entryText(row) + row.text("aud_usr");
    QCOMPARE(after, before);
}

// A book of an earlier version has no trail: the upgrade adds it, empty, with its guards.
void TestAuditTrail::anUpgradedBookGetsTheTrail()
{
    StoreFixture fixture;
    Connection& db = fixture.db();
    const QStringList whole = engine::schemaObjects(db);
    for (const char* trigger : {"trAuditNoUpdate", "trAuditNoDelete"})
        db.exec(db.dialect().dropStatement("TRIGGER", trigger, "QorAudit"));
    db.exec("DROP VIEW vwQorAudit");
    db.exec("DROP TABLE QorAudit");
    QVERIFY(engine::schemaObjects(db) != whole);

    QCOMPARE(upgradeDatabase(db), QStringList());
    QCOMPARE(engine::schemaObjects(db), whole);
    VoucherStore& store = fixture.storeFor(vouchers::journal);
    QVERIFY(store.save(journalDraft("1", "", "150"), *linesOf(store, balanced150)).ok());
    QCOMPARE(logRows(db).size(), 1);
    QVERIFY_THROWS_EXCEPTION(StoreError, db.exec("delete from QorAudit"));
}

QTEST_GUILESS_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"
