// What receipts and payments add to a voucher window: the person, the cash type or bank whose
// account takes the counter line, the typed amount, the cheque fields and their checks, the
// single total of the lines and the remainder proposed into them.
#include "MoneyVoucherWindow.h"

#include "AccountRoutines.h"
#include "Bilingual.h"
#include "Dates.h"
#include "Messages.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"
#include "UZNPSearch1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The table and prefix drive every query on the counter: prefix cas gives cas_num, cas_arb,
// cas_eng and cas_L1 to cas_L4 in QorAccCashTypes.
CounterSource CounterSource::cashTypes()
{
    return {.table = QStringLiteral("QorAccCashTypes"),
            .prefix = QStringLiteral("cas"),
            .english = QStringLiteral("Cash Type"),
            .arabic = QString::fromUtf8("نـوع النقدية"),
            .errorMessage = QString::fromUtf8("Cash Type Error\rنوع النقدية خطا")};
}

CounterSource CounterSource::banks()
{
    return {.table = QStringLiteral("QorAccBanks"),
            .prefix = QStringLiteral("bnk"),
            .english = QStringLiteral("Bank"),
            .arabic = QString::fromUtf8("البنك"),
            .errorMessage = QString::fromUtf8("Bank Number Error\rرقم البنك خطا")};
}

// ---------------------------------------------------------------- building

QLineEdit* TMoneyVoucherWindow::addPersonField(const QString& english, const QString& arabic,
                                               const QString& missingMessage)
{
    // Kept for checkPerson, which shows it when the person is left empty.
    m_personMessage = missingMessage;
    Edit6 = addField({.name = QStringLiteral("Edit6"),
                      .column = QStringLiteral("ach_prsn"),
                      .kind = FieldKind::B,
                      .english = english,
                      .arabic = arabic,
                      .check = [this] { return checkPerson(); }});
    return Edit6;
}

QLineEdit* TMoneyVoucherWindow::addCounterField(const CounterSource& source)
{
    // Stored before the field, because the field's check and pick lambdas read m_counterSource.
    m_counterSource = source;
    LabCas = new QLabel(this);
    LabCas->setObjectName(QStringLiteral("LabCas"));
    LabCas->setProperty("Tag", 1); // emptied with the fields
    LabCas->setMinimumWidth(150);
    // The bound column follows the prefix: cas binds ach_castyp, and any other prefix binds
    // ach_bnknum.
    Edit10 = addField(
        {.name = QStringLiteral("Edit10"),
         .column = source.prefix == QLatin1String("cas") ? QStringLiteral("ach_castyp") : QStringLiteral("ach_bnknum"),
         .kind = FieldKind::N,
         .role = FieldRole::Lime,
         .maxLength = 4,
         .english = source.english,
         .arabic = source.arabic,
         .pickButton = QStringLiteral("BitBtn5"),
         .beside = LabCas,
         .maximumWidth = 70,
         .check = [this] { return checkCounterAccount(); },
         .pick = [this] { pickCounter(); }});
    return Edit10;
}

QLineEdit* TMoneyVoucherWindow::addAmountField()
{
    Edit11 = addField({.name = QStringLiteral("Edit11"),
                       .column = QStringLiteral("ach_val"),
                       .kind = FieldKind::N,
                       .decimal = true,
                       .english = QStringLiteral("Amount"),
                       .arabic = QString::fromUtf8("المبلغ"),
                       .maximumWidth = 130,
                       .check = [this] { return checkAmount(); }});
    return Edit11;
}

QLineEdit* TMoneyVoucherWindow::addChequeNumberField()
{
    Edit5 = addField({.name = QStringLiteral("Edit5"),
                      .column = QStringLiteral("ach_chqnum"),
                      .kind = FieldKind::B,
                      .english = QStringLiteral("Cheque No."),
                      .arabic = QString::fromUtf8("رقم الشيــك")});
    return Edit5;
}

QLineEdit* TMoneyVoucherWindow::addDrawnToField()
{
    Edit12 = addField({.name = QStringLiteral("Edit12"),
                       .column = QStringLiteral("ach_chqto"),
                       .kind = FieldKind::B,
                       .english = QStringLiteral("Drawn to"),
                       .arabic = QString::fromUtf8("مسحوب على")});
    return Edit12;
}

QLineEdit* TMoneyVoucherWindow::addChequeDateField()
{
    Edit13 = addField({.name = QStringLiteral("Edit13"),
                       .column = QStringLiteral("ach_chqdat"),
                       .kind = FieldKind::D,
                       .role = FieldRole::Lime,
                       .english = QStringLiteral("On Date"),
                       .arabic = QString::fromUtf8("بتاريخ"),
                       .pickButton = QStringLiteral("BitBtn6"),
                       .maximumWidth = 110,
                       .check = [this] { return checkChequeDate(); }});
    return Edit13;
}

void TMoneyVoucherWindow::pickCounter()
{
    const QString& p = m_counterSource.prefix;
    openGeneralSearch(this, Edit10,
                      QStringLiteral("Select %1_num, %1_arb, %1_eng from %2").arg(p, m_counterSource.table),
                      p + QStringLiteral("_arb"), p + QStringLiteral("_eng"));
}

QList<GridColumn> TMoneyVoucherWindow::sideColumns()
{
    const QList<GridColumn> journal = journalColumns();
    const QString side = declaration().lineSide();
    // The first six journal columns are kept (line, four account parts, name). Debit and credit
    // give way to one amount column named by lineSide, then the note number and the widened note
    // follow.
    QList<GridColumn> columns = journal.mid(0, 6);
    columns << GridColumn{.name = side,
                          .english = QStringLiteral("Amount"),
                          .arabic = QString::fromUtf8("المبلغ"),
                          .kind = ColumnKind::Amount,
                          .width = 95,
                          .check = [this, side](int row) {
                              const LineCheck checked = lineChecks::sideAmount(*lines, row, side);
                              return checked.ok ? CellCheck::pass() : CellCheck::fail(checked.message, checked.column);
                          }};
    columns << journal.at(8) << journal.at(9);
    columns.last().width = 250;
    return columns;
}

void TMoneyVoucherWindow::addLinesCaption(const QString& english, const QString& arabic)
{
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("LabLines"));
    setBilingualText(caption, english, arabic);
    // DBGrid1 must already be in the window layout; the caption goes just above it.
    windowLayout()->insertWidget(windowLayout()->indexOf(DBGrid1), caption);
}

// ---------------------------------------------------------------- checks

Amount TMoneyVoucherWindow::typedAmount() const
{
    if (!Edit11)
        return {};
    // No amount field or unreadable text gives a zero amount rather than an error.
    const Amount::Parsed parsed = Amount::parse(Edit11->text().trimmed());
    return parsed.ok ? parsed.amount() : Amount();
}

bool TMoneyVoucherWindow::checkPerson()
{
    // Any non-blank text passes, and so does a window without a person field.
    if (!Edit6 || !Edit6->text().trimmed().isEmpty())
        return true;
    messages().plain(this, m_personMessage);
    return false;
}

// Refused before anything is composed from it: a text with two points or more decimals than
// an amount holds says so in the user's words.
bool TMoneyVoucherWindow::checkAmount()
{
    if (!Edit11)
        return true;
    // A blank amount becomes 0, which then fails the positive test below with the Enter Value
    // message.
    if (Edit11->text().trimmed().isEmpty())
        Edit11->setText(QStringLiteral("0"));
    const Amount::Parsed parsed = Amount::parse(Edit11->text().trimmed());
    if (!parsed.ok) {
        messages().information(this, parsed.message);
        return false;
    }
    // Zero and negative amounts are refused.
    if (parsed.amount() <= Amount()) {
        messages().information(this, QString::fromUtf8("Enter Value \rيجب ادخال المبلغ "));
        return false;
    }
    return true;
}

bool TMoneyVoucherWindow::checkCounterAccount()
{
    if (!Edit10)
        return true;
    if (Edit10->text().trimmed().isEmpty())
        Edit10->setText(QStringLiteral("0"));
    const QString number = Edit10->text().trimmed();
    const CounterSource& source = m_counterSource;
    const QString where = QStringLiteral(" from %1 where %2_num = ").arg(source.table, source.prefix);
    // Reset first, so a failed check leaves the draft with an empty counter account.
    m_counterAccount = AccountParts();
    if (!isDigitsOnly(number) || number.toLongLong() == 0
        || runCount(QStringLiteral("select count(*)") + where + sql::integer(number)) == 0) {
        LabCas->clear();
        messages().information(this, source.errorMessage);
        return false;
    }
    const QString name = source.prefix + (isRightToLeft() ? QStringLiteral("_arb") : QStringLiteral("_eng"));
    const Records found =
        generalConnection().select(QStringLiteral("select %1, %2_L1, %2_L2, %2_L3, %2_L4").arg(name, source.prefix)
                                   + where + sql::integer(number));
    // The count above guarantees a row, so front() has one.
    const Record& row = found.front();
    LabCas->setText(row.value(0).toString().trimmed());
    for (int part = 0; part < 4; ++part)
        m_counterAccount.part[part] = row.value(part + 1).toLongLong();
    const accounts::CheckResult posting = accounts::checkPosting(generalConnection(), m_counterAccount);
    // On a posting failure the name and parts stay filled, but the check reports false.
    if (!posting.ok)
        messages().information(this, posting.message);
    return posting.ok;
}

bool TMoneyVoucherWindow::checkChequeDate()
{
    // The cheque date is optional: empty passes, and so does a window without the field.
    if (!Edit13 || Edit13->text().trimmed().isEmpty() || dates::fromDisplay(Edit13->text().trimmed()).isValid())
        return true;
    messages().information(this, dateErrorMessage());
    return false;
}

void TMoneyVoucherWindow::lookUpHeaderNames()
{
    VoucherWindow::lookUpHeaderNames();
    // Re-running the check refreshes LabCas and m_counterAccount for a loaded voucher; a failure
    // shows its message here too.
    checkCounterAccount();
}

bool TMoneyVoucherWindow::moneyVoucherChecks(bool saving)
{
    if (!checkBranch())
        return false;
    if (saving) {
        // On save, the key must be free before takeTypedKeys runs.
        if (!checkVoucherKey()) {
            Edit3->setFocus();
            return false;
        }
        takeTypedKeys();
    }
    // The && chain stops at the first failure, so only one message shows. The description is
    // checked without filling its texts.
    return checkDate() && checkPerson() && checkDescription(false) && checkCounterAccount() && checkAmount()
           && checkChequeDate();
}

VoucherDraft TMoneyVoucherWindow::draft() const
{
    VoucherDraft draft = VoucherWindow::draft();
    // The counter account is the one left by the last counter check, empty if that check failed
    // early.
    draft.counterAccount = m_counterAccount;
    return draft;
}

// ---------------------------------------------------------------- the single total

// One side typed, one total: no debit and credit pair, no difference.
void TMoneyVoucherWindow::addTotals(QHBoxLayout* bottom)
{
    EditTot = totalEdit(this, "EditTot");
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("EditTotLabel"));
    setBilingualText(label, QStringLiteral("Total"), QString::fromUtf8("الاجمالي"));
    bottom->addWidget(label);
    bottom->addWidget(EditTot);
    // A second cellEntered handler, beside the account-label one buildLineGrid connects; DBGrid1
    // must exist when this runs.
    connect(DBGrid1, &LineGrid::cellEntered, this,
            [this](int row, int column) { guarded(this, [&] { proposeRemainder(row, column); }); });
}

// The lines carry one side only, and a new line is unfinished while that side is empty.
void TMoneyVoucherWindow::recomputeTotals(bool dropUnfinishedLine)
{
    const QString side = declaration().lineSide();
    // Only the side column decides whether the unfinished line is dropped.
    if (dropUnfinishedLine)
        this->dropUnfinishedLine({side});
    m_sideTotal = Amount();
    for (int row = 0; row < lines->rowCount(); ++row) {
        Amount amount;
        if (lineChecks::amountOf(*lines, row, side, &amount))
            m_sideTotal += amount;
    }
    EditTot->setText(totalText(m_sideTotal));
}

void TMoneyVoucherWindow::proposeRemainder(int row, int gridColumn)
{
    const QString side = declaration().lineSide();
    // A remainder is proposed only on entering an empty side cell of an existing row outside
    // search mode, so a typed amount is never overwritten.
    if (mode() == searchMode() || row < 0 || row >= lines->rowCount() || gridColumn < 0
        || DBGrid1->gridColumn(gridColumn).name != side || !lines->value(row, side).toString().trimmed().isEmpty())
        return;
    // Recomputed first so that m_sideTotal is current; the empty target cell adds nothing.
    recomputeTotals(false);
    const Amount amount = typedAmount();
    // Never negative. For example, with 1000 typed and lines of 600 and 250 the cell gets 150, and
    // once the lines reach 1000 it gets 0.
    const Amount remainder = amount > m_sideTotal ? amount - m_sideTotal : Amount();
    lines->setValue(row, side, remainder.toDouble());
    // Recomputed again so the total includes the amount just proposed.
    recomputeTotals(false);
}
