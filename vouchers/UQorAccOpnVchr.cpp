/*
 * Builds the opening balances window: branch, number and date fields, a total, and the first eight
 * journal columns. On save it forces type 0 and the opening date. An account rule refuses an
 * account already used in another opening voucher of the branch or on another line of this one.
 * The grid switches to the English keyboard whenever a cell is entered.
 */
#include "UQorAccOpnVchr.h"

#include "Dates.h"
#include "KeyboardLayouts.h"
#include "RowSet.h"
#include "SqlLiteral.h"

namespace {

const QStringList accountColumns{QStringLiteral("acd_L1"), QStringLiteral("acd_L2"), QStringLiteral("acd_L3"),
                                 QStringLiteral("acd_L4")};

// All four parts must be integers equal to the account's. A blank or non-numeric part means the
// row is not the same account.
bool sameAccount(const RowSet& lines, int row, const AccountParts& account)
{
    for (int part = 0; part < 4; ++part) {
        const QString text = lines.value(row, accountColumns.at(part)).toString().trimmed();
        if (!sql::isInteger(text) || text.toLongLong() != account.part[part])
            return false;
    }
    return true;
}

} // namespace

QString TFQorAccOpnVchr::duplicateAccountMessage()
{
    return QString::fromUtf8("Account Number already exists\rرقم الحساب موجود");
}

TFQorAccOpnVchr::TFQorAccOpnVchr(QWidget* parent)
    : VoucherWindow(QStringLiteral("FQorAccOpnVchr"), QStringLiteral("Opening"), QString::fromUtf8("قيد افتتاحي"),
                    vouchers::opening, parent)
{
    addBranchField();
    addTypeField(true);
    addNumberField();
    addDateField(true);
    addCreditTotalField();

    placeField(Edit1, 0, 0);
    placeField(Edit3, 1, 0);
    // The first eight journal columns: no note number and no note.
    QList<GridColumn> columns = journalColumns().mid(0, 8);
    // One width for each of the eight columns kept, in column order.
    const int widths[] = {40, 45, 45, 45, 45, 300, 90, 90};
    for (int i = 0; i < columns.size(); ++i)
        columns[i].width = widths[i];
    addLines(columns);
    enterByVoucherKey(DBGrid1);
    setAccountRule([this](const AccountParts& account, int row) { return checkNotDuplicate(account, row); });
    // Only numbers are typed here, whatever the window's language.
    connect(DBGrid1, &LineGrid::cellEntered, this, [] { keyboard::activate(keyboard::Layout::English); });
}

// Once per branch: not in another opening voucher of the branch, nor on another line here.
LineCheck TFQorAccOpnVchr::checkNotDuplicate(const AccountParts& account, int row)
{
    const QString branch = Edit1->text().trimmed();
    // Counts lines in the branch's type 0 vouchers, leaving out the voucher shown, so its own
    // stored lines never count.
    QString statement = QStringLiteral("select count(*) from vwQorAccTransHedDet where acd_brn = ")
                        + sql::integer(branch) + QStringLiteral(" and acd_typ = 0 and ach_key <> ")
                        + sql::text(CurrentKeys[0].trimmed());
    for (int part = 0; part < 4; ++part)
        statement += QStringLiteral(" and %1 = %2").arg(accountColumns.at(part), sql::integer(account.part[part]));
    bool duplicate = runCount(statement) > 0;
    // The loop stops at the first match and skips the row being checked.
    for (int other = 0; other < lines->rowCount() && !duplicate; ++other)
        duplicate = other != row && sameAccount(*lines, other, account);
    // The failure points at the last account column, `acd_L4`.
    return duplicate ? LineCheck::fail(duplicateAccountMessage(), accountColumns.last()) : LineCheck::pass();
}

void TFQorAccOpnVchr::setDefaults()
{
    VoucherWindow::setDefaults();
    Edit4->setText(dates::toDisplay(openingDate()));
}

bool TFQorAccOpnVchr::saveChecks()
{
    // The date, the type and a blank number are set before the key check, so the check sees the
    // forced values.
    Edit4->setText(dates::toDisplay(openingDate()));
    Edit2->setText(QStringLiteral("0"));
    if (Edit3->text().trimmed().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    if (!checkVoucherKey()) {
        Edit3->setFocus();
        return false;
    }
    if (!checkBranch())
        return false;
    takeTypedKeys();
    return true;
}

bool TFQorAccOpnVchr::editChecks()
{
    return checkBranch();
}
