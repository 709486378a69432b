// The row set over a voucher's lines: pending changes written together, kept after a failure,
// and rows that stay themselves when their line numbers change.
#include "BookInstallation.h"
#include "RowSet.h"
#include "StatementRecorder.h"
#include "Store.h"

#include <QtTest>

namespace {

// The where clause that load appends to its select: voucher 1 only, in line order, so row indexes
// match line numbers.
const QString voucherOne = QStringLiteral(" where acd_brn = 1 and acd_typ = 1 and acd_num = 1 order by acd_lne");

RowSet* linesOf(QObject* parent)
{
    // acd_cr is not a column of this set, and acd_acceng is marked unstored, so it is neither
    // loaded from nor written to the table.
    return new RowSet(QStringLiteral("QorAccTransDet"),
                      {{.name = QStringLiteral("acd_brn"), .kind = ValueKind::Integer},
                       {.name = QStringLiteral("acd_typ"), .kind = ValueKind::Integer},
                       {.name = QStringLiteral("acd_num"), .kind = ValueKind::Integer},
                       {.name = QStringLiteral("acd_lne"), .kind = ValueKind::Integer},
                       {.name = QStringLiteral("acd_dr"), .kind = ValueKind::Amount},
                       {.name = QStringLiteral("acd_note"), .kind = ValueKind::Text},
                       {.name = QStringLiteral("acd_acceng"), .kind = ValueKind::Text, .stored = false}},
                      parent);
}

void storeLine(Connection& db, int voucher, int line, const QString& note)
{
    // Writes straight to the table with debit 10, credit 0 and the note followed by a blank. The
    // note goes into the statement unquoted, so callers pass notes without quotes.
    db.exec(QStringLiteral("insert into QorAccTransDet (acd_brn, acd_typ, acd_num, acd_lne, acd_dr, acd_cr, acd_note) "
                           "values (1, 1, %1, %2, 10, 0, '%3 ')")
                .arg(voucher)
                .arg(line)
                .arg(note));
}

// Voucher 1 with the lines a, b, c numbered as given; voucher 2 beside it must never change.
void storeVoucher(Connection& db, const QList<int>& lineNumbers = {1, 2, 3})
{
    // Notes are paired with line numbers by index, so lineNumbers may hold at most three entries.
    const QStringList notes{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int i = 0; i < lineNumbers.size(); ++i)
        storeLine(db, 1, lineNumbers.at(i), notes.at(i));
    // Voucher 2 differs from voucher 1 only in acd_num, so a write that ignored the number would
    // show up there.
    storeLine(db, 2, 1, QStringLiteral("other"));
}

// "line note" per stored line of a voucher, in line order.
QStringList storedLines(Connection& db, int voucher = 1)
{
    QStringList lines;
    // Filters on acd_num alone, which is enough because every stored line has branch 1 and type 1.
    const auto rows = db.select(QStringLiteral("select acd_lne, acd_note from QorAccTransDet where acd_num = %1 "
                                               "order by acd_lne")
                                    .arg(voucher));
    for (const Record& row : rows)
        lines << row.text(QStringLiteral("acd_lne")) + u' ' + row.text(QStringLiteral("acd_note")).trimmed();
    return lines;
}

// Sets the key columns and the amount as text, as typed. acd_lne is left unset for renumber to
// fill, and the returned row index lets callers edit or remove the new line.
int appendLine(RowSet& lines, const QString& note)
{
    const int row = lines.appendRow();
    lines.setValue(row, QStringLiteral("acd_brn"), 1);
    lines.setValue(row, QStringLiteral("acd_typ"), 1);
    lines.setValue(row, QStringLiteral("acd_num"), QStringLiteral("1")); // as typed
    lines.setValue(row, QStringLiteral("acd_dr"), QStringLiteral("12.5"));
    lines.setValue(row, QStringLiteral("acd_note"), note);
    return row;
}

// Deletes b, edits c, adds d: the three kinds of pending change at once.
void changeAll(RowSet& lines)
{
    // After b at index 1 is removed, c moves to index 1, which is why the next line edits index 1.
    lines.removeRow(1);
    lines.setValue(1, QStringLiteral("acd_note"), QStringLiteral("c2"));
    // The quote in the note checks that text with a quote is written to the table intact.
    appendLine(lines, QStringLiteral("d'x"));
    // Renumbering from 1 keeps a at 1, moves c2 from 3 to 2 and gives d'x the number 3.
    lines.renumber(QStringLiteral("acd_lne"));
}

const QStringList changedVoucher{QStringLiteral("1 a"), QStringLiteral("2 c2"), QStringLiteral("3 d'x")};
const QStringList storedVoucher{QStringLiteral("1 a"), QStringLiteral("2 b"), QStringLiteral("3 c")};

} // namespace

class TestRowSet : public QObject {
    Q_OBJECT
private slots:
    void loadsTheSelectedRowsTrimmed();
    void retypedValueIsNoChange_data();
    void retypedValueIsNoChange();
    void changesAreWrittenTogetherAtCommit();
    void storedRowsAreEditedNotInsertedAgain();
    void failureLeavesDatabaseAndPendingChanges_data();
    void failureLeavesDatabaseAndPendingChanges();
    void renumberWritesOnlyChangedNumbers_data();
    void renumberWritesOnlyChangedNumbers();
    void renumberingNeverConfusesRows();
    void differsFromStoredAsTheUserSeesIt_data();
    void differsFromStoredAsTheUserSeesIt();
};

void TestRowSet::loadsTheSelectedRowsTrimmed()
{
    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    // Three rows, because voucher 2's line is outside the where clause.
    QCOMPARE(lines->rowCount(), 3);
    // Stored as 'c ' and loaded trimmed to c.
    QCOMPARE(lines->value(2, QStringLiteral("acd_note")).toString(), QStringLiteral("c"));
    QCOMPARE(lines->value(2, QStringLiteral("acd_lne")).toInt(), 3);
    QVERIFY(lines->value(2, QStringLiteral("acd_acceng")).isNull());
    // Each loaded row carries its own positive row id, which later writes use to find it.
    QVERIFY(lines->rowId(0) > 0 && lines->rowId(0) != lines->rowId(1));
    // Loading alone leaves nothing to write.
    QVERIFY(!lines->hasPendingChanges());
}

void TestRowSet::retypedValueIsNoChange_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<bool>("changed");

    // Row 0 is line a, with number 1, debit 10 and note a. Values are compared as their column
    // kinds, so text "1" equals the stored integer 1.
    QTest::newRow("same number as text") << QStringLiteral("acd_lne") << QVariant(QStringLiteral("1")) << false;
    // 10.00 and 10 are the same amount, so retyping the decimals is no change.
    QTest::newRow("same amount with decimals")
        << QStringLiteral("acd_dr") << QVariant(QStringLiteral("10.00")) << false;
    QTest::newRow("same note") << QStringLiteral("acd_note") << QVariant(QStringLiteral("a")) << false;
    QTest::newRow("another number") << QStringLiteral("acd_lne") << QVariant(QStringLiteral("4")) << true;
    // An emptied amount differs from 10, so it counts as a change.
    QTest::newRow("amount emptied") << QStringLiteral("acd_dr") << QVariant(QString()) << true;
    // One blank differs from a, even though stored notes are trimmed.
    QTest::newRow("note of one blank") << QStringLiteral("acd_note") << QVariant(QStringLiteral(" ")) << true;
}

// A cell opened and left as it was, or a line number kept by a renumbering, writes nothing.
void TestRowSet::retypedValueIsNoChange()
{
    QFETCH(QString, column);
    QFETCH(QVariant, typed);
    QFETCH(bool, changed);

    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    lines->setValue(0, column, typed);
    QCOMPARE(lines->hasPendingChanges(), changed);
}

void TestRowSet::changesAreWrittenTogetherAtCommit()
{
    BookInstallation installation;
    storeVoucher(installation.db());
    // A second connection to the same database, so that what the other connection sees shows
    // whether the writes have been committed.
    Connection windowConnection(QStringLiteral("window"));
    windowConnection.setConnectionText(installation.connectionText());
    RowSet* lines = linesOf(this);
    lines->load(windowConnection, voucherOne);
    changeAll(*lines);
    {
        Transaction transaction(windowConnection);
        lines->write(transaction);
        // Inside the transaction only the writing connection sees the new lines; the other still
        // reads the stored voucher.
        QCOMPARE(storedLines(windowConnection), changedVoucher);
        QCOMPARE(storedLines(installation.db()), storedVoucher);
        // Pending changes survive write and are dropped only once the commit goes through, as
        // checked after the block.
        QVERIFY(lines->hasPendingChanges());
        transaction.commit();
    }
    QCOMPARE(storedLines(installation.db()), changedVoucher);
    QCOMPARE(storedLines(installation.db(), 2), QStringList{QStringLiteral("1 other")});
    QVERIFY(!lines->hasPendingChanges());
    // The doubled quote finds the note d'x, and the amount typed as text 12.5 was stored as the
    // number 12.5.
    QCOMPARE(installation.db()
                 .scalar(QStringLiteral("select acd_dr from QorAccTransDet where acd_note = 'd''x'"))
                 .toDouble(),
             12.5);
}

void TestRowSet::storedRowsAreEditedNotInsertedAgain()
{
    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    changeAll(*lines);
    lines->apply(installation.db());
    // After apply, the appended line has a row id, so later changes update it instead of inserting
    // it again.
    QVERIFY(lines->rowId(2) > 0);

    StatementRecorder::start();
    lines->apply(installation.db());
    // A second apply with nothing pending sends no statement at all.
    QCOMPARE(StatementRecorder::statements(), QStringList());
    lines->setValue(2, QStringLiteral("acd_note"), QStringLiteral("d2"));
    lines->apply(installation.db());
    StatementRecorder::stop();
    // One edited cell gives one update by row id, naming only that column and writing the text
    // followed by a blank.
    QCOMPARE(StatementRecorder::statements(),
             QStringList{
                 QStringLiteral("update QorAccTransDet set acd_note = 'd2 ' where rowid = %1").arg(lines->rowId(2))});
    QCOMPARE(storedLines(installation.db()),
             (QStringList{QStringLiteral("1 a"), QStringLiteral("2 c2"), QStringLiteral("3 d2")}));
}

void TestRowSet::failureLeavesDatabaseAndPendingChanges_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("badValue");
    QTest::addColumn<QVariant>("goodValue");

    // The new line is written last, after the deletion and the edit reached the database.
    QTest::newRow("16-bit column overflows") << QStringLiteral("acd_num") << QVariant(40000) << QVariant(1);
    QTest::newRow("amount is not a number")
        << QStringLiteral("acd_dr") << QVariant(QStringLiteral("12x")) << QVariant(12);
    // 256 characters are more than the note column holds.
    QTest::newRow("note longer than its column")
        << QStringLiteral("acd_note") << QVariant(QString(256, u'n')) << QVariant(QStringLiteral("d'x"));
}

void TestRowSet::failureLeavesDatabaseAndPendingChanges()
{
    QFETCH(QString, column);
    QFETCH(QVariant, badValue);
    QFETCH(QVariant, goodValue);

    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    changeAll(*lines);
    // Row 2 is the new line d'x from changeAll, so the bad value falls on the insert that runs
    // last.
    lines->setValue(2, column, badValue);
    QVERIFY_THROWS_EXCEPTION(std::exception, lines->apply(installation.db()));
    // The deletion and the edit had already run when the insert failed, yet the stored voucher is
    // unchanged, so apply undid them.
    QCOMPARE(storedLines(installation.db()), storedVoucher);
    QVERIFY(!installation.db().inTransaction());

    // Mended, the same pending changes save as a whole.
    QVERIFY(lines->hasPendingChanges());
    // The failed insert gave the new line no row id, so the next apply inserts it again.
    QCOMPARE(lines->rowId(2), 0);
    lines->setValue(2, column, goodValue);
    lines->apply(installation.db());
    QCOMPARE(storedLines(installation.db()), changedVoucher);
}

void TestRowSet::renumberWritesOnlyChangedNumbers_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("first");
    QTest::addColumn<QList<int>>("renumbered");

    // Stored as 1, 2, 5 and renumbered from 1, only the third line changes, to 3.
    QTest::newRow("gap after deletions closes") << QList<int>{1, 2, 5} << 1 << QList<int>{3};
    QTest::newRow("numbers in order stay") << QList<int>{1, 2, 3} << 1 << QList<int>{};
    // Starting from 2 shifts every line by one, so all three numbers are written.
    QTest::newRow("counter line holds 1") << QList<int>{1, 2, 3} << 2 << QList<int>{2, 3, 4};
}

void TestRowSet::renumberWritesOnlyChangedNumbers()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, first);
    QFETCH(QList<int>, renumbered);

    BookInstallation installation;
    storeVoucher(installation.db(), stored);
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    lines->renumber(QStringLiteral("acd_lne"), first);
    // Renumbering counts as a change only when some number actually moves.
    QCOMPARE(lines->hasPendingChanges(), !renumbered.isEmpty());

    // The expected statements are one update per moved number, found by row id, in row order. For
    // 1, 2, 5 that is a single update setting 3 on c's row.
    QStringList expected;
    for (int row = 0; row < lines->rowCount(); ++row) {
        const int number = first + row;
        if (renumbered.contains(number))
            expected << QStringLiteral("update QorAccTransDet set acd_lne = %1 where rowid = %2")
                            .arg(number)
                            .arg(lines->rowId(row));
    }
    StatementRecorder::start();
    lines->apply(installation.db());
    StatementRecorder::stop();
    QCOMPARE(StatementRecorder::statements(), expected);
    QCOMPARE(storedLines(installation.db()).size(), 3);
    QCOMPARE(storedLines(installation.db()).constFirst(), QStringLiteral("%1 a").arg(first));
    QCOMPARE(storedLines(installation.db()).constLast(), QStringLiteral("%1 c").arg(first + 2));
}

void TestRowSet::renumberingNeverConfusesRows()
{
    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    // A line inserted above the others takes number 1, which the stored line a holds until the
    // save: every stored line must be found by its row id, not by its number.
    // A new line taken out again before the save leaves nothing to write.
    lines->removeRow(appendLine(*lines, QStringLiteral("gone")));
    // The new row at index 0 pushes a, b and c down to indexes 1, 2 and 3, so index 2 is b.
    lines->insertRow(0);
    lines->setValue(0, QStringLiteral("acd_brn"), 1);
    lines->setValue(0, QStringLiteral("acd_typ"), 1);
    lines->setValue(0, QStringLiteral("acd_num"), 1);
    lines->setValue(0, QStringLiteral("acd_note"), QStringLiteral("new"));
    lines->setValue(2, QStringLiteral("acd_note"), QStringLiteral("b2"));
    // Gives new 1, a 2, b 3 and c 4. Stored rows are written by row id, so a moving to 2 never
    // meets the new line's 1.
    lines->renumber(QStringLiteral("acd_lne"));
    lines->apply(installation.db());
    QCOMPARE(storedLines(installation.db()), (QStringList{QStringLiteral("1 new"), QStringLiteral("2 a"),
                                                          QStringLiteral("3 b2"), QStringLiteral("4 c")}));
}

void TestRowSet::differsFromStoredAsTheUserSeesIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("differs");

    QTest::newRow("nothing") << "nothing" << false;
    // Compared as an amount, 10.00 is the stored 10.
    QTest::newRow("amount retyped with decimals") << "amount 10.00" << false;
    // A trailing blank is ignored, as the stored notes are trimmed.
    QTest::newRow("note with a blank at its end") << "note a " << false;
    QTest::newRow("note retyped") << "note x" << true;
    QTest::newRow("amount emptied") << "amount " << true;
    QTest::newRow("line removed") << "remove" << true;
    // A zero amount and a blank note are not typed work, and acd_lne is not one of the typed
    // columns, so this new line does not count.
    QTest::newRow("new line of zeros and a number") << "new zeros" << false;
    QTest::newRow("new line with a note") << "new note" << true;
    QTest::newRow("changes once written") << "written" << false;
}

// Whether the lines hold typed work: only the typed columns count, as a user reads them.
void TestRowSet::differsFromStoredAsTheUserSeesIt()
{
    QFETCH(QString, change);
    QFETCH(bool, differs);

    BookInstallation installation;
    storeVoucher(installation.db());
    RowSet* lines = linesOf(this);
    lines->load(installation.db(), voucherOne);
    // Only the amount and the note count as typed work, so line numbers and the key columns never
    // make the lines differ.
    const QList<int> typed{lines->columnOf(QStringLiteral("acd_dr")), lines->columnOf(QStringLiteral("acd_note"))};
    // mid(7) drops the "amount " prefix, leaving the value to type, which is empty for "amount ".
    if (change.startsWith(QLatin1String("amount ")))
        lines->setValue(0, QStringLiteral("acd_dr"), change.mid(7));
    else if (change.startsWith(QLatin1String("note ")))
        lines->setValue(0, QStringLiteral("acd_note"), change.mid(5));
    else if (change == QLatin1String("remove"))
        lines->removeRow(1);
    else if (change == QLatin1String("new zeros")) {
        const int row = lines->appendRow();
        lines->setValue(row, QStringLiteral("acd_lne"), 4);
        lines->setValue(row, QStringLiteral("acd_dr"), 0);
        lines->setValue(row, QStringLiteral("acd_note"), QStringLiteral(" "));
    } else if (change == QLatin1String("new note")) {
        lines->setValue(lines->appendRow(), QStringLiteral("acd_note"), QStringLiteral("d"));
    } else if (change == QLatin1String("written")) {
        changeAll(*lines);
        // After apply the written lines become the stored state, so the same changes no longer
        // differ.
        lines->apply(installation.db());
    }
    QCOMPARE(lines->differsFromStored(typed), differs);
}

QTEST_GUILESS_MAIN(TestRowSet)
#include "tst_rowset.moc"
