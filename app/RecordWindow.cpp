/*
 * Builds the shared frame of a record window: a toolbar of fifteen commands driven by one table, a
 * status panel showing position, total and mode, and the binding between edit fields and the
 * current row of the shared data set. Every click, key or Enter on a button goes through
 * runCommand, which refuses writes on a read-only book and settles typed work before running the
 * handler guarded. The mode table decides which buttons each state enables. ShowCurrentRecord
 * fills the fields and records the keys and the baseline for checked writes. boundValues,
 * insertStatement, updateStatement and searchCriteria turn the fields back into SQL.
 */
#include "RecordWindow.h"

#include "Bilingual.h"
#include "Dates.h"
#include "Globals.h"
#include "Messages.h"
#include "RowStatements.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Dynamic property names: labels whose Tag is 1 are emptied by ClearFields, and criterion holds
// each field's text from the last search.
const char* const TagProperty = "Tag";
const char* const CriterionProperty = "criterion";

// Background of the position, total and mode panels.
const QColor skyBlueColour(0xa6, 0xca, 0xf0);

// Any mode other than insert or search is shown as Preview, the browse mode.
QString modeName(const QString& mode, bool arabic)
{
    if (mode == RecordWindow::insertMode())
        return arabic ? QString::fromUtf8("إضافة") : QStringLiteral("Add");
    if (mode == RecordWindow::searchMode())
        return arabic ? QString::fromUtf8("بحث") : QStringLiteral("Search");
    return arabic ? QString::fromUtf8("معاينة") : QStringLiteral("Preview");
}

// What a mode does to a button: on, off, left as it is, or on unless the list is at that end.
enum class Enable { On, Off, Keep, NotAtFirst, NotAtLast };
// The columns of the mode table: browse at the first record, browse after stepping forward,
// insert, search.
enum ModeColumn { BrowseFirst, BrowseLast, Insert, Search, BrowseAt };

} // namespace

// One toolbar command: its button, key and handler, and what each mode does to it.
struct RecordWindow::Command {
    // A pointer to the member holding this command's button, so the one static table reaches each
    // window's own buttons.
    QToolButton* RecordWindow::*button;
    const char* name;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap glyph;
    Qt::Key key;
    // A key matches only with the Ctrl state given here, so F2 and Ctrl-F2 run different commands.
    bool control;
    void (RecordWindow::*run)();
    // Indexed by BrowseFirst, BrowseLast, Insert and Search. BrowseAt has no column of its own and
    // is derived in applyModeTable.
    Enable modes[4];
};

const QList<RecordWindow::Command>& RecordWindow::commands()
{
    using E = Enable;
    using R = RecordWindow;
    // Built once and shared by every window. Its order is the toolbar's order from the start of
    // the row, and the order in which keys are matched.
    static const QList<Command> table = {
        {&R::BitFirst,
         "BitFirst",
         "F2",
         "First Record - السجل الاول",
         QStyle::SP_MediaSkipBackward,
         Qt::Key_F2,
         false,
         &R::BitFirstClick,
         {E::NotAtFirst, E::On, E::Off, E::Off}},
        {&R::BitPrev,
         "BitPrev",
         "F3",
         "Prevoius Record - السجل السابق",
         QStyle::SP_MediaSeekBackward,
         Qt::Key_F3,
         false,
         &R::BitPrevClick,
         {E::NotAtFirst, E::On, E::Off, E::Off}},
        {&R::BitNext,
         "BitNext",
         "F4",
         "Next Record - السجل التالي",
         QStyle::SP_MediaSeekForward,
         Qt::Key_F4,
         false,
         &R::BitNextClick,
         {E::On, E::NotAtLast, E::Off, E::Off}},
        {&R::BitLast,
         "BitLast",
         "F5",
         "Last Record - السجل الاخير",
         QStyle::SP_MediaSkipForward,
         Qt::Key_F5,
         false,
         &R::BitLastClick,
         {E::On, E::NotAtLast, E::Off, E::Off}},
        {&R::BitAdd,
         "BitAdd",
         "F6",
         "Insert - إضافة",
         QStyle::SP_FileIcon,
         Qt::Key_F6,
         false,
         &R::BitAddClick,
         {E::On, E::On, E::On, E::Off}},
        {&R::BitOK,
         "BitOK",
         "F7",
         "Save - حفظ",
         QStyle::SP_DialogSaveButton,
         Qt::Key_F7,
         false,
         &R::BitOkClick,
         {E::Off, E::Keep, E::On, E::Off}},
        {&R::BitEdit,
         "BitEdit",
         "F8",
         "Edit - تعديل",
         QStyle::SP_FileDialogDetailedView,
         Qt::Key_F8,
         false,
         &R::BitEditClick,
         {E::On, E::On, E::Off, E::Off}},
        {&R::BitDel,
         "BitDel",
         "F9",
         "Delete - حذف",
         QStyle::SP_TrashIcon,
         Qt::Key_F9,
         false,
         &R::BitDelClick,
         {E::On, E::On, E::Off, E::Off}},
        {&R::BitPrint,
         "BitPrint",
         "F10",
         "Print - طباعة",
         QStyle::SP_FileDialogListView,
         Qt::Key_F10,
         false,
         &R::BitPrintClick,
         {E::On, E::On, E::Off, E::Off}},
        {&R::BitCusPrn,
         "BitCusPrn",
         "F11",
         "Custom Print - طباعة خاصة",
         QStyle::SP_FileDialogInfoView,
         Qt::Key_F11,
         false,
         &R::BitCusPrnClick,
         {E::Keep, E::Keep, E::Keep, E::Keep}},
        {&R::BitSearch,
         "BitSearch",
         "Ctrl-F1",
         "Search - البحث",
         QStyle::SP_FileDialogContentsView,
         Qt::Key_F1,
         true,
         &R::BitSearchClick,
         {E::On, E::On, E::Off, E::Off}},
        {&R::BitResult,
         "BitResult",
         "Ctrl-F2",
         "Search Result - نتائج البحث",
         QStyle::SP_DialogApplyButton,
         Qt::Key_F2,
         true,
         &R::BitResultClick,
         {E::Keep, E::Keep, E::Keep, E::On}},
        {&R::BitSearchOut,
         "BitSearchOut",
         "Ctrl-F3",
         "Search Out - الغاء البحث",
         QStyle::SP_DialogCancelButton,
         Qt::Key_F3,
         true,
         &R::BitSearchOutClick,
         {E::On, E::On, E::On, E::On}},
        {&R::BitLang,
         "BitLang",
         "F12",
         "Change Language - تغير اللغة",
         QStyle::SP_BrowserReload,
         Qt::Key_F12,
         false,
         &R::BitLangClick,
         {E::On, E::On, E::On, E::On}},
        {&R::BitDoor,
         "BitDoor",
         "Ctrl-F4",
         "Exit - خروج",
         QStyle::SP_DialogCloseButton,
         Qt::Key_F4,
         true,
         &R::BitDoorClick,
         {E::On, E::On, E::On, E::On}},
    };
    return table;
}

QString RecordWindow::editQuestion()
{
    return QString::fromUtf8("Edit ? \rتعديل ؟");
}

QString RecordWindow::deleteQuestion()
{
    return QString::fromUtf8("Delete ? \rحذف ؟");
}

QString RecordWindow::cannotDeleteMessage()
{
    return QString::fromUtf8("Can't delete has transaction \rلا يمكن إلغاءه لوجود حركة");
}

QString RecordWindow::readOnlyBookMessage()
{
    return QString::fromUtf8("This book is open for reading only: nothing can be added, changed or deleted \r"
                             "هذا الدفتر مفتوح للقراءة فقط: لا يمكن الإضافة أو التعديل أو الحذف");
}

// A book opened for reading takes no new, changed or deleted record: the key that would start
// one says so at once, before anything is typed that could not be kept.
bool RecordWindow::refusedOnReadOnlyBook(QToolButton* pressed)
{
    // Only Add, Save, Edit and Delete count as writes. Without a data module the book is not
    // treated as read-only.
    const bool writes = pressed == BitAdd || pressed == BitOK || pressed == BitEdit || pressed == BitDel;
    if (!writes || !ZNPDataModule || !ZNPDataModule->ADOConnectionGen1.isReadOnly())
        return false;
    messages().information(this, readOnlyBookMessage());
    return true;
}

QString RecordWindow::recordGoneMessage()
{
    return QString::fromUtf8("Record not found, it was deleted by another user \rالسجل غير موجود، حذفه مستخدم آخر");
}

QString RecordWindow::recordChangedMessage()
{
    return QString::fromUtf8(
        "Another user changed this record after it was shown; nothing was saved. Show the stored record? "
        "\rعدّل مستخدم آخر هذا السجل بعد عرضه ولم يحفظ شيء. هل تريد عرض السجل المحفوظ؟");
}

RecordWindow::RecordWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                           QWidget* parent)
    : FormWindow(objectName, englishCaption, arabicCaption, parent)
{
    // Ten key slots: slot 0 holds the record's key column, and slots 1 to 9 hold the fields tagged
    // with that number; ShowCurrentRecord ignores higher tags.
    for (int i = 0; i < 10; ++i)
        CurrentKeys << QString();
    buildToolbar();
    LabStatus = new QLabel(this);
    LabStatus->setObjectName(QStringLiteral("LabStatus"));
    // Tag 1 makes ClearFields empty this status line too.
    LabStatus->setProperty(TagProperty, 1);
    LabStatus->setMinimumHeight(22);
    LabStatus->setStyleSheet(QStringLiteral("background: #008080; color: yellow; font-weight: bold; padding: 2px;"));
    // The toolbar is inserted at index 0, so it sits above this label.
    windowLayout()->addWidget(LabStatus);
}

RecordWindow::~RecordWindow() = default;

Connection& RecordWindow::ownConnection()
{
    // Created on first use with a name unique to this window, so windows never share one named
    // connection.
    if (!m_ownConnection) {
        m_ownConnection =
            std::make_unique<Connection>(objectName() + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_ownConnection->setConnectionText(ConnectionText);
    }
    return *m_ownConnection;
}

// ---------------------------------------------------------------- toolbar and status panel

namespace {

QLabel* statusText(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(48);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, skyBlueColour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

void RecordWindow::buildToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setStyleSheet(QStringLiteral(
        "QToolButton { background: white; border: 1px solid #7f9db9; border-radius: 6px; padding: 2px 4px; }"
        "QToolButton:hover { background: #3d8ee6; color: white; }"
        "QToolButton:pressed { background: lime; color: black; }"
        "QToolButton:disabled { background: #d4d4d4; color: #8a8a8a; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    for (const Command& command : commands()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(command.name));
        button->setText(QLatin1String(command.caption));
        button->setToolTip(QString::fromUtf8(command.hint));
        button->setIcon(style()->standardIcon(command.glyph));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(Qt::StrongFocus);
        // Wide enough for its key ("Ctrl-F1") in the toolbar's own font.
        button->setMinimumWidth(qMax(46, button->fontMetrics().horizontalAdvance(button->text()) + 14));
        // Clicks, keys and Enter all end in runCommand, so the enabled and read-only checks apply
        // to each way in.
        connect(button, &QToolButton::clicked, this, [this, button] { runCommand(button); });
        // Lets eventFilter turn Enter on a focused button into a press.
        button->installEventFilter(this);
        // Stores the button in this window's member named by the table, for example BitFirst.
        this->*command.button = button;
        m_buttons << button;
        row->addWidget(button);
    }
    row->addStretch(1);

    StaticCur = statusText(bar, "StaticCur");
    StaticTot = statusText(bar, "StaticTot");
    TextStatus = statusText(bar, "TextStatus");
    TextStatus->setLayoutDirection(Qt::LeftToRight);
    TextStatus->setMinimumWidth(70);
    QFont bold = TextStatus->font();
    bold.setBold(true);
    TextStatus->setFont(bold);
    // The mode and the search-result marker are also kept in these hidden widgets; the visible
    // mode text is TextStatus.
    StaticStatus = new QLabel(bar);
    StaticStatus->setObjectName(QStringLiteral("StaticStatus"));
    StaticStatus->hide();
    StaticSearch = new QLineEdit(bar);
    StaticSearch->setObjectName(QStringLiteral("StaticSearch"));
    StaticSearch->setReadOnly(true);
    StaticSearch->hide();
    row->addWidget(StaticCur);
    row->addWidget(StaticTot);
    row->addWidget(TextStatus);
    // Goes through the setters so the panels show 0 before any list is opened.
    setPosition(0);
    setTotal(0);
    setModeText(browseMode());
    windowLayout()->insertWidget(0, bar);
}

QToolButton* RecordWindow::button(const Command& command) const
{
    return this->*command.button;
}

void RecordWindow::setPosition(int position)
{
    m_position = position;
    StaticCur->setText(QString::number(position));
}

void RecordWindow::setTotal(int total)
{
    m_total = total;
    StaticTot->setText(QString::number(total));
}

void RecordWindow::setBrowsingResult(bool result)
{
    m_browsingResult = result;
    StaticSearch->setText(result ? resultMarker() : QString());
}

void RecordWindow::setModeText(const QString& mode)
{
    m_mode = mode;
    StaticStatus->setText(mode);
    TextStatus->setText(modeName(mode, isRightToLeft()));
}

void RecordWindow::applyModeTable(int modeColumn)
{
    // The counted position decides the ends: at 1 of 1, or 0 of 0, both are true and BrowseAt
    // switches off all four moves.
    const bool atFirst = position() <= 1;
    const bool atLast = position() >= total();
    for (const Command& command : commands()) {
        // BrowseAt starts from the first-record column, then uses NotAtLast for each command whose
        // BrowseLast entry is NotAtLast, which are Next and Last. So each move works unless the
        // list ends that way.
        Enable enable = command.modes[modeColumn == BrowseAt ? BrowseFirst : modeColumn];
        // At any place of the list: each move is allowed unless the list ends that way.
        if (modeColumn == BrowseAt && command.modes[BrowseLast] == Enable::NotAtLast)
            enable = Enable::NotAtLast;
        switch (enable) {
        case Enable::On:
            button(command)->setEnabled(true);
            break;
        case Enable::Off:
            button(command)->setEnabled(false);
            break;
        case Enable::NotAtFirst:
            button(command)->setEnabled(!atFirst);
            break;
        case Enable::NotAtLast:
            button(command)->setEnabled(!atLast);
            break;
        // The button keeps whatever state an earlier step gave it.
        case Enable::Keep:
            break;
        }
    }
    // BrowseFirst, BrowseLast and BrowseAt all show the browse mode.
    setModeText(modeColumn == Insert ? insertMode() : modeColumn == Search ? searchMode() : browseMode());
}

void RecordWindow::SetBrowseStateFirst()
{
    applyModeTable(BrowseFirst);
}

void RecordWindow::SetBrowseStateLast()
{
    applyModeTable(BrowseLast);
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::SetBrowseStateAt()
{
    applyModeTable(BrowseAt);
}

void RecordWindow::SetInsertState()
{
    applyModeTable(Insert);
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::SetSearchState()
{
    applyModeTable(Search);
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::captionsSwitched()
{
    // After a language switch only the mode text is redrawn; the mode itself stays.
    TextStatus->setText(modeName(mode(), isRightToLeft()));
}

void RecordWindow::prepareFirstShow()
{
    // Custom print starts disabled; runCommand still runs it by key while
    // m_customPrintKeyAlwaysWorks is set.
    BitCusPrn->setEnabled(false);
}

// ---------------------------------------------------------------- commands and keys

void RecordWindow::runCommand(QToolButton* pressed)
{
    // Print, and custom print when that flag is set, run even while disabled; any other disabled
    // command is ignored.
    const bool printKey = pressed == BitPrint || (pressed == BitCusPrn && m_customPrintKeyAlwaysWorks);
    if (!pressed->isEnabled() && !printKey)
        return;
    if (refusedOnReadOnlyBook(pressed))
        return;
    // The moves, Add and the three search commands would replace the shown record, so unsaved work
    // is settled first, and Cancel stops the command.
    if (replacesShownRecord(pressed) && !settleTypedWork())
        return;
    for (const Command& command : commands())
        if (button(command) == pressed)
            guarded(this, [&] { (this->*command.run)(); });
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl is checked: Shift+F2 matches F2 just as plain F2 does.
    const bool control = event->modifiers() & Qt::ControlModifier;
    for (const Command& command : commands()) {
        if (command.key == event->key() && command.control == control) {
            event->accept();
            runCommand(button(command));
            return;
        }
    }
    // Keys no command claims go on to the base window.
    FormWindow::keyPressEvent(event);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a focused toolbar button presses it.
    if (event->type() == QEvent::KeyPress) {
        auto* pressed = qobject_cast<QToolButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only this window's own toolbar buttons are handled. The key press is consumed, so the
        // button does not handle it again.
        if (pressed && m_buttons.contains(pressed) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            runCommand(pressed);
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void RecordWindow::BitDoorClick()
{
    // Inside an MDI area the frame is closed, which removes the sub-window along with this widget.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void RecordWindow::focusCompletingButton()
{
    // Focus goes to the button that completes the current mode: Save, Search Result or Edit.
    if (mode() == insertMode())
        BitOK->setFocus();
    else if (mode() == searchMode())
        BitResult->setFocus();
    else
        BitEdit->setFocus();
}

// ---------------------------------------------------------------- binding

void RecordWindow::ShowCurrentRecord()
{
    const DataSet& row = ZNPDataModule->ADODataSetGen1;
    // The baseline is cleared first, so only this row's columns remain in it.
    markUntyped();
    m_shownValues.clear();
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        const QString value = row.fieldByName(field.column).toString().trimmed();
        // An empty stored date is shown as one space; any other date is converted from SQL text to
        // display form.
        if (field.kind == FieldKind::D)
            field.edit->setText(value.isEmpty() ? QStringLiteral(" ") : dates::toDisplay(dates::fromSqlText(value)));
        else
            field.edit->setText(value);
        // Fields tagged 1 to 9 keep their shown text as keys. Untagged fields add the trimmed
        // stored value to the checked-write baseline. Other tags are in neither.
        if (field.tag > 0 && field.tag < CurrentKeys.size())
            CurrentKeys[field.tag] = field.edit->text();
        else if (field.tag == 0)
            m_shownValues.insert(field.column, value);
    }
    // The key and the order value come from the row itself, even when no field shows those
    // columns; the navigation steps from m_shownOrderValue.
    CurrentKeys[0] = row.fieldByName(keyColumn()).toString().trimmed();
    m_shownOrderValue = row.fieldByName(orderColumn()).toString().trimmed();
    recordShown();
}

QString RecordWindow::valueLiteral(const BoundField& field) const
{
    const QString text = field.edit->text();
    switch (field.kind) {
    case FieldKind::N:
        return sql::integer(text);
    case FieldKind::D: {
        // A blank date is written as a single-space literal, matching how ShowCurrentRecord shows
        // one. A date that cannot be read throws, and the statement is not built.
        if (text.trimmed().isEmpty())
            return QStringLiteral("' '");
        const QDate date = dates::fromDisplay(text);
        if (!date.isValid())
            throw std::runtime_error(QStringLiteral("'%1' is not a valid date.").arg(text.trimmed()).toStdString());
        return sql::date(date);
    }
    default:
        return sql::text(text);
    }
}

QList<sql::ColumnValue> RecordWindow::boundValues(bool keysToo) const
{
    QList<sql::ColumnValue> values;
    for (const BoundField& field : activeFields())
        if (!field.column.isEmpty() && (keysToo || field.tag == 0))
            values.append({field.column, valueLiteral(field), field.kind == FieldKind::N});
    return values;
}

QString RecordWindow::insertStatement(const QString& table, const QString& keyColumn, const QString& key,
                                      const QString& valuesOpening, const QStringList& fixedBlankColumns) const
{
    // An insert writes key fields too, with the key passed separately for keyColumn.
    return sql::insertRow(table, fixedBlankColumns, keyColumn, key, boundValues(true), valuesOpening);
}

QString RecordWindow::updateStatement(const QString& table, const QString& keyColumn) const
{
    // Key fields are never updated.
    return sql::updateRow(table, boundValues(false), keyColumn, CurrentKeys[0]);
}

QString RecordWindow::searchCriteria()
{
    QStringList criteria;
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        // Every field's trimmed text is remembered as its criterion even when empty, so
        // criterionOf reflects the last search for each column.
        const QString text = field.edit->text().trimmed();
        field.edit->setProperty(CriterionProperty, text);
        if (text.isEmpty())
            continue;
        // Number fields must match exactly; others match by containment, so 12 in a name field
        // finds any name holding 12. No filled field gives an empty string, which applySearch
        // treats as no search.
        criteria << (field.kind == FieldKind::N ? field.column + QStringLiteral(" = ") + numberLiteral(field, text)
                                                : field.column + QStringLiteral(" like ") + sql::likeContains(text));
    }
    return criteria.join(QStringLiteral(" and "));
}

void RecordWindow::forgetCriteria()
{
    // Covers all bound fields, not only the active ones.
    for (const BoundField& field : boundFields())
        field.edit->setProperty(CriterionProperty, QString());
}

QString RecordWindow::numberLiteral(const BoundField& field, const QString& text)
{
    // Decimal fields take an amount literal; the others take an integer literal.
    return field.decimal ? sql::amount(text) : sql::integer(text);
}

QString RecordWindow::criterionOf(const QLineEdit* edit)
{
    return edit->property(CriterionProperty).toString();
}

void RecordWindow::ClearFields()
{
    markUntyped();
    for (const BoundField& field : boundFields()) {
        field.edit->clear();
        // Sky-blue fields become read-only and all others editable, whatever they were before.
        field.edit->setReadOnly(field.role == FieldRole::SkyBlue);
    }
    // Labels tagged 1, including the status label, are emptied.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property(TagProperty).toInt() == 1)
            label->clear();
    if (numberEdit())
        numberEdit()->setFocus();
}
