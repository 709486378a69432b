// The record window's moves through its list, one row per statement, and its writes that
// first check the shown record is still what the window showed.
#include "RecordWindow.h"

#include "AuditTrail.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "StoreFailure.h"
#include "UZNPDataModule.h"

#include <QToolButton>

// ---------------------------------------------------------------- checked writes

bool RecordWindow::shownRecordUnchanged(const Record& stored) const
{
    // Compares only the columns kept as the baseline when the record was shown, which are the
    // untagged fields. Stored values are trimmed just as the shown ones were, so trailing padding
    // alone never counts as a change.
    for (auto shown = m_shownValues.cbegin(); shown != m_shownValues.cend(); ++shown)
        if (stored.value(shown.key()).toString().trimmed() != shown.value())
            return false;
    return true;
}

void RecordWindow::recordGone()
{
    // After the box, the list is counted again and the position clamped to the new total. For
    // example, at 5 of 5 with one row deleted elsewhere, the window shows 4 of 4; at a total of 0
    // no browse state is applied.
    messages().information(this, recordGoneMessage());
    setTotal(int(runCount(CountAll)));
    setPosition(qMin(position(), total()));
    if (total() > 0)
        SetBrowseStateAt();
}

// The check and the write share one transaction that holds the write lock, so no other copy
// can change the row in between; boxes are shown only after it ended.
bool RecordWindow::updateShownRecord(const QString& table, const QString& update)
{
    // Reads the shown record afresh by the key that ShowCurrentRecord put in CurrentKeys[0]. The
    // same statement reloads the window if the user asks to see the stored version.
    const QString shownRow = QStringLiteral("select top 1 * from ") + table + QStringLiteral(" where ") + keyColumn()
                             + QStringLiteral(" = ") + sql::text(CurrentKeys[0]);
    // Only the Written path reaches commit; the Gone and Changed outcomes leave the transaction's
    // scope without it.
    enum { Written, Gone, Changed } outcome = Written;
    {
        Transaction transaction(generalConnection());
        const Records stored = transaction.connection().select(shownRow);
        if (stored.empty())
            outcome = Gone;
        else if (!shownRecordUnchanged(stored.front()))
            outcome = Changed;
        else {
            // The audit row is written in the same transaction as the update, before the single
            // commit.
            transaction.connection().exec(update);
            audit::appendRow(transaction.connection(), auditedRecord(), audit::Action::Edit, table, CurrentKeys[0]);
            transaction.commit();
        }
    }
    if (outcome == Gone) {
        recordGone();
        return false;
    }
    if (outcome == Changed) {
        // Yes replaces the edits on screen with the stored record; No keeps the typed values.
        // Either way nothing was saved and false is returned.
        if (messages().confirm(this, recordChangedMessage()))
            runSelect(shownRow);
        return false;
    }
    // What is on the screen is now what is stored.
    for (const BoundField& field : activeFields())
        if (m_shownValues.contains(field.column))
            m_shownValues[field.column] = field.edit->text().trimmed();
    markUntyped();
    return true;
}

bool RecordWindow::deleteShownRecord(const QString& table, const QString& remove)
{
    bool deleted = false;
    {
        Transaction transaction(generalConnection());
        // exec reports the affected row count. Zero means another copy deleted the row first; that
        // is reported through recordGone after the transaction ends, and there is no commit.
        deleted = transaction.connection().exec(remove) > 0;
        if (deleted) {
            audit::appendRow(transaction.connection(), auditedRecord(), audit::Action::Delete, table, CurrentKeys[0]);
            transaction.commit();
        }
    }
    if (!deleted)
        recordGone();
    return deleted;
}

void RecordWindow::insertRecord(const QString& table, const QString& key, const QString& insert)
{
    // Unlike the checked writes, nothing is read first. An exception from exec or the audit leaves
    // the commit unreached.
    Transaction transaction(generalConnection());
    transaction.connection().exec(insert);
    audit::appendRow(transaction.connection(), auditedRecord(), audit::Action::Add, table, key);
    transaction.commit();
}

// ---------------------------------------------------------------- navigation

void RecordWindow::runSelect(const QString& statement)
{
    // Loads the shared data set from which ShowCurrentRecord fills the fields.
    ZNPDataModule->ADODataSetGen1.open(generalConnection(), statement);
    ShowCurrentRecord();
}

qint64 RecordWindow::runCount(const QString& statement)
{
    return generalConnection().scalar(statement).toLongLong();
}

QString RecordWindow::keyJoin() const
{
    // Each extra condition is appended to BaseSelect or CountAll. A search result already carries
    // a where clause, so a further condition must start with and instead.
    return browsingResult() ? QStringLiteral(" and ") : QStringLiteral(" where ");
}

QString RecordWindow::orderedBy(bool descending) const
{
    // With no argument the order is ascending; descending is asked for to reach the list's end or
    // the nearest smaller value.
    return QStringLiteral(" order by ") + orderColumn() + (descending ? QStringLiteral(" desc") : QString());
}

void RecordWindow::emptyListReached()
{
    ClearFields();
    SetInsertState();
}

bool RecordWindow::selectStep(const QString& orderedSelect)
{
    // The statement is built so that its first row is the wanted record. An empty result means the
    // list shrank after it was counted.
    ZNPDataModule->ADODataSetGen1.open(generalConnection(), orderedSelect);
    if (ZNPDataModule->ADODataSetGen1.isEmpty()) {
        listChangedElsewhere();
        return false;
    }
    ShowCurrentRecord();
    // CountUpTo counts the rows up to and including the shown one, which is its 1-based position.
    // For example, with order values 3, 7 and 9 and 7 shown, the count is 2.
    CountUpTo = CountAll + keyJoin() + orderColumn() + QStringLiteral(" <= ") + sql::text(m_shownOrderValue);
    return true;
}

// A step found nothing where the counted list had a record: another copy removed it. The
// list is counted again and its last record shown, at its true position.
void RecordWindow::listChangedElsewhere()
{
    setTotal(int(runCount(CountAll)));
    if (total() == 0) {
        setPosition(0);
        emptyListReached();
        return;
    }
    // Descending order puts the list's last record in the first row.
    ZNPDataModule->ADODataSetGen1.open(generalConnection(), BaseSelect + orderedBy(true));
    // The list emptied between the count and this select; nothing more is changed.
    if (ZNPDataModule->ADODataSetGen1.isEmpty())
        return;
    ShowCurrentRecord();
    // Counting the whole list gives the last record's position, which is the record now shown.
    CountUpTo = CountAll;
    setPosition(total());
    SetBrowseStateAt();
}

void RecordWindow::firstRecord()
{
    const QString select = BaseSelect + orderedBy();
    // A position above 1 means the list is counted again before moving, since it may have changed;
    // leaveSearch and jumpTo set position 2 to force this branch. At 0 or 1 the count is trusted,
    // and First and Previous are switched off directly.
    if (position() > 1) {
        setTotal(int(runCount(CountAll)));
        setPosition(total() > 0 ? 1 : 0);
        if (total() == 0) {
            // Nothing left to show (another window emptied the list meanwhile).
            emptyListReached();
            return;
        }
        SetBrowseStateFirst();
        selectStep(select);
        if (numberEdit())
            numberEdit()->setFocus();
    } else {
        setPosition(1);
        SetBrowseStateFirst();
        BitPrev->setEnabled(false);
        BitFirst->setEnabled(false);
        selectStep(select);
    }
}

void RecordWindow::previousRecord()
{
    if (position() <= 1) {
        BitPrev->setEnabled(false);
        BitFirst->setEnabled(false);
        return;
    }
    // The nearest smaller order value, which is the first row of the descending select, is the
    // previous record.
    StepSelect = BaseSelect + keyJoin() + orderColumn() + QStringLiteral(" < ") + sql::text(m_shownOrderValue);
    if (!selectStep(StepSelect + orderedBy(true)))
        return;
    setPosition(position() - 1);
    SetBrowseStateFirst();
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::nextRecord()
{
    // Already at the end, for example 4 of 4, so only the forward buttons are switched off.
    if (position() >= total()) {
        BitNext->setEnabled(false);
        BitLast->setEnabled(false);
        return;
    }
    // The nearest larger order value, as the first row in ascending order, is the next record.
    StepSelect = BaseSelect + keyJoin() + orderColumn() + QStringLiteral(" > ") + sql::text(m_shownOrderValue);
    if (!selectStep(StepSelect + orderedBy()))
        return;
    setPosition(position() + 1);
    SetBrowseStateLast();
}

void RecordWindow::lastRecord()
{
    if (position() >= total()) {
        BitNext->setEnabled(false);
        BitLast->setEnabled(false);
        return;
    }
    // Relies on the total from the last count; a shorter list is caught by selectStep.
    if (!selectStep(BaseSelect + orderedBy(true)))
        return;
    setPosition(total());
    SetBrowseStateLast();
}

void RecordWindow::openList(const QString& countAll, const QString& baseSelect)
{
    CountAll = countAll;
    BaseSelect = baseSelect;
    // A failing count shows the store's message and treats the list as empty, so the window opens
    // in insert state instead of failing.
    try {
        setTotal(int(runCount(CountAll)));
    } catch (const StoreError& error) {
        setTotal(0);
        messages().information(this, storeFailureMessage(error));
    }
    if (total() <= 0) {
        setPosition(0);
        emptyListReached();
        return;
    }
    setPosition(1);
    SetBrowseStateFirst();
    selectStep(BaseSelect + orderedBy());
}

void RecordWindow::applySearch(const QString& wholeCount, const QString& wholeSelect, const QString& joiner)
{
    const QString criteria = searchCriteria();
    BitResult->setEnabled(false);
    if (criteria.isEmpty()) {
        CountAll = wholeCount;
        BaseSelect = wholeSelect;
        setBrowsingResult(false);
    } else {
        setBrowsingResult(true);
        // The same filter goes on both statements, so the count and the rows agree. The joiner is
        // whatever the caller's statements need before a further condition.
        CountAll = wholeCount + joiner + resultFilter(criteria);
        BaseSelect = wholeSelect + joiner + resultFilter(criteria);
    }
    setTotal(int(runCount(CountAll)));
    // An empty result only sets position 0: the previous record's fields stay on screen and no
    // state is applied.
    setPosition(total() > 0 ? 1 : 0);
    if (total() > 0) {
        SetBrowseStateFirst();
        selectStep(BaseSelect + orderedBy());
    }
}

void RecordWindow::leaveSearch(const QString& wholeCount, const QString& wholeSelect)
{
    forgetCriteria();
    BitResult->setEnabled(false);
    setBrowsingResult(false);
    CountAll = wholeCount;
    BaseSelect = wholeSelect;
    // Position 2 makes firstRecord take its recounting branch, because the whole list's total
    // differs from the result's.
    setPosition(2);
    firstRecord();
}

QString RecordWindow::proposedNumber(const QString& countSql, const QString& maxSql)
{
    // With no rows the proposed number is 1; otherwise it is whatever maxSql returns, as text.
    return runCount(countSql) > 0 ? generalConnection().scalar(maxSql).toString() : QStringLiteral("1");
}

void RecordWindow::moveOnAfterDelete()
{
    // Deleting the last record shows the new last one. Deleting any other record steps back one
    // and runs nextRecord, which finds the record after the deleted order value. For example, at 3
    // of 5 the position becomes 2 of 4, and nextRecord then shows the old fourth record as 3 of 4.
    if (position() == total()) {
        // The only record is gone, so the list is empty and the window switches to insert.
        if (total() == 1) {
            setPosition(0);
            setTotal(0);
            emptyListReached();
        } else {
            setTotal(total() - 1);
            selectStep(BaseSelect + orderedBy(true));
            setPosition(total());
            SetBrowseStateLast();
        }
    } else {
        setPosition(position() - 1);
        setTotal(total() - 1);
        nextRecord();
    }
}

void RecordWindow::jumpToKey(const QString& typedNumber, int keyWidth)
{
    const QString typed = typedNumber.trimmed();
    // Only all-digit input moves the window. The key is padded by sql::pad to keyWidth before it
    // is compared with stored keys. The direction comes from comparing the typed text with the key
    // field's text in CurrentKeys[1].
    if (isDigitsOnly(typed))
        jumpTo(sql::pad(typed, keyWidth), typed < CurrentKeys[1]);
    if (numberEdit())
        numberEdit()->setFocus();
}

bool RecordWindow::jumpTo(const QString& key, bool backwards)
{
    // Unsaved typed work is settled first; Cancel leaves everything as it is and returns false.
    if (!settleTypedWork())
        return false;
    // A jump that fails leaves the window as it was.
    try {
        qint64 count = 0;
        if (backwards) {
            StepSelect = BaseSelect + keyJoin() + orderColumn() + QStringLiteral(" <= ") + sql::bareText(key)
                         + QStringLiteral(" order by ") + orderColumn() + QStringLiteral(" Desc");
            CountUpTo = CountAll + keyJoin() + orderColumn() + QStringLiteral(" <= ") + sql::text(key);
            count = runCount(CountUpTo);
        } else {
            StepSelect = BaseSelect + keyJoin() + orderColumn() + QStringLiteral(" >= ") + sql::text(key);
            count = runCount(QStringLiteral(" Select count(*) ") + StepSelect.mid(14));
        }
        // A count of 0 or 1 means the typed key is at or past an end. Going backwards, at most one
        // record lies at or below it, so the first is shown. Going forwards, at most one lies at
        // or above it, so the last is shown.
        if (count <= 1) {
            // Past either end: the first or the last record, shown again even when it is the one
            // already shown, so that the typed number does not stay on the screen.
            setPosition(backwards ? 2 : 0);
            // Position 2 forces firstRecord's recount, and position 0 lets lastRecord pass its end
            // check.
            backwards ? firstRecord() : lastRecord();
        } else {
            // Backwards, the statement already orders descending, so its first row is the largest
            // key not above the typed one. Forwards, ascending order gives the smallest key not
            // below it. Either way selectStep sets CountUpTo for the row shown.
            selectStep(backwards ? StepSelect : StepSelect + orderedBy());
            setPosition(int(runCount(CountUpTo)));
        }
        // The moves that the new position allows, whichever way the jump went.
        SetBrowseStateAt();
    } catch (...) {}
    // True still reports that no typed work stopped the jump, even when the jump itself failed.
    return true;
}
