/*
 * Shared window for entering and browsing vouchers. Builder methods add the header fields to the
 * grid, and placeField moves them afterwards. The handlers show, add, save, update and delete
 * vouchers through a VoucherStore that the window owns and that runs on the window's own
 * connection. CurrentKeys holds the shown voucher's key in [0], its branch, type and number in [1]
 * to [3] and its serial key in [4]. Browse-mode key jumps compare the typed text against these.
 * Saves and updates pass draft() to the store, and the WriteResult that comes back decides which
 * message is shown and where the focus goes.
 */
#include "VoucherWindow.h"

#include "AccountRoutines.h"
#include "Bilingual.h"
#include "Dates.h"
#include "Messages.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "StoreFailure.h"
#include "UZNPDataModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Label placed beside a key field to show the name that is looked up for it; the minimum width
// keeps room for that name.
QLabel* nameLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty("Tag", 1); // emptied with the fields
    label->setMinimumWidth(150);
    return label;
}

} // namespace

// Each message holds the English text, then a carriage return, then the Arabic text, so one string
// serves both languages.
QString VoucherWindow::branchErrorMessage()
{
    return QString::fromUtf8("Branch Number Error\rرقم الفرع خطا");
}

QString VoucherWindow::typeErrorMessage()
{
    return QString::fromUtf8("Voucher Type Error\rنوع السند خطا");
}

QString VoucherWindow::numberErrorMessage()
{
    return QString::fromUtf8("Voucher Number Error \rرقم السند خطأ");
}

QString VoucherWindow::dateErrorMessage()
{
    return QString::fromUtf8("invalid date \r التاريخ خطا");
}

QString VoucherWindow::descriptionErrorMessage()
{
    return QString::fromUtf8("Description Number Error\rرقم البيان خطا");
}

QString VoucherWindow::deleteLineQuestion()
{
    return QString::fromUtf8("Delete Line ? \rحذف سطر ؟");
}

VoucherWindow::VoucherWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                             const VoucherDeclaration& declaration, QWidget* parent)
    : RecordWindow(objectName, englishCaption, arabicCaption, parent),
      m_store(std::make_unique<VoucherStore>(ownConnection(), declaration))
{
    // With an account rule, the full part check runs first, then the rule, then the posting check;
    // without a rule, the parts are checked one by one. A failure points at column acd_L<n>, where
    // n is at least 1, so stoppedAt 0 still marks acd_L1.
    m_store->setAccountCheck([this](const AccountParts& account, int row) {
        accounts::CheckResult checked = m_accountRule ? accounts::checkParts(ownConnection(), account, 4)
                                                      : accounts::checkPartByPart(ownConnection(), account);
        if (checked.ok && m_accountRule) {
            const LineCheck ruled = m_accountRule(account, row);
            if (!ruled.ok)
                return ruled;
            checked = accounts::checkPosting(ownConnection(), account);
        }
        if (checked.ok)
            return LineCheck::pass();
        return LineCheck::fail(checked.message, QStringLiteral("acd_L%1").arg(qMax(1, checked.stoppedAt)));
    });
    // Column 3 of the field grid takes all extra width.
    fieldsLayout()->setColumnStretch(3, 1);
    resize(980, 620);
}

VoucherWindow::~VoucherWindow()
{
    // Closing the window moves the focus while its children go; nothing may react to that.
    disconnect(m_focusWatch);
}

// ---------------------------------------------------------------- building

QLineEdit* VoucherWindow::addSerialField(bool editable)
{
    // An editable serial gets the plain role; otherwise it is shown in the SkyBlue role.
    EditSrl = addField({.name = QStringLiteral("EditSrl"),
                        .column = QStringLiteral("ach_srl"),
                        .kind = FieldKind::N,
                        .tag = 4,
                        .role = editable ? FieldRole::Plain : FieldRole::SkyBlue,
                        .maxLength = 9,
                        .english = QStringLiteral("JV Serial"),
                        .arabic = QString::fromUtf8("رقم تسلسل"),
                        .maximumWidth = 110});
    return EditSrl;
}

QLineEdit* VoucherWindow::addBranchField()
{
    Labbrn = nameLabel(this, "Labbrn");
    Edit1 = addField({.name = QStringLiteral("Edit1"),
                      .column = QStringLiteral("ach_brn"),
                      .kind = FieldKind::N,
                      .tag = 1,
                      .role = FieldRole::Lime,
                      .maxLength = 4,
                      .english = QStringLiteral("Branch"),
                      .arabic = QString::fromUtf8("الفـــــــــرع"),
                      .pickButton = QStringLiteral("BitBtn9"),
                      .beside = Labbrn,
                      .maximumWidth = 70,
                      .pick = [this] { pickBranch(); }});
    return Edit1;
}

QLineEdit* VoucherWindow::addTypeField(bool hidden)
{
    LabTyp = nameLabel(this, "LabTyp");
    // A hidden type field gets no pick button and no name label, and the label made above is
    // hidden as well.
    Edit2 = addField({.name = QStringLiteral("Edit2"),
                      .column = QStringLiteral("ach_typ"),
                      .kind = FieldKind::N,
                      .tag = 2,
                      .role = FieldRole::Lime,
                      .maxLength = 4,
                      .english = QStringLiteral("Voucher Type"),
                      .arabic = QString::fromUtf8("النــــــوع "),
                      .pickButton = hidden ? QString() : QStringLiteral("BitBtn1"),
                      .hidden = hidden,
                      .beside = hidden ? nullptr : LabTyp,
                      .maximumWidth = 70,
                      .pick = [this] { pickType(); }});
    if (hidden)
        LabTyp->hide();
    return Edit2;
}

QLineEdit* VoucherWindow::addNumberField()
{
    Edit3 = addField({.name = QStringLiteral("Edit3"),
                      .column = QStringLiteral("ach_num"),
                      .kind = FieldKind::N,
                      .tag = 3,
                      .role = FieldRole::Lime,
                      .maxLength = 6,
                      .english = QStringLiteral("Number"),
                      .arabic = QString::fromUtf8("الرقم"),
                      .pickButton = QStringLiteral("BitBtn2"),
                      .maximumWidth = 90,
                      .pick = [this] { pickNumber(); }});
    return Edit3;
}

// No length limit: the user's regional format decides how long a date is ("13 Dec 2026").
QLineEdit* VoucherWindow::addDateField(bool hidden)
{
    // The check validates the date when the field is entered.
    Edit4 = addField({.name = QStringLiteral("Edit4"),
                      .column = QStringLiteral("ach_dat"),
                      .kind = FieldKind::D,
                      .role = FieldRole::Lime,
                      .english = QStringLiteral("Date"),
                      .arabic = QString::fromUtf8("التاريخ"),
                      .pickButton = hidden ? QString() : QStringLiteral("BitBtn3"),
                      .hidden = hidden,
                      .maximumWidth = 110,
                      .check = [this] { return checkDate(); }});
    return Edit4;
}

void VoucherWindow::addDescriptionFields()
{
    // The description check is given whether the window is inserting, so the lookup can treat a
    // new voucher differently.
    Edit7 = addField({.name = QStringLiteral("Edit7"),
                      .column = QStringLiteral("ach_desnum"),
                      .kind = FieldKind::N,
                      .role = FieldRole::Lime,
                      .maxLength = 4,
                      .english = QStringLiteral("Description"),
                      .arabic = QString::fromUtf8("البيـــــــــان"),
                      .pickButton = QStringLiteral("BitBtn4"),
                      .maximumWidth = 70,
                      .check = [this] { return checkDescription(mode() == insertMode()); },
                      .pick = [this] { pickDescription(); }});
    // The Arabic and English description texts; headerDescription picks one of them by the
    // window's direction.
    Edit8 = addField({.name = QStringLiteral("Edit8"), .column = QStringLiteral("ach_desarb"), .kind = FieldKind::A});
    Edit9 = addField({.name = QStringLiteral("Edit9"), .column = QStringLiteral("ach_deseng"), .kind = FieldKind::E});
}

QLineEdit* VoucherWindow::addCreditTotalField()
{
    // Bound to ach_val, but draft() writes it from headerAmount() and not from its text.
    EditTotCr = addField({.name = QStringLiteral("EditTotCr"),
                          .column = QStringLiteral("ach_val"),
                          .kind = FieldKind::N,
                          .role = FieldRole::SkyBlue,
                          .english = QStringLiteral("Total"),
                          .arabic = QString::fromUtf8("الاجمالي")});
    return EditTotCr;
}

QLineEdit* VoucherWindow::addSerialKeyField()
{
    // Hidden, yet recordShown copies its text into CurrentKeys[4].
    EditSrlKey = addField({.name = QStringLiteral("EditSrlKey"),
                           .column = QStringLiteral("ach_srlkey"),
                           .kind = FieldKind::E,
                           .hidden = true});
    return EditSrlKey;
}

// Moves a field and its label ("<name>Label") to a new grid cell. The label goes to column pair*2,
// and the edit to column pair*2+1 spanning columnSpan*2-1 columns; for pair 1 and span 2, the
// label lands in column 2 and the edit in column 3 across three columns.
void VoucherWindow::placeField(QLineEdit* edit, int row, int pair, int columnSpan)
{
    QGridLayout* grid = fieldsLayout();
    auto* label = findChild<QLabel*>(edit->objectName() + QStringLiteral("Label"));
    QLayoutItem* editItem = nullptr;
    for (int i = grid->count() - 1; i >= 0; --i) {
        QLayoutItem* item = grid->itemAt(i);
        // The edit may sit in the grid directly or inside a pair layout together with its pick
        // button.
        if (item->widget() == edit || (item->layout() && item->layout()->indexOf(edit) >= 0)) {
            editItem = grid->takeAt(i);
            break;
        }
    }
    if (label)
        grid->removeWidget(label);
    // Added back as a layout or widget of the grid, never as a bare item: a pair layout without
    // its parent would not know the window's direction and would stay unmirrored.
    const int column = pair * 2 + 1, span = columnSpan * 2 - 1;
    if (editItem && editItem->layout()) {
        grid->addLayout(editItem->layout(), row, column, 1, span);
    } else if (editItem) {
        grid->addWidget(edit, row, column, 1, span);
        // takeAt hands over the old item; the widget is added again as a new item, so the old
        // wrapper is freed here.
        delete editItem;
    }
    if (label)
        grid->addWidget(label, row, pair * 2);
}

// ---------------------------------------------------------------- the shown voucher

void VoucherWindow::FormShow()
{
    // Keys are emptied so that no jump compares against a voucher shown earlier.
    for (QString& key : CurrentKeys)
        key.clear();
    CountAll = declaration().countAll();
    BaseSelect = declaration().baseSelect();
    try {
        // If counting fails, the window reports it and carries on as if the list were empty, so it
        // opens on a new voucher.
        setTotal(int(runCount(CountAll)));
    } catch (const StoreError& error) {
        setTotal(0);
        messages().information(this, storeFailureMessage(error));
    }
    setPosition(0);
    if (total() > 0)
        showInitialVoucher();
    else
        addVoucher();
}

void VoucherWindow::recordShown()
{
    const Record& header = ZNPDataModule->ADODataSetGen1.current();
    // Kept so that an update can compare the stored header with the one that was shown.
    m_shownHeader = VoucherStore::shownValues(header);
    if (EditSrlKey)
        CurrentKeys[4] = EditSrlKey->text();
    // A voucher on the screen is changed with F8, never saved again as a new one.
    BitOK->setEnabled(false);
    reloadLines();
    lookUpHeaderNames();
}

void VoucherWindow::lookUpHeaderNames()
{
    checkBranch();
    // The type name is looked up only when the window shows a type field and its kind lets the
    // type change.
    if (Edit2 && !declaration().typeFixed)
        checkType();
}

void VoucherWindow::captionsSwitched()
{
    RecordWindow::captionsSwitched();
    // The names follow the language; a voucher on the screen looks them up again.
    if (mode() == browseMode() && position() > 0)
        lookUpHeaderNames();
    // Refreshes the account name of the grid cell that has focus, in the new language.
    if (DBGrid1 && DBGrid1->currentLine() >= 0)
        showAccountLabel(DBGrid1->currentLine(), DBGrid1->currentGridColumn());
}

void VoucherWindow::goTo(const QString& key, bool backwards)
{
    jumpTo(key, backwards);
    Edit1->setFocus();
}

void VoucherWindow::enterByVoucherKey(QWidget* afterNumber)
{
    // Enter moves from branch to number to afterNumber, and each of the two key fields runs its
    // check on the way.
    setCheck(Edit1, [this] { return keyBranchEntered(); });
    setCheck(Edit3, [this] { return keyNumberEntered(); });
    setEnterChain({Edit1, Edit3, afterNumber});
}

// The direction of a jump follows the branch texts as text, as the key order does.
bool VoucherWindow::keyBranchEntered()
{
    const QString branch = Edit1->text().trimmed();
    // In browse mode, a new branch jumps to the smallest key of that branch: the branch padded to
    // 4, then ten zeros. The comparison is between texts, so "2" against a shown "10" jumps
    // forward. Returns false after the jump.
    if (mode() == browseMode() && branch != CurrentKeys[1]) {
        goTo(sql::pad(branch, 4) + QStringLiteral("0000000000"), branch < CurrentKeys[1]);
        return false;
    }
    // Edit mode accepts the branch as typed; insert mode validates it and then proposes a number
    // for it.
    if (mode() != insertMode())
        return true;
    if (!checkBranch())
        return false;
    proposeNumber();
    return true;
}

bool VoucherWindow::keyNumberEntered()
{
    const QString branch = Edit1->text().trimmed();
    const QString type = Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type);
    if (mode() == browseMode() && Edit3->text().trimmed() != CurrentKeys[3]) {
        // The direction still comes from the branch, so with an unchanged branch a number jump
        // always searches forward.
        goTo(voucherKey(branch, type, Edit3->text().trimmed()), branch < CurrentKeys[1]);
        return false;
    }
    return mode() != insertMode() || checkVoucherKey();
}

// ---------------------------------------------------------------- add, save, edit, delete

void VoucherWindow::BitAddClick()
{
    addVoucher();
}

void VoucherWindow::addVoucher()
{
    // Add while inserting abandons the new voucher when any stored voucher exists; with none
    // stored, the form is cleared again.
    if (mode() == insertMode() && total() > 0) {
        // Add again abandons the new voucher for the newest one.
        setPosition(0);
        lastRecord();
        return;
    }
    SetInsertState();
    ClearFields();
    setDefaults();
}

void VoucherWindow::setDefaults()
{
    m_store->loadNoLines(*lines);
    m_nextLine = 1;
    m_unfinishedLine = -1;
    CurrentKeys[0] = QStringLiteral(" ");
    // Defaults are today's date and the declaration's type, each only when the window has that
    // field.
    if (Edit4)
        Edit4->setText(dates::toDisplay(QDate::currentDate()));
    if (Edit2)
        Edit2->setText(QString::number(declaration().type));
    LabAcc->clear();
    recomputeTotals(false);
    Edit1->setFocus();
}

void VoucherWindow::takeTypedKeys()
{
    const QString branch = Edit1->text().trimmed();
    const QString type = Edit2 ? Edit2->text().trimmed() : QString::number(declaration().type);
    const QString number = Edit3->text().trimmed();
    // voucherKey builds the full key, which is stored next to its three parts; keyNumberEntered
    // uses the same function to build jump targets.
    CurrentKeys[0] = voucherKey(branch, type, number);
    CurrentKeys[1] = branch;
    CurrentKeys[2] = type;
    CurrentKeys[3] = number;
}

QString VoucherWindow::headerDescription() const
{
    QLineEdit* description = isRightToLeft() ? Edit8 : Edit9;
    return description ? description->text() : QString();
}

VoucherDraft VoucherWindow::draft() const
{
    VoucherDraft draft;
    draft.id = shownId();
    draft.serial = EditSrl ? EditSrl->text().trimmed() : QString();
    draft.amount = headerAmount();
    draft.description = headerDescription();
    // An empty description number is stored as "0".
    draft.descriptionNumber =
        Edit7 && !Edit7->text().trimmed().isEmpty() ? Edit7->text().trimmed() : QStringLiteral("0");
    draft.arabic = isRightToLeft();
    // Every bound field is written according to its kind: numbers carry their tag, dates are
    // converted from display text, and A and E texts go as they are.
    for (const BoundField& field : activeFields()) {
        if (field.column.isEmpty())
            continue;
        if (field.column == QLatin1String("ach_val"))
            draft.fields << HeaderField::money(field.column, headerAmount());
        else if (field.kind == FieldKind::N)
            draft.fields << HeaderField::number(field.column, field.edit->text().trimmed(), field.tag);
        else if (field.kind == FieldKind::D)
            draft.fields << HeaderField::day(field.column, dates::fromDisplay(field.edit->text().trimmed()));
        else
            draft.fields << HeaderField::words(field.column, field.edit->text());
    }
    return draft;
}

void VoucherWindow::BitOkClick()
{
    // Commits the cell being edited, so that a value still being typed counts in the checks and
    // totals.
    DBGrid1->commitEditing();
    if (!saveChecks())
        return;
    // Totals are recomputed before draft() reads headerAmount().
    recomputeTotals();
    const WriteResult result = m_store->save(draft(), *lines);
    if (!result.ok()) {
        // Nothing was written; the voucher stays on the screen as it was typed.
        showWriteRefusal(result);
        return;
    }
    // After a save, the count grows by one and the form is cleared for the next voucher.
    setTotal(total() + 1);
    ClearFields();
    setDefaults();
}

void VoucherWindow::BitEditClick()
{
    DBGrid1->commitEditing();
    if (!confirmEdit()) {
        Edit1->setFocus();
        return;
    }
    // The shown voucher's key goes back into the key fields, so the update targets the voucher on
    // the screen even if other keys were typed.
    Edit1->setText(CurrentKeys[1]);
    if (Edit2)
        Edit2->setText(CurrentKeys[2]);
    Edit3->setText(CurrentKeys[3]);
    if (!editChecks())
        return;
    recomputeTotals();
    const WriteResult result = m_store->update(draft(), *lines, m_shownHeader);
    if (!result.ok()) {
        afterEditRefused(result);
        return;
    }
    // Shown again as stored: the lines renumbered, the values the next edit compares with.
    runSelect(voucherSql::selectHeader(result.key));
    Edit1->setFocus();
}

void VoucherWindow::afterEditRefused(const WriteResult& result)
{
    // If the voucher is gone, the window recounts and keeps the position within the new total,
    // e.g. position 12 with 11 left becomes 11.
    if (result.outcome == WriteOutcome::Gone) {
        messages().information(this, result.message);
        setTotal(int(runCount(CountAll)));
        setPosition(qMin(position(), total()));
        return;
    }
    showWriteRefusal(result);
}

void VoucherWindow::showWriteRefusal(const WriteResult& result)
{
    messages().information(this, result.message);
    // Only a refusal moves the focus. A proposed number comes first and is written into Edit3,
    // then a proposed serial, then a line or column, then an unbalanced voucher, which focuses the
    // grid.
    if (result.outcome != WriteOutcome::Refused)
        return;
    if (result.proposedNumber > 0) {
        Edit3->setText(QString::number(result.proposedNumber));
        Edit3->setFocus();
    } else if (result.proposedSerial > 0 && EditSrl) {
        EditSrl->setFocus();
    } else if (result.line >= 0 || !result.column.isEmpty()) {
        focusLineColumn(result.line, result.column);
    } else if (result.message == lineChecks::unbalancedMessage()) {
        DBGrid1->setFocus();
    }
}

void VoucherWindow::BitDelClick()
{
    if (!messages().confirm(this, deleteQuestion()))
        return;
    // The store removes the voucher by the key shown in the fields.
    const WriteResult result = m_store->remove(shownId());
    if (result.ok()) {
        moveOnAfterDelete();
    } else {
        messages().information(this, result.message);
        // A voucher deleted elsewhere is handled the same way as in afterEditRefused: recount and
        // clamp the position.
        if (result.outcome == WriteOutcome::Gone) {
            setTotal(int(runCount(CountAll)));
            setPosition(qMin(position(), total()));
        }
    }
    Edit1->setFocus();
}
