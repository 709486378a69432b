#include "RecordWindow.h"

#include "Bilingual.h"
#include "Dates.h"
#include "Globals.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"
#include "UZNPGDate.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const ColumnProperty = "ImeName";
const char* const TagProperty = "Tag";
const char* const CriterionProperty = "criterion";
const char* const DigitsOnlyProperty = "digitsOnly";

const QColor limeColour(0x00, 0xff, 0x00);
const QColor skyBlueColour(0xa6, 0xca, 0xf0);

QString kindCode(FieldKind kind)
{
    static const char codes[] = {'N', 'A', 'E', 'B', 'C', 'D'};
    return QString(QLatin1Char(codes[int(kind)]));
}

QString modeName(const QString& mode, bool arabic)
{
    if (mode == RecordWindow::insertMode())
        return arabic ? QString::fromUtf8("إضافة") : QStringLiteral("Add");
    if (mode == RecordWindow::searchMode())
        return arabic ? QString::fromUtf8("بحث") : QStringLiteral("Search");
    return arabic ? QString::fromUtf8("معاينة") : QStringLiteral("Preview");
}

void paint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* statusText(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(48);
    paint(label, skyBlueColour);
    return label;
}


} // namespace

QString RecordWindow::nonNumericMessage()
{
    return QString::fromUtf8("non numeric \r غير رقمي");
}

bool RecordWindow::isDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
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

RecordWindow::RecordWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // A window keeps its own language: it must not follow the frame's direction later on.
    setLayoutDirection(Qt::LeftToRight);
    setBilingualText(this, englishCaption, arabicCaption);
    for (int i = 0; i < 10; ++i)
        CurrentKeys << QString();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    buildToolbar(layout);
    auto* fieldsHost = new QWidget(this);
    m_fieldsLayout = new QGridLayout(fieldsHost);
    m_fieldsLayout->setContentsMargins(12, 12, 12, 12);
    m_fieldsLayout->setHorizontalSpacing(10);
    m_fieldsLayout->setColumnStretch(1, 1);
    layout->addWidget(fieldsHost);
    layout->addStretch(1);
    LabStatus = new QLabel(this);
    LabStatus->setObjectName(QStringLiteral("LabStatus"));
    LabStatus->setProperty(TagProperty, 1);
    LabStatus->setMinimumHeight(22);
    LabStatus->setStyleSheet(QStringLiteral("background: #008080; color: yellow; font-weight: bold; padding: 2px;"));
    layout->addWidget(LabStatus);
}

// ---------------------------------------------------------------- toolbar and status panel

QToolButton* RecordWindow::addButton(const char* name, const QString& caption, const QString& hint, int glyph)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(glyph)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumWidth(46);
    connect(button, &QToolButton::clicked, this, [this, button] { runCommand(button); });
    button->installEventFilter(this);
    return button;
}

void RecordWindow::buildToolbar(QVBoxLayout* layout)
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
    BitFirst = addButton("BitFirst", QStringLiteral("F2"), QString::fromUtf8("First Record - السجل الاول"), QStyle::SP_MediaSkipBackward);
    BitPrev = addButton("BitPrev", QStringLiteral("F3"), QString::fromUtf8("Prevoius Record - السجل السابق"), QStyle::SP_MediaSeekBackward);
    BitNext = addButton("BitNext", QStringLiteral("F4"), QString::fromUtf8("Next Record - السجل التالي"), QStyle::SP_MediaSeekForward);
    BitLast = addButton("BitLast", QStringLiteral("F5"), QString::fromUtf8("Last Record - السجل الاخير"), QStyle::SP_MediaSkipForward);
    BitAdd = addButton("BitAdd", QStringLiteral("F6"), QString::fromUtf8("Insert - إضافة"), QStyle::SP_FileIcon);
    BitOK = addButton("BitOK", QStringLiteral("F7"), QString::fromUtf8("Save - حفظ"), QStyle::SP_DialogSaveButton);
    BitEdit = addButton("BitEdit", QStringLiteral("F8"), QString::fromUtf8("Edit - تعديل"), QStyle::SP_FileDialogDetailedView);
    BitDel = addButton("BitDel", QStringLiteral("F9"), QString::fromUtf8("Delete - حذف"), QStyle::SP_TrashIcon);
    BitPrint = addButton("BitPrint", QStringLiteral("F10"), QString::fromUtf8("Print - طباعة"), QStyle::SP_FileDialogListView);
    BitCusPrn = addButton("BitCusPrn", QStringLiteral("F11"), QString::fromUtf8("Custom Print - طباعة خاصة"), QStyle::SP_FileDialogInfoView);
    BitSearch = addButton("BitSearch", QStringLiteral("Ctrl-F1"), QString::fromUtf8("Search - البحث"), QStyle::SP_FileDialogContentsView);
    BitResult = addButton("BitResult", QStringLiteral("Ctrl-F2"), QString::fromUtf8("Search Result - نتائج البحث"), QStyle::SP_DialogApplyButton);
    BitSearchOut = addButton("BitSearchOut", QStringLiteral("Ctrl-F3"), QString::fromUtf8("Search Out - الغاء البحث"), QStyle::SP_DialogCancelButton);
    BitLang = addButton("BitLang", QStringLiteral("F12"), QString::fromUtf8("Change Language - تغير اللغة"), QStyle::SP_BrowserReload);
    BitDoor = addButton("BitDoor", QStringLiteral("Ctrl-F4"), QString::fromUtf8("Exit - خروج"), QStyle::SP_DialogCloseButton);
    for (QToolButton* button : {BitFirst, BitPrev, BitNext, BitLast, BitAdd, BitOK, BitEdit, BitDel, BitPrint, BitCusPrn,
                                BitSearch, BitResult, BitSearchOut, BitLang, BitDoor})
        row->addWidget(button);
    row->addStretch(1);

    StaticCur = statusText(bar, "StaticCur");
    StaticTot = statusText(bar, "StaticTot");
    TextStatus = statusText(bar, "TextStatus");
    TextStatus->setLayoutDirection(Qt::LeftToRight);
    TextStatus->setMinimumWidth(70);
    QFont bold = TextStatus->font();
    bold.setBold(true);
    TextStatus->setFont(bold);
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
    StaticCur->setText(QStringLiteral("0"));
    StaticTot->setText(QStringLiteral("0"));
    setModeText(browseMode());
    layout->addWidget(bar);
}

QString RecordWindow::mode() const
{
    return StaticStatus->text();
}

bool RecordWindow::browsingResult() const
{
    return StaticSearch->text() == resultMarker();
}

int RecordWindow::position() const
{
    return StaticCur->text().toInt();
}

int RecordWindow::total() const
{
    return StaticTot->text().toInt();
}

void RecordWindow::setPosition(int position)
{
    StaticCur->setText(QString::number(position));
}

void RecordWindow::setTotal(int total)
{
    StaticTot->setText(QString::number(total));
}

void RecordWindow::setModeText(const QString& mode)
{
    StaticStatus->setText(mode);
    TextStatus->setText(modeName(mode, isRightToLeft()));
}

void RecordWindow::setKeyButtons(bool first, bool previous, bool next, bool last)
{
    BitFirst->setEnabled(first);
    BitPrev->setEnabled(previous);
    BitNext->setEnabled(next);
    BitLast->setEnabled(last);
}

void RecordWindow::SetBrowseStateFirst()
{
    for (QToolButton* button : {BitAdd, BitEdit, BitDel, BitPrint, BitSearch, BitSearchOut})
        button->setEnabled(true);
    BitOK->setEnabled(false);
    const bool atFirst = position() == 1;
    setKeyButtons(!atFirst, !atFirst, true, true);
    setModeText(browseMode());
}

void RecordWindow::SetBrowseStateLast()
{
    for (QToolButton* button : {BitAdd, BitEdit, BitDel, BitPrint, BitSearch, BitSearchOut})
        button->setEnabled(true);
    const bool atLast = position() == total();
    setKeyButtons(true, true, !atLast, !atLast);
    setModeText(browseMode());
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::SetInsertState()
{
    BitAdd->setEnabled(true);
    for (QToolButton* button : {BitEdit, BitDel, BitPrint, BitSearch})
        button->setEnabled(false);
    BitOK->setEnabled(true);
    BitSearchOut->setEnabled(true);
    setKeyButtons(false, false, false, false);
    setModeText(insertMode());
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::SetSearchState()
{
    for (QToolButton* button : {BitAdd, BitEdit, BitDel, BitPrint, BitOK, BitSearch})
        button->setEnabled(false);
    BitSearchOut->setEnabled(true);
    BitResult->setEnabled(true);
    setKeyButtons(false, false, false, false);
    setModeText(searchMode());
    if (numberEdit())
        numberEdit()->setFocus();
}

// ---------------------------------------------------------------- commands and keys

void RecordWindow::runCommand(QToolButton* button)
{
    const bool printKey = button == BitPrint || (button == BitCusPrn && m_customPrintKeyAlwaysWorks);
    if (!button->isEnabled() && !printKey)
        return;
    guarded(this, [&] {
        if (button == BitFirst) BitFirstClick();
        else if (button == BitPrev) BitPrevClick();
        else if (button == BitNext) BitNextClick();
        else if (button == BitLast) BitLastClick();
        else if (button == BitAdd) BitAddClick();
        else if (button == BitOK) BitOkClick();
        else if (button == BitEdit) BitEditClick();
        else if (button == BitDel) BitDelClick();
        else if (button == BitPrint) BitPrintClick();
        else if (button == BitCusPrn) BitCusPrnClick();
        else if (button == BitSearch) BitSearchClick();
        else if (button == BitResult) BitResultClick();
        else if (button == BitSearchOut) BitSearchOutClick();
        else if (button == BitLang) BitLangClick();
        else if (button == BitDoor) BitDoorClick();
    });
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    QToolButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_F1: button = control ? BitSearch : nullptr; break;
    case Qt::Key_F2: button = control ? BitResult : BitFirst; break;
    case Qt::Key_F3: button = control ? BitSearchOut : BitPrev; break;
    case Qt::Key_F4: button = control ? BitDoor : BitNext; break;
    case Qt::Key_F5:
        if (control) {
            guarded(this, [this] { OpenSearchDialog(); });
            return;
        }
        button = BitLast;
        break;
    case Qt::Key_F6: button = BitAdd; break;
    case Qt::Key_F7: button = BitOK; break;
    case Qt::Key_F8: button = BitEdit; break;
    case Qt::Key_F9: button = BitDel; break;
    case Qt::Key_F10: button = BitPrint; break;
    case Qt::Key_F11: button = BitCusPrn; break;
    case Qt::Key_F12: button = BitLang; break;
    default:
        break;
    }
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    runCommand(button);
}

void RecordWindow::BitDoorClick()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void RecordWindow::OpenSearchDialog()
{
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    const BoundField* field = edit ? fieldOf(edit) : nullptr;
    if (!field || field->role != FieldRole::Lime || edit->isReadOnly())
        return;
    // Every date field picks from the calendar; other fields from the window's own list.
    if (field->kind == FieldKind::D)
        openDateChooser(this, edit);
    else
        openPickDialog(edit);
}

// ---------------------------------------------------------------- language

void RecordWindow::SwitchCaptions()
{
    exchangeTexts(this);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (const BoundField* field = fieldOf(edit)) {
                edit->setLayoutDirection(field->kind == FieldKind::A   ? Qt::RightToLeft
                                         : field->kind == FieldKind::E ? Qt::LeftToRight
                                                                       : layoutDirection());
            }
            continue;
        }
        exchangeTexts(control);
    }
    TextStatus->setText(modeName(mode(), isRightToLeft()));
}

void RecordWindow::BitLangClick()
{
    setLayoutDirection(isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
    SwitchCaptions();
}

void RecordWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (LanguageFlag == ArabicLanguage) {
        setLayoutDirection(Qt::RightToLeft);
        SwitchCaptions();
    }
    BitCusPrn->setEnabled(false);
    guarded(this, [this] { FormShow(); });
}

// ---------------------------------------------------------------- field binding

QLineEdit* RecordWindow::addField(const QString& objectName, const QString& column, FieldKind kind, int tag,
                                  FieldRole role, int maxLength, const QString& englishLabel, const QString& arabicLabel)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName + QStringLiteral("Label"));
    setBilingualText(label, englishLabel, arabicLabel);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setProperty(ColumnProperty, column);
    edit->setProperty(OtherTextProperty, kindCode(kind));
    edit->setProperty(TagProperty, tag);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (kind == FieldKind::A)
        edit->setLayoutDirection(Qt::RightToLeft);
    else if (kind == FieldKind::E)
        edit->setLayoutDirection(Qt::LeftToRight);
    if (role == FieldRole::Lime)
        paint(edit, limeColour);
    else if (role == FieldRole::SkyBlue) {
        paint(edit, skyBlueColour);
        edit->setReadOnly(true);
    }
    label->setBuddy(edit);
    m_fieldsLayout->addWidget(label, m_nextRow, 0);
    m_fieldsLayout->addWidget(edit, m_nextRow, 1);
    ++m_nextRow;
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { guarded(this, [&] { enterPressed(edit); }); });
    m_fields.append({edit, column, kind, tag, role, m_fieldPage});
    return edit;
}

QLabel* RecordWindow::addLabel(const QString& objectName, const QString& englishText, const QString& arabicText, int tag)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    setBilingualText(label, englishText, arabicText);
    label->setProperty(TagProperty, tag);
    m_fieldsLayout->addWidget(label, m_nextRow++, 1);
    return label;
}

void RecordWindow::addRowWidget(QWidget* widget, int row, int column, int columnSpan)
{
    m_fieldsLayout->addWidget(widget, row, column, 1, columnSpan);
    m_nextRow = qMax(m_nextRow, row + 1);
}

void RecordWindow::setFieldPage(QWidget* page, int index)
{
    m_rowsOfPage[m_fieldsLayout] = m_nextRow;
    auto* layout = qobject_cast<QGridLayout*>(page->layout());
    if (!layout) {
        layout = new QGridLayout(page);
        layout->setHorizontalSpacing(10);
        layout->setColumnStretch(1, 1);
    }
    m_fieldsLayout = layout;
    m_nextRow = m_rowsOfPage.value(layout, 0);
    m_fieldPage = index;
}

QList<BoundField> RecordWindow::activeFields() const
{
    QList<BoundField> fields;
    for (const BoundField& field : m_fields)
        if (field.page == m_activePage)
            fields << field;
    return fields;
}

void RecordWindow::placeBesideField(QLineEdit* edit, const QList<QWidget*>& widgets)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_fieldsLayout->getItemPosition(m_fieldsLayout->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(2);
    m_fieldsLayout->removeWidget(edit);
    pair->addWidget(edit);
    for (QWidget* widget : widgets)
        pair->addWidget(widget);
    pair->addStretch(1);
    m_fieldsLayout->addLayout(pair, row, column);
}

const BoundField* RecordWindow::fieldOf(const QLineEdit* edit) const
{
    for (const BoundField& field : m_fields)
        if (field.edit == edit)
            return &field;
    return nullptr;
}

QLineEdit* RecordWindow::numberEdit() const
{
    for (const BoundField& field : activeFields())
        if (field.tag == 1)
            return field.edit;
    return nullptr;
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a focused toolbar button presses it.
    if (event->type() == QEvent::KeyPress && watched->parent() == BitFirst->parent()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QToolButton*>(watched)) {
            runCommand(static_cast<QToolButton*>(watched));
            return true;
        }
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const BoundField* field = edit ? fieldOf(edit) : nullptr;
    if (!field)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        fieldEntered(edit);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool digitsOnly = field->kind == FieldKind::N || edit->property(DigitsOnlyProperty).toBool();
        const bool accepted = isDigitsOnly(text) || edit->property("alsoAccepted").toString().contains(text);
        if (digitsOnly && printable && !(key->modifiers() & Qt::ControlModifier) && !accepted) {
            messages().information(this, nonNumericMessage());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (field->role == FieldRole::Lime) {
            edit->setFocus();
            guarded(this, [this] { OpenSearchDialog(); });
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordWindow::fieldEntered(QLineEdit* edit)
{
    const BoundField* field = fieldOf(edit);
    switch (field->kind) {
    case FieldKind::A:
        edit->setLayoutDirection(Qt::RightToLeft);
        keyboard::activate(keyboard::Layout::Arabic);
        break;
    case FieldKind::E:
        edit->setLayoutDirection(Qt::LeftToRight);
        keyboard::activate(keyboard::Layout::English);
        break;
    case FieldKind::B:
        edit->setLayoutDirection(layoutDirection());
        keyboard::activate(isRightToLeft() ? keyboard::Layout::Arabic : keyboard::Layout::English);
        break;
    default:
        edit->setLayoutDirection(layoutDirection());
        break;
    }
}

void RecordWindow::ShowCurrentRecord()
{
    const DataSet& row = ZNPDataModule->ADODataSetGen1;
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        const QString value = row.fieldByName(field.column).toString().trimmed();
        if (field.kind == FieldKind::D)
            field.edit->setText(value.isEmpty() ? QStringLiteral(" ") : dates::toDisplay(dates::fromSqlText(value)));
        else
            field.edit->setText(value);
        if (field.tag > 0 && field.tag < CurrentKeys.size())
            CurrentKeys[field.tag] = field.edit->text();
    }
    CurrentKeys[0] = row.fieldByName(keyColumn()).toString().trimmed();
    recordShown();
}

QString RecordWindow::valueLiteral(const BoundField& field) const
{
    const QString text = field.edit->text();
    switch (field.kind) {
    case FieldKind::N:
        return sql::integer(text);
    case FieldKind::D: {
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

void RecordWindow::setDigitsOnly(QLineEdit* edit, const QString& alsoAccepted)
{
    edit->setProperty(DigitsOnlyProperty, true);
    edit->setProperty("alsoAccepted", alsoAccepted);
}

QString RecordWindow::insertStatement(const QString& table, const QString& keyColumn, const QString& key,
                                      const QString& valuesOpening) const
{
    QString columns;
    QString values;
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        columns += QStringLiteral(" ,") + field.column;
        values += (field.kind == FieldKind::N ? QStringLiteral(" ,") : QStringLiteral(",")) + valueLiteral(field);
    }
    return QStringLiteral("insert into ") + table + u'(' + keyColumn + columns + valuesOpening + sql::bareText(key) + u' '
           + values + u')';
}

QString RecordWindow::updateStatement(const QString& table, const QString& keyColumn) const
{
    QStringList items;
    for (const BoundField& field : activeFields()) {
        if (!field.column.isEmpty() && field.tag == 0)
            items << field.column + QStringLiteral(" = ") + valueLiteral(field);
    }
    return QStringLiteral("update ") + table + QStringLiteral(" set ") + items.join(QStringLiteral(", "))
           + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ") + sql::text(CurrentKeys[0]);
}

QString RecordWindow::searchCriteria()
{
    QStringList criteria;
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        const QString text = field.edit->text().trimmed();
        field.edit->setProperty(CriterionProperty, text);
        if (text.isEmpty())
            continue;
        criteria << (field.kind == FieldKind::N ? field.column + QStringLiteral(" = ") + sql::integer(text)
                                                : field.column + QStringLiteral(" like ") + sql::likeContains(text));
    }
    return criteria.join(QStringLiteral(" and "));
}

void RecordWindow::forgetCriteria()
{
    for (const BoundField& field : m_fields)
        field.edit->setProperty(CriterionProperty, QString());
}

QString RecordWindow::criterionOf(const QLineEdit* edit)
{
    return edit->property(CriterionProperty).toString();
}

void RecordWindow::ClearFields()
{
    for (const BoundField& field : m_fields) {
        field.edit->clear();
        field.edit->setReadOnly(field.role == FieldRole::SkyBlue);
    }
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property(TagProperty).toInt() == 1)
            label->clear();
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::enterPressed(QLineEdit* edit)
{
    bool passed = false;
    for (const BoundField& field : activeFields()) {
        if (passed && field.edit->isVisible() && field.edit->isEnabled() && !field.edit->isReadOnly()) {
            field.edit->setFocus();
            return;
        }
        passed = passed || field.edit == edit;
    }
    focusCompletingButton();
}

void RecordWindow::focusCompletingButton()
{
    if (mode() == insertMode())
        BitOK->setFocus();
    else if (mode() == searchMode())
        BitResult->setFocus();
    else
        BitEdit->setFocus();
}

// ---------------------------------------------------------------- navigation

void RecordWindow::runSelect(const QString& statement)
{
    ZNPDataModule->ADODataSetGen1.open(generalConnection(), statement);
    ShowCurrentRecord();
}

qint64 RecordWindow::runCount(const QString& statement)
{
    return generalConnection().scalar(statement).toLongLong();
}

QString RecordWindow::keyJoin() const
{
    return browsingResult() ? QStringLiteral(" and ") : QStringLiteral(" where ");
}

void RecordWindow::emptyListReached()
{
    ClearFields();
    SetInsertState();
}

void RecordWindow::selectStep(const QString& orderedSelect)
{
    runSelect(orderedSelect);
    CountUpTo = CountAll + keyJoin() + keyColumn() + QStringLiteral(" <= ") + sql::text(CurrentKeys[0]);
}

void RecordWindow::firstRecord()
{
    const QString select = BaseSelect + QStringLiteral(" order by ") + keyColumn();
    if (position() > 1) {
        setTotal(int(runCount(CountAll)));
        setPosition(total() > 0 ? 1 : 0);
        if (total() == 0) {
            // Nothing left to show (another window emptied the list meanwhile).
            emptyListReached();
            return;
        }
        SetBrowseStateFirst();
        selectStep(select);
        if (numberEdit())
            numberEdit()->setFocus();
    } else {
        setPosition(1);
        SetBrowseStateFirst();
        BitPrev->setEnabled(false);
        BitFirst->setEnabled(false);
        selectStep(select);
    }
}

void RecordWindow::previousRecord()
{
    if (position() <= 1) {
        BitPrev->setEnabled(false);
        BitFirst->setEnabled(false);
        return;
    }
    StepSelect = BaseSelect + keyJoin() + keyColumn() + QStringLiteral(" < ") + sql::text(CurrentKeys[0]);
    selectStep(StepSelect + QStringLiteral(" order by ") + keyColumn() + QStringLiteral(" desc"));
    setPosition(position() - 1);
    SetBrowseStateFirst();
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::nextRecord()
{
    if (position() >= total()) {
        BitNext->setEnabled(false);
        BitLast->setEnabled(false);
        return;
    }
    StepSelect = BaseSelect + keyJoin() + keyColumn() + QStringLiteral(" > ") + sql::text(CurrentKeys[0]);
    selectStep(StepSelect + QStringLiteral(" order by ") + keyColumn());
    setPosition(position() + 1);
    SetBrowseStateLast();
}

void RecordWindow::lastRecord()
{
    if (position() >= total()) {
        BitNext->setEnabled(false);
        BitLast->setEnabled(false);
        return;
    }
    selectStep(BaseSelect + QStringLiteral(" order by ") + keyColumn() + QStringLiteral(" desc"));
    setPosition(total());
    SetBrowseStateLast();
}

void RecordWindow::openList(const QString& countAll, const QString& baseSelect)
{
    CountAll = countAll;
    BaseSelect = baseSelect;
    try {
        setTotal(int(runCount(CountAll)));
    } catch (const StoreError& error) {
        setTotal(0);
        messages().information(this, error.text());
    }
    if (total() <= 0) {
        setPosition(0);
        emptyListReached();
        return;
    }
    setPosition(1);
    SetBrowseStateFirst();
    selectStep(BaseSelect + QStringLiteral(" order by ") + keyColumn());
}

void RecordWindow::applySearch(const QString& wholeCount, const QString& wholeSelect, const QString& joiner)
{
    const QString criteria = searchCriteria();
    BitResult->setEnabled(false);
    if (criteria.isEmpty()) {
        CountAll = wholeCount;
        BaseSelect = wholeSelect;
        StaticSearch->clear();
    } else {
        StaticSearch->setText(resultMarker());
        CountAll = wholeCount + joiner + criteria;
        BaseSelect = wholeSelect + joiner + criteria;
    }
    setTotal(int(runCount(CountAll)));
    setPosition(total() > 0 ? 1 : 0);
    if (total() > 0) {
        SetBrowseStateFirst();
        selectStep(BaseSelect + QStringLiteral(" order by ") + keyColumn());
    }
}

void RecordWindow::leaveSearch(const QString& wholeCount, const QString& wholeSelect)
{
    forgetCriteria();
    BitResult->setEnabled(false);
    StaticSearch->clear();
    CountAll = wholeCount;
    BaseSelect = wholeSelect;
    setPosition(2);
    firstRecord();
}

QString RecordWindow::proposedNumber(const QString& countSql, const QString& maxSql)
{
    return runCount(countSql) > 0 ? generalConnection().scalar(maxSql).toString() : QStringLiteral("1");
}

void RecordWindow::moveOnAfterDelete()
{
    if (position() == total()) {
        if (total() == 1) {
            setPosition(0);
            setTotal(0);
            emptyListReached();
        } else {
            setTotal(total() - 1);
            selectStep(BaseSelect + QStringLiteral(" order by ") + keyColumn() + QStringLiteral(" desc"));
            setPosition(total());
            SetBrowseStateLast();
        }
    } else {
        setPosition(position() - 1);
        setTotal(total() - 1);
        nextRecord();
    }
}

void RecordWindow::jumpToKey(const QString& typedNumber, int keyWidth)
{
    const QString typed = typedNumber.trimmed();
    if (isDigitsOnly(typed))
        jumpTo(sql::pad(typed, keyWidth), typed < CurrentKeys[1]);
    if (numberEdit())
        numberEdit()->setFocus();
}

void RecordWindow::jumpTo(const QString& key, bool backwards)
{
    // A jump that fails leaves the window as it was.
    try {
        qint64 count = 0;
        if (backwards) {
            StepSelect = BaseSelect + keyJoin() + keyColumn() + QStringLiteral(" <= ") + sql::bareText(key)
                         + QStringLiteral(" order by ") + keyColumn() + QStringLiteral(" Desc");
            CountUpTo = CountAll + keyJoin() + keyColumn() + QStringLiteral(" <= ") + sql::text(key);
            count = runCount(CountUpTo);
        } else {
            StepSelect = BaseSelect + keyJoin() + keyColumn() + QStringLiteral(" >= ") + sql::text(key);
            count = runCount(QStringLiteral(" Select count(*) ") + StepSelect.mid(14));
        }
        if (count <= 1) {
            // Past either end: the first or the last record, shown again even when it is the one
            // already shown, so that the typed number does not stay on the screen.
            setPosition(backwards ? 2 : 0);
            backwards ? firstRecord() : lastRecord();
        } else {
            selectStep(backwards ? StepSelect : StepSelect + QStringLiteral(" order by ") + keyColumn());
            setPosition(int(runCount(CountUpTo)));
        }
    } catch (...) {
    }
}
