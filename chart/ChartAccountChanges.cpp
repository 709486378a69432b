/*
 * The window's level, m_level, selects which page of fields is live: levels 2 and 3 take a single
 * code, levels 4 to 6 a level-3 code plus further parts. Enter and the pick lists run the checks
 * wired in declareFieldRules, each asking a ChartStore built fresh over the general and the
 * window's own connection; a refused ChartCheck or ChartParent is shown in an information box.
 * BitOkClick runs the checks again before save writes the account through the store and, on
 * success, prepares another child of the tree's current node. CurrentKeys holds the shown
 * account's key at index 0 and its four parts at indexes 1 to 4.
 */
#include "UQorAccChart.h"

#include "ChartFields.h"
#include "ChartStore.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"
#include "UZNPSearch1.h"

#include <QLabel>
#include <QTreeWidget>

// What the chart window does to add, change and delete accounts: Enter in the fields, the
// look-up lists, the checks of a new account, insert mode, the save, the change and the delete.

using namespace chartfields;

// ---------------------------------------------------------------- Enter, keys, look-ups

QString TFQorAccChart::typedKey() const
{
    // Builds the key the typed numbers would give: level 2 appends "00" to its two digits, level 3
    // is the code itself, and each further part is passed through sql::pad with width 4 after the
    // code; level 1 falls into the level-6 form.
    switch (m_level) {
    case 2:
        return text(Edit34) + QStringLiteral("00");
    case 3:
        return text(Edit1);
    case 4:
        return text(Edit4) + sql::pad(text(Edit5), 4);
    case 5:
        return text(Edit8) + sql::pad(text(Edit9), 4) + sql::pad(text(Edit10), 4);
    default:
        return text(Edit13) + sql::pad(text(Edit14), 4) + sql::pad(text(Edit15), 4) + sql::pad(text(Edit16), 4);
    }
}

// What Enter checks in each field, and what each lime field's pick dialog lists.
void TFQorAccChart::declareFieldRules()
{
    // Every lime field's Enter runs levelNumberEntered with that same field.
    for (const BoundField& field : boundFields())
        if (field.role == FieldRole::Lime)
            setCheck(field.edit, [this, edit = field.edit] { return levelNumberEntered(edit); });
    // These five name fields share nameCheck, which looks at the current page's two name fields.
    for (QLineEdit* name : {Edit36, Edit3, Edit7, Edit12, Edit18})
        setCheck(name, [this] { return nameCheck(); });
    setCheck(Edit25, [this] { return emailCheck(); });
    // The last fields of level 6 are entered in their own order, then the completing button.
    setEnterChain({Edit27, Edit28, Edit29, nullptr});

    // Code fields list only level-1 rows whose number is not a multiple of 100, such as 1101.
    for (QLineEdit* level3 : {Edit1, Edit4, Edit8, Edit13})
        setPick(level3, [this, level3] {
            openGeneralSearch(this, level3,
                              QStringLiteral("Select L1_num, L1_arb, L1_eng from QorAccL1 where L1_num mod 100 <> 0"),
                              QStringLiteral("L1_arb"), QStringLiteral("L1_eng"));
        });
    // Edit34 lists the multiples of 100 that are not multiples of 1000, divided by 100, so 1100
    // appears as 11.
    setPick(Edit34, [this] {
        openGeneralSearch(this, Edit34,
                          QStringLiteral("Select L1_num / 100 as L1_num, L1_arb, L1_eng from QorAccL1 where L1_num mod "
                                         "100 = 0 and L1_num mod 1000 <> 0"),
                          QStringLiteral("L1_arb"), QStringLiteral("L1_eng"));
    });
    // Each of these picks first checks the page's code, filling its digits and names; a refused
    // code opens no list.
    setPick(Edit5, [this] { pickLevel4(Edit5, Edit4, Edit39, Edit40, {LabLvl1_4, LabLvl2_4, LabLvl3_4}); });
    setPick(Edit9, [this] { pickLevel4(Edit9, Edit8, Edit41, Edit42, {LabLvl1_5, LabLvl2_5, LabLvl3_5}); });
    setPick(Edit14, [this] { pickLevel4(Edit14, Edit13, Edit43, Edit44, {LabLvl1_6, LabLvl2_6, LabLvl3_6}); });
    setPick(Edit10, [this] { pickLevel5(true); });
    setPick(Edit15, [this] { pickLevel5(false); });
    setPick(Edit16, [this] { pickLevel6(); });
}

// Enter in a level number: in Browse a changed number goes to that account; in Insert the
// number's checks.
bool TFQorAccChart::levelNumberEntered(QLineEdit* edit)
{
    // In Browse, a number that differs from the shown account's part jumps to the typed key;
    // Edit34 is compared with the first two characters of CurrentKeys[1], and the second argument
    // to jumpTo compares the numbers as text.
    if (mode() == browseMode()) {
        const QString own = edit == Edit34 ? CurrentKeys[1].left(2) : CurrentKeys.value(fieldOf(edit)->tag);
        if (edit->text() != own) {
            if (jumpTo(typedKey(), numberEdit()->text() < CurrentKeys[1]))
                endMoveOnTree();
            return false;
        }
    } else if (mode() == insertMode() && !numberChecks()) {
        return false;
    }
    return true;
}

void TFQorAccChart::pickLevel4(QLineEdit* edit, QLineEdit* code, QLineEdit* digit, QLineEdit* digits,
                               const std::array<QLabel*, 3>& names)
{
    if (!parentCheck3(code, digit, digits, names[0], names[1], names[2]))
        return;
    openGeneralSearch(this, edit,
                      QStringLiteral("Select L2_num, L2_arb, L2_eng from QorAccL2 where L2_L1 = ") + number(code),
                      QStringLiteral("L2_arb"), QStringLiteral("L2_eng"));
}

void TFQorAccChart::pickLevel5(bool page5)
{
    QLineEdit* edit = page5 ? Edit10 : Edit15;
    QLineEdit* code = page5 ? Edit8 : Edit13;
    QLineEdit* level4 = page5 ? Edit9 : Edit14;
    // Both the code and its level-4 part must pass, and here a zero level-4 part is refused.
    if (!(page5 ? parentCheck3(Edit8, Edit41, Edit42, LabLvl1_5, LabLvl2_5, LabLvl3_5)
                : parentCheck3(Edit13, Edit43, Edit44, LabLvl1_6, LabLvl2_6, LabLvl3_6))
        || !parentCheck4(code, level4, page5 ? LabLvl4_5 : LabLvl4_6, false))
        return;
    openGeneralSearch(this, edit,
                      QStringLiteral("Select L3_num, L3_arb, L3_eng from QorAccL3 where L3_L1 = ") + number(code)
                          + QStringLiteral(" and L3_L2 = ") + number(level4),
                      QStringLiteral("L3_arb"), QStringLiteral("L3_eng"));
}

void TFQorAccChart::pickLevel6()
{
    // Levels 1 to 3 of the level-6 path are checked by parentChecks, for the live level.
    if (!parentChecks())
        return;
    openGeneralSearch(this, Edit16,
                      QStringLiteral("Select L4_num, L4_arb, L4_eng from QorAccL4 where L4_L1 = ") + number(Edit13)
                          + QStringLiteral(" and L4_L2 = ") + number(Edit14) + QStringLiteral(" and L4_L3 = ")
                          + number(Edit15),
                      QStringLiteral("L4_arb"), QStringLiteral("L4_eng"));
}

// ---------------------------------------------------------------- checks

ChartStore TFQorAccChart::store()
{
    // Builds a new ChartStore on each call, over the general connection and this window's own.
    return ChartStore(generalConnection(), ownConnection());
}

bool TFQorAccChart::shown(const ChartCheck& check)
{
    if (!check.ok)
        messages().information(this, check.message);
    return check.ok;
}

bool TFQorAccChart::parentCheck3(QLineEdit* code, QLineEdit* digit1, QLineEdit* digits2, QLabel* name1, QLabel* name2,
                                 QLabel* name3)
{
    const QString codeText = number(code);
    const bool rtl = isRightToLeft();
    // A valid code fills three name labels and two leading-digit fields; code 1101 shows 1 and 11
    // and the names of 1000, 1100 and 1101.
    const ChartCheck check = store().levelThreeCode(codeText);
    if (check.ok) {
        name3->setText(accounts::levelCodeName(generalConnection(), value(code), rtl));
        digit1->setText(codeText.left(1));
        digits2->setText(codeText.left(2));
        name1->setText(
            accounts::levelCodeName(generalConnection(), (codeText.left(1) + QStringLiteral("000")).toLongLong(), rtl));
        name2->setText(
            accounts::levelCodeName(generalConnection(), (codeText.left(2) + QStringLiteral("00")).toLongLong(), rtl));
        return true;
    }
    // On refusal only the code's own label is cleared; the digit fields and the other labels keep
    // their text.
    name3->clear();
    return shown(check);
}

bool TFQorAccChart::parentCheck4(QLineEdit* code, QLineEdit* level4, QLabel* label, bool zeroPasses)
{
    const QString codeText = number(code), level4Text = number(level4);
    return showParent(store().levelFourParent(codeText, level4Text, zeroPasses, isRightToLeft()), label);
}

bool TFQorAccChart::parentCheck5(QLineEdit* code, QLineEdit* level4, QLineEdit* level5, QLabel* label, bool zeroPasses)
{
    const QString codeText = number(code), level4Text = number(level4), level5Text = number(level5);
    return showParent(store().levelFiveParent(codeText, level4Text, level5Text, zeroPasses, isRightToLeft()), label);
}

// A level-4 or level-5 parent: the label shows its name, or is cleared when there is none.
bool TFQorAccChart::showParent(const ChartParent& parent, QLabel* label)
{
    // The label follows the name even when the parent is refused.
    if (parent.name.isEmpty())
        label->clear();
    else
        label->setText(parent.name);
    if (!parent.ok)
        messages().information(this, parent.message);
    return parent.ok;
}

bool TFQorAccChart::parentChecks()
{
    switch (m_level) {
    case 4:
        return parentCheck3(Edit4, Edit39, Edit40, LabLvl1_4, LabLvl2_4, LabLvl3_4);
    case 5:
        return parentCheck3(Edit8, Edit41, Edit42, LabLvl1_5, LabLvl2_5, LabLvl3_5)
               && parentCheck4(Edit8, Edit9, LabLvl4_5, false);
    case 6:
        // Level 6 first lets a zero level-4 part pass; when level 5 is non-zero and level 4 is
        // zero, level 4 is checked again with zero refused, so 1101-0-3 fails there before the
        // level-5 check.
        return parentCheck3(Edit13, Edit43, Edit44, LabLvl1_6, LabLvl2_6, LabLvl3_6)
               && parentCheck4(Edit13, Edit14, LabLvl4_6, true)
               && (value(Edit15) == 0 || value(Edit14) != 0 || parentCheck4(Edit13, Edit14, LabLvl4_6, false))
               && parentCheck5(Edit13, Edit14, Edit15, LabLvl5_6, true);
    // Levels 2 and 3 have no parent parts to check here.
    default:
        return true;
    }
}

bool TFQorAccChart::nameCheck()
{
    // Either of the page's two name fields, filled, is enough.
    if (!text(nameEditOfPage(false)).isEmpty() || !text(nameEditOfPage(true)).isEmpty())
        return true;
    // Indexed by m_level; levels 0 and 1 carry no Arabic text.
    static const char* const arabic[] = {"",
                                         "",
                                         "مستوى 2 الاسم خطأ",
                                         "مستوى 3 الاسم خطأ",
                                         "مستوى 4 الاسم خطأ",
                                         "مستوى 5 الاسم خطأ",
                                         "مستوى 6 الاسم خطأ"};
    messages().information(this,
                           QStringLiteral("Level %1 Name Error \r").arg(m_level) + QString::fromUtf8(arabic[m_level]));
    return false;
}

bool TFQorAccChart::emailCheck()
{
    const QString address = text(Edit25);
    if (address.isEmpty())
        return true;
    // Requires only an "@" with at least one character on each side: "a@b" passes, "@b" and "a@"
    // do not.
    const int at = int(address.indexOf(u'@'));
    if (at >= 1 && at < address.size() - 1)
        return true;
    messages().information(this, QStringLiteral("not a Valid e-mail "));
    return false;
}

bool TFQorAccChart::numberChecks()
{
    // Outside Insert every number passes, which lets BitOkClick call this unconditionally.
    if (mode() != insertMode())
        return true;
    const ChartStore chart = store();
    switch (m_level) {
    case 2: {
        // An empty level-2 number becomes "0" in the field before the check; a valid one fills
        // Edit46 with the number plus "00", so 11 gives 1100, which must then be free.
        const QString entry = text(Edit34).isEmpty() ? QStringLiteral("0") : text(Edit34);
        Edit34->setText(entry);
        if (!shown(chart.levelTwoNumber(entry)))
            return false;
        Edit46->setText(entry + QStringLiteral("00"));
        return shown(chart.levelTwoFree(entry));
    }
    case 3: {
        // A valid level-3 code first fills the level-1 and level-2 digits and names, then must
        // itself be free.
        const QString code = number(Edit1);
        if (!shown(chart.levelThreeParent(code)))
            return false;
        const bool rtl = isRightToLeft();
        Edit37->setText(code.left(1));
        Edit38->setText(code.left(2));
        LabLvl1_3->setText(
            accounts::levelCodeName(generalConnection(), (code.left(1) + QStringLiteral("000")).toLongLong(), rtl));
        LabLvl2_3->setText(
            accounts::levelCodeName(generalConnection(), (code.left(2) + QStringLiteral("00")).toLongLong(), rtl));
        return shown(chart.levelThreeFree(code));
    }
    case 4: {
        const QString code = number(Edit4);
        return shown(chart.levelFourNumber(code, number(Edit5)));
    }
    case 5: {
        const QString code = number(Edit8), level4 = number(Edit9);
        return shown(chart.levelFiveNumber(code, level4, number(Edit10)));
    }
    case 6: {
        const QString code = number(Edit13), level4 = number(Edit14), level5 = number(Edit15);
        return shown(chart.levelSixNumber(code, level4, level5, number(Edit16)));
    }
    default:
        return true;
    }
}

// ---------------------------------------------------------------- insert mode and the save

void TFQorAccChart::BitAddClick()
{
    // The same button enters Insert and, pressed again, returns to browsing.
    if (mode() != insertMode()) {
        enterInsertMode();
        return;
    }
    // Back to browsing: the tree shows what was added meanwhile.
    setModeText(browseMode());
    SetBrowseStateFirst();
    rebuildTree();
    setLevel(1);
    treeClick();
}

// Clearing the fields comes before prepareChild, which refills only the parent fields and the
// proposed number.
void TFQorAccChart::enterInsertMode()
{
    SetInsertState();
    ClearFields();
    prepareChild();
}

void TFQorAccChart::prepareChild()
{
    // With no current node the first top-level item is used; an empty tree leaves the cleared
    // fields as they are.
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node && TreeView1->topLevelItemCount() > 0)
        node = TreeView1->topLevelItem(0);
    if (!node)
        return;
    const bool rtl = isRightToLeft();
    // The new account is one level below the selected node; each case copies the parents from the
    // tree and proposes the next free number from the store.
    switch (levelOf(node)) {
    case 1: {
        setLevel(2);
        const QString d = codeOf(node).left(1);
        Edit33->setText(d);
        LabLvl1_2->setText(accounts::levelCodeName(generalConnection(), (d + QStringLiteral("000")).toLongLong(), rtl));
        Edit34->setText(store().proposeLevelTwo(d));
        Edit34->setFocus();
        break;
    }
    case 2: {
        setLevel(3);
        const QString dd = codeOf(node).left(2);
        Edit37->setText(codeOf(node->parent()).left(1));
        Edit38->setText(dd);
        LabLvl1_3->setText(
            accounts::levelCodeName(generalConnection(), (text(Edit37) + QStringLiteral("000")).toLongLong(), rtl));
        LabLvl2_3->setText(accounts::levelCodeName(generalConnection(), (dd + QStringLiteral("00")).toLongLong(), rtl));
        Edit1->setText(store().proposeLevelThree(dd));
        Edit2->setFocus();
        break;
    }
    case 3: {
        setLevel(4);
        Edit4->setText(codeOf(node));
        parentChecks();
        Edit5->setText(store().proposeLevelFour(number(Edit4)));
        Edit6->setFocus();
        break;
    }
    case 4: {
        setLevel(5);
        Edit8->setText(codeOf(node->parent()));
        Edit9->setText(numberOf(node));
        parentChecks();
        const QString code = number(Edit8);
        Edit10->setText(store().proposeLevelFive(code, number(Edit9)));
        Edit11->setFocus();
        break;
    }
    default: {
        // Level 5: a first child; level 6: a sibling under the same parent.
        QTreeWidgetItem* parent = levelOf(node) == 5 ? node : node->parent();
        setLevel(6);
        // The parent's ancestors supply the code and parts, and the parts it lacks become 0; a
        // level-4 parent gives Edit15 the value 0.
        switch (levelOf(parent)) {
        case 5:
            Edit13->setText(codeOf(parent->parent()->parent()));
            Edit14->setText(numberOf(parent->parent()));
            Edit15->setText(numberOf(parent));
            break;
        case 4:
            Edit13->setText(codeOf(parent->parent()));
            Edit14->setText(numberOf(parent));
            Edit15->setText(QStringLiteral("0"));
            break;
        default:
            Edit13->setText(codeOf(parent));
            Edit14->setText(QStringLiteral("0"));
            Edit15->setText(QStringLiteral("0"));
            break;
        }
        parentChecks();
        const QString code = number(Edit13), level4 = number(Edit14);
        Edit16->setText(store().proposeLevelSix(code, level4, number(Edit15)));
        Edit17->setFocus();
        break;
    }
    }
}

void TFQorAccChart::BitOkClick()
{
    // Level 1 accounts are never added from this window.
    if (m_level == 1) {
        messages().information(this, QStringLiteral("Level 1 not allowed to Add"));
        return;
    }
    if (!numberChecks())
        return;
    switch (m_level) {
    case 2:
        if (!nameCheck())
            return;
        break;
    case 3: {
        // The range and the level-2 parent once more: the number may have changed since Enter.
        if (!(value(Edit1) > 999 && value(Edit1) < 10000)) {
            messages().information(this, QString::fromUtf8("Level Number 1 Error \rمستوى رقم 1 خطأ"));
            return;
        }
        if (!nameCheck())
            return;
        break;
    }
    default:
        if (!parentChecks() || !nameCheck())
            return;
        if (m_level == 6) {
            if (!emailCheck())
                return;
            // Empty limits are written as 0.
            for (QLineEdit* limit : {Edit26, Edit27})
                if (text(limit).isEmpty())
                    limit->setText(QStringLiteral("0"));
        }
        break;
    }
    save();
}

void TFQorAccChart::save()
{
    // Levels 2 and 3 pass their typed code text to levelKey; lower levels are keyed from their
    // parts alone.
    AccountParts parts;
    QString typedCode;
    switch (m_level) {
    case 2:
        typedCode = text(Edit46);
        parts.part = {value(Edit46), 0, 0, 0};
        break;
    case 3:
        typedCode = text(Edit1);
        parts.part = {value(Edit1), 0, 0, 0};
        break;
    case 4:
        parts.part = {value(Edit4), value(Edit5), 0, 0};
        break;
    case 5:
        parts.part = {value(Edit8), value(Edit9), value(Edit10), 0};
        break;
    default:
        parts.part = {value(Edit13), value(Edit14), value(Edit15), value(Edit16)};
        break;
    }
    const QString key = ChartStore::levelKey(m_level, parts, typedCode);
    // CurrentKeys takes the new key and parts before the write is tried.
    CurrentKeys[0] = key;
    for (int i = 0; i < 4; ++i)
        CurrentKeys[i + 1] = QString::number(parts.part[i]);
    // An empty text means the store added the account; any other text is its refusal, shown
    // unchanged.
    const QString failure = store().addAccount(
        m_level, parts, insertStatement(m_table, m_keyColumn, key, QStringLiteral(") Values ( ")), m_table, key);
    if (!failure.isEmpty()) {
        messages().information(this, failure);
        return;
    }
    // A successful add counts one more account and proposes another child of the same tree node.
    setTotal(total() + 1);
    ClearFields();
    prepareChild();
}

// ---------------------------------------------------------------- change, delete

void TFQorAccChart::BitEditClick()
{
    if (!confirmEdit())
        return;
    updateShownRecord(m_table, updateStatement(m_table, m_keyColumn));
}

void TFQorAccChart::BitDelClick()
{
    // Level-1 accounts are never deleted.
    const QString cannot = cannotDeleteMessage();
    if (m_level == 1) {
        messages().information(this, cannot);
        return;
    }
    const AccountParts parts = AccountParts::fromKey(CurrentKeys[0]);
    // Children get their own message; postings get the general cannot-delete text.
    switch (store().mayDelete(m_level, parts, CurrentKeys[1])) {
    case ChartDeleteRefusal::HasChildren:
        messages().information(this, ChartStore::hasChildrenMessage());
        return;
    case ChartDeleteRefusal::HasPostings:
        messages().information(this, cannot);
        return;
    case ChartDeleteRefusal::None:
        break;
    }
    if (!messages().confirm(this, deleteQuestion()))
        return;
    if (!store().deleteAccount(m_table, m_keyColumn, CurrentKeys[0], parts)) {
        // Another copy deleted it first.
        recordGone();
        return;
    }
    // Only after the row is gone does the window move on and refresh the tree.
    moveOnAfterDelete();
    endMoveOnTree();
}
