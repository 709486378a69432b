#pragma once
// The grid in which a window's detail lines are typed: declared columns over a row set, mirrored
// with its window, a check per column that keeps the user on a wrong cell, picks into a cell,
// and the keys of a line grid (Enter chain, leaving a line only when it passes its checks).
#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>

class RowSet;

enum class ColumnKind { Number, Amount, Text };

// What a column check found: ok, or the message to show and the column to put the user on.
struct CellCheck {
    bool ok = true;
    QString message{};     // shown in an information box; empty when the check showed its own
    QString focusColumn{}; // empty: the checked column

    static CellCheck pass() { return {}; }
    static CellCheck fail(const QString& message, const QString& focusColumn = {})
    {
        return {.ok = false, .message = message, .focusColumn = focusColumn};
    }
};

struct GridColumn {
    QString name{};       // the row set column shown
    QString arabicName{}; // shown instead in a right-to-left window (a name in each language)
    QString english{};
    QString arabic{};
    ColumnKind kind = ColumnKind::Text;
    int width = 60;
    bool readOnly = false;                     // sky blue; the Enter chain passes it by
    bool pick = false;                         // lime; Ctrl+F5 or a double-click raises pickRequested
    std::function<CellCheck(int row)> check{}; // Enter in the column, and leaving the line
};

class LineGrid : public QTableView {
    Q_OBJECT
public:
    explicit LineGrid(QWidget* parent = nullptr);
    using QTableView::edit;

    void setColumns(const QList<GridColumn>& columns);
    void setRowSet(RowSet* rows);
    RowSet* rowSet() const { return m_rows; }

    int gridColumnCount() const { return int(m_columns.size()); }
    const GridColumn& gridColumn(int index) const { return m_columns.at(index); }
    int gridColumnOf(const QString& name) const; // by either name; -1 when not declared
    int modelColumn(int gridColumn) const;       // the row set column it shows in this direction

    int currentLine() const; // -1 without a current cell
    int currentGridColumn() const;
    // Makes the cell current and gives the grid the focus. Goes through the selection model:
    // selectRow does nothing in a right-to-left view.
    void focusCell(int row, int gridColumn);
    QVariant cell(int row, const QString& column) const;
    void setCell(int row, const QString& column, const QVariant& value); // what a pick writes

    // Entering the grid: the first editable column of the current line, or of a new line when
    // there is none (that line counts as started).
    void enterLines();
    // A line the grid appended is untouched until the user types into it: Up, Down and a click
    // leave it without its checks.
    bool isUntouched(int row) const;
    // Runs the column's check; on a failure shows its message, focuses the column it names and
    // returns false.
    bool checkCell(int row, int gridColumn);
    // Every column's check in declared order, stopping at the first failure.
    bool checkLine(int row);
    // Puts what is typed into an open cell editor into the row set and closes the editor (a
    // window's save reads the lines while the user may still be typing in one).
    void commitEditing();
    // Runs before the grid's own key handling; returning true consumes the key.
    void setKeyHook(std::function<bool(QKeyEvent*)> hook) { m_keyHook = std::move(hook); }

signals:
    void pickRequested(int row, int gridColumn);
    void amountsChanged();     // an amount was edited, a line removed, the lines reloaded
    void completeRequested();  // Ctrl+Enter: on to the button that saves
    void lineAdded(int row);   // a new line the grid appended, untouched so far
    void lineStarted(int row); // the first key typed (or value picked) into it: the window numbers it
    void lineLeft(int row);    // after the line passed its checks
    void cellEntered(int row, int gridColumn);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

private:
    friend class GridDelegate;
    enum class Move { None, Forward, Backward, Up, Down, Enter, Tab, Backtab, Pick, Complete };

    Move moveOf(const QKeyEvent* event) const;
    bool handleKey(QKeyEvent* event);
    void run(Move move);
    void keyFromEditor(QWidget* editor, QKeyEvent* event);
    void arrangeColumns();
    void leaveLine(int toRow, int toColumn);
    int appendLine();
    void startLine(int row);
    // A printable key typed on the current line, in the grid or in a cell's editor.
    void keyTyped(const QKeyEvent* event);
    // Up or Down (or a click) off an untouched line: no checks, and no new line below it.
    void leaveUntouchedLine(int toRow, int toColumn);
    int editableAfter(int gridColumn) const; // -1 when none
    int editableBefore(int gridColumn) const;
    int gridColumnOfModel(int modelColumn) const;
    bool isAmountColumn(int modelColumn) const;
    void watchAmounts(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    QList<GridColumn> m_columns;
    RowSet* m_rows = nullptr;
    std::function<bool(QKeyEvent*)> m_keyHook;
    QPersistentModelIndex m_untouchedLine; // follows its row when lines above it go
};
