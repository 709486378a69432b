// The checks of a voucher header and its look-ups. Each check fills in what an empty field
// means, shows its own message and says whether it passed; the look-ups read through the
// general connection, as every window's look-ups do.
#include "VoucherWindow.h"

#include "Dates.h"
#include "Messages.h"
#include "SearchHandOver.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"
#include "UZNPSearch1.h"

#include <QLabel>

namespace {

// A blank or whitespace-only field is written back as 0, so the user sees what it was taken as.
// The trimmed text is returned, e.g. "  " gives "0", while " 12 " gives "12" and the field keeps "
// 12 ".
QString zeroWhenEmpty(QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
    return edit->text().trimmed();
}

} // namespace

QString VoucherWindow::lookUpName(const QString& table, const QString& prefix, const QString& number)
{
    // The name column follows the layout direction: prefix brn gives brn_arb right-to-left and
    // brn_eng otherwise, read from the row whose <prefix>_num matches.
    const QString column = prefix + (isRightToLeft() ? QStringLiteral("_arb") : QStringLiteral("_eng"));
    return generalConnection()
        .scalar(QStringLiteral("select ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ")
                + prefix + QStringLiteral("_num = ") + sql::integer(number))
        .toString()
        .trimmed();
}

bool VoucherWindow::checkBranch()
{
    const QString branch = zeroWhenEmpty(Edit1);
    // An empty field becomes 0 and so fails here, as does any text with a non-digit or a number
    // with no branch row.
    const bool known =
        isDigitsOnly(branch) && branch.toLongLong() != 0
        && runCount(QStringLiteral("select count(*) from QorBranches where brn_num = ") + sql::integer(branch)) > 0;
    if (!known) {
        // Cleared so that no earlier branch's name stays beside a refused number.
        Labbrn->clear();
        messages().information(this, branchErrorMessage());
        return false;
    }
    Labbrn->setText(lookUpName(QStringLiteral("QorBranches"), QStringLiteral("brn"), branch));
    return true;
}

bool VoucherWindow::checkType()
{
    const QString type = zeroWhenEmpty(Edit2);
    // Unlike the branch, 0 is not refused outright: it passes when QorAccVchrTypes holds a type
    // numbered 0.
    const bool known =
        isDigitsOnly(type)
        && runCount(QStringLiteral("select count(*) from QorAccVchrTypes where vtp_num = ") + sql::integer(type)) > 0;
    if (!known) {
        LabTyp->clear();
        messages().information(this, typeErrorMessage());
        return false;
    }
    LabTyp->setText(lookUpName(QStringLiteral("QorAccVchrTypes"), QStringLiteral("vtp"), type));
    return true;
}

bool VoucherWindow::checkVoucherKey()
{
    const QString number = zeroWhenEmpty(Edit3);
    if (!isDigitsOnly(number) || number.toLongLong() == 0) {
        messages().information(this, numberErrorMessage());
        return false;
    }
    // The branch is taken from Edit1 as it stands, so callers run checkBranch first, as
    // gridEntered and moneyVoucherChecks do. The type comes from Edit2 when the window has one,
    // otherwise from the declaration.
    const VoucherId typed{Edit1->text().trimmed(),
                          Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type), number};
    // A number the line columns cannot hold is refused before anything else looks at it.
    const QString outOfRange = outOfRangeMessage(typed);
    if (!outOfRange.isEmpty()) {
        messages().information(this, outOfRange);
        return false;
    }
    // A key that the count query finds is refused.
    if (runCount(voucherSql::keyCount(typed.key())) > 0) {
        messages().information(this, VoucherStore::numberExistsMessage());
        return false;
    }
    return true;
}

// A typed serial must be free in its branch and no further than the branch's next one; a blank
// serial is taken at the save, inside its transaction.
bool VoucherWindow::checkSerial()
{
    // There is nothing to check outside insert mode, in a window without a serial field, or when
    // the serial is blank.
    if (mode() != insertMode() || !EditSrl || EditSrl->text().trimmed().isEmpty())
        return true;
    // The branch is checked again because a serial is free or taken per branch, and both queries
    // below use Edit1.
    if (!checkBranch())
        return false;
    const QString branch = Edit1->text().trimmed();
    const QString serial = EditSrl->text().trimmed();
    if (runCount(voucherSql::serialCount(branch, serial)) > 0) {
        messages().information(this, VoucherStore::serialExistsMessage());
        return false;
    }
    // A serial beyond the branch's proposed next one is refused. For example, with 15 proposed, 20
    // fails, while 15 or a free lower number passes.
    if (serial.toLongLong() > m_store->proposeSerial(branch)) {
        messages().information(this, VoucherStore::serialErrorMessage());
        return false;
    }
    return true;
}

bool VoucherWindow::checkDate()
{
    // A window without a date field passes; otherwise the text must read as a date in the user's
    // display format.
    if (!Edit4 || dates::fromDisplay(Edit4->text().trimmed()).isValid())
        return true;
    messages().information(this, dateErrorMessage());
    return false;
}

bool VoucherWindow::checkDescription(bool fill)
{
    if (!Edit7)
        return true;
    // 0 is what a voucher without a description number shows.
    const QString number = zeroWhenEmpty(Edit7);
    // Description 0 needs no look-up and always passes.
    if (number.toLongLong() == 0)
        return true;
    const QString where = QStringLiteral(" from QorAccDescr where des_num = ") + sql::integer(number);
    if (runCount(QStringLiteral("select count(*)") + where) == 0) {
        messages().information(this, descriptionErrorMessage());
        return false;
    }
    // Only empty texts are filled, so wording already typed is kept; moneyVoucherChecks calls this
    // with fill false, which leaves both texts untouched.
    if (fill) {
        const Records found = generalConnection().select(QStringLiteral("select des_arb, des_eng") + where);
        if (!found.empty()) {
            if (Edit8->text().trimmed().isEmpty())
                Edit8->setText(found.front().text(QStringLiteral("des_arb")).trimmed());
            if (Edit9->text().trimmed().isEmpty())
                Edit9->setText(found.front().text(QStringLiteral("des_eng")).trimmed());
        }
    }
    return true;
}

void VoucherWindow::proposeNumber()
{
    const QString type = Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type);
    // The type comes from the same place checkVoucherKey takes it from, so the proposal is for the
    // key that is checked later.
    Edit3->setText(QString::number(m_store->proposeNumber(Edit1->text().trimmed(), type)));
}

// ---------------------------------------------------------------- look-ups of the header

void VoucherWindow::pickBranch()
{
    openGeneralSearch(this, Edit1, QStringLiteral("Select brn_num, brn_arb, brn_eng from QorBranches"),
                      QStringLiteral("brn_arb"), QStringLiteral("brn_eng"));
}

void VoucherWindow::pickType()
{
    // A fixed type cannot be changed, so no search opens.
    if (declaration().typeFixed)
        return;
    openGeneralSearch(this, Edit2, QStringLiteral("Select vtp_num, vtp_arb, vtp_eng from QorAccVchrTypes"),
                      QStringLiteral("vtp_arb"), QStringLiteral("vtp_eng"));
}

void VoucherWindow::pickNumber()
{
    // The search filters by branch and type, so both must pass first; a failing check shows its
    // own message and no search opens.
    if (!checkBranch() || (Edit2 && !declaration().typeFixed && !checkType()))
        return;
    const QString type = Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type);
    openGeneralSearch(this, Edit3,
                      QStringLiteral("Select ach_num, ach_desarb, ach_deseng from QorAccTransHed where ach_brn = ")
                          + sql::integer(Edit1->text().trimmed()) + QStringLiteral(" and ach_typ = ")
                          + sql::integer(type),
                      QStringLiteral("ach_desarb"), QStringLiteral("ach_deseng"));
}

void VoucherWindow::pickDescription()
{
    openGeneralSearch(this, Edit7, QStringLiteral("Select des_num, des_arb, des_eng from QorAccDescr"),
                      QStringLiteral("des_arb"), QStringLiteral("des_eng"));
}
