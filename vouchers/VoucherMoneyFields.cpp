// What receipts and payments add to a voucher window: the person, the cash type or bank whose
// account takes the counter line, the typed amount, the cheque fields, their checks and the
// Enter chain through them.
#include "VoucherWindow.h"

#include "AccountRoutines.h"
#include "Bilingual.h"
#include "Dates.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"

#include <QLabel>
#include <QVBoxLayout>

CounterSource CounterSource::cashTypes()
{
    return {.table = QStringLiteral("QorAccCashTypes"), .prefix = QStringLiteral("cas"),
            .english = QStringLiteral("Cash Type"), .arabic = QString::fromUtf8("نـوع النقدية"),
            .errorMessage = QString::fromUtf8("Cash Type Error\rنوع النقدية خطا")};
}

CounterSource CounterSource::banks()
{
    return {.table = QStringLiteral("QorAccBanks"), .prefix = QStringLiteral("bnk"), .english = QStringLiteral("Bank"),
            .arabic = QString::fromUtf8("البنك"), .errorMessage = QString::fromUtf8("Bank Number Error\rرقم البنك خطا")};
}

// ---------------------------------------------------------------- building

QLineEdit* VoucherWindow::addPersonField(const QString& english, const QString& arabic, const QString& missingMessage)
{
    m_personMessage = missingMessage;
    Edit6 = addField({.name = QStringLiteral("Edit6"), .column = QStringLiteral("ach_prsn"), .kind = FieldKind::B,
                      .english = english, .arabic = arabic});
    return Edit6;
}

QLineEdit* VoucherWindow::addCounterField(const CounterSource& source)
{
    m_counterSource = source;
    LabCas = new QLabel(this);
    LabCas->setObjectName(QStringLiteral("LabCas"));
    LabCas->setProperty("Tag", 1);   // emptied with the fields
    LabCas->setMinimumWidth(150);
    Edit10 = addField({.name = QStringLiteral("Edit10"), .column = source.prefix == QLatin1String("cas")
                                                                      ? QStringLiteral("ach_castyp")
                                                                      : QStringLiteral("ach_bnknum"),
                       .kind = FieldKind::N, .role = FieldRole::Lime, .maxLength = 4, .english = source.english,
                       .arabic = source.arabic, .pickButton = QStringLiteral("BitBtn5"), .beside = LabCas,
                       .maximumWidth = 70});
    return Edit10;
}

QLineEdit* VoucherWindow::addAmountField()
{
    Edit11 = addField({.name = QStringLiteral("Edit11"), .column = QStringLiteral("ach_val"), .kind = FieldKind::N,
                       .decimal = true, .english = QStringLiteral("Amount"), .arabic = QString::fromUtf8("المبلغ"),
                       .maximumWidth = 130});
    return Edit11;
}

QLineEdit* VoucherWindow::addChequeNumberField()
{
    Edit5 = addField({.name = QStringLiteral("Edit5"), .column = QStringLiteral("ach_chqnum"), .kind = FieldKind::B,
                      .english = QStringLiteral("Cheque No."),
                      .arabic = QString::fromUtf8("رقم الشيــك")});
    return Edit5;
}

QLineEdit* VoucherWindow::addDrawnToField()
{
    Edit12 = addField({.name = QStringLiteral("Edit12"), .column = QStringLiteral("ach_chqto"), .kind = FieldKind::B,
                       .english = QStringLiteral("Drawn to"), .arabic = QString::fromUtf8("مسحوب على")});
    return Edit12;
}

QLineEdit* VoucherWindow::addChequeDateField()
{
    Edit13 = addField({.name = QStringLiteral("Edit13"), .column = QStringLiteral("ach_chqdat"), .kind = FieldKind::D,
                       .role = FieldRole::Lime, .english = QStringLiteral("On Date"),
                       .arabic = QString::fromUtf8("بتاريخ"), .pickButton = QStringLiteral("BitBtn6"),
                       .maximumWidth = 110});
    return Edit13;
}

QList<GridColumn> VoucherWindow::sideColumns()
{
    const QList<GridColumn> journal = journalColumns();
    const QString side = declaration().lineSide();
    QList<GridColumn> columns = journal.mid(0, 6);
    columns << GridColumn{.name = side, .english = QStringLiteral("Amount"), .arabic = QString::fromUtf8("المبلغ"),
                          .kind = ColumnKind::Amount, .width = 95, .check = [this, side](int row) {
                              const LineCheck checked = lineChecks::sideAmount(*lines, row, side);
                              return checked.ok ? CellCheck::pass() : CellCheck::fail(checked.message, checked.column);
                          }};
    columns << journal.at(8) << journal.at(9);
    columns.last().width = 250;
    return columns;
}

void VoucherWindow::addLinesCaption(const QString& english, const QString& arabic)
{
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("LabLines"));
    setBilingualText(caption, english, arabic);
    windowLayout()->insertWidget(windowLayout()->indexOf(DBGrid1), caption);
}

// ---------------------------------------------------------------- checks

Amount VoucherWindow::typedAmount() const
{
    if (!Edit11)
        return {};
    const Amount::Parsed parsed = Amount::parse(Edit11->text().trimmed());
    return parsed.ok ? parsed.amount() : Amount();
}

bool VoucherWindow::checkPerson()
{
    if (!Edit6 || !Edit6->text().trimmed().isEmpty())
        return true;
    messages().plain(this, m_personMessage);
    return false;
}

// Refused before anything is composed from it: a text with two points or more decimals than
// an amount holds says so in the user's words.
bool VoucherWindow::checkAmount()
{
    if (!Edit11)
        return true;
    if (Edit11->text().trimmed().isEmpty())
        Edit11->setText(QStringLiteral("0"));
    const Amount::Parsed parsed = Amount::parse(Edit11->text().trimmed());
    if (!parsed.ok) {
        messages().information(this, parsed.message);
        return false;
    }
    if (parsed.amount() <= Amount()) {
        messages().information(this, QString::fromUtf8("Enter Value \rيجب ادخال المبلغ "));
        return false;
    }
    return true;
}

bool VoucherWindow::checkCounterAccount()
{
    if (!Edit10)
        return true;
    if (Edit10->text().trimmed().isEmpty())
        Edit10->setText(QStringLiteral("0"));
    const QString number = Edit10->text().trimmed();
    const CounterSource& source = m_counterSource;
    const QString where = QStringLiteral(" from %1 where %2_num = ").arg(source.table, source.prefix);
    m_counterAccount = AccountParts();
    if (!isDigitsOnly(number) || number.toLongLong() == 0
        || runCount(QStringLiteral("select count(*)") + where + sql::integer(number)) == 0) {
        LabCas->clear();
        messages().information(this, source.errorMessage);
        return false;
    }
    const QString name = source.prefix + (isRightToLeft() ? QStringLiteral("_arb") : QStringLiteral("_eng"));
    const Records found = generalConnection().select(
        QStringLiteral("select %1, %2_L1, %2_L2, %2_L3, %2_L4").arg(name, source.prefix) + where + sql::integer(number));
    const Record& row = found.front();
    LabCas->setText(row.value(0).toString().trimmed());
    for (int part = 0; part < 4; ++part)
        m_counterAccount.part[part] = row.value(part + 1).toLongLong();
    const accounts::CheckResult posting = accounts::checkPosting(generalConnection(), m_counterAccount);
    if (!posting.ok)
        messages().information(this, posting.message);
    return posting.ok;
}

bool VoucherWindow::checkChequeDate()
{
    if (!Edit13 || Edit13->text().trimmed().isEmpty() || dates::fromDisplay(Edit13->text().trimmed()).isValid())
        return true;
    messages().information(this, dateErrorMessage());
    return false;
}

bool VoucherWindow::checkField(QLineEdit* edit)
{
    if (edit == Edit4)
        return checkDate();
    if (edit == Edit6)
        return checkPerson();
    if (edit == Edit11)
        return checkAmount();
    if (edit == Edit10)
        return checkCounterAccount();
    if (edit == Edit13)
        return checkChequeDate();
    if (edit == Edit7)
        return checkDescription(mode() == insertMode());
    return true;
}

bool VoucherWindow::moneyVoucherChecks(bool saving)
{
    if (!checkBranch())
        return false;
    if (saving) {
        if (!checkVoucherKey()) {
            Edit3->setFocus();
            return false;
        }
        takeTypedKeys();
    }
    return checkDate() && checkPerson() && checkDescription(false) && checkCounterAccount() && checkAmount()
           && checkChequeDate();
}

// ---------------------------------------------------------------- Enter

bool VoucherWindow::enterVoucherKeyField(QLineEdit* edit, QWidget* afterNumber)
{
    if (edit != Edit1 && edit != Edit3)
        return false;
    const bool inserting = mode() == insertMode();
    const bool browsing = mode() == browseMode();
    const QString branch = Edit1->text().trimmed();
    const QString type = Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type);
    // The direction follows the branch texts as text, as the key order does.
    const bool backwards = branch < CurrentKeys[1];
    if (edit == Edit1) {
        if (browsing && branch != CurrentKeys[1]) {
            goTo(sql::pad(branch, 4) + QStringLiteral("0000000000"), backwards);
        } else if (!inserting) {
            Edit3->setFocus();
        } else if (checkBranch()) {
            proposeNumber();
            Edit3->setFocus();
        }
    } else if (browsing && Edit3->text().trimmed() != CurrentKeys[3]) {
        goTo(voucherKey(branch, type, Edit3->text().trimmed()), backwards);
    } else if (!inserting || checkVoucherKey()) {
        afterNumber->setFocus();
    }
    return true;
}

void VoucherWindow::enterAlongChain(QLineEdit* edit, const QList<QLineEdit*>& chain)
{
    const qsizetype at = chain.indexOf(edit);
    if (at < 0) {
        VoucherWindow::enterPressed(edit);
        return;
    }
    if (!checkField(edit))
        return;
    if (at + 1 < chain.size())
        chain.at(at + 1)->setFocus();
    else
        DBGrid1->setFocus();
}
