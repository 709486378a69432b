/*
 * Shows a window's detail lines as a table over a row set, displaying only the declared grid
 * columns in declared order and mapping grid columns to row set columns by the name of the current
 * direction. Keys pressed in the grid or in an open editor become a Move in moveOf and are carried
 * out by run, which leaves a line only through leaveLine, after every column check passes. A line
 * the grid appends stays untouched, tracked by a persistent index, until a printable key, a
 * committed non-blank text or setCell starts it. The delegate supplies editors, colours and the
 * key handover.
 */
#include "LineGrid.h"

#include "KeyboardLayouts.h"
#include "Messages.h"
#include "RowSet.h"
#include "Schema.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Background of pick columns; sky blue marks read-only ones, and pick wins when a column is both.
const QColor limeColour(0x00, 0xff, 0x00);
const QColor skyBlueColour(0xa6, 0xca, 0xf0);

} // namespace

// Paints the column looks, gives each kind its editor, and hands the grid's own keys over from
// an open editor once its text is in the row set, so that a check sees what was typed.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(LineGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // A line edit for every kind: the default editor of a stored number would be a spin box.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // Both patterns fully match an empty text or a lone minus, so those can be committed.
        // Numbers allow up to nine digits; amounts allow up to fourteen integer digits and four
        // decimals.
        static const QRegularExpression number(QStringLiteral("-?[0-9]{0,9}"));
        static const QRegularExpression amount(QStringLiteral("-?[0-9]{0,14}(\\.[0-9]{0,4})?"));
        // A model column that no grid column shows comes back as a default GridColumn, which is
        // Text.
        switch (columnOf(index).kind) {
        case ColumnKind::Number:
            editor->setValidator(new QRegularExpressionValidator(number, editor));
            break;
        case ColumnKind::Amount:
            editor->setValidator(new QRegularExpressionValidator(amount, editor));
            break;
        case ColumnKind::Text:
            // What the column holds, typed or pasted: a longer text would be refused by the store.
            if (const int width = textColumnWidth(m_grid->rowSet()->column(index.column()).name); width > 0)
                editor->setMaxLength(width);
            break;
        }
        return editor;
    }

    // A text pasted or typed into an untouched line starts it, whatever the key that brought it.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The base call writes the value first, so listeners to lineStarted already see it. A
        // blank or all-space text leaves the line untouched.
        QStyledItemDelegate::setModelData(editor, model, index);
        const auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && !line->text().trimmed().isEmpty() && m_grid->isUntouched(index.row()))
            m_grid->startLine(index.row());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const GridColumn& column = columnOf(index);
        // Text leads and numbers trail, so digits line up in either direction.
        option->displayAlignment =
            Qt::AlignVCenter | (column.kind == ColumnKind::Text ? Qt::AlignLeading : Qt::AlignTrailing);
        if (column.pick)
            option->backgroundBrush = limeColour;
        else if (column.readOnly)
            option->backgroundBrush = skyBlueColour;
        // Only the painted text is trimmed; the stored value keeps any padding.
        option->text = option->text.trimmed();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Move keys are consumed here and never reach the editor; keyFromEditor commits the
            // text before the move. Other keys only mark the line as started, then go on to the
            // editor.
            if (m_grid->moveOf(key) != LineGrid::Move::None) {
                m_grid->keyFromEditor(editor, key);
                return true;
            }
            m_grid->keyTyped(key);
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    const GridColumn& columnOf(const QModelIndex& index) const
    {
        // A shared default returned for undeclared model columns, so every caller gets a valid
        // reference.
        static const GridColumn undeclared;
        const int column = m_grid->gridColumnOfModel(index.column());
        return column < 0 ? undeclared : m_grid->gridColumn(column);
    }

    LineGrid* m_grid;
};

LineGrid::LineGrid(QWidget* parent) : QTableView(parent)
{
    // The delegate is parented to the grid, which deletes it.
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key opens an editor, and keyPressEvent has already passed that key to keyTyped, so the
    // first typed character starts an untouched line.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked);
    verticalHeader()->hide();
}

void LineGrid::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    arrangeColumns();
}

void LineGrid::setRowSet(RowSet* rows)
{
    // Drops the old row set's connections so its signals no longer reach this grid.
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    setModel(rows);
    // Edits raise amountsChanged only when they touch an amount column; removals and resets always
    // raise it.
    connect(rows, &QAbstractItemModel::dataChanged, this, &LineGrid::watchAmounts);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &LineGrid::amountsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, &LineGrid::amountsChanged);
    arrangeColumns();
}

// ---- columns

int LineGrid::gridColumnOf(const QString& name) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        // Either name is accepted, ignoring case, so a check may name its focus column in either
        // language. The first declared match wins.
        if (m_columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0
            || (!m_columns.at(c).arabicName.isEmpty()
                && m_columns.at(c).arabicName.compare(name, Qt::CaseInsensitive) == 0))
            return c;
    }
    return -1;
}

int LineGrid::modelColumn(int gridColumn) const
{
    if (!m_rows || gridColumn < 0 || gridColumn >= m_columns.size())
        return -1;
    const GridColumn& column = m_columns.at(gridColumn);
    // The Arabic name is used only in a right-to-left view and only when it is given; otherwise
    // the English name is used in both directions.
    const bool arabic = isRightToLeft() && !column.arabicName.isEmpty();
    return m_rows->columnOf(arabic ? column.arabicName : column.name);
}

// A linear search through modelColumn; it returns -1 for a model column no declared column shows.
int LineGrid::gridColumnOfModel(int modelColumn) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (this->modelColumn(c) == modelColumn)
            return c;
    }
    return -1;
}

// Only the declared columns show, in declared order, with the titles and names of the direction;
// the header's sections are moved, so the row set keeps its own column order.
void LineGrid::arrangeColumns()
{
    if (!m_rows)
        return;
    QHeaderView* header = horizontalHeader();
    // Everything is hidden first, so any row set column that no grid column names stays hidden.
    for (int c = 0; c < m_rows->columnCount(); ++c)
        setColumnHidden(c, true);
    for (int c = 0; c < m_columns.size(); ++c) {
        const int logical = modelColumn(c);
        if (logical < 0)
            continue;
        // Moving in declared order places each column after those already placed. For example, a
        // column at logical 4 moved to visual 0 pushes the rest one to the right, then the second
        // declared column goes to 1.
        header->moveSection(header->visualIndex(logical), c);
        setColumnHidden(logical, false);
        setColumnWidth(logical, m_columns.at(c).width);
        m_rows->setHeaderData(logical, Qt::Horizontal,
                              isRightToLeft() ? m_columns.at(c).arabic : m_columns.at(c).english);
    }
}

void LineGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The position is saved as row and grid column because the direction change may switch
        // which model column a grid column shows. After rearranging, it is restored on the model
        // column of the new direction.
        const int row = currentLine();
        const int column = currentGridColumn();
        arrangeColumns();
        if (row >= 0 && column >= 0)
            selectionModel()->setCurrentIndex(model()->index(row, modelColumn(column)),
                                              QItemSelectionModel::ClearAndSelect);
    }
}

bool LineGrid::isAmountColumn(int modelColumn) const
{
    const int column = gridColumnOfModel(modelColumn);
    return column >= 0 && m_columns.at(column).kind == ColumnKind::Amount;
}

void LineGrid::watchAmounts(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // At most one amountsChanged is emitted per change, however many amount columns it spans.
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        if (isAmountColumn(c)) {
            emit amountsChanged();
            return;
        }
    }
}

// ---- cells

int LineGrid::currentLine() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int LineGrid::currentGridColumn() const
{
    // This is also -1 when the current model column is not declared.
    return currentIndex().isValid() ? gridColumnOfModel(currentIndex().column()) : -1;
}

void LineGrid::focusCell(int row, int gridColumn)
{
    const QModelIndex index = model()->index(row, modelColumn(gridColumn));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    setFocus();
}

QVariant LineGrid::cell(int row, const QString& column) const
{
    return m_rows->value(row, column);
}

void LineGrid::setCell(int row, const QString& column, const QVariant& value)
{
    // A pick counts as typing: writing into an untouched line starts it.
    m_rows->setValue(row, column, value);
    if (isUntouched(row))
        startLine(row);
}

int LineGrid::editableAfter(int gridColumn) const
{
    // Scans from the next column on, so editableAfter(-1) gives the first editable column.
    for (int c = gridColumn + 1; c < m_columns.size(); ++c) {
        if (!m_columns.at(c).readOnly)
            return c;
    }
    return -1;
}

int LineGrid::editableBefore(int gridColumn) const
{
    for (int c = gridColumn - 1; c >= 0; --c) {
        if (!m_columns.at(c).readOnly)
            return c;
    }
    return -1;
}

int LineGrid::appendLine()
{
    const int row = m_rows->appendRow();
    // Kept as a persistent index so it follows its row when earlier lines are removed. Only the
    // newest appended line can be untouched.
    m_untouchedLine = m_rows->index(row, 0);
    emit lineAdded(row);
    return row;
}

bool LineGrid::isUntouched(int row) const
{
    // Removing the row invalidates the persistent index, and then no row counts as untouched.
    return m_untouchedLine.isValid() && m_untouchedLine.row() == row;
}

void LineGrid::startLine(int row)
{
    // Cleared first, so lineStarted is emitted once per line however many keys follow.
    m_untouchedLine = QPersistentModelIndex();
    emit lineStarted(row);
}

void LineGrid::keyTyped(const QKeyEvent* event)
{
    const QString text = event->text();
    // Control, Alt or Meta chords are shortcuts, not typing, and keys with no text, such as a bare
    // modifier, do not count either.
    const bool printable = !text.isEmpty() && text.front().isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && isUntouched(currentLine()))
        startLine(currentLine());
}

void LineGrid::enterLines()
{
    // A first line in an empty grid is started at once, unlike lines appended by moving past the
    // end.
    if (m_rows->rowCount() == 0)
        startLine(appendLine());
    // Without a current cell, row 0 is used.
    focusCell(std::max(currentLine(), 0), editableAfter(-1));
}

// ---- checks

bool LineGrid::checkCell(int row, int gridColumn)
{
    const GridColumn& column = m_columns.at(gridColumn);
    // A column without a check always passes.
    if (!column.check)
        return true;
    const CellCheck result = column.check(row);
    if (result.ok)
        return true;
    // An empty message means the check has already shown its own box.
    if (!result.message.isEmpty())
        messages().information(window(), result.message);
    const int named = gridColumnOf(result.focusColumn);
    // Focus goes to the named column if it is declared, otherwise to the checked column.
    focusCell(row, named >= 0 ? named : gridColumn);
    return false;
}

bool LineGrid::checkLine(int row)
{
    for (int c = 0; c < m_columns.size(); ++c) {
        // Stops at the first failure, whose checkCell has already moved the focus.
        if (!checkCell(row, c))
            return false;
    }
    return true;
}

// ---- keys

LineGrid::Move LineGrid::moveOf(const QKeyEvent* event) const
{
    // The keypad flag is dropped so keypad Enter and arrows act like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    // The arrow that points to the next column: Right, or Left in a right-to-left grid.
    const int forwardArrow = isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    const int backwardArrow = isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return ctrl ? Move::Complete : plain ? Move::Enter : Move::None;
    if (key == Qt::Key_F5)
        return ctrl ? Move::Pick : Move::None;
    if (key == Qt::Key_Tab && plain)
        return Move::Tab;
    // Backtab arrives with Shift held, so it is matched before the plain-only test; Tab with
    // modifiers falls through to None.
    if (key == Qt::Key_Backtab)
        return Move::Backtab;
    if (ctrl && (key == Qt::Key_End || key == Qt::Key_Down))
        return Move::Forward;
    if (ctrl && (key == Qt::Key_Home || key == Qt::Key_Up))
        return Move::Backward;
    if (!plain)
        return Move::None;
    if (key == Qt::Key_Down)
        return Move::Down;
    if (key == Qt::Key_Up)
        return Move::Up;
    if (key == forwardArrow)
        return state() == EditingState ? Move::None : Move::Forward;
    if (key == backwardArrow)
        return state() == EditingState ? Move::None : Move::Backward;
    return Move::None;
}

void LineGrid::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event))
        return;
    // A key the hook let through that opens the cell's editor with it.
    keyTyped(event);
    QTableView::keyPressEvent(event);
}

bool LineGrid::handleKey(QKeyEvent* event)
{
    // The hook goes first and can swallow any key, including Enter and the arrows.
    if (m_keyHook && m_keyHook(event))
        return true;
    const Move move = moveOf(event);
    if (move == Move::None || !m_rows)
        return false;
    event->accept();
    // With no current cell, any move key only enters the lines.
    if (!currentIndex().isValid()) {
        enterLines();
        return true;
    }
    run(move);
    return true;
}

void LineGrid::keyFromEditor(QWidget* editor, QKeyEvent* event)
{
    // The typed text reaches the row set before any check or move reads it.
    commitData(editor);
    // The editor is closed before handleKey, so the move starts from a grid with no open editor
    // and the checks read the committed value.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    handleKey(event);
}

void LineGrid::commitEditing()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void LineGrid::run(Move move)
{
    const int row = currentLine();
    const int column = currentGridColumn();
    // Forward and Backward step through every declared column, read-only or not; Tab, Backtab and
    // Enter skip read-only ones.
    const int last = int(m_columns.size()) - 1;
    switch (move) {
    case Move::Forward:
        // Forward past the last column leaves for the next line's first column; Backward past the
        // first goes to the previous line in the same column.
        column < last ? focusCell(row, column + 1) : leaveLine(row + 1, 0);
        break;
    case Move::Backward:
        column > 0 ? focusCell(row, column - 1) : leaveLine(row - 1, column);
        break;
    case Move::Up:
        // An untouched line is left without checks, and Down from it never appends a line.
        isUntouched(row) ? leaveUntouchedLine(row - 1, column) : leaveLine(row - 1, column);
        break;
    case Move::Down:
        isUntouched(row) ? leaveUntouchedLine(row + 1, column) : leaveLine(row + 1, column);
        break;
    case Move::Enter:
        // Enter moves on only after the current column's check passes. Tab skips that check, but
        // leaving the line still checks every column.
        if (!checkCell(row, column))
            break;
        [[fallthrough]];
    case Move::Tab:
        // For example, with editable columns 1 and 3 out of 0 to 3, Tab in column 3 leaves for the
        // next line at column 1.
        editableAfter(column) >= 0 ? focusCell(row, editableAfter(column)) : leaveLine(row + 1, editableAfter(-1));
        break;
    case Move::Backtab:
        editableBefore(column) >= 0 ? focusCell(row, editableBefore(column))
                                    : leaveLine(row - 1, editableBefore(last + 1));
        break;
    case Move::Pick:
        // Ctrl+F5 in a column that is not a pick column is ignored.
        if (m_columns.at(column).pick)
            emit pickRequested(row, column);
        break;
    case Move::Complete:
        emit completeRequested();
        break;
    case Move::None:
        break;
    }
}

// The user stays on a line until it passes its checks; moving down from the last line starts
// a new one.
void LineGrid::leaveLine(int toRow, int toColumn)
{
    const int row = currentLine();
    // Going above the first line does nothing, not even the checks. A failed check keeps the user
    // on the line, focused where checkCell put them.
    if (toRow < 0 || !checkLine(row))
        return;
    emit lineLeft(row);
    // Past the last row, a new untouched line is appended and focused.
    if (toRow >= m_rows->rowCount())
        toRow = appendLine();
    focusCell(toRow, toColumn);
}

void LineGrid::leaveUntouchedLine(int toRow, int toColumn)
{
    // A target outside the rows does nothing, so Down from a last untouched line adds no line.
    if (toRow >= 0 && toRow < m_rows->rowCount())
        focusCell(toRow, toColumn);
}

// ---- mouse

void LineGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    const int row = currentLine();
    // A click on another line first checks the current one, and a failure swallows the click.
    // Clicks within the same line, outside any cell, or from an untouched line go through
    // unchecked.
    if (target.isValid() && row >= 0 && target.row() != row && !isUntouched(row) && !checkLine(row))
        return;
    QTableView::mousePressEvent(event);
}

void LineGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    const int column = target.isValid() ? gridColumnOfModel(target.column()) : -1;
    // A double-click on a pick cell raises the pick instead of opening an editor.
    if (column >= 0 && m_columns.at(column).pick) {
        focusCell(target.row(), column);
        emit pickRequested(target.row(), column);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

bool LineGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const int column = gridColumnOfModel(index.column());
    // Read-only and undeclared columns never open an editor, whatever the trigger.
    if (column < 0 || m_columns.at(column).readOnly)
        return false;
    return QTableView::edit(index, trigger, event);
}

void LineGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // Every cell entered switches the keyboard to the layout of the grid's direction.
    keyboard::activate(isRightToLeft() ? keyboard::Layout::Arabic : keyboard::Layout::English);
    // The grid column is -1 when the current model column is not declared.
    emit cellEntered(current.row(), gridColumnOfModel(current.column()));
}
