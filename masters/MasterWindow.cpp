/*
 * A window over one master table built from its MasterDeclaration: a number with a pick dialog, an
 * Arabic name and an English name, with browse, insert and search modes handled through
 * RecordWindow. A save checks the number first (digits only, exactly KeyWidth once padded, not
 * zero, not already a key), then the names (at least one must be filled), then whatever
 * checkOwnFields adds. CurrentKeys holds the shown record's padded key and its number as typed,
 * and delete and edit work from them. Printing turns either the shown number or the search
 * criteria into a selection formula.
 */
#include "MasterWindow.h"

#include "Globals.h"
#include "Messages.h"
#include "ReportService.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"
#include "UZNPSearch1.h"

#include <QFileInfo>
#include <QToolButton>

TMasterWindow::TMasterWindow(MasterDeclaration declaration, QWidget* parent)
    : RecordWindow(declaration.objectName, declaration.englishCaption, declaration.arabicCaption, parent),
      m_declaration(std::move(declaration))
{
    m_customPrintKeyAlwaysWorks = true;
    // Edit1's check runs numberEntered, which does different work in each mode; its pick button is
    // read back from the field as BitBtn9.
    Edit1 = addField({.name = QStringLiteral("Edit1"),
                      .column = m_declaration.numberColumn(),
                      .kind = FieldKind::N,
                      .tag = 1,
                      .role = FieldRole::Lime,
                      .maxLength = KeyWidth,
                      .english = QStringLiteral("Number"),
                      .arabic = QString::fromUtf8("رقم"),
                      .pickButton = QStringLiteral("BitBtn9"),
                      .check = [this] { return numberEntered(); },
                      .pick = [this] { pickNumber(); }});
    Edit2 = addField({.name = QStringLiteral("Edit2"),
                      .column = m_declaration.arabicColumn(),
                      .kind = FieldKind::A,
                      .maxLength = m_declaration.nameLength,
                      .english = QStringLiteral("Arabic Name"),
                      .arabic = QString::fromUtf8("الاسم العربي")});
    // The name check hangs on the English name but looks at both names, refusing only when both
    // are blank.
    Edit3 = addField({.name = QStringLiteral("Edit3"),
                      .column = m_declaration.englishColumn(),
                      .kind = FieldKind::E,
                      .maxLength = m_declaration.nameLength,
                      .english = QStringLiteral("English Name"),
                      .arabic = QString::fromUtf8("الاسم الانجليزي"),
                      .check = [this] { return checkNames(); }});
    Edit1->setMaximumWidth(90);
    BitBtn9 = fieldOf(Edit1)->pickButton;
    resize(760, 300);
}

// This count and the first-row select are the pair that openList, applySearch and leaveSearch are
// all handed.
QString TMasterWindow::wholeListCount() const
{
    return QStringLiteral("select count(*) from ") + m_declaration.table;
}

QString TMasterWindow::wholeListSelect() const
{
    return QStringLiteral("select top 1 * from ") + m_declaration.table;
}

void TMasterWindow::FormShow()
{
    // Emptying CurrentKeys first means no key left from an earlier showing of the window can match
    // a record.
    for (QString& key : CurrentKeys)
        key.clear();
    openList(wholeListCount(), wholeListSelect());
    if (mode() == browseMode())
        Edit1->setFocus();
}

// ---------------------------------------------------------------- add, save, edit, delete

void TMasterWindow::BitAddClick()
{
    addCommand();
}

void TMasterWindow::addCommand()
{
    // Add acts as a toggle: pressed again while inserting it returns to browse at the first
    // record, but with an empty table it stays in insert.
    if (mode() == insertMode() && total() > 0) {
        setModeText(browseMode());
        firstRecord();
        return;
    }
    SetInsertState();
    ClearFields();
    proposeNextNumber();
}

void TMasterWindow::proposeNextNumber()
{
    const QString from = QStringLiteral(" from ") + m_declaration.table;
    // On an empty table Max(...) + 1 gives NULL in SQL, so the count is passed alongside it;
    // otherwise the largest number 17 proposes 18.
    Edit1->setText(
        proposedNumber(QStringLiteral("Select count(*)") + from,
                       QStringLiteral("Select Max(") + m_declaration.numberColumn() + QStringLiteral(") + 1") + from));
}

bool TMasterWindow::checkNumber()
{
    const QString key = sql::pad(Edit1->text(), KeyWidth);
    // && short-circuits, so the table is only queried once the text passes the cheaper tests; "0"
    // is refused because its padded value is zero.
    const bool valid = isDigitsOnly(Edit1->text().trimmed()) && key.size() == KeyWidth && key.toLongLong() != 0
                       && runCount(QStringLiteral("select count(*) from ") + m_declaration.table
                                   + QStringLiteral(" where ") + keyColumn() + QStringLiteral(" = ") + sql::text(key))
                              == 0;
    if (!valid)
        messages().information(this, m_declaration.numberError);
    return valid;
}

bool TMasterWindow::checkNames()
{
    if (Edit2->text().trimmed().isEmpty() && Edit3->text().trimmed().isEmpty()) {
        messages().information(this, m_declaration.nameError);
        return false;
    }
    return true;
}

void TMasterWindow::BitOkClick()
{
    if (!checkNumber())
        return;
    const QString key = sql::pad(Edit1->text(), KeyWidth);
    // CurrentKeys[0] gets the padded key and [1] the trimmed number; these are the same two slots
    // that edit and delete read.
    CurrentKeys[0] = key;
    CurrentKeys[1] = Edit1->text().trimmed();
    if (!checkNames() || !checkOwnFields())
        return;
    insertRecord(m_declaration.table, key, insertStatement(m_declaration.table, keyColumn(), key));
    // The total is kept by hand, and the next number is proposed at once so several records can be
    // entered one after another.
    setTotal(total() + 1);
    ClearFields();
    proposeNextNumber();
    Edit1->setFocus();
}

void TMasterWindow::BitEditClick()
{
    if (!confirmEdit()) {
        Edit1->setFocus();
        return;
    }
    // The shown record's number is put back into Edit1, so the checks and the update apply to the
    // record being shown, not to a number typed over it.
    Edit1->setText(CurrentKeys[1]);
    if (!checkNames() || !checkOwnFields())
        return;
    updateShownRecord(m_declaration.table, updateStatement(m_declaration.table, keyColumn()));
    Edit1->setFocus();
}

void TMasterWindow::BitDelClick()
{
    // A record still named by a voucher header, through the declaration's voucher column, is never
    // deleted; the voucher check uses the number as an integer, while the delete itself matches
    // the padded text key.
    const qint64 vouchers =
        runCount(QStringLiteral("select count(*) from QorAccTransHed where ") + m_declaration.voucherColumn
                 + QStringLiteral(" = ") + sql::integer(CurrentKeys[1]));
    if (vouchers > 0) {
        messages().information(this, cannotDeleteMessage());
        return;
    }
    if (!messages().confirm(this, deleteQuestion()))
        return;
    const QString remove = QStringLiteral("delete from ") + m_declaration.table + QStringLiteral(" where ")
                           + keyColumn() + QStringLiteral(" = ") + sql::text(CurrentKeys[0]);
    // The window only moves on when the delete succeeded.
    if (deleteShownRecord(m_declaration.table, remove))
        moveOnAfterDelete();
    Edit1->setFocus();
}

// ---------------------------------------------------------------- search

void TMasterWindow::BitSearchClick()
{
    ClearFields();
    SetSearchState();
}

void TMasterWindow::BitResultClick()
{
    applySearch(wholeListCount(), wholeListSelect(), QStringLiteral(" where "));
    Edit1->setFocus();
}

void TMasterWindow::BitSearchOutClick()
{
    leaveSearch(wholeListCount(), wholeListSelect());
}

// ---------------------------------------------------------------- Enter, pick dialog

// Enter in the number: in Insert its check; in Browse a changed number goes to that record.
bool TMasterWindow::numberEntered()
{
    if (mode() == searchMode())
        return true;
    if (mode() == insertMode())
        return checkNumber();
    if (Edit1->text() == CurrentKeys[1])
        return true;
    jumpToKey(Edit1->text(), KeyWidth);
    return false;
}

void TMasterWindow::numberTooLong(QLineEdit* edit)
{
    // A longer number is another number: refused as the save would refuse it.
    Q_UNUSED(edit);
    messages().information(this, m_declaration.numberError);
}

void TMasterWindow::pickNumber()
{
    // The pick dialog lists number, Arabic name and English name, and writes its choice back into
    // Edit1.
    openGeneralSearch(this, Edit1,
                      QStringLiteral("Select %1, %2, %3 from %4")
                          .arg(m_declaration.numberColumn(), m_declaration.arabicColumn(),
                               m_declaration.englishColumn(), m_declaration.table),
                      m_declaration.arabicColumn(), m_declaration.englishColumn());
}

// ---------------------------------------------------------------- print

QString TMasterWindow::printFormula() const
{
    const QString field = u'{' + m_declaration.table + u'.';
    // Outside a search result the formula selects just the shown number, such as "{T.x_num} = 7"
    // for table T. In a search result each bound field with a criterion adds one clause, exact for
    // numeric fields and contains-like for the rest; with no criteria the formula is empty.
    if (!browsingResult())
        return field + m_declaration.numberColumn() + QStringLiteral("} = ") + Edit1->text();
    QStringList clauses;
    for (const BoundField& bound : boundFields()) {
        const QString criterion = criterionOf(bound.edit);
        if (bound.column.isEmpty() || criterion.isEmpty())
            continue;
        clauses << (bound.kind == FieldKind::N
                        ? field + bound.column + QStringLiteral("} = ") + criterion
                        : field + bound.column + QStringLiteral("} like ") + formulaLikeContains(criterion));
    }
    return clauses.join(QStringLiteral(" and "));
}

void TMasterWindow::BitPrintClick()
{
    SelectionFormula.clear();
    SelectionFormula = printFormula();
    ReportRequest request;
    // The layout direction picks between the Arabic and English template folders, and the file
    // name is the same in both.
    request.templatePath = (isRightToLeft() ? RepsA1Dir : RepsE1Dir) + m_declaration.reportFile;
    request.formula = SelectionFormula;
    reportService().run(this, request);
}

void TMasterWindow::BitCusPrnClick()
{
    SelectionFormula.clear();
    ReportRequest request;
    const QString arabic = RepsA2Dir + m_declaration.reportFile;
    const QString english = RepsE2Dir + m_declaration.reportFile;
    // A custom print never has a formula. Right-to-left always uses the Arabic template; otherwise
    // English is used unless customPrintFallsBack is set and the English file is missing, in which
    // case Arabic is used.
    if (isRightToLeft())
        request.templatePath = arabic;
    else
        request.templatePath = (!m_declaration.customPrintFallsBack || QFileInfo::exists(english)) ? english : arabic;
    request.formula = SelectionFormula;
    reportService().run(this, request);
}
