// The lines of a voucher window: the grid and its columns, the line checks run from the grid,
// the account names, the totals, entering and leaving the grid, removing a line.
#include "VoucherWindow.h"

#include "AccountRoutines.h"
#include "Bilingual.h"
#include "Messages.h"
#include "RowSet.h"
#include "SearchHandOver.h"
#include "SqlLiteral.h"
#include "UZNPAccSearch.h"
#include "UZNPDataModule.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The four account parts in order; a part's index plus one is its level, 1 to 4, which the grid
// captions show as Lvl 3 to Lvl 6.
const QStringList accountColumns{QStringLiteral("acd_L1"), QStringLiteral("acd_L2"), QStringLiteral("acd_L3"),
                                 QStringLiteral("acd_L4")};

// Background of the read-only total boxes built by totalEdit.
const QColor skyBlue(0xa6, 0xca, 0xf0);

// A null value or whitespace-only text counts as blank; a 0 does not.
bool isBlank(const QVariant& value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

CellCheck cellCheck(const LineCheck& checked)
{
    return checked.ok ? CellCheck::pass() : CellCheck::fail(checked.message, checked.column);
}

// True for the area itself or any widget inside it; a null widget is never inside.
bool isInside(const QWidget* widget, const QWidget* area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

} // namespace

QString VoucherWindow::totalText(Amount amount)
{
    // Trailing zeros are stripped only when the locale's decimal point appears, so a whole number
    // such as 1200 keeps its zeros. For example, 12.50 becomes 12.5, and 12.00 becomes 12 once the
    // dangling point goes.
    QString text = amount.format(Amount::Decimals);
    const QString point = QLocale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// Every total box is read-only, at most 130 wide and painted sky blue.
QLineEdit* VoucherWindow::totalEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMaximumWidth(130);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, skyBlue);
    edit->setPalette(palette);
    return edit;
}

// ---------------------------------------------------------------- the grid

QList<GridColumn> VoucherWindow::journalColumns()
{
    // Each account column gets a check bound to its own level, 1 for acd_L1 through 4 for acd_L4.
    const auto account = [this](int level) { return [this, level](int row) { return accountCheck(row, level); }; };
    // Ten columns in a fixed order: line, four account parts, name, debit, credit, note number,
    // note. TMoneyVoucherWindow::sideColumns takes them by position (0 to 5, 8 and 9), so any
    // reordering here shifts its columns too.
    return {
        {.name = QStringLiteral("acd_lne"),
         .english = QStringLiteral("Line"),
         .arabic = QString::fromUtf8("تسلسل"),
         .kind = ColumnKind::Number,
         .width = 40,
         .readOnly = true},
        {.name = QStringLiteral("acd_L1"),
         .english = QStringLiteral("Lvl 3"),
         .arabic = QString::fromUtf8("م 3"),
         .kind = ColumnKind::Number,
         .width = 50,
         .pick = true,
         .check = account(1)},
        {.name = QStringLiteral("acd_L2"),
         .english = QStringLiteral("Lvl 4"),
         .arabic = QString::fromUtf8("م 4"),
         .kind = ColumnKind::Number,
         .width = 50,
         .pick = true,
         .check = account(2)},
        {.name = QStringLiteral("acd_L3"),
         .english = QStringLiteral("Lvl 5"),
         .arabic = QString::fromUtf8("م 5"),
         .kind = ColumnKind::Number,
         .width = 50,
         .pick = true,
         .check = account(3)},
        {.name = QStringLiteral("acd_L4"),
         .english = QStringLiteral("Lvl 6"),
         .arabic = QString::fromUtf8("م 6"),
         .kind = ColumnKind::Number,
         .width = 50,
         .pick = true,
         .check = account(4)},
        {.name = QStringLiteral("acd_acceng"),
         .arabicName = QStringLiteral("acd_accarb"),
         .english = QStringLiteral("Account Name"),
         .arabic = QString::fromUtf8("اسم الحساب"),
         .width = 190,
         .readOnly = true},
        {.name = QStringLiteral("acd_dr"),
         .english = QStringLiteral("Debit"),
         .arabic = QString::fromUtf8("مدين"),
         .kind = ColumnKind::Amount,
         .width = 95,
         .check = [this](int row) { return cellCheck(lineChecks::debit(*lines, row)); }},
        {.name = QStringLiteral("acd_cr"),
         .english = QStringLiteral("Credit"),
         .arabic = QString::fromUtf8("دائن"),
         .kind = ColumnKind::Amount,
         .width = 95,
         .check = [this](int row) { return cellCheck(lineChecks::credit(*lines, row)); }},
        {.name = QStringLiteral("acd_notnum"),
         .english = QStringLiteral("No."),
         .arabic = QString::fromUtf8("رقم"),
         .kind = ColumnKind::Number,
         .width = 45,
         .pick = true,
         .check =
             [this](int row) {
                 return cellCheck(
                     lineChecks::noteNumber(*lines, row, generalConnection(), isRightToLeft(), headerDescription()));
             }},
        {.name = QStringLiteral("acd_note"),
         .english = QStringLiteral("Note"),
         .arabic = QString::fromUtf8("البيان"),
         .width = 260,
         .check = [this](int row) { return cellCheck(lineChecks::note(*lines, row)); }},
    };
}

void VoucherWindow::addLines(const QList<GridColumn>& columns)
{
    // The line set is made and loaded empty before the grid is bound to it; buildLineGrid then
    // places the grid.
    lines = m_store->newLineSet(this);
    m_store->loadNoLines(*lines);
    DBGrid1 = new LineGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSet(lines);
    watchTypedLines(DBGrid1);
    DBGrid1->setColumns(columns);
    DBGrid1->setMinimumHeight(220);
    buildLineGrid();
}

void VoucherWindow::buildLineGrid()
{
    LabAcc = new QLabel(this);
    LabAcc->setObjectName(QStringLiteral("LabAcc"));
    // Tag 1 marks the account label the same way LabCas is marked, to be emptied with the fields.
    LabAcc->setProperty("Tag", 1);
    BitClear = new QToolButton(this);
    BitClear->setObjectName(QStringLiteral("BitClear"));
    setBilingualText(BitClear, QStringLiteral("Delete Line"), QString::fromUtf8("حذف سطر"));
    connect(BitClear, &QToolButton::clicked, this, [this] { guarded(this, [this] { removeLine(); }); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabAcc, 1);
    bottom->addWidget(BitClear);
    bottom->addSpacing(12);
    addTotals(bottom);
    // EditTotDr was only created by addTotals; it is placed here, after the caption, with the
    // credit total beside it.
    if (EditTotCr) {
        // The credit total is a bound field, shown beside the debit total under the grid.
        auto* label = findChild<QLabel*>(QStringLiteral("EditTotCrLabel"));
        fieldsLayout()->removeWidget(label);
        fieldsLayout()->removeWidget(EditTotCr);
        EditTotCr->setMaximumWidth(130);
        bottom->addSpacing(12);
        bottom->addWidget(label);
        bottom->addWidget(EditTotDr);
        bottom->addWidget(EditTotCr);
    }
    // The grid takes the room the kit leaves below the fields.
    QVBoxLayout* layout = windowLayout();
    // Walking backwards keeps the indices of the items not yet visited valid while spacers are
    // removed.
    for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem())
            delete layout->takeAt(i);
    // The grid goes just above LabStatus with stretch 1, and the bottom row right below the grid.
    const int beforeStatus = layout->indexOf(LabStatus);
    layout->insertWidget(beforeStatus, DBGrid1, 1);
    layout->insertLayout(beforeStatus + 1, bottom);

    connect(DBGrid1, &LineGrid::pickRequested, this, [this](int row, int column) {
        guarded(this, [&] {
            if (mode() == searchMode())
                return;
            const QString name = DBGrid1->gridColumn(column).name;
            // Any of the four account columns opens the account search aimed at the first account
            // column, whichever level was picked.
            if (accountColumns.contains(name)) {
                openAccountSearchForGrid(this, DBGrid1, lines->columnOf(accountColumns.first()), DetailAccountsSql);
            } else if (name == QLatin1String("acd_notnum")) {
                // The note-number cell is made current before the search opens, and the grid, not
                // an edit, is set as the search target.
                DBGrid1->focusCell(row, column);
                handOverSearch(this, nullptr, QStringLiteral("Select des_num, des_arb, des_eng from QorAccDescr"),
                               QStringLiteral("des_arb"), QStringLiteral("des_eng"));
                SearchTargetGrid = DBGrid1;
                SearchTargetKind = GridTarget;
                (new TFZNPSearch1(this))->show();
            }
        });
    });
    // When the grid signals it is complete, focus moves to OK in insert mode and to Edit
    // otherwise.
    connect(DBGrid1, &LineGrid::completeRequested, this,
            [this] { (mode() == insertMode() ? BitOK : BitEdit)->setFocus(); });
    // A line added by the grid is marked unfinished until it is left or removed; its number waits
    // for the first key.
    connect(DBGrid1, &LineGrid::lineAdded, this, [this](int row) { m_unfinishedLine = row; });
    connect(DBGrid1, &LineGrid::lineStarted, this, [this](int row) { numberNewLine(row); });
    connect(DBGrid1, &LineGrid::lineLeft, this, [this](int row) { lineLeft(row); });
    connect(DBGrid1, &LineGrid::amountsChanged, this, [this] { recomputeTotals(false); });
    connect(DBGrid1, &LineGrid::cellEntered, this,
            [this](int row, int column) { guarded(this, [&] { showAccountLabel(row, column); }); });
    // Only account parts trigger a refresh; the name columns that refreshAccountNames writes are
    // not account columns, so the write does not loop back here.
    connect(lines, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int c = from.column(); c <= to.column(); ++c)
            if (accountColumns.contains(lines->column(c).name))
                guarded(this, [&] { refreshAccountNames(from.row()); });
    });
    // Search mode leaves the lines alone.
    DBGrid1->setKeyHook([this](QKeyEvent*) { return mode() == searchMode(); });
    // focusChanged fires for focus moves anywhere in the application, so watchFocus filters them;
    // the connection is kept in m_focusWatch.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget* old, QWidget* now) { guarded(this, [&] { watchFocus(old, now); }); });
}

void VoucherWindow::addTotals(QHBoxLayout* bottom)
{
    // Edit6 holds the difference between the totals, shown with the caption Integral only while
    // debit and credit differ.
    EditTotDr = totalEdit(this, "EditTotDr");
    Edit6 = totalEdit(this, "Edit6");
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    setBilingualText(Label4, QStringLiteral("Integral"), QString::fromUtf8("متمم"));
    bottom->addWidget(Label4);
    bottom->addWidget(Edit6);
}

// Moving between the header and the grid of this window (not into a dialog and back).
void VoucherWindow::watchFocus(QWidget* old, QWidget* now)
{
    // Moves to or from a dialog or another window are ignored, so returning from a search does not
    // run the header checks again.
    if (!old || !now || !isAncestorOf(old) || !isAncestorOf(now))
        return;
    const bool wasInGrid = isInside(old, DBGrid1);
    const bool isInGrid = isInside(now, DBGrid1);
    // Entering the grid runs the header checks, and leaving it recomputes the totals with
    // recomputeTotals' default argument.
    if (!wasInGrid && isInGrid)
        gridEntered();
    else if (wasInGrid && !isInGrid)
        recomputeTotals();
}

void VoucherWindow::gridEntered()
{
    if (mode() == searchMode())
        return;
    // The checks run in header order: branch, then type when it can be chosen, then the key in
    // insert mode. The first failure puts focus back on its field, and the grid is not entered.
    if (!checkBranch()) {
        Edit1->setFocus();
        return;
    }
    if (Edit2 && !declaration().typeFixed && !checkType()) {
        Edit2->setFocus();
        return;
    }
    if (mode() == insertMode() && !checkVoucherKey()) {
        Edit3->setFocus();
        return;
    }
    DBGrid1->enterLines();
}

void VoucherWindow::focusLineColumn(int row, const QString& column)
{
    // Entering the grid first, so that the column chosen here is the one that stays current.
    DBGrid1->setFocus();
    // With no lines yet there is no cell to focus, so the grid starts its first line instead.
    if (lines->rowCount() == 0) {
        DBGrid1->enterLines();
        return;
    }
    const int gridColumn = DBGrid1->gridColumnOf(column);
    // With no row given, the current line is used, or row 0; an unknown column falls back to grid
    // column 1, the first account part.
    DBGrid1->focusCell(row >= 0 ? row : qMax(DBGrid1->currentLine(), 0), gridColumn >= 0 ? gridColumn : 1);
}

// A new line gets its number at the first key typed into it, so that an untouched line can be
// left without its checks; numbers may leave gaps, the save renumbers.
void VoucherWindow::numberNewLine(int row)
{
    if (mode() == searchMode())
        return;
    lines->setValue(row, QStringLiteral("acd_lne"), m_nextLine++);
}

void VoucherWindow::lineLeft(int row)
{
    // A line that was left is no longer unfinished, so a later recompute will not drop it.
    if (row == m_unfinishedLine)
        m_unfinishedLine = -1;
    recomputeTotals(false);
}

void VoucherWindow::removeLine()
{
    const int row = DBGrid1->currentLine();
    if (row < 0 || !messages().confirm(this, deleteLineQuestion()))
        return;
    // Removing a row above the unfinished line shifts its index down, e.g. unfinished row 4 with
    // row 2 removed becomes 3.
    if (row == m_unfinishedLine)
        m_unfinishedLine = -1;
    else if (m_unfinishedLine > row)
        --m_unfinishedLine;
    lines->removeRows(row, 1);
    recomputeTotals();
}

void VoucherWindow::reloadLines()
{
    const VoucherId id = shownId();
    // The next line number comes from the store for the shown voucher, so new lines continue after
    // the loaded ones.
    m_nextLine = int(m_store->nextLineNumber(id));
    m_store->loadLines(*lines, id);
    // Loaded lines are never unfinished; names are then filled row by row and the totals
    // recomputed without dropping anything.
    m_unfinishedLine = -1;
    for (int row = 0; row < lines->rowCount(); ++row)
        refreshAccountNames(row);
    recomputeTotals(false);
}

// ---------------------------------------------------------------- checks of a line

CellCheck VoucherWindow::accountCheck(int row, int level)
{
    AccountParts account;
    // Blank parts up to the checked level are written back as 0; deeper parts are left as typed.
    for (int part = 0; part < level; ++part) {
        if (isBlank(lines->value(row, accountColumns.at(part))))
            lines->setValue(row, accountColumns.at(part), 0);
    }
    for (int part = 0; part < 4; ++part) {
        const QString text = lines->value(row, accountColumns.at(part)).toString();
        // An integer part gives its value, a blank gives 0 and any other text gives -1. For
        // example, checking level 2 with L1 blank, L2 "7" and L3 "x" gives 0, 7, -1, 0.
        account.part[part] = sql::isInteger(text) ? text.trimmed().toLongLong() : (text.trimmed().isEmpty() ? 0 : -1);
    }
    accounts::CheckResult checked = accounts::checkParts(generalConnection(), account, level);
    // Only a complete account, at level 4, goes through the window's own rule and then the posting
    // check. A rule failure with no column is put on acd_L4.
    if (checked.ok && level == 4 && m_accountRule) {
        const LineCheck ruled = m_accountRule(account, row);
        if (!ruled.ok)
            return CellCheck::fail(ruled.message, ruled.column.isEmpty() ? accountColumns.last() : ruled.column);
    }
    if (checked.ok && level == 4)
        checked = accounts::checkPosting(generalConnection(), account);
    if (checked.ok)
        return CellCheck::pass();
    // The failed level is clamped to 1..level before choosing the column, e.g. level 3 with
    // stoppedAt 5 marks acd_L3, and stoppedAt 0 marks acd_L1.
    return CellCheck::fail(checked.message, accountColumns.at(qBound(1, checked.stoppedAt, level) - 1));
}

// ---------------------------------------------------------------- names

// The name of the deepest level the line's account names, once all four parts are there.
void VoucherWindow::refreshAccountNames(int row)
{
    AccountParts parts;
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        const QString text = lines->value(row, accountColumns.at(i)).toString();
        // Once a part is not an integer, that part and every later one stay 0 and no names are
        // looked up.
        complete = complete && sql::isInteger(text);
        parts.part[i] = complete ? text.trimmed().toLongLong() : 0;
    }
    const accounts::AccountNames names =
        complete ? accounts::deepestNames(generalConnection(), parts) : accounts::AccountNames{};
    // Written even when empty, so an account that no longer parses loses its old name.
    lines->setValue(row, QStringLiteral("acd_accarb"), names.arabic);
    lines->setValue(row, QStringLiteral("acd_acceng"), names.english);
}

// The name of what the entered account column names so far; kept when nothing is found.
void VoucherWindow::showAccountLabel(int row, int gridColumn)
{
    // A column outside the account parts gives indexOf -1, so level 0, and nothing is shown.
    const int level = accountColumns.indexOf(gridColumn >= 0 ? DBGrid1->gridColumn(gridColumn).name : QString()) + 1;
    if (level < 1 || row < 0 || row >= lines->rowCount())
        return;
    AccountParts parts;
    for (int i = 0; i < 4; ++i) {
        const QString text = lines->value(row, accountColumns.at(i)).toString();
        // Here a part that is not an integer counts as 0, where accountCheck uses -1.
        parts.part[i] = sql::isInteger(text) ? text.trimmed().toLongLong() : 0;
    }
    if (const std::optional<QString> name = accounts::partialName(generalConnection(), parts, level, isRightToLeft()))
        LabAcc->setText(*name);
}

// ---------------------------------------------------------------- totals

void VoucherWindow::dropUnfinishedLine(const QStringList& amountColumns)
{
    if (m_unfinishedLine < 0 || m_unfinishedLine >= lines->rowCount())
        return;
    // The unfinished line goes as soon as any listed column is blank; with debit and credit both
    // listed, one blank side is enough.
    for (const QString& column : amountColumns) {
        if (isBlank(lines->value(m_unfinishedLine, column))) {
            const int row = m_unfinishedLine;
            // The mark is cleared before the row is removed, so it never names a row that is gone.
            m_unfinishedLine = -1;
            lines->removeRows(row, 1);
            return;
        }
    }
}

void VoucherWindow::recomputeTotals(bool dropUnfinishedLine)
{
    if (dropUnfinishedLine)
        this->dropUnfinishedLine({QStringLiteral("acd_dr"), QStringLiteral("acd_cr")});
    m_debitTotal = Amount();
    m_creditTotal = Amount();
    for (int row = 0; row < lines->rowCount(); ++row) {
        Amount debit, credit;
        // Only amounts that amountOf accepts are added; any other value is left out of both
        // totals.
        if (lineChecks::amountOf(*lines, row, QStringLiteral("acd_dr"), &debit))
            m_debitTotal += debit;
        if (lineChecks::amountOf(*lines, row, QStringLiteral("acd_cr"), &credit))
            m_creditTotal += credit;
    }
    EditTotDr->setText(totalText(m_debitTotal));
    if (EditTotCr)
        EditTotCr->setText(totalText(m_creditTotal));
    const bool differ = m_debitTotal != m_creditTotal;
    const Amount difference =
        m_debitTotal > m_creditTotal ? m_debitTotal - m_creditTotal : m_creditTotal - m_debitTotal;
    // The difference is always positive: debit 100 and credit 80 show 20. When the totals are
    // equal, the box reads 0 and it and its caption are hidden.
    Edit6->setText(differ ? totalText(difference) : QStringLiteral("0"));
    Edit6->setVisible(differ);
    Label4->setVisible(differ);
}
