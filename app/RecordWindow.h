#pragma once
// A form window that shows one record at a time: the toolbar with its keys and modes, the
// status panel, the statements of the bound fields, and one-row navigation over an order column.
#include "AuditTrail.h"
#include "FormWindow.h"
#include "RowStatements.h"
#include "Store.h"

#include <QStringList>

#include <memory>

class LineGrid;
class QToolButton;

class RecordWindow : public FormWindow {
    Q_OBJECT
public:
    static QString browseMode() { return QStringLiteral("Browse"); }
    static QString insertMode() { return QStringLiteral("Insert"); }
    static QString searchMode() { return QStringLiteral("Search"); }
    static QString resultMarker() { return QStringLiteral("Result"); }
    static QString editQuestion();
    static QString deleteQuestion();
    static QString cannotDeleteMessage();
    static QString recordGoneMessage();
    static QString recordChangedMessage();
    static QString readOnlyBookMessage();
    static QString saveChangesQuestion();

    RecordWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                 QWidget* parent = nullptr);
    ~RecordWindow() override;

    // ---- toolbar and status panel
    QToolButton *BitFirst, *BitPrev, *BitNext, *BitLast, *BitAdd, *BitOK, *BitEdit, *BitDel, *BitPrint, *BitCusPrn,
        *BitSearch, *BitResult, *BitSearchOut, *BitLang, *BitDoor;
    QLabel *StaticCur, *StaticTot, *TextStatus, *StaticStatus;
    QLineEdit* StaticSearch;
    QLabel* LabStatus;

    // ---- record state
    QStringList CurrentKeys; // 10 entries: 0 = key of the shown row, n = text of the edit with Tag n
    QString BaseSelect, StepSelect, CountAll, CountUpTo;

    QString mode() const { return m_mode; }
    bool browsingResult() const { return m_browsingResult; }
    int position() const { return m_position; }
    int total() const { return m_total; }
    void setPosition(int position);
    void setTotal(int total);
    void setBrowsingResult(bool result);

    void SetBrowseStateFirst();
    void SetBrowseStateLast();
    void SetInsertState();
    void SetSearchState();
    // Browse mode with the moves that the position allows at either end (after a jump).
    void SetBrowseStateAt();

    virtual void BitLangClick() { switchLanguage(); }

    // ---- typed work: what the user typed into the new record, or into the shown one, and did
    // not save. Nothing counts in search mode; on a shown record only what F8 writes counts.
    bool holdsTypedWork();
    // What is typed into the lines of `grid` counts too (a voucher's lines).
    void watchTypedLines(LineGrid* grid) { m_typedLines = grid; }
    // Before typed work would be lost (a move, closing the window, the program's end) asks
    // "Save changes?": Save runs the mode's own save (F7, or F8 on a shown record), Discard lets
    // the work go. True when the caller may go on: nothing typed, saved, or discarded.
    bool settleTypedWork();
    // Closes the window without asking (the program ends after every window was asked).
    void closeDroppingTypedWork();
    // F8's question, which a Save just answered to "Save changes?" has answered already.
    bool confirmEdit();

    // ---- binding
    void ShowCurrentRecord(); // from the data module's current record
    // The insert of the active page's bound fields; `fixedBlankColumns` come first, each
    // written as one blank (the columns a voucher window leaves empty).
    QString insertStatement(const QString& table, const QString& keyColumn, const QString& key,
                            const QString& valuesOpening = QStringLiteral(") values ("),
                            const QStringList& fixedBlankColumns = {}) const;
    QString updateStatement(const QString& table, const QString& keyColumn) const;
    QString searchCriteria(); // also remembers each edit's text for printing
    void forgetCriteria();
    static QString criterionOf(const QLineEdit* edit);
    // A number field's text as a literal: a whole number, or a plain decimal in a decimal
    // field; sql::NotANumber for anything else.
    static QString numberLiteral(const BoundField& field, const QString& text);
    void ClearFields();

    // ---- writes that check what the window showed
    // Runs `update` only while the shown record still exists and still holds what was shown;
    // otherwise says why, keeps what was typed, and returns false.
    // Each write appends its row to the audit trail in its transaction (auditedRecord()).
    bool updateShownRecord(const QString& table, const QString& update);
    // Runs `remove` (of the shown row of `table`) only while the shown record still exists;
    // otherwise says so and counts again.
    bool deleteShownRecord(const QString& table, const QString& remove);
    // Inserts a new row of `table` under `key` with its audit row, in one transaction.
    void insertRecord(const QString& table, const QString& key, const QString& insert);
    // What the audit trail calls the window's rows: master rows unless a window says otherwise.
    virtual audit::Record auditedRecord() const { return audit::Record::Master; }

    // ---- navigation by one-row selects over the order column
    void runSelect(const QString& statement); // into the data module's current record, then shown
    qint64 runCount(const QString& statement);
    virtual QString keyJoin() const; // " where ", or " and " while a search result is browsed
    void firstRecord();
    void previousRecord();
    void nextRecord();
    void lastRecord();
    void jumpToKey(const QString& typedNumber, int keyWidth);
    // Opens a list: counts it (an error there leaves the list empty and says why in an
    // information box), then shows its first record, or does what an empty list calls for.
    void openList(const QString& countAll, const QString& baseSelect);
    // Ctrl+F2: the typed criteria join the whole list's statements with `joiner`; without
    // criteria the whole list. An empty result stays in search mode.
    void applySearch(const QString& wholeCount, const QString& wholeSelect, const QString& joiner);
    // The filter a search result browses: the criteria themselves, unless a window wraps them.
    virtual QString resultFilter(const QString& criteria) const { return criteria; }
    // Ctrl+F3: forget the criteria and show the first record of the whole list, counted again.
    void leaveSearch(const QString& wholeCount, const QString& wholeSelect);
    // A new number: Max + 1 once the count has shown rows (Max over none is null), else "1".
    QString proposedNumber(const QString& countSql, const QString& maxSql);
    // After the shown record was deleted: the next one at the same position, the new last one,
    // or an empty list.
    void moveOnAfterDelete();
    // Shows the first record at or after `key` (or, backwards, the last at or before it); false
    // when the user chose to stay with what was typed into the shown one.
    bool jumpTo(const QString& key, bool backwards);
    // Runs a select that moves to another row, and keeps CountUpTo at that row; false when
    // the row was gone and the list was counted and shown again.
    bool selectStep(const QString& orderedSelect);
    // The order column's value of the shown record.
    QString shownOrderValue() const { return m_shownOrderValue; }

    // The window's own connection, made on first use: a save that writes a header and its lines
    // runs its transaction there, apart from the general connection's reads.
    Connection& ownConnection();

    // ---- commands, run by their button or key only while the button is enabled
    virtual void BitFirstClick() { firstRecord(); }
    virtual void BitPrevClick() { previousRecord(); }
    virtual void BitNextClick() { nextRecord(); }
    virtual void BitLastClick() { lastRecord(); }
    virtual void BitAddClick() {}
    virtual void BitOkClick() {}
    virtual void BitEditClick() {}
    virtual void BitDelClick() {}
    virtual void BitPrintClick() {}
    virtual void BitCusPrnClick() {}
    virtual void BitSearchClick() {}
    virtual void BitResultClick() {}
    virtual void BitSearchOutClick() {}
    virtual void BitDoorClick();

    void runCommand(QToolButton* button);
    bool refusedOnReadOnlyBook(QToolButton* pressed);

protected:
    // The key column that identifies the shown record.
    virtual QString keyColumn() const = 0;
    // The column the list is browsed in; the key column unless a window orders otherwise.
    virtual QString orderColumn() const { return keyColumn(); }
    void entryChainEnded() override { focusCompletingButton(); }
    void focusCompletingButton();
    // Runs after every record shown: what a window completes from it (names, checks).
    virtual void recordShown() {}
    // Whether F11 prints although its button stays disabled (the master windows).
    bool m_customPrintKeyAlwaysWorks = false;

    void setModeText(const QString& mode);
    // The shown record was deleted by another copy: says so and counts the list again.
    void recordGone();
    void listChangedElsewhere();
    // First found the list empty after counting it again: by default the window clears its
    // fields and waits for a new record.
    virtual void emptyListReached();

    void captionsSwitched() override;
    void prepareFirstShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Command;
    static const QList<Command>& commands();
    void buildToolbar();
    QToolButton* button(const Command& command) const;
    void applyModeTable(int modeColumn);
    QString valueLiteral(const BoundField& field) const;
    QList<sql::ColumnValue> boundValues(bool keysToo) const;
    QString orderedBy(bool descending = false) const;
    bool shownRecordUnchanged(const Record& stored) const;
    bool replacesShownRecord(const QToolButton* pressed) const;
    bool typedLines();

    QList<QToolButton*> m_buttons; // in the order of the command table
    QString m_mode;
    int m_position = 0;
    int m_total = 0;
    bool m_browsingResult = false;
    QString m_shownOrderValue;
    QHash<QString, QString> m_shownValues;
    std::unique_ptr<Connection> m_ownConnection; // the non-key bound columns as the record was shown
    LineGrid* m_typedLines = nullptr;
    bool m_savingTypedWork = false;
    bool m_droppingTypedWork = false;
};
