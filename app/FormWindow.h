#pragma once
// What every child window shares, with or without a record toolbar: the captions in two
// languages and the mirrored layout, declared fields with their colours and key filters, the
// Enter chain, the keyboard layout per field, and the pick dialogs of lime fields.
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// What an edit holds, and so how it is written into a statement.
enum class FieldKind { N, A, E, B, C, D };
enum class FieldRole { Plain, Lime, SkyBlue }; // lime: opens a pick dialog; sky blue: display only

// One field as a window declares it; unnamed values keep their defaults.
struct FieldDeclaration {
    QString name;   // the edit's object name (Edit1 ...)
    QString column; // empty: not bound to a column
    FieldKind kind = FieldKind::C;
    bool decimal = false; // kind N holding an amount: takes a decimal point, and is no whole number
    int tag = 0;          // n > 0: key field, its shown text kept in CurrentKeys[n]
    FieldRole role = FieldRole::Plain;
    int maxLength = 0;         // 0: no limit
    QString english, arabic;   // the label's two texts
    QString pickButton;        // object name of a small button beside it that opens its pick dialog
    bool hidden = false;       // bound, but never shown (a key kept for the statements)
    QWidget* beside = nullptr; // shown right after the field (and its pick button): a name label
    int maximumWidth = 0;      // 0: as wide as the layout makes it
    bool sameRow = false;      // label and field follow the previous field on its row (a to-field)
    // Enter in the field runs its check first: a refusal has said why, and the focus stays.
    std::function<bool()> check{};
    // A lime field's pick dialog (Ctrl+F5, a double-click, its button); a date field without
    // one picks from the calendar.
    std::function<void()> pick{};
};

struct BoundField {
    QLineEdit* edit;
    QString column;
    FieldKind kind;
    int tag;
    FieldRole role;
    int page = 0; // the page of fields it sits on (a window with one page has page 0)
    QToolButton* pickButton = nullptr;
    bool decimal = false;
    bool hidden = false; // never shown, so never typed into
    std::function<bool()> check;
    std::function<void()> pick;
};

class FormWindow : public QWidget {
    Q_OBJECT
public:
    static QString nonNumericMessage();
    static bool isDigitsOnly(const QString& text); // one or more of 0-9 and nothing else

    FormWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
               QWidget* parent = nullptr);

    // ---- language
    bool isRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
    void SwitchCaptions();
    void switchLanguage(); // this window only: flip the direction and the texts

    // ---- fields
    QLineEdit* addField(const FieldDeclaration& declared);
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
    // Puts small widgets right beside a field (the pick button of a lime field).
    void placeBesideField(QLineEdit* edit, const QList<QWidget*>& widgets);
    const QList<BoundField>& boundFields() const { return m_fields; }
    const BoundField* fieldOf(const QLineEdit* edit) const;
    virtual QLineEdit* numberEdit() const; // the bound edit with Tag 1 (of the active page)
    // Besides number fields, a text field that takes digits only (a telephone number).
    static void setDigitsOnly(QLineEdit* edit, const QString& alsoAccepted = QString());
    // The check and pick of a field a base built, declared by the window that knows them.
    void setCheck(QLineEdit* edit, std::function<bool()> check);
    void setPick(QLineEdit* edit, std::function<void()> pick);
    // Enter in each of `chain` but the last, once its check passed, moves on to the widget
    // after it (a field, the lines); a null last widget ends the Enter chain there. Fields
    // named in no chain move on to the next field declared.
    void setEnterChain(const QList<QWidget*>& chain);

    // ---- pick dialogs: Ctrl+F5, a double-click on a lime edit or its small button
    void OpenSearchDialog();

    // Runs once, when the window is first shown in its language.
    virtual void FormShow() {}

    // ---- typed work: the fields' texts as the window itself put them there, kept from the
    // user's first change after markUntyped() (a default or a shown record is no typing)
    void markUntyped();
    // Whether the user changed the edit's text (blanks at either end aside) since markUntyped().
    bool typedInto(const QLineEdit* edit) const;

protected:
    // Enter in a field: its check, then the widget its Enter chain names, else the next visible,
    // enabled and editable field of the active page; after the last one, entryChainEnded().
    void enterPressed(QLineEdit* edit);
    virtual void entryChainEnded() {}
    // A number pasted longer than its field allows was refused and the field restored: what
    // the window says about it.
    virtual void numberTooLong(QLineEdit* edit);
    // After the texts were exchanged: what a window shows in the language it now has.
    virtual void captionsSwitched() {}
    // Before FormShow on the first show (a record window disables its custom print).
    virtual void prepareFirstShow() {}
    // Keeps every field's text as it is now, unless kept already since markUntyped(); the user's
    // change to `changed` (which held `before`) is what calls it.
    void keepUntypedTexts(const QLineEdit* changed = nullptr, const QString& before = QString());

    QVBoxLayout* windowLayout() const { return m_windowLayout; }
    QGridLayout* fieldsLayout() const { return m_fieldsLayout; }
    static void paint(QWidget* widget, const QColor& colour);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoundField* declaredField(const QLineEdit* edit);
    void moveOn(QLineEdit* edit);
    void fieldEntered(QLineEdit* edit);
    bool refuseTypedKey(QLineEdit* edit, const BoundField& field, QKeyEvent* key);
    void fieldEdited(QLineEdit* edit);
    void remember(QLineEdit* edit);

    QList<BoundField> m_fields;
    QVBoxLayout* m_windowLayout = nullptr;
    QGridLayout* m_fieldsLayout = nullptr;
    int m_nextRow = 0;
    int m_fieldPage = 0;
    int m_activePage = 0;
    QHash<QGridLayout*, int> m_rowsOfPage;
    QHash<const QLineEdit*, QWidget*> m_enterNext;            // from setEnterChain; null: the chain ends
    QHash<const QLineEdit*, QString> m_textNow, m_textBefore; // each field's text, and before its last change
    QHash<const QLineEdit*, QString> m_untypedTexts;          // kept by keepUntypedTexts()
    bool m_keepingUntyped = false;
    bool m_shownOnce = false;
};
