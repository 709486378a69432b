/*
 * Builds a criteria window from a declaration: range rows for date, branch, voucher type, account,
 * serial and voucher number, disabled placeholder rows, report-type radios and the buttons. Each
 * row's edit pointer stays null unless its row is declared, and the formula helpers and FormShow
 * test for that. Field checks are attached with setCheck; branch and voucher-type codes are looked
 * up in shared static tables, which also give the name labels. A run (BitPrnClick) passes
 * checkAll, turns the dates into SQL text, composes the formula and parameters, and sends them to
 * instance 1 through reportService.
 */
#include "ReportWindow.h"

#include "Bilingual.h"
#include "Globals.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPAccSearch.h"
#include "UZNPDataModule.h"
#include "UZNPSearch1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The list queries for the pick searches give the number, Arabic name and English name columns,
// matching the column names passed to openGeneralSearch.
const QString branchListSql = QStringLiteral("Select brn_num, brn_arb, brn_eng from QorBranches");
const QString voucherTypeListSql = QStringLiteral("Select vtp_num, vtp_arb, vtp_eng from QorAccVchrTypes");

// The first period every report window proposes; the books of the program start there.
const QDate firstProposedDate(2016, 1, 1);

// A bound typed by the user: a whole number or the conversion fails (a pasted text), blank
// meaning 0, no bound.
qint64 boundValue(const QLineEdit* edit)
{
    // Blank or spaces gives 0, which the range rules treat as no bound.
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? 0 : sql::integer(text).toLongLong();
}

} // namespace

const ReportWindow::LookupTable& ReportWindow::branches()
{
    // A function-local static is built on first call and shared by every window. It holds the
    // table, the number, Arabic and English name columns, and the four error texts used by
    // checkFromCode and checkToCode.
    static const LookupTable table{QStringLiteral("QorBranches"),
                                   QStringLiteral("brn_num"),
                                   QStringLiteral("brn_arb"),
                                   QStringLiteral("brn_eng"),
                                   QString::fromUtf8("From Branch Number Error \rمن الفرع خطا"),
                                   QString::fromUtf8("To branch Error \rالى الفرع خطا"),
                                   QString::fromUtf8("Branch Order Error \rالفرع  : خطا في الترتيب"),
                                   QString::fromUtf8("To Branch Number Error \rالى الفرع خطا")};
    return table;
}

const ReportWindow::LookupTable& ReportWindow::voucherTypes()
{
    static const LookupTable table{QStringLiteral("QorAccVchrTypes"),
                                   QStringLiteral("vtp_num"),
                                   QStringLiteral("vtp_arb"),
                                   QStringLiteral("vtp_eng"),
                                   QString::fromUtf8("From Voucher Number Error \rمن السند خطا"),
                                   QString::fromUtf8("To Voucher Error \rالى السند خطا"),
                                   QString::fromUtf8("Voucher Order Error \rالسند  : خطا في الترتيب"),
                                   QString::fromUtf8("To Voucher Number Error \rالى السند خطا")};
    return table;
}

QString ReportWindow::viewColumn(const QString& column, const QString& view)
{
    // Example: column "ach_brn" with view "V" gives "{V.ach_brn}", the field syntax used in
    // selection formulas.
    return u'{' + view + u'.' + column + u'}';
}

ReportWindow::ReportWindow(ReportWindowDeclaration declaration, QWidget* parent)
    : FormWindow(declaration.objectName, declaration.englishCaption, declaration.arabicCaption, parent),
      m_declaration(std::move(declaration))
{
    // The criteria sit in their own group box instead of the kit's plain field area.
    fieldsLayout()->parentWidget()->hide();
    GroupBoxOptions = new QGroupBox(this);
    GroupBoxOptions->setObjectName(QStringLiteral("GroupBoxOptions"));
    setBilingualText(GroupBoxOptions, QStringLiteral("Preview Option"), QString::fromUtf8("خيارات العرض"));
    windowLayout()->insertWidget(1, GroupBoxOptions);
    setFieldPage(GroupBoxOptions, 0);
    fieldsLayout()->setColumnStretch(3, 1);
    // Rows appear in declaration order. Drill connections are made last, after the whole window
    // exists.
    for (const CriterionRow& row : m_declaration.rows)
        addRow(row);
    for (const UnusedRow& row : m_declaration.unusedRows)
        addUnusedRow(row);
    buildLowerPart();
    connectDrillEvents();
    resize(860, 560);
}

// ---------------------------------------------------------------- building

QLabel* ReportWindow::nameLabel(const QString& objectName)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setMinimumWidth(150);
    return label;
}

void ReportWindow::addRange(const QString& fromName, const QString& toName, FieldKind kind, int maxLength,
                            const QString& english, const QString& arabic, QLabel* fromLabel, QLabel* toLabel,
                            bool pickButtons)
{
    // Date fields get 130 pixels; number fields get 70.
    const int width = kind == FieldKind::D ? 130 : 70;
    // The pick button is named "Button" plus the field name, e.g. ButtonEdit5. The "To" field
    // joins the same row (sameRow).
    addField({.name = fromName,
              .kind = kind,
              .role = FieldRole::Lime,
              .maxLength = maxLength,
              .english = english,
              .arabic = arabic,
              .pickButton = pickButtons ? QStringLiteral("Button") + fromName : QString(),
              .beside = fromLabel,
              .maximumWidth = width});
    addField({.name = toName,
              .kind = kind,
              .role = FieldRole::Lime,
              .maxLength = maxLength,
              .english = QStringLiteral("To"),
              .arabic = QString::fromUtf8("إلى"),
              .pickButton = pickButtons ? QStringLiteral("Button") + toName : QString(),
              .beside = toLabel,
              .maximumWidth = width,
              .sameRow = true});
}

void ReportWindow::addRow(const CriterionRow& row)
{
    auto caption = [&row](const char* english, const char* arabic) {
        // The declaration's caption replaces the default only when its English text is non-empty;
        // the Arabic text then also comes from the row, even if it is empty.
        return row.english.isEmpty() ? std::pair{QString::fromUtf8(english), QString::fromUtf8(arabic)}
                                     : std::pair{row.english, row.arabic};
    };
    switch (row.criterion) {
    case Criterion::Date: {
        const auto [english, arabic] = caption("Date", "التاريخ");
        // No length limit: a long regional format ("13 Dec 2026") must not be cut into an invalid date.
        addRange(QStringLiteral("Edit1"), QStringLiteral("Edit2"), FieldKind::D, 0, english, arabic);
        // addRange returns nothing, so the edits are fetched by name. These pointers stay null
        // when no Date row is declared.
        Edit1 = findChild<QLineEdit*>(QStringLiteral("Edit1"));
        Edit2 = findChild<QLineEdit*>(QStringLiteral("Edit2"));
        // The from-date check only validates its own field. The to-date check revalidates both
        // dates and then their order.
        setCheck(Edit1, [this] { return checkFromDate(); });
        setCheck(Edit2, [this] { return checkDateOrder(); });
        break;
    }
    case Criterion::Branch: {
        const auto [english, arabic] = caption("Branch", "الفرع");
        Labbrn1 = nameLabel(QStringLiteral("Labbrn1"));
        Labbrn2 = nameLabel(QStringLiteral("Labbrn2"));
        addRange(QStringLiteral("Edit5"), QStringLiteral("Edit6"), FieldKind::N, 4, english, arabic, Labbrn1, Labbrn2);
        Edit5 = findChild<QLineEdit*>(QStringLiteral("Edit5"));
        Edit6 = findChild<QLineEdit*>(QStringLiteral("Edit6"));
        setCheck(Edit5, [this] { return checkFromBranch(); });
        setCheck(Edit6, [this] { return checkToBranch(); });
        // Each pick lambda captures its own edit, so the search fills the field whose button was
        // pressed.
        for (QLineEdit* edit : {Edit5, Edit6})
            setPick(edit, [this, edit] {
                openGeneralSearch(this, edit, branchListSql, QStringLiteral("brn_arb"), QStringLiteral("brn_eng"));
            });
        break;
    }
    case Criterion::VoucherType: {
        const auto [english, arabic] = caption("Voucher Type", "نوع السند");
        LabVch1 = nameLabel(QStringLiteral("LabVch1"));
        LabVch2 = nameLabel(QStringLiteral("LabVch2"));
        addRange(QStringLiteral("Edit7"), QStringLiteral("Edit8"), FieldKind::N, 4, english, arabic, LabVch1, LabVch2);
        Edit7 = findChild<QLineEdit*>(QStringLiteral("Edit7"));
        Edit8 = findChild<QLineEdit*>(QStringLiteral("Edit8"));
        setCheck(Edit7, [this] { return checkFromVoucherType(); });
        setCheck(Edit8, [this] { return checkToVoucherType(); });
        for (QLineEdit* edit : {Edit7, Edit8})
            setPick(edit, [this, edit] {
                openGeneralSearch(this, edit, voucherTypeListSql, QStringLiteral("vtp_arb"), QStringLiteral("vtp_eng"));
            });
        break;
    }
    case Criterion::Account: {
        const auto [english, arabic] = caption("Account No", "رقم الحساب");
        LabAcc = nameLabel(QStringLiteral("LabAcc"));
        LabAcc->setMinimumWidth(300);
        // Typed as a full account number (digits and "-"), in the window's direction.
        Edit11 = addField({.name = QStringLiteral("Edit11"),
                           .kind = FieldKind::C,
                           .role = FieldRole::Lime,
                           .maxLength = m_declaration.accountLength,
                           .english = english,
                           .arabic = arabic,
                           .pickButton = QStringLiteral("ButtonEdit11"),
                           .beside = LabAcc,
                           .maximumWidth = 180,
                           .pick = [this] {
                               // The field is cleared before the search opens.
                               Edit11->clear();
                               openAccountSearch(this, Edit11, AllAccountsSql);
                           }});
        // Digits and "-" are allowed here, matching the exception for Edit11 in refuseKey.
        setDigitsOnly(Edit11, QStringLiteral("-"));
        Edit11->setMinimumWidth(170);
        break;
    }
    case Criterion::Serial: {
        const auto [english, arabic] = caption("JV Serial", "حسب رقم تسلسل");
        // Serial and voucher-number rows get no name labels, no pick buttons and no check attached
        // here.
        addRange(QStringLiteral("Edit15"), QStringLiteral("Edit16"), FieldKind::N, 4, english, arabic, nullptr, nullptr,
                 false);
        Edit15 = findChild<QLineEdit*>(QStringLiteral("Edit15"));
        Edit16 = findChild<QLineEdit*>(QStringLiteral("Edit16"));
        break;
    }
    case Criterion::VoucherNumber: {
        const auto [english, arabic] = caption("Voucher No", "حسب رقم السند");
        addRange(QStringLiteral("Edit20"), QStringLiteral("Edit21"), FieldKind::N, 4, english, arabic, nullptr, nullptr,
                 false);
        Edit20 = findChild<QLineEdit*>(QStringLiteral("Edit20"));
        Edit21 = findChild<QLineEdit*>(QStringLiteral("Edit21"));
        break;
    }
    }
}

void ReportWindow::addUnusedRow(const UnusedRow& row)
{
    // Example: name "X" gives fields "X1" and "X2", and their labels are looked up as "X1Label"
    // and "X2Label".
    const QString from = row.name + u'1';
    const QString to = row.name + u'2';
    addRange(from, to, FieldKind::N, 4, row.english, row.arabic, nullptr, nullptr, false);
    for (const QString& name : {from, to}) {
        findChild<QLineEdit*>(name)->setEnabled(false);
        findChild<QLabel*>(name + QStringLiteral("Label"))->setEnabled(false);
    }
}

QPushButton* ReportWindow::addButton(const QString& name, const QString& english, const QString& arabic)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    setBilingualText(button, english, arabic);
    // The window filters the button's keys so that Enter or Return clicks it (see eventFilter).
    button->installEventFilter(this);
    return button;
}

void ReportWindow::buildLowerPart()
{
    GroupBoxType = new QGroupBox(this);
    GroupBoxType->setObjectName(QStringLiteral("GroupBoxType"));
    setBilingualText(GroupBoxType, QStringLiteral("Report Type"), QString::fromUtf8("نوع التقرير"));
    auto* types = new QGridLayout(GroupBoxType);
    // perColumn is half the count rounded up. With 5 types it is 3, so type index 3 lands at row
    // 0, column 1.
    const int perColumn = (int(m_declaration.reportTypes.size()) + 1) / 2;
    for (int i = 0; i < m_declaration.reportTypes.size(); ++i) {
        const ReportChoice& choice = m_declaration.reportTypes.at(i);
        auto* radio = new QRadioButton(GroupBoxType);
        radio->setObjectName(QStringLiteral("RB%1").arg(i + 1));
        setBilingualText(radio, choice.english, choice.arabic);
        // A type whose template file is empty is shown but disabled. The first type starts
        // checked.
        radio->setEnabled(!choice.templateFile.isEmpty());
        radio->setChecked(i == 0);
        types->addWidget(radio, i % perColumn, i / perColumn);
        m_reportTypes << radio;
    }

    auto* orientation = new QGroupBox(this);
    orientation->setObjectName(QStringLiteral("GroupBoxOrientation"));
    auto* orientationLayout = new QVBoxLayout(orientation);
    // The choice is shown as the print layouts offer it; the templates fix their own page.
    PortRB = new QRadioButton(orientation);
    PortRB->setObjectName(QStringLiteral("PortRB"));
    setBilingualText(PortRB, QStringLiteral("Portrait"), QString::fromUtf8("طولي"));
    PortRB->setChecked(true);
    LandRB = new QRadioButton(orientation);
    LandRB->setObjectName(QStringLiteral("LandRB"));
    setBilingualText(LandRB, QStringLiteral("Landscape"), QString::fromUtf8("عرضي"));
    // Portrait is always checked and Landscape cannot be chosen.
    LandRB->setEnabled(false);
    orientationLayout->addWidget(PortRB);
    orientationLayout->addWidget(LandRB);

    BitPrn = addButton(QStringLiteral("BitPrn"), QStringLiteral("Preview 1"), QString::fromUtf8("عرض 1"));
    BitCusPrn = addButton(QStringLiteral("BitCusPrn"), QStringLiteral("Preview 2"), QString::fromUtf8("عرض 2"));
    BitCusPrn->setEnabled(false); // the custom layouts have no report window of their own
    BitLang = addButton(QStringLiteral("BitLang"), QStringLiteral("Language"), QString::fromUtf8("تغير اللغة"));
    BitDoor = addButton(QStringLiteral("BitDoor"), QStringLiteral("Exit"), QString::fromUtf8("خروج"));
    // Only Preview 1 runs through guarded; the language and exit buttons call their handlers
    // directly.
    connect(BitPrn, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitPrnClick(); }); });
    connect(BitLang, &QPushButton::clicked, this, [this] { BitLangClick(); });
    connect(BitDoor, &QPushButton::clicked, this, [this] { BitDoorClick(); });

    auto* side = new QVBoxLayout;
    side->addWidget(orientation);
    for (QPushButton* button : {BitPrn, BitCusPrn, BitLang, BitDoor})
        side->addWidget(button);
    side->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBoxType, 1);
    lower->addLayout(side);
    // The lower part goes at layout index 2, below the options group at index 1.
    windowLayout()->insertLayout(2, lower);
}

// ---------------------------------------------------------------- showing, closing

void ReportWindow::FormShow()
{
    // Edit2 is created with Edit1, so testing Edit1 covers both.
    if (Edit1) {
        Edit1->setText(dates::toDisplay(firstProposedDate));
        Edit2->setText(dates::toDisplay(QDate::currentDate()));
    }
    // Focus goes to the first active field only when the declaration has rows.
    if (!m_declaration.rows.isEmpty())
        activeFields().first().edit->setFocus();
}

void ReportWindow::BitDoorClick()
{
    // Inside an MDI area the sub-window frame is closed, so the frame goes with the form.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// ---------------------------------------------------------------- keys and the Enter chain

void ReportWindow::entryChainEnded()
{
    // At the end of the Enter chain focus moves to Preview 1, so the next Enter clicks it through
    // eventFilter.
    BitPrn->setFocus();
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
        // A refused key is swallowed; every other event reaches FormWindow's filter.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && refuseKey(edit, key))
            return true;
    }
    return FormWindow::eventFilter(watched, event);
}

// The report windows word the refusal of a letter as the account routines do.
bool ReportWindow::refuseKey(QLineEdit* edit, QKeyEvent* key)
{
    const BoundField* field = fieldOf(edit);
    const QString text = key->text();
    // Criteria are numbers, dates or (a name typed in Latin letters, kind E) plain text.
    if (!field || field->kind == FieldKind::D || field->kind == FieldKind::E || text.isEmpty() || !text.at(0).isPrint()
        || (key->modifiers() & Qt::ControlModifier))
        return false;
    for (QChar c : text) {
        // Every character of the key's text must be a digit. "-" is accepted only in the account
        // field.
        if ((c < u'0' || c > u'9') && !(edit == Edit11 && c == u'-')) {
            messages().information(this, nonNumericPartMessage());
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- shared checks

void ReportWindow::blankMeansZero(QLineEdit* edit)
{
    // A blank field is written back as "0", so the user sees the no-bound value and later
    // conversions get a number.
    if (edit->text().trimmed().isEmpty())
        edit->setText(QStringLiteral("0"));
}

bool ReportWindow::checkDate(QLineEdit* edit)
{
    if (dates::fromDisplay(edit->text()).isValid())
        return true;
    messages().information(this, QString::fromUtf8("invalid date \r التاريخ خطا"));
    return false;
}

bool ReportWindow::checkDateOrder()
{
    if (!checkDate(Edit1) || !checkDate(Edit2))
        return false;
    // The dates are compared as QDate values, not as text, so the display format does not affect
    // the order check.
    if (dates::fromDisplay(Edit1->text()) <= dates::fromDisplay(Edit2->text()))
        return true;
    messages().information(this, QString::fromUtf8("Date Order Error \rالتاريخ : خطا في الترتيب"));
    return false;
}

bool ReportWindow::showName(const LookupTable& lookup, const QString& number, QLabel* label)
{
    Connection& db = generalConnection();
    const QString where = QStringLiteral(" from ") + lookup.table + QStringLiteral(" where ") + lookup.numberColumn
                          + QStringLiteral(" = ") + number;
    // The row count is read first. When nothing matches, the label is cleared and false is
    // returned without reading a name.
    if (db.scalar(QStringLiteral("Select count(*)") + where).toLongLong() <= 0) {
        label->clear();
        return false;
    }
    // The name column follows the window's direction: Arabic for right-to-left, English otherwise.
    const QString& nameColumn = isRightToLeft() ? lookup.arabicColumn : lookup.englishColumn;
    label->setText(db.scalar(QStringLiteral("Select ") + nameColumn + where).toString().trimmed());
    return true;
}

bool ReportWindow::checkFromCode(const LookupTable& lookup, QLineEdit* from, QLabel* label)
{
    blankMeansZero(from);
    const QString number = sql::integer(from->text());
    // 0 means no lower bound: the label is cleared and the value is accepted without a lookup.
    if (number.toLongLong() == 0) {
        label->clear();
        return true;
    }
    if (showName(lookup, number, label))
        return true;
    messages().information(this, lookup.fromError);
    return false;
}

bool ReportWindow::checkToCode(const LookupTable& lookup, QLineEdit* from, QLineEdit* to, QLabel* fromLabel,
                               QLabel* toLabel)
{
    // The from field is rechecked first, so the to rules never run against an invalid from value.
    if (!checkFromCode(lookup, from, fromLabel))
        return false;
    blankMeansZero(to);
    const QString number = sql::integer(to->text());
    const qint64 toValue = number.toLongLong();
    const qint64 fromValue = boundValue(from);
    // A to value of 0 is accepted and leaves a single-value filter. For example, from 3 with to 0
    // gives "= 3" in rangeClause.
    if (toValue == 0) {
        toLabel->clear();
        return true;
    }
    // A to value without a from value is refused with the table's to-without-from text.
    if (fromValue == 0) {
        messages().information(this, lookup.toWithoutFrom);
        return false;
    }
    // Example: from 5 with to 3 is refused with the order text. From 3 with to 5 then needs branch
    // or type 5 to exist.
    if (toValue < fromValue) {
        messages().information(this, lookup.order);
        return false;
    }
    if (showName(lookup, number, toLabel))
        return true;
    messages().information(this, lookup.toError);
    return false;
}

bool ReportWindow::checkFromBranch()
{
    return checkFromCode(branches(), Edit5, Labbrn1);
}

bool ReportWindow::checkToBranch()
{
    return checkToCode(branches(), Edit5, Edit6, Labbrn1, Labbrn2);
}

bool ReportWindow::checkFromVoucherType()
{
    return checkFromCode(voucherTypes(), Edit7, LabVch1);
}

bool ReportWindow::checkToVoucherType()
{
    return checkToCode(voucherTypes(), Edit7, Edit8, LabVch1, LabVch2);
}

// The same bound rules as checkToCode, but with no table lookup and no name labels.
bool ReportWindow::checkPlainRange(QLineEdit* from, QLineEdit* to, const QString& toWithoutFrom, const QString& order)
{
    blankMeansZero(from);
    blankMeansZero(to);
    const qint64 fromValue = boundValue(from);
    const qint64 toValue = boundValue(to);
    if (toValue == 0)
        return true;
    if (fromValue == 0) {
        messages().information(this, toWithoutFrom);
        return false;
    }
    if (toValue < fromValue) {
        messages().information(this, order);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the run

QString ReportWindow::rangeClause(const QString& column, const QLineEdit* from, const QLineEdit* to,
                                  const QString& view)
{
    // Examples: from 0 gives an empty clause whatever the to value. From 2 with to 0 gives " and
    // {V.c} = 2". From 2 with to 5 gives " and {V.c} >= 2 and {V.c} <= 5". The leading " and "
    // lets the clause be appended to an existing formula.
    const qint64 fromValue = boundValue(from);
    if (fromValue == 0)
        return QString();
    const QString field = viewColumn(column, view);
    const QString fromText = sql::integer(from->text());
    if (boundValue(to) == 0)
        return QStringLiteral(" and ") + field + QStringLiteral(" = ") + fromText;
    return QStringLiteral(" and ") + field + QStringLiteral(" >= ") + fromText + QStringLiteral(" and ") + field
           + QStringLiteral(" <= ") + sql::integer(to->text());
}

QString ReportWindow::branchRange() const
{
    // Empty when the window has no branch row.
    return Edit5 ? rangeClause(QStringLiteral("ach_brn"), Edit5, Edit6) : QString();
}

QString ReportWindow::voucherTypeRange() const
{
    return Edit7 ? rangeClause(QStringLiteral("ach_typ"), Edit7, Edit8) : QString();
}

int ReportWindow::checkedReportType() const
{
    // The result is 1-based, matching the radio names RB1, RB2 and so on. It returns 0 when no
    // radio is checked.
    for (int i = 0; i < m_reportTypes.size(); ++i)
        if (m_reportTypes.at(i)->isChecked())
            return i + 1;
    return 0;
}

QString ReportWindow::templateFolder() const
{
    // Right-to-left windows read templates from the Arabic folder, others from the English one.
    return isRightToLeft() ? RepsA1Dir : RepsE1Dir;
}

QString ReportWindow::checkedTemplatePath() const
{
    // With no type checked, value(-1) yields a default choice, and the path is the folder alone.
    return templateFolder() + m_declaration.reportTypes.value(checkedReportType() - 1).templateFile;
}

void ReportWindow::BitPrnClick()
{
    // Nothing runs unless every field check passes.
    if (!checkAll())
        return;
    // The formula and the parameters take dates as yyyy/MM/dd, whatever the user's format.
    ReportPeriod period;
    // Without a date row the period stays default-constructed.
    if (Edit1) {
        period.fromDate = dates::fromDisplay(Edit1->text());
        period.toDate = dates::fromDisplay(Edit2->text());
        period.from = dates::toSqlText(period.fromDate);
        period.to = dates::toSqlText(period.toDate);
    }
    // The formula is also kept in the shared SelectionFormula, which the drill handlers overwrite
    // with each drill's formula.
    SelectionFormula = composeFormula(period);
    ReportRequest request;
    // The main run always uses instance 1. Each drill runs on the clicked instance plus one, and
    // connectDrillEvents connects instances 1 to 4.
    request.instance = 1;
    request.templatePath = checkedTemplatePath();
    request.formula = SelectionFormula;
    request.parameters = parameters(period);
    request.drillDown = true;
    reportService().run(this, request);
}
