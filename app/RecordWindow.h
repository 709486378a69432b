#pragma once
// The kit every record window is built from: bilingual captions and mirroring, bound fields,
// the toolbar with its keys and modes, the status panel, and one-row navigation over a key.
#include "Store.h"

#include <QLineEdit>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// What an edit holds, and so how it is written into a statement.
enum class FieldKind { N, A, E, B, C, D };
enum class FieldRole { Plain, Lime, SkyBlue };   // lime: opens a pick dialog; sky blue: display only

struct BoundField {
    QLineEdit* edit;
    QString column;     // empty: not bound to a column
    FieldKind kind;
    int tag;            // n > 0: key field, its shown text kept in CurrentKeys[n]
    FieldRole role;
    int page = 0;       // the page of fields it sits on (a window with one page has page 0)
};

class RecordWindow : public QWidget {
    Q_OBJECT
public:
    static QString browseMode() { return QStringLiteral("Browse"); }
    static QString insertMode() { return QStringLiteral("Insert"); }
    static QString searchMode() { return QStringLiteral("Search"); }
    static QString resultMarker() { return QStringLiteral("Result"); }
    static QString nonNumericMessage();
    static bool isDigitsOnly(const QString& text);   // one or more of 0-9 and nothing else
    static QString editQuestion();
    static QString deleteQuestion();
    static QString cannotDeleteMessage();

    RecordWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                 QWidget* parent = nullptr);

    // ---- toolbar and status panel
    QToolButton *BitFirst, *BitPrev, *BitNext, *BitLast, *BitAdd, *BitOK, *BitEdit, *BitDel, *BitPrint, *BitCusPrn,
        *BitSearch, *BitResult, *BitSearchOut, *BitLang, *BitDoor;
    QLabel *StaticCur, *StaticTot, *TextStatus, *StaticStatus;
    QLineEdit* StaticSearch;
    QLabel* LabStatus;

    // ---- record state
    QStringList CurrentKeys;   // 10 entries: 0 = key of the shown row, n = text of the edit with Tag n
    QString BaseSelect, StepSelect, CountAll, CountUpTo;

    QString mode() const;
    bool browsingResult() const;
    int position() const;
    int total() const;
    void setPosition(int position);
    void setTotal(int total);

    void SetBrowseStateFirst();
    void SetBrowseStateLast();
    void SetInsertState();
    void SetSearchState();

    // ---- language
    bool isRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
    void SwitchCaptions();
    virtual void BitLangClick();

    // ---- field binding
    QLineEdit* addField(const QString& objectName, const QString& column, FieldKind kind, int tag, FieldRole role,
                        int maxLength, const QString& englishLabel, const QString& arabicLabel);
    QLabel* addLabel(const QString& objectName, const QString& englishText, const QString& arabicText, int tag = 0);
    // Fields declared after this go onto `page` (a widget of the window's own layout) as
    // field page `index`; only the active page's fields are bound.
    void setFieldPage(QWidget* page, int index);
    void setActivePage(int index) { m_activePage = index; }
    int activePage() const { return m_activePage; }
    QList<BoundField> activeFields() const;
    // A line of its own under the fields (a display label, a button beside a field ...).
    void addRowWidget(QWidget* widget, int row, int column, int columnSpan = 1);
    // Puts a small button right beside a field (the pick button of a lime field).
    void placeBesideField(QLineEdit* edit, const QList<QWidget*>& widgets);
    const QList<BoundField>& boundFields() const { return m_fields; }
    const BoundField* fieldOf(const QLineEdit* edit) const;
    virtual QLineEdit* numberEdit() const;  // the bound edit with Tag 1 (of the active page)
    // Besides number fields, a text field that takes digits only (a telephone number).
    static void setDigitsOnly(QLineEdit* edit, const QString& alsoAccepted = QString());

    void ShowCurrentRecord();               // from the data module's current record
    QString insertStatement(const QString& table, const QString& keyColumn, const QString& key,
                            const QString& valuesOpening = QStringLiteral(") values (")) const;
    QString updateStatement(const QString& table, const QString& keyColumn) const;
    QString searchCriteria();               // also remembers each edit's text for printing
    void forgetCriteria();
    static QString criterionOf(const QLineEdit* edit);
    void ClearFields();

    // ---- navigation by one-row selects over the key column
    void runSelect(const QString& statement);   // into the data module's current record, then shown
    qint64 runCount(const QString& statement);
    virtual QString keyJoin() const;            // " where ", or " and " while a search result is browsed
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
    // Ctrl+F3: forget the criteria and show the first record of the whole list, counted again.
    void leaveSearch(const QString& wholeCount, const QString& wholeSelect);
    // A new number: Max + 1 once the count has shown rows (Max over none is null), else "1".
    QString proposedNumber(const QString& countSql, const QString& maxSql);
    // After the shown record was deleted: the next one at the same position, the new last one,
    // or an empty list.
    void moveOnAfterDelete();
    // Shows the first record at or after `key` (or, backwards, the last at or before it).
    void jumpTo(const QString& key, bool backwards);
    // Runs a select that moves to another row, and keeps CountUpTo at that row.
    void selectStep(const QString& orderedSelect);

    // ---- commands, run by their button or key only while the button is enabled
    virtual void FormShow() {}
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
    // Ctrl+F5, a double-click on a lime edit or its small button: the pick dialog for `edit`.
    virtual void openPickDialog(QLineEdit* edit) { Q_UNUSED(edit); }
    void OpenSearchDialog();

    void runCommand(QToolButton* button);

protected:
    // The key column and table that navigation steps over.
    virtual QString keyColumn() const = 0;
    // Enter in a bound edit: by default the next field, and after the last one the button
    // that completes the current mode.
    virtual void enterPressed(QLineEdit* edit);
    void focusCompletingButton();
    // Runs after every record shown: what a window completes from it (names, checks).
    virtual void recordShown() {}
    // Whether F11 prints although its button stays disabled (the master windows).
    bool m_customPrintKeyAlwaysWorks = false;

    QGridLayout* fieldsLayout() const { return m_fieldsLayout; }
    void setModeText(const QString& mode);
    // First found the list empty after counting it again: by default the window clears its
    // fields and waits for a new record.
    virtual void emptyListReached();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QVBoxLayout* layout);
    QToolButton* addButton(const char* name, const QString& caption, const QString& hint, int glyph);
    void fieldEntered(QLineEdit* edit);
    QString valueLiteral(const BoundField& field) const;
    void setKeyButtons(bool first, bool previous, bool next, bool last);

    QList<BoundField> m_fields;
    QGridLayout* m_fieldsLayout = nullptr;
    int m_nextRow = 0;
    int m_fieldPage = 0;
    int m_activePage = 0;
    QHash<QGridLayout*, int> m_rowsOfPage;
    bool m_shownOnce = false;
};
