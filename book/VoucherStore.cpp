/*
 * Carries out the reads and writes of one voucher window over a shared connection, following that
 * window's VoucherDeclaration. Number, serial and line proposals all come from countFirst. Save
 * and update both pass through writeChecked, which refuses out-of-range ids and bad lines before a
 * transaction opens and turns store, number and overflow exceptions into results. Inside the
 * transaction, each write first checks the closed period. It then checks the serial and key (save)
 * or the stored row against what was shown (update), runs the declaration's write steps, appends
 * an audit entry and commits. Remove follows the same pattern without preparing lines.
 */
#include "VoucherStore.h"

#include "AuditTrail.h"
#include "ClosedPeriod.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "StoreFailure.h"

namespace {

// Matched case-insensitively against the header field columns, so the spelling of a field's column
// need not match exactly.
const QString serialColumn = QStringLiteral("ach_srl");
const QString serialKeyColumn = QStringLiteral("ach_srlkey");

WriteResult refusal(const QString& message)
{
    return {.outcome = WriteOutcome::Refused, .message = message};
}

QList<RowSetColumn> lineColumns()
{
    QList<RowSetColumn> columns;
    // The key and account parts are integers, the two sides are amounts, and the note is text.
    for (const char* name : {"acd_brn", "acd_typ", "acd_num", "acd_lne", "acd_L1", "acd_L2", "acd_L3", "acd_L4"})
        columns.append({.name = QLatin1String(name), .kind = ValueKind::Integer});
    columns.append({.name = QStringLiteral("acd_dr"), .kind = ValueKind::Amount});
    columns.append({.name = QStringLiteral("acd_cr"), .kind = ValueKind::Amount});
    columns.append({.name = QStringLiteral("acd_note"), .kind = ValueKind::Text});
    columns.append({.name = QStringLiteral("acd_notnum"), .kind = ValueKind::Integer});
    // acd_accarb and acd_acceng are the only columns flagged stored = false.
    columns.append({.name = QStringLiteral("acd_accarb"), .kind = ValueKind::Text, .stored = false});
    columns.append({.name = QStringLiteral("acd_acceng"), .kind = ValueKind::Text, .stored = false});
    return columns;
}

// The header as a save writes it: the serial fields carry what the save took.
QList<HeaderField> withSerial(QList<HeaderField> fields, const WriteResult& serial)
{
    // Only the texts are replaced, and a field list without either serial column comes back
    // unchanged. Under SerialRule::None the replacement texts are the empty defaults.
    for (HeaderField& field : fields) {
        if (field.column.compare(serialColumn, Qt::CaseInsensitive) == 0)
            field.text = serial.serial;
        else if (field.column.compare(serialKeyColumn, Qt::CaseInsensitive) == 0)
            field.text = serial.serialKey;
    }
    return fields;
}

// Compares only the columns held in shown, trimmed the same way shownValues trims them. A
// difference in any single column counts as a change.
bool stillAsShown(const Record& stored, const QHash<QString, QString>& shown)
{
    for (auto column = shown.cbegin(); column != shown.cend(); ++column) {
        if (stored.value(column.key()).toString().trimmed() != column.value())
            return false;
    }
    return true;
}

// Returns an invalid date when no Date field is named ach_dat.
QDate dayOf(const QList<HeaderField>& fields)
{
    for (const HeaderField& field : fields)
        if (field.kind == HeaderKind::Date && field.column.compare(QLatin1String("ach_dat"), Qt::CaseInsensitive) == 0)
            return field.date;
    return {};
}

// Read inside the write's transaction: a period another copy closed a moment ago counts. Every
// day given (an edit's stored one and its new one) must lie after the closed period.
QString closedPeriodRefusal(Connection& db, const QString& type, const QList<QDate>& days)
{
    // The closed date is read once and applied to each day, so all days are judged against the
    // same date. The type goes in as a number, and toInt gives 0 for non-numeric text.
    const QDate closed = closedPeriod::closedUpTo(db);
    for (const QDate& day : days) {
        const QString refused = closedPeriod::refusal(closed, type.toInt(), day);
        if (!refused.isEmpty())
            return refused;
    }
    return {};
}

} // namespace

QString VoucherStore::numberExistsMessage()
{
    return QString::fromUtf8("Voucher Number Exists \rرقم السند موجود");
}

QString VoucherStore::serialExistsMessage()
{
    return QString::fromUtf8("JV Serial already exists\rرقم تسلسل موجود");
}

QString VoucherStore::serialErrorMessage()
{
    return QString::fromUtf8("JV Serial Error\rرقم تسلسل خطا");
}

QString VoucherStore::goneMessage()
{
    return QString::fromUtf8("Voucher not found, it was deleted by another user \rالسند غير موجود، حذفه مستخدم آخر");
}

QString VoucherStore::changedMessage()
{
    return QString::fromUtf8("Another user changed this voucher after it was shown; nothing was saved"
                             "\rعدّل مستخدم آخر هذا السند بعد عرضه ولم يحفظ شيء");
}

// Holds references only, so the connection and the declaration must outlive the store.
VoucherStore::VoucherStore(Connection& connection, const VoucherDeclaration& declaration)
    : m_connection(connection), m_declaration(declaration)
{}

// ---- proposals

// Max over no rows is null, so the rows are counted first. A branch holding only opening
// vouchers has rows but no serial at all: its next serial is 1 as well.
qint64 VoucherStore::countFirst(const QString& countSql, const QString& maxSql) const
{
    if (m_connection.scalar(countSql).toLongLong() == 0)
        return 1;
    const QVariant highest = m_connection.scalar(maxSql);
    // For example, stored numbers 1 to 24 give 25, and rows that exist with a null maximum give 1.
    return highest.isNull() ? 1 : highest.toLongLong();
}

qint64 VoucherStore::proposeNumber(const QString& branch, const QString& type) const
{
    return countFirst(voucherSql::numberCount(branch, type), voucherSql::nextNumber(branch, type));
}

qint64 VoucherStore::proposeSerial(const QString& branch) const
{
    return countFirst(voucherSql::serialRowCount(branch), voucherSql::nextSerial(branch));
}

qint64 VoucherStore::nextLineNumber(const VoucherId& id) const
{
    // Counts every stored line of the voucher, counter line included, because this filter has no
    // line condition.
    return countFirst(voucherSql::lineCount(id), voucherSql::nextLine(id));
}

bool VoucherStore::keyExists(const QString& key) const
{
    return m_connection.scalar(voucherSql::keyCount(key)).toLongLong() > 0;
}

bool VoucherStore::serialUsed(const QString& branch, const QString& serial) const
{
    return m_connection.scalar(voucherSql::serialCount(branch, serial)).toLongLong() > 0;
}

// ---- lines

RowSet* VoucherStore::newLineSet(QObject* parent) const
{
    return new RowSet(QStringLiteral("QorAccTransDet"), lineColumns(), parent);
}

void VoucherStore::loadLines(RowSet& lines, const VoucherId& id) const
{
    // Loads one stored voucher's lines through the declaration's filter, which leaves out its
    // counter line and orders the rest by line number.
    lines.load(m_connection, voucherSql::linesFilter(m_declaration, id));
}

void VoucherStore::loadNoLines(RowSet& lines) const
{
    // Loads through a filter that asks for branch 0 and number 0, so the set takes the line
    // columns without a voucher's lines.
    lines.load(m_connection, voucherSql::noLinesFilter(m_declaration));
}

PreparedLines VoucherStore::prepare(RowSet& lines, const VoucherDraft& draft) const
{
    // Line checks see the header's amount, description and language, and read account descriptions
    // through the store's own connection.
    const LineContext context{.checkAccount = m_checkAccount,
                              .descriptions = &m_connection,
                              .arabic = draft.arabic,
                              .headerDescription = draft.description,
                              .headerAmount = draft.amount};
    return prepareLines(lines, draft.id, m_declaration, context);
}

// ---- writes

// Inside the save's transaction, which holds the write lock: no other copy can take the same
// serial between the look and the insert.
WriteResult VoucherStore::takeSerial(const VoucherDraft& draft) const
{
    WriteResult result;
    // A default result has empty serial fields and still counts as a success, so a declaration
    // without serials saves with none.
    if (m_declaration.serial == SerialRule::None)
        return result;
    const QString branch = draft.id.branch;
    const qint64 next = proposeSerial(branch);
    const QString typed = draft.serial.trimmed();
    // Assigned serials, and blank typed ones, take the next number. A typed serial is kept only if
    // it is an integer, unused in the branch and not above next. For example, with next at 8, an
    // unused typed 5 is kept, while a typed 9 is refused with proposedSerial 8.
    if (m_declaration.serial == SerialRule::Assigned || typed.isEmpty()) {
        result.serial = QString::number(next);
    } else {
        WriteResult refused = refusal(serialErrorMessage());
        refused.proposedSerial = next;
        if (!sql::isInteger(typed))
            return refused;
        if (serialUsed(branch, typed)) {
            refused.message = serialExistsMessage();
            return refused;
        }
        if (typed.toLongLong() > next)
            return refused;
        result.serial = typed;
    }
    // Built for assigned and typed serials alike, after the serial is settled.
    result.serialKey = serialKey(branch, result.serial);
    return result;
}

void VoucherStore::writeSteps(const QList<WriteStep>& steps, const VoucherDraft& draft, RowSet& lines,
                              Transaction& transaction, const QString& header) const
{
    Connection& db = transaction.connection();
    // Steps run in the order given. A throw from any of them stops the loop before the caller's
    // commit.
    for (const WriteStep step : steps) {
        switch (step) {
        case WriteStep::RemoveCounterLine:
            db.exec(voucherSql::removeCounterLine(m_declaration, draft.id));
            break;
        case WriteStep::CounterLine: {
            // A payment's counter line follows the lines just written.
            const qint64 line = m_declaration.counterLine == CounterLine::LastLine ? nextLineNumber(draft.id) : 1;
            db.exec(voucherSql::counterLine(m_declaration, draft.id, line, draft.counterAccount, draft.amount,
                                            draft.description, draft.descriptionNumber));
            break;
        }
        case WriteStep::Lines:
            lines.write(transaction);
            break;
        case WriteStep::Header:
            db.exec(header);
            break;
        }
    }
}

WriteResult VoucherStore::writeChecked(const VoucherDraft& draft, RowSet& lines,
                                       const std::function<WriteResult(Transaction&)>& write) const
{
    // Refused before lines are prepared or a transaction opens, so nothing is read or written for
    // such an id.
    const QString outOfRange = outOfRangeMessage(draft.id);
    if (!outOfRange.isEmpty())
        return refusal(outOfRange);
    try {
        const PreparedLines prepared = prepare(lines, draft);
        // A line error carries its row and column back with the refusal.
        if (!prepared.ok)
            return {.outcome = WriteOutcome::Refused,
                    .line = prepared.line,
                    .column = prepared.column,
                    .message = prepared.message};
        Transaction transaction(m_connection);
        return write(transaction); // leaving without its commit rolls everything back
    } catch (const StoreError& error) {
        // Each catch maps one exception type to a result. Anything else passes out to the caller.
        return {.outcome = WriteOutcome::StoreFailed, .message = storeFailureMessage(error)};
    } catch (const sql::NotANumber& error) {
        return refusal(QString::fromUtf8("'%1' is not a number\r'%1' ليس رقما").arg(error.text().trimmed()));
    } catch (const AmountOverflow& error) {
        return refusal(error.text());
    }
}

WriteResult VoucherStore::save(const VoucherDraft& draft, RowSet& lines) const
{
    return writeChecked(draft, lines, [&](Transaction& transaction) {
        // A new voucher has only its new date to check against the closed period.
        const QString closed = closedPeriodRefusal(transaction.connection(), draft.id.type, {dayOf(draft.fields)});
        if (!closed.isEmpty())
            return refusal(closed);
        WriteResult result = takeSerial(draft);
        if (!result.ok())
            return result;
        // The key is looked at inside the transaction, after the serial. A clash is refused along
        // with the next free number for the branch and type.
        result.key = draft.id.key();
        if (keyExists(result.key)) {
            WriteResult refused = refusal(numberExistsMessage());
            refused.proposedNumber = proposeNumber(draft.id.branch, draft.id.type);
            return refused;
        }
        const QString header =
            voucherSql::insertHeader(m_declaration.fixedBlankColumns, result.key, withSerial(draft.fields, result));
        writeSteps(m_declaration.saveOrder, draft, lines, transaction, header);
        // An addition is audited with an empty before-state.
        audit::appendVoucher(transaction.connection(), audit::Action::Add, draft.id, {});
        transaction.commit();
        return result;
    });
}

WriteResult VoucherStore::update(const VoucherDraft& draft, RowSet& lines, const QHash<QString, QString>& shown) const
{
    return writeChecked(draft, lines, [&](Transaction& transaction) {
        const QString key = draft.id.key();
        // The stored header is read inside the transaction, so the checks below see the row as the
        // write will find it.
        const Records stored = transaction.connection().select(voucherSql::selectHeader(key));
        if (stored.empty())
            return WriteResult{.outcome = WriteOutcome::Gone, .message = goneMessage()};
        // ach_dat is parsed as yyyy/MM/dd text. Any other layout gives an invalid date.
        const QDate storedDay =
            QDate::fromString(stored.front().text(QStringLiteral("ach_dat")).trimmed(), QStringLiteral("yyyy/MM/dd"));
        const QString closed =
            closedPeriodRefusal(transaction.connection(), draft.id.type, {storedDay, dayOf(draft.fields)});
        if (!closed.isEmpty())
            return refusal(closed);
        // Checked after the closed period, so a voucher in a closed period is refused for that
        // reason even if it also changed.
        if (!stillAsShown(stored.front(), shown))
            return WriteResult{.outcome = WriteOutcome::Changed, .message = changedMessage()};
        // The before-state is captured before any step runs, for the edit's audit entry.
        const audit::VoucherState before = audit::voucherState(transaction.connection(), draft.id);
        // The update leaves the tagged identity fields alone, so the voucher keeps the key used
        // for the checks above.
        writeSteps(m_declaration.editOrder(), draft, lines, transaction, voucherSql::updateHeader(draft.fields, key));
        audit::appendVoucher(transaction.connection(), audit::Action::Edit, draft.id, before);
        transaction.commit();
        return WriteResult{.key = key};
    });
}

WriteResult VoucherStore::remove(const VoucherId& id) const
{
    try {
        Transaction transaction(m_connection);
        const QString key = id.key();
        // A deletion has no new date, so only the stored voucher's period is checked, found by its
        // key.
        const QString closed = closedPeriod::storedVoucherRefusal(transaction.connection(), key);
        if (!closed.isEmpty())
            return refusal(closed);
        const audit::VoucherState before = audit::voucherState(transaction.connection(), id);
        // Zero deleted headers means the voucher is already gone. The lines are then left
        // untouched and nothing is committed.
        if (transaction.connection().exec(voucherSql::deleteHeader(key)) == 0)
            return {.outcome = WriteOutcome::Gone, .message = goneMessage()};
        // Deletes every line of the voucher by branch, type and number, counter line included.
        transaction.connection().exec(voucherSql::deleteLines(id));
        audit::appendVoucher(transaction.connection(), audit::Action::Delete, id, before);
        transaction.commit();
        return {.key = key};
    } catch (const StoreError& error) {
        return {.outcome = WriteOutcome::StoreFailed, .message = storeFailureMessage(error)};
    } catch (const sql::NotANumber& error) {
        return refusal(QString::fromUtf8("'%1' is not a number\r'%1' ليس رقما").arg(error.text().trimmed()));
    }
}

QHash<QString, QString> VoucherStore::shownValues(const Record& header)
{
    QHash<QString, QString> shown;
    // Every value is trimmed so that stillAsShown can compare it with the trimmed stored text.
    for (int i = 0; i < header.count(); ++i)
        shown.insert(header.columns().at(i), header.value(i).toString().trimmed());
    return shown;
}
