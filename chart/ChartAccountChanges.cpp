#include "UQorAccChart.h"

#include "ChartFields.h"
#include "Messages.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "Store.h"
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
    switch (m_level) {
    case 2: return text(Edit34) + QStringLiteral("00");
    case 3: return text(Edit1);
    case 4: return text(Edit4) + sql::pad(text(Edit5), 4);
    case 5: return text(Edit8) + sql::pad(text(Edit9), 4) + sql::pad(text(Edit10), 4);
    default: return text(Edit13) + sql::pad(text(Edit14), 4) + sql::pad(text(Edit15), 4) + sql::pad(text(Edit16), 4);
    }
}

// What Enter checks in each field, and what each lime field's pick dialog lists.
void TFQorAccChart::declareFieldRules()
{
    for (const BoundField& field : boundFields())
        if (field.role == FieldRole::Lime)
            setCheck(field.edit, [this, edit = field.edit] { return levelNumberEntered(edit); });
    for (QLineEdit* name : {Edit36, Edit3, Edit7, Edit12, Edit18})
        setCheck(name, [this] { return nameCheck(); });
    setCheck(Edit25, [this] { return emailCheck(); });
    // The last fields of level 6 are entered in their own order, then the completing button.
    setEnterChain({Edit27, Edit28, Edit29, nullptr});

    for (QLineEdit* level3 : {Edit1, Edit4, Edit8, Edit13})
        setPick(level3, [this, level3] {
            openGeneralSearch(this, level3,
                              QStringLiteral("Select L1_num, L1_arb, L1_eng from QorAccL1 where L1_num mod 100 <> 0"),
                              QStringLiteral("L1_arb"), QStringLiteral("L1_eng"));
        });
    setPick(Edit34, [this] {
        openGeneralSearch(this, Edit34,
                          QStringLiteral("Select L1_num / 100 as L1_num, L1_arb, L1_eng from QorAccL1 where L1_num mod 100 = 0 and L1_num mod 1000 <> 0"),
                          QStringLiteral("L1_arb"), QStringLiteral("L1_eng"));
    });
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
    if (!parentChecks())
        return;
    openGeneralSearch(this, Edit16,
                      QStringLiteral("Select L4_num, L4_arb, L4_eng from QorAccL4 where L4_L1 = ") + number(Edit13)
                          + QStringLiteral(" and L4_L2 = ") + number(Edit14) + QStringLiteral(" and L4_L3 = ")
                          + number(Edit15),
                      QStringLiteral("L4_arb"), QStringLiteral("L4_eng"));
}

// ---------------------------------------------------------------- checks

bool TFQorAccChart::parentCheck3(QLineEdit* code, QLineEdit* digit1, QLineEdit* digits2, QLabel* name1, QLabel* name2, QLabel* name3)
{
    const QString codeText = number(code);
    const bool rtl = isRightToLeft();
    // Only a level-3 code (dddd with a non-zero last pair) can be the parent of levels 4 to 6.
    const bool levelThreeCode = value(code) % 100 != 0;
    if (levelThreeCode && runCount(QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + codeText) >= 1) {
        name3->setText(accounts::levelCodeName(generalConnection(), value(code), rtl));
        digit1->setText(codeText.left(1));
        digits2->setText(codeText.left(2));
        name1->setText(accounts::levelCodeName(generalConnection(), (codeText.left(1) + QStringLiteral("000")).toLongLong(), rtl));
        name2->setText(accounts::levelCodeName(generalConnection(), (codeText.left(2) + QStringLiteral("00")).toLongLong(), rtl));
        return true;
    }
    name3->clear();
    messages().information(this, QString::fromUtf8("Level Number 3 error \rرقم مستوى 3 خطأ"));
    return false;
}

bool TFQorAccChart::parentCheck4(QLineEdit* code, QLineEdit* level4, QLabel* label, bool zeroPasses)
{
    return childCheck(level4, label, zeroPasses,
                      QStringLiteral(" from QorAccL2 where L2_L1 = ") + number(code) + QStringLiteral(" and L2_num = ") + number(level4),
                      QStringLiteral("L2"), "Level Number 4 error \rرقم مستوى 4 خطأ");
}

bool TFQorAccChart::parentCheck5(QLineEdit* code, QLineEdit* level4, QLineEdit* level5, QLabel* label, bool zeroPasses)
{
    return childCheck(level5, label, zeroPasses,
                      QStringLiteral(" from QorAccL3 where L3_L1 = ") + number(code) + QStringLiteral(" and L3_L2 = ") + number(level4)
                          + QStringLiteral(" and L3_num = ") + number(level5),
                      QStringLiteral("L3"), "Level Number 5 error \rرقم مستوى 5 خطأ");
}

// A level-4 or level-5 parent: its row must exist (0 may mean "none" on page 6); the label
// shows its name.
bool TFQorAccChart::childCheck(QLineEdit* number, QLabel* label, bool zeroPasses, const QString& fromWhere,
                               const QString& namePrefix, const char* message)
{
    if (zeroPasses && value(number) == 0) {
        ::number(number);
        label->clear();
        return true;
    }
    if (value(number) != 0 && runCount(QStringLiteral("select count(*)") + fromWhere) >= 1) {
        label->setText(name(QStringLiteral("select ") + namePrefix + (isRightToLeft() ? QStringLiteral("_arb") : QStringLiteral("_eng"))
                            + fromWhere));
        return true;
    }
    label->clear();
    messages().information(this, QString::fromUtf8(message));
    return false;
}

bool TFQorAccChart::parentChecks()
{
    switch (m_level) {
    case 4:
        return parentCheck3(Edit4, Edit39, Edit40, LabLvl1_4, LabLvl2_4, LabLvl3_4);
    case 5:
        return parentCheck3(Edit8, Edit41, Edit42, LabLvl1_5, LabLvl2_5, LabLvl3_5) && parentCheck4(Edit8, Edit9, LabLvl4_5, false);
    case 6:
        return parentCheck3(Edit13, Edit43, Edit44, LabLvl1_6, LabLvl2_6, LabLvl3_6)
               && parentCheck4(Edit13, Edit14, LabLvl4_6, true)
               && (value(Edit15) == 0 || value(Edit14) != 0 || parentCheck4(Edit13, Edit14, LabLvl4_6, false))
               && parentCheck5(Edit13, Edit14, Edit15, LabLvl5_6, true);
    default:
        return true;
    }
}

bool TFQorAccChart::nameCheck()
{
    if (!text(nameEditOfPage(false)).isEmpty() || !text(nameEditOfPage(true)).isEmpty())
        return true;
    static const char* const arabic[] = {"", "", "مستوى 2 الاسم خطأ", "مستوى 3 الاسم خطأ", "مستوى 4 الاسم خطأ", "مستوى 5 الاسم خطأ",
                                         "مستوى 6 الاسم خطأ"};
    messages().information(this, QStringLiteral("Level %1 Name Error \r").arg(m_level) + QString::fromUtf8(arabic[m_level]));
    return false;
}

bool TFQorAccChart::emailCheck()
{
    const QString address = text(Edit25);
    if (address.isEmpty())
        return true;
    const int at = int(address.indexOf(u'@'));
    if (at >= 1 && at < address.size() - 1)
        return true;
    messages().information(this, QStringLiteral("not a Valid e-mail "));
    return false;
}

bool TFQorAccChart::numberChecks()
{
    if (mode() != insertMode())
        return true;
    const auto refuse = [this](const char* message) {
        messages().information(this, QString::fromUtf8(message));
        return false;
    };
    const auto inRange = [](QLineEdit* edit) { return value(edit) >= 1 && value(edit) <= 9999; };
    switch (m_level) {
    case 2: {
        const QString entry = text(Edit34).isEmpty() ? QStringLiteral("0") : text(Edit34);
        Edit34->setText(entry);
        if (entry == QLatin1String("0") || entry.size() != 2 || !sql::isInteger(entry) || entry.toInt() % 10 == 0)
            return refuse("Level Number 2 Error\rرقم المستوى 2 خطأ");
        // The entry's first digit names the level-1 account it hangs under, which must exist.
        const qint64 levelOne = entry.left(1).toLongLong() * 1000;
        if (levelOne == 0 || runCount(QStringLiteral("select count(*) from QorAccL1 where L1_num = ") + sql::integer(levelOne)) == 0)
            return refuse("Level Number 2 Error\rرقم المستوى 2 خطأ");
        Edit46->setText(entry + QStringLiteral("00"));
        if (runCount(QStringLiteral("select count(*) from QorAccL1 where L1_key = ") + sql::text(text(Edit46))) != 0)
            return refuse("Level Number 2 exists\rرقم المستوى 2 موجود");
        return true;
    }
    case 3: {
        const QString code = number(Edit1);
        if (!(value(Edit1) > 999 && value(Edit1) < 10000))
            return refuse("Level Number 1 Error \rمستوى رقم 1 خطأ");
        // dd00 is a level-2 code only with a second digit; d000 is a level-1 account.
        const bool parentIsLevelTwo = value(Edit1) / 100 % 10 != 0;
        if (!parentIsLevelTwo
            || runCount(QStringLiteral("select count(*) from QorAccounts where Acc_L1 = ") + code.left(2)
                  + QStringLiteral("00 and acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0")) < 1)
            return refuse("Summarry Account not found ");
        const bool rtl = isRightToLeft();
        Edit37->setText(code.left(1));
        Edit38->setText(code.left(2));
        LabLvl1_3->setText(accounts::levelCodeName(generalConnection(), (code.left(1) + QStringLiteral("000")).toLongLong(), rtl));
        LabLvl2_3->setText(accounts::levelCodeName(generalConnection(), (code.left(2) + QStringLiteral("00")).toLongLong(), rtl));
        if (runCount(QStringLiteral("select count(*) from QorAccL1 where L1_key = ") + sql::text(code)) != 0)
            return refuse("Level Number 3 exists\rرقم المستوى 3 موجود");
        return true;
    }
    case 4: {
        const QString l1 = number(Edit4);
        number(Edit5);
        if (!inRange(Edit5))
            return refuse("Number should 1..9999 ");
        if (runCount(QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1
                  + QStringLiteral(" and acd_L2 = 0 and acd_L3 = 0 and acd_L4 = 0")) != 0)
            return refuse("Level 2 has Transaction \rمستوى 2 لة حركات");
        if (runCount(QStringLiteral("Select count(*) from QorAccL4 where L4_L1 = ") + l1 + QStringLiteral(" and L4_L2 = 0")) != 0)
            return refuse("Check Level 6 ");
        if (runCount(QStringLiteral("select count(*) from QorAccL2 where L2_key = ") + sql::text(sql::pad(l1, 4) + sql::pad(text(Edit5), 4))) != 0)
            return refuse("Level Number 4 exists\rرقم المستوى 4 موجود");
        return true;
    }
    case 5: {
        const QString l1 = number(Edit8), l2 = number(Edit9);
        number(Edit10);
        if (!inRange(Edit10))
            return refuse("Number should 1..9999 ");
        if (runCount(QStringLiteral("Select count(*) from QorAccL4 where L4_L1 = ") + l1 + QStringLiteral(" and L4_L2 = ") + l2
                  + QStringLiteral(" and L4_L3 = 0")) != 0)
            return refuse("Check Level 6 ");
        if (runCount(QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1 + QStringLiteral(" and acd_L2 = ") + l2
                  + QStringLiteral(" and acd_L3 = 0 and acd_L4 = 0")) != 0)
            return refuse("Level 4 has Transaction \rمستوى 4 لة حركات");
        if (runCount(QStringLiteral("select count(*) from QorAccL3 where L3_key = ")
                  + sql::text(sql::pad(l1, 4) + sql::pad(l2, 4) + sql::pad(text(Edit10), 4))) != 0)
            return refuse("Level Number 5 exists\rرقم المستوى 5 موجود");
        return true;
    }
    case 6: {
        const QString l1 = number(Edit13), l2 = number(Edit14), l3 = number(Edit15);
        number(Edit16);
        if (!inRange(Edit16))
            return refuse("Number should 1..9999 ");
        if (value(Edit14) == 0
            && runCount(QStringLiteral("select count(*) from QorAccL2 where L2_L1 = ") + l1 + QStringLiteral(" and L2_num <> 0")) != 0)
            return refuse("Level Number 4 error \rرقم مستوى 4 خطأ");
        if (value(Edit15) == 0
            && runCount(QStringLiteral("select count(*) from QorAccL3 where L3_L1 = ") + l1 + QStringLiteral(" and L3_L2 = ") + l2
                     + QStringLiteral(" and L3_num <> 0")) != 0)
            return refuse("Level Number 5 error \rرقم مستوى 5 خطأ");
        const QString postings = QStringLiteral("Select count(*) from QorAccTransDet where acd_L1 = ") + l1 + QStringLiteral(" and acd_L2 = ") + l2;
        if (runCount(postings + QStringLiteral(" and acd_L3 = ") + l3 + QStringLiteral(" and acd_L4 = 0")) != 0
            || runCount(postings + QStringLiteral(" and acd_L3 = 0 and acd_L4 = 0")) != 0)
            return refuse("Previous Level has Transaction \rمستوى سابق لة حركات");
        if (runCount(QStringLiteral("select count(*) from QorAccL4 where L4_key = ")
                  + sql::text(sql::pad(l1, 4) + sql::pad(l2, 4) + sql::pad(l3, 4) + sql::pad(text(Edit16), 4))) != 0)
            return refuse("Level Number 6 exists\rرقم المستوى 6 موجود");
        return true;
    }
    default:
        return true;
    }
}

// ---------------------------------------------------------------- insert mode and the save

void TFQorAccChart::BitAddClick()
{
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

void TFQorAccChart::enterInsertMode()
{
    SetInsertState();
    ClearFields();
    prepareChild();
}

void TFQorAccChart::proposeNumber(QLineEdit* edit, const QString& countSql, const QString& maxSql, int keepFirst)
{
    QString proposal = proposedNumber(countSql, maxSql);
    if (keepFirst > 0 && proposal != QLatin1String("1"))
        proposal = proposal.left(keepFirst);
    else if (proposal.size() > 4)
        proposal.clear();
    edit->setText(proposal);
}

void TFQorAccChart::prepareChild()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node && TreeView1->topLevelItemCount() > 0)
        node = TreeView1->topLevelItem(0);
    if (!node)
        return;
    const bool rtl = isRightToLeft();
    switch (levelOf(node)) {
    case 1: {
        setLevel(2);
        const QString d = codeOf(node).left(1);
        Edit33->setText(d);
        LabLvl1_2->setText(accounts::levelCodeName(generalConnection(), (d + QStringLiteral("000")).toLongLong(), rtl));
        const QString range = QStringLiteral(" from QorAccL1 where L1_num mod 100 = 0 and L1_num >= ") + d
                              + QStringLiteral("000 and L1_num <= ") + d + QStringLiteral("999");
        proposeNumber(Edit34, QStringLiteral("select count(*)") + range, QStringLiteral("select Max(L1_num) + 100") + range, 2);
        Edit34->setFocus();
        break;
    }
    case 2: {
        setLevel(3);
        const QString dd = codeOf(node).left(2);
        Edit37->setText(codeOf(node->parent()).left(1));
        Edit38->setText(dd);
        LabLvl1_3->setText(accounts::levelCodeName(generalConnection(), (text(Edit37) + QStringLiteral("000")).toLongLong(), rtl));
        LabLvl2_3->setText(accounts::levelCodeName(generalConnection(), (dd + QStringLiteral("00")).toLongLong(), rtl));
        const QString range = QStringLiteral(" from QorAccL1 where L1_num >= ") + dd + QStringLiteral("00 and L1_num <= ") + dd
                              + QStringLiteral("99");
        proposeNumber(Edit1, QStringLiteral("select count(*)") + range, QStringLiteral("select Max(L1_num) + 1") + range);
        Edit2->setFocus();
        break;
    }
    case 3: {
        setLevel(4);
        Edit4->setText(codeOf(node));
        parentChecks();
        const QString where = QStringLiteral(" from QorAccL2 where L2_L1 = ") + number(Edit4);
        proposeNumber(Edit5, QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L2_num) + 1") + where);
        Edit6->setFocus();
        break;
    }
    case 4: {
        setLevel(5);
        Edit8->setText(codeOf(node->parent()));
        Edit9->setText(numberOf(node));
        parentChecks();
        const QString where = QStringLiteral(" from QorAccL3 where L3_L1 = ") + number(Edit8) + QStringLiteral(" and L3_L2 = ") + number(Edit9);
        proposeNumber(Edit10, QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L3_num) + 1") + where);
        Edit11->setFocus();
        break;
    }
    default: {
        // Level 5: a first child; level 6: a sibling under the same parent.
        QTreeWidgetItem* parent = levelOf(node) == 5 ? node : node->parent();
        setLevel(6);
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
        const QString where = QStringLiteral(" from QorAccL4 where L4_L1 = ") + number(Edit13) + QStringLiteral(" and L4_L2 = ")
                              + number(Edit14) + QStringLiteral(" and L4_L3 = ") + number(Edit15);
        proposeNumber(Edit16, QStringLiteral("select count(*)") + where, QStringLiteral("select Max(L4_num) + 1") + where);
        Edit17->setFocus();
        break;
    }
    }
}

void TFQorAccChart::BitOkClick()
{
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
    AccountParts parts;
    QString key;
    switch (m_level) {
    case 2: key = text(Edit46); parts.part = {value(Edit46), 0, 0, 0}; break;
    case 3: key = text(Edit1); parts.part = {value(Edit1), 0, 0, 0}; break;
    case 4: parts.part = {value(Edit4), value(Edit5), 0, 0}; key = parts.key().left(8); break;
    case 5: parts.part = {value(Edit8), value(Edit9), value(Edit10), 0}; key = parts.key().left(12); break;
    default: parts.part = {value(Edit13), value(Edit14), value(Edit15), value(Edit16)}; key = parts.key(); break;
    }
    CurrentKeys[0] = key;
    for (int i = 0; i < 4; ++i)
        CurrentKeys[i + 1] = QString::number(parts.part[i]);

    QStringList statements;
    statements << insertStatement(m_table, m_keyColumn, key, QStringLiteral(") Values ( "));
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3()),
                  p4 = sql::integer(parts.L4());
    const QString accountsInsert = QStringLiteral("insert into QorAccounts (acc_key, acc_L1, acc_L2, acc_L3, acc_L4, acc_typ) Values ('");
    switch (m_level) {
    case 2:
        statements << accountsInsert + sql::pad(p1, 4) + QStringLiteral("000000000000', ") + p1 + QStringLiteral(", 0, 0, 0, 1 )");
        break;
    case 3:
        statements << accountsInsert + sql::pad(p1, 4) + QStringLiteral("000000000000', ") + p1 + QStringLiteral(", 0, 0, 0, 0 )");
        break;
    case 4:
        statements << accountsInsert + key + QStringLiteral("00000000', ") + p1 + QStringLiteral(", ") + p2 + QStringLiteral(", 0, 0, 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1
                          + QStringLiteral(" and acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0");
        break;
    case 5:
        statements << accountsInsert + key + QStringLiteral("0000', ") + p1 + QStringLiteral(", ") + p2 + QStringLiteral(", ") + p3
                          + QStringLiteral(", 0, 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1 + QStringLiteral(" and acc_L2 = ") + p2
                          + QStringLiteral(" and acc_L3 = 0 and acc_L4 = 0");
        break;
    default:
        statements << accountsInsert + key + QStringLiteral("', ") + p1 + QStringLiteral(", ") + p2 + QStringLiteral(", ") + p3
                          + QStringLiteral(", ") + p4 + QStringLiteral(", 0 )")
                   << QStringLiteral("Update QorAccounts set acc_typ = 1 where Acc_L1 = ") + p1 + QStringLiteral(" and acc_L2 = ") + p2
                          + QStringLiteral(" and acc_L3 = ") + p3 + QStringLiteral(" and acc_L4 = 0");
        break;
    }
    // The account, its index row and its parent's flag stand or fall together.
    try {
        Transaction transaction(ownConnection());
        for (const QString& statement : statements)
            ownConnection().exec(statement);
        transaction.commit();
    } catch (const StoreError& error) {
        messages().information(this, error.text());
        return;
    }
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
    const QString cannot = cannotDeleteMessage();
    if (m_level == 1) {
        messages().information(this, cannot);
        return;
    }
    const AccountParts parts = AccountParts::fromKey(CurrentKeys[0]);
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3()),
                  p4 = sql::integer(parts.L4());
    const QString accountsOf = QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + p1;
    QString children;
    switch (m_level) {
    case 2: {
        const QString dd = sql::integer(CurrentKeys[1].trimmed()).left(2);
        children = QStringLiteral("select count(*) from QorAccounts where acc_L1 > ") + dd + QStringLiteral("00 and acc_L1 <= ") + dd
                   + QStringLiteral("99");
        break;
    }
    case 3: children = accountsOf + QStringLiteral(" and (acc_L2 <> 0 or acc_L3 <> 0 or acc_L4 <> 0)"); break;
    case 4: children = accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and (acc_L3 <> 0 or acc_L4 <> 0)"); break;
    case 5:
        children = accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3 + QStringLiteral(" and acc_L4 <> 0");
        break;
    default: break;
    }
    if (!children.isEmpty() && runCount(children) > 0) {
        messages().information(this, QStringLiteral("Record has Sub Record "));
        return;
    }
    const QString where = QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3 + QStringLiteral(" and acc_L4 = ") + p4;
    QString postings = QStringLiteral("select count(*) from QorAccTransDet where acd_L1 = ") + p1 + where;
    postings.replace(QStringLiteral(" acc_"), QStringLiteral(" acd_"));
    if (runCount(postings) > 0) {
        messages().information(this, cannot);
        return;
    }
    if (!messages().confirm(this, deleteQuestion()))
        return;
    // The account, its index row and its parent's flag go together or not at all; the flag is
    // decided from the children as they stand inside the transaction, which holds off another
    // copy's add under the same parent until it is committed.
    bool gone = false;
    {
        Transaction transaction(ownConnection());
        gone = ownConnection().exec(QStringLiteral("delete from ") + m_table + QStringLiteral(" where ") + m_keyColumn
                                  + QStringLiteral(" = ") + sql::text(CurrentKeys[0]))
               == 0;
        if (!gone) {
            ownConnection().exec(QStringLiteral("delete from QorAccounts where acc_L1 = ") + p1 + where);
            resetParentFlag(parts);
            transaction.commit();
        }
    }
    if (gone) {
        // Another copy deleted it first.
        recordGone();
        return;
    }
    moveOnAfterDelete();
    endMoveOnTree();
}

// The parent becomes a detail account again when it lost its last child.
void TFQorAccChart::resetParentFlag(const AccountParts& parts)
{
    const QString p1 = sql::integer(parts.L1()), p2 = sql::integer(parts.L2()), p3 = sql::integer(parts.L3());
    const QString accountsOf = QStringLiteral("select count(*) from QorAccounts where acc_L1 = ") + p1;
    const QString update = QStringLiteral("Update QorAccounts set acc_typ = 0 where acc_L1 = ") + p1;
    const auto none = [this](const QString& countSql) { return ownConnection().scalar(countSql).toLongLong() == 0; };
    if (parts.L4() >= 1) {
        if (none(accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3 + QStringLiteral(" and acc_L4 > 0")))
            ownConnection().exec(update + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = ") + p3 + QStringLiteral(" and acc_L4 = 0"));
    } else if (parts.L3() > 0) {
        if (none(accountsOf + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and (acc_L3 > 0 or acc_L4 > 0)")))
            ownConnection().exec(update + QStringLiteral(" and acc_L2 = ") + p2 + QStringLiteral(" and acc_L3 = 0 and acc_L4 = 0"));
    } else if (parts.L2() > 0) {
        if (none(accountsOf + QStringLiteral(" and ( acc_L2 > 0 or acc_L3 > 0 or acc_L4 > 0)")))
            ownConnection().exec(update + QStringLiteral(" and  acc_L2 = 0 and acc_L3 = 0 and acc_L4 = 0"));
    }
}
