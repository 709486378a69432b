/*
 * Builds the machinery every child window shares. Each declared field is placed in a grid row,
 * recorded as a BoundField and wired to this window's event filter and to its textChanged and
 * textEdited handlers. Language switches exchange the texts and set each bound field's direction
 * again; the first show applies Arabic before FormShow runs. Typed keys and pasted text in digits
 * fields are checked against their accepted characters and digit limit, and a refused paste is
 * restored from the texts remember() keeps. Enter runs a field's check, then moves focus along an
 * explicit chain or to the next editable field of the active page.
 */
#include "FormWindow.h"

#include "Bilingual.h"
#include "Globals.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "Schema.h"
#include "UZNPGDate.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dynamic property names set on each edit; the digits checks read back the last three, so anything
// setting them by hand must use these same names.
const char* const ColumnProperty = "ImeName";
const char* const TagProperty = "Tag";
const char* const DigitsOnlyProperty = "digitsOnly";
const char* const AlsoAcceptedProperty = "alsoAccepted";
const char* const DigitLimitProperty = "digitLimit";

const QColor limeColour(0x00, 0xff, 0x00);
const QColor skyBlueColour(0xa6, 0xca, 0xf0);

// The array follows the order of FieldKind, so N (0) gives 'N' and D (5) gives 'D'; a kind added
// to the enum needs its letter here in the same place.
QString kindCode(FieldKind kind)
{
    static const char codes[] = {'N', 'A', 'E', 'B', 'C', 'D'};
    return QString(QLatin1Char(codes[int(kind)]));
}

// Kind N always takes digits only; any other kind does so only once setDigitsOnly marked it (a
// decimal field, a telephone number).
bool takesDigitsOnly(const QLineEdit* edit, const BoundField& field)
{
    return field.kind == FieldKind::N || edit->property(DigitsOnlyProperty).toBool();
}

// Every character a digit or one the field also takes (the dash of a telephone number).
bool acceptedDigits(const QLineEdit* edit, const QString& text)
{
    // With "-" also accepted, "12-3" passes and "12a" fails; an empty text passes, since no
    // character is refused.
    const QString also = edit->property(AlsoAcceptedProperty).toString();
    for (QChar c : text)
        if ((c < u'0' || c > u'9') && !also.contains(c))
            return false;
    return true;
}

// Pasted tabs, line breaks, escapes and the like never belong in a one-line field; format
// marks (right-to-left marks, joiners) and every printable character stay.
QString withoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    // Only the Cc category is dropped, so a tab or carriage return goes; right-to-left marks and
    // joiners are format characters (Cf) and are kept.
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            kept += c;
    return kept;
}

// A field's direction, and its text at the side the direction starts from: numbers in a
// right-to-left window sit at the right like everything else there.
void setFieldDirection(QLineEdit* edit, Qt::LayoutDirection direction)
{
    edit->setLayoutDirection(direction);
    // AlignAbsolute makes AlignRight mean the physical right edge, so it is not mirrored again by
    // the right-to-left direction.
    edit->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                       | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

} // namespace

QString FormWindow::nonNumericMessage()
{
    // One message carries both languages, the English and Arabic texts split by a carriage return.
    return QString::fromUtf8("non numeric \r غير رقمي");
}

// An empty text is false; "007" is true, while "1.5" and Arabic-Indic digits are false, because
// only ASCII 0-9 count.
bool FormWindow::isDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void FormWindow::paint(QWidget* widget, const QColor& colour)
{
    // Base colours an edit's text area and Window a plain widget's background; autofill makes the
    // widget draw that background itself.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

FormWindow::FormWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // A window keeps its own language: it must not follow the frame's direction later on.
    setLayoutDirection(Qt::LeftToRight);
    setBilingualText(this, englishCaption, arabicCaption);

    // The fields' grid sits in a host widget at the top and the stretch below keeps it there;
    // column 1, holding the edits, takes the spare width.
    m_windowLayout = new QVBoxLayout(this);
    m_windowLayout->setContentsMargins(6, 6, 6, 0);
    auto* fieldsHost = new QWidget(this);
    m_fieldsLayout = new QGridLayout(fieldsHost);
    m_fieldsLayout->setContentsMargins(12, 12, 12, 12);
    m_fieldsLayout->setHorizontalSpacing(10);
    m_fieldsLayout->setColumnStretch(1, 1);
    m_windowLayout->addWidget(fieldsHost);
    m_windowLayout->addStretch(1);
}

// ---------------------------------------------------------------- language

void FormWindow::SwitchCaptions()
{
    exchangeTexts(this);
    // Every descendant is visited, not only direct children, so labels inside pages and nested
    // layouts are switched too.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (const BoundField* field = fieldOf(edit)) {
                // A bound edit's text is data, never exchanged; its direction is set instead: kind
                // A right-to-left, E left-to-right, any other kind the window's new direction.
                setFieldDirection(edit, field->kind == FieldKind::A   ? Qt::RightToLeft
                                        : field->kind == FieldKind::E ? Qt::LeftToRight
                                                                      : layoutDirection());
            }
            // Any line edit, bound or not, skips the text exchange.
            continue;
        }
        exchangeTexts(control);
    }
    captionsSwitched();
}

void FormWindow::switchLanguage()
{
    // The direction flips before SwitchCaptions so that fields following the window pick up the
    // new direction.
    setLayoutDirection(isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
    SwitchCaptions();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show does the work below; showing a hidden window again changes nothing.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The constructor left the window left-to-right, so Arabic is applied here, the direction set
    // before the texts are exchanged.
    if (LanguageFlag == ArabicLanguage) {
        setLayoutDirection(Qt::RightToLeft);
        SwitchCaptions();
    }
    prepareFirstShow();
    guarded(this, [this] { FormShow(); });
}

// ---------------------------------------------------------------- fields

namespace {

// A text bound to a column holds no more than the column does, typed or pasted; a date is
// typed in the user's format and written converted, so its column's width is not the limit.
int textLimit(const FieldDeclaration& declared)
{
    // A width of 0 or less counts as unknown. Width 30 and maxLength 20 give 20; width 0 and
    // maxLength 10 give 10; both 0 give 0, no limit.
    const int width = declared.kind == FieldKind::D ? 0 : textColumnWidth(declared.column);
    if (width > 0 && declared.maxLength > 0)
        return qMin(width, declared.maxLength);
    return width > 0 ? width : declared.maxLength;
}

} // namespace

QLineEdit* FormWindow::addField(const FieldDeclaration& declared)
{
    // The label, the edit and its BoundField are made together; the edit's properties carry its
    // column, kind letter and tag for code that reads widgets only.
    auto* label = new QLabel(this);
    label->setObjectName(declared.name + QStringLiteral("Label"));
    setBilingualText(label, declared.english, declared.arabic);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(declared.name);
    edit->setProperty(ColumnProperty, declared.column);
    edit->setProperty(OtherTextProperty, kindCode(declared.kind));
    edit->setProperty(TagProperty, declared.tag);
    // A number field is not cut by the edit itself: a pasted number that is too long must be
    // refused, not shortened into another number.
    if (declared.kind == FieldKind::N)
        edit->setProperty(DigitLimitProperty, declared.maxLength);
    else if (const int limit = textLimit(declared); limit > 0)
        edit->setMaxLength(limit);
    // Only A and E fields get a fixed direction now; the others take the window's direction each
    // time they gain focus (fieldEntered).
    if (declared.kind == FieldKind::A)
        setFieldDirection(edit, Qt::RightToLeft);
    else if (declared.kind == FieldKind::E)
        setFieldDirection(edit, Qt::LeftToRight);
    // A sky-blue field is read-only, so moveOn skips it and OpenSearchDialog ignores it.
    if (declared.role == FieldRole::Lime)
        paint(edit, limeColour);
    else if (declared.role == FieldRole::SkyBlue) {
        paint(edit, skyBlueColour);
        edit->setReadOnly(true);
    }
    label->setBuddy(edit);
    // A sameRow field goes into columns 2 and 3 of the previous row without advancing; on the
    // first row (m_nextRow 0) it is placed as a new row instead.
    if (declared.sameRow && m_nextRow > 0) {
        m_fieldsLayout->addWidget(label, m_nextRow - 1, 2);
        m_fieldsLayout->addWidget(edit, m_nextRow - 1, 3);
    } else {
        m_fieldsLayout->addWidget(label, m_nextRow, 0);
        m_fieldsLayout->addWidget(edit, m_nextRow, 1);
        ++m_nextRow;
    }
    if (declared.hidden) {
        label->hide();
        edit->hide();
    }
    edit->installEventFilter(this);
    // textChanged fires on every change, setText included, so remember() always has the latest
    // text; textEdited fires only on the user's own changes, which fieldEdited checks.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { guarded(this, [&] { enterPressed(edit); }); });
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { remember(edit); });
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { fieldEdited(edit); });
    if (declared.maximumWidth > 0)
        edit->setMaximumWidth(declared.maximumWidth);
    BoundField field{edit, declared.column, declared.kind, declared.tag, declared.role, m_fieldPage};
    field.decimal = declared.decimal;
    // An amount field is already digits only as kind N; this marking adds the decimal point to
    // what it accepts.
    if (declared.decimal)
        setDigitsOnly(edit, QStringLiteral("."));
    field.hidden = declared.hidden;
    field.check = declared.check;
    field.pick = declared.pick;
    QList<QWidget*> beside;
    // The button focuses the edit first because OpenSearchDialog works on whichever field has the
    // focus.
    if (!declared.pickButton.isEmpty()) {
        auto* button = new QToolButton(this);
        button->setObjectName(declared.pickButton);
        button->setText(QStringLiteral("..."));
        connect(button, &QToolButton::clicked, this, [this, edit] {
            edit->setFocus();
            guarded(this, [this] { OpenSearchDialog(); });
        });
        field.pickButton = button;
        beside << button;
    }
    if (declared.beside)
        beside << declared.beside;
    // Needs the edit already placed in the current grid, whose cell the beside box then takes.
    if (!beside.isEmpty())
        placeBesideField(edit, beside);
    // Declaration order is kept, and moveOn follows it to find the next field.
    m_fields.append(field);
    return edit;
}

QLineEdit* FormWindow::addField(const QString& objectName, const QString& column, FieldKind kind, int tag,
                                FieldRole role, int maxLength, const QString& englishLabel, const QString& arabicLabel)
{
    // Members left unnamed keep the defaults of FieldDeclaration, so no check, pick, pick button
    // or decimal point.
    return addField(FieldDeclaration{.name = objectName,
                                     .column = column,
                                     .kind = kind,
                                     .tag = tag,
                                     .role = role,
                                     .maxLength = maxLength,
                                     .english = englishLabel,
                                     .arabic = arabicLabel});
}

QLabel* FormWindow::addLabel(const QString& objectName, const QString& englishText, const QString& arabicText, int tag)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    setBilingualText(label, englishText, arabicText);
    label->setProperty(TagProperty, tag);
    // A label added alone takes column 1 of a row of its own and advances the row count.
    m_fieldsLayout->addWidget(label, m_nextRow++, 1);
    return label;
}

void FormWindow::addRowWidget(QWidget* widget, int row, int column, int columnSpan)
{
    m_fieldsLayout->addWidget(widget, row, column, 1, columnSpan);
    // Keeps later fields from landing on the row just used; a row below the current count leaves
    // the count unchanged.
    m_nextRow = qMax(m_nextRow, row + 1);
}

void FormWindow::setFieldPage(QWidget* page, int index)
{
    // The grid being left keeps its next row, so returning to it with setFieldPage resumes below
    // its last field.
    m_rowsOfPage[m_fieldsLayout] = m_nextRow;
    auto* layout = qobject_cast<QGridLayout*>(page->layout());
    if (!layout) {
        layout = new QGridLayout(page);
        layout->setHorizontalSpacing(10);
        layout->setColumnStretch(1, 1);
    }
    m_fieldsLayout = layout;
    // An existing grid on the page is reused; a grid seen for the first time starts at row 0.
    m_nextRow = m_rowsOfPage.value(layout, 0);
    m_fieldPage = index;
}

QList<BoundField> FormWindow::activeFields() const
{
    QList<BoundField> fields;
    // Copies of the fields whose page equals the active page, in declaration order.
    for (const BoundField& field : m_fields)
        if (field.page == m_activePage)
            fields << field;
    return fields;
}

void FormWindow::placeBesideField(QLineEdit* edit, const QList<QWidget*>& widgets)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Only the edit's row and column are used; the box then takes that single cell.
    m_fieldsLayout->getItemPosition(m_fieldsLayout->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    m_fieldsLayout->removeWidget(edit);
    pair->addWidget(edit);
    for (QWidget* widget : widgets)
        pair->addWidget(widget);
    // The stretch keeps the edit and its companions packed together at the start of the cell.
    pair->addStretch(1);
    m_fieldsLayout->addLayout(pair, row, column);
}

const BoundField* FormWindow::fieldOf(const QLineEdit* edit) const
{
    // A linear search; the pointer it returns points into m_fields, so it can be invalidated when
    // a later addField appends and the list grows.
    for (const BoundField& field : m_fields)
        if (field.edit == edit)
            return &field;
    return nullptr;
}

QLineEdit* FormWindow::numberEdit() const
{
    // The first active field with tag 1, or null when the active page has none.
    for (const BoundField& field : activeFields())
        if (field.tag == 1)
            return field.edit;
    return nullptr;
}

void FormWindow::setDigitsOnly(QLineEdit* edit, const QString& alsoAccepted)
{
    edit->setProperty(DigitsOnlyProperty, true);
    edit->setProperty(AlsoAcceptedProperty, alsoAccepted);
}

BoundField* FormWindow::declaredField(const QLineEdit* edit)
{
    for (BoundField& field : m_fields)
        if (field.edit == edit)
            return &field;
    return nullptr;
}

void FormWindow::setCheck(QLineEdit* edit, std::function<bool()> check)
{
    // The edit must be a declared field: declaredField returns null for any other edit, and this
    // dereferences it.
    declaredField(edit)->check = std::move(check);
}

void FormWindow::setPick(QLineEdit* edit, std::function<void()> pick)
{
    declaredField(edit)->pick = std::move(pick);
}

void FormWindow::setEnterChain(const QList<QWidget*>& chain)
{
    // Consecutive pairs: for {a, b, null}, a leads to b and b to null, which ends the chain. Keys
    // are cast to QLineEdit, so only edits can be found by moveOn; a repeated edit keeps its last
    // successor.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        m_enterNext.insert(qobject_cast<QLineEdit*>(chain.at(i)), chain.at(i + 1));
}

// ---------------------------------------------------------------- keys, Enter, picks

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && (event->modifiers() & Qt::ControlModifier)) {
        // Accepted so the key goes no further up to the parent.
        event->accept();
        guarded(this, [this] { OpenSearchDialog(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::OpenSearchDialog()
{
    // Runs on the focused widget, so callers focus the field first.
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    const BoundField* field = edit ? fieldOf(edit) : nullptr;
    // Only a bound, lime and editable field opens a pick; anything else does nothing.
    if (!field || field->role != FieldRole::Lime || edit->isReadOnly())
        return;
    // What the pick writes into the field is the user's doing, as typing is.
    keepUntypedTexts();
    // A field's own pick first; a date field without one picks from the calendar.
    if (const std::function<void()> pick = field->pick)
        pick();
    else if (field->kind == FieldKind::D)
        openDateChooser(this, edit);
}

void FormWindow::enterPressed(QLineEdit* edit)
{
    const BoundField* field = fieldOf(edit);
    // A copy: the check may change the window's fields while it runs.
    if (const std::function<bool()> check = field ? field->check : nullptr; check && !check())
        return;
    // Reached only when the field has no check or its check passed.
    moveOn(edit);
}

void FormWindow::moveOn(QLineEdit* edit)
{
    // An explicit chain wins over declaration order.
    if (const auto next = m_enterNext.constFind(edit); next != m_enterNext.constEnd()) {
        if (*next)
            (*next)->setFocus();
        else
            entryChainEnded();
        return;
    }
    bool passed = false;
    for (const BoundField& field : activeFields()) {
        const QLineEdit* next = field.edit;
        // Hidden, disabled and read-only (sky-blue) fields are passed over. An edit missing from
        // the active page never sets `passed`, so that case ends the chain.
        if (passed && next->isVisibleTo(this) && next->isEnabled() && !next->isReadOnly()) {
            field.edit->setFocus();
            return;
        }
        passed = passed || field.edit == edit;
    }
    entryChainEnded();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const BoundField* field = edit ? fieldOf(edit) : nullptr;
    // Only bound edits are filtered; any other watched object gets the default handling.
    if (!field)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        fieldEntered(edit);
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key, so the edit never sees it.
        if (refuseTypedKey(edit, *field, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (field->role == FieldRole::Lime) {
            edit->setFocus();
            guarded(this, [this] { OpenSearchDialog(); });
            // Consumed, so the double-click does not also select a word.
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A digits field takes digits (and what it also accepts), Backspace and Enter; any other
// printable key shows the "non numeric" box. Digits beyond the field's width are dropped,
// as a full edit drops them.
bool FormWindow::refuseTypedKey(QLineEdit* edit, const BoundField& field, QKeyEvent* key)
{
    const QString text = key->text();
    // Backspace and Enter give an empty or control text and pass through, as do Ctrl combinations
    // such as paste; fieldEdited checks what a paste brings.
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (!takesDigitsOnly(edit, field) || !printable || (key->modifiers() & Qt::ControlModifier))
        return false;
    if (!acceptedDigits(edit, text)) {
        messages().information(this, nonNumericMessage());
        return true;
    }
    const int limit = edit->property(DigitLimitProperty).toInt();
    // The selection is replaced by what is typed. With limit 5, "1234" with "34" selected plus "9"
    // gives 4-2+1=3, taken; "12345" with no selection plus "9" gives 6 and is dropped without a
    // message.
    return limit > 0 && edit->text().size() - edit->selectedText().size() + text.size() > limit;
}

namespace {
// How many characters a digits field would not take (a stored telephone may hold blanks).
int refusedCharacters(const QLineEdit* edit, const QString& text)
{
    int refused = 0;
    for (QChar c : text)
        refused += acceptedDigits(edit, QString(c)) ? 0 : 1;
    return refused;
}
} // namespace

// What reaches a field other than by typing (a paste, a drop) gets the same checks. A refusal
// puts back the text the field held before this change, whatever it was.
void FormWindow::fieldEdited(QLineEdit* edit)
{
    // Whichever of textChanged and textEdited came first, this is the text before the edit.
    const QString before = m_textNow.value(edit) == edit->text() ? m_textBefore.value(edit) : m_textNow.value(edit);
    // The first user change after markUntyped records every field, this one with the text it held
    // before.
    keepUntypedTexts(edit, before);
    const QString cleaned = withoutControlCharacters(edit->text());
    if (cleaned != edit->text()) {
        // The cursor moves back by the number of characters removed: "ab\tc" with the cursor at 4
        // becomes "abc" with the cursor at 3. This setText raises textChanged, not textEdited.
        const int cursor = edit->cursorPosition() - (edit->text().size() - cleaned.size());
        edit->setText(cleaned);
        edit->setCursorPosition(qMax(0, cursor));
    }
    const BoundField* field = fieldOf(edit);
    if (!field || !takesDigitsOnly(edit, *field))
        return;
    // Counts are compared, not presence, so a stored telephone holding blanks stays editable; with
    // "12 34" (one refused) a paste making "12 34x" (two) is undone.
    if (refusedCharacters(edit, edit->text()) > refusedCharacters(edit, before)) {
        edit->setText(before);
        messages().information(this, nonNumericMessage());
        return;
    }
    const int limit = edit->property(DigitLimitProperty).toInt();
    // Only growth past the limit is refused: with limit 4, "123" pasted into "12345" goes back to
    // "123", while shortening a text already too long is allowed.
    if (limit > 0 && edit->text().size() > limit && edit->text().size() > before.size()) {
        edit->setText(before);
        numberTooLong(edit);
    }
}

void FormWindow::numberTooLong(QLineEdit* edit)
{
    Q_UNUSED(edit);
    // The default message; a window overrides numberTooLong to say something else.
    messages().information(this, QString::fromUtf8("Number too long \rالرقم أطول من المسموح"));
}

// ---------------------------------------------------------------- typed work

void FormWindow::markUntyped()
{
    // After this, the next user change takes a fresh record of all the fields.
    m_keepingUntyped = false;
    m_untypedTexts.clear();
}

void FormWindow::keepUntypedTexts(const QLineEdit* changed, const QString& before)
{
    // Only the first change after markUntyped records; later changes leave the record alone.
    if (m_keepingUntyped)
        return;
    m_keepingUntyped = true;
    for (const BoundField& field : m_fields)
        m_untypedTexts.insert(field.edit, field.edit == changed ? before : field.edit->text());
}

bool FormWindow::typedInto(const QLineEdit* edit) const
{
    // False until a change was recorded; blanks at either end are ignored, so "abc " against "abc"
    // counts as not typed. An edit missing from the record compares with an empty text.
    return m_keepingUntyped && m_untypedTexts.value(edit).trimmed() != edit->text().trimmed();
}

void FormWindow::remember(QLineEdit* edit)
{
    // Kept one change behind: when an edit arrives, this is the text it changed.
    m_textBefore[edit] = m_textNow.value(edit);
    m_textNow[edit] = edit->text();
}

void FormWindow::fieldEntered(QLineEdit* edit)
{
    const BoundField* field = fieldOf(edit);
    // The field is not null here, since only eventFilter calls this and it passes bound edits
    // only.
    switch (field->kind) {
    case FieldKind::A:
        setFieldDirection(edit, Qt::RightToLeft);
        keyboard::activate(keyboard::Layout::Arabic);
        break;
    case FieldKind::E:
        setFieldDirection(edit, Qt::LeftToRight);
        keyboard::activate(keyboard::Layout::English);
        break;
    // Kind B follows the window: right-to-left takes the Arabic layout, left-to-right the English
    // one. The other kinds, reached by default, leave the keyboard as it is.
    case FieldKind::B:
        setFieldDirection(edit, layoutDirection());
        keyboard::activate(isRightToLeft() ? keyboard::Layout::Arabic : keyboard::Layout::English);
        break;
    default:
        setFieldDirection(edit, layoutDirection());
        break;
    }
}
