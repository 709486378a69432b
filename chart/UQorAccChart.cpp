/*
 * Builds the chart window: six tabbed level pages whose fields come from a declaration table, with
 * a tree of every account beside them, and keeps the two in step. setLevel picks a level's table,
 * key column and row filter and turns to its page; OpenLevel then opens the record list over them.
 * Tree clicks, Up and Down keys, tab changes and the language switch ask mayLeaveShownAccount
 * first, then open the node's level and jump to its key. Every move ends by selecting the shown
 * record's node through m_nodes, which rebuildTree fills.
 */
#include "UQorAccChart.h"

#include "Bilingual.h"
#include "ChartFields.h"
#include "Globals.h"
#include "Messages.h"
#include "ReportService.h"
#include "SqlLiteral.h"
#include "Store.h"
#include "UZNPDataModule.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace {

QIcon levelIcon(int level)
{
    // Index 0 is level 1; levels 1 to 3 get a rounded square, levels 4 to 6 a circle.
    static const QColor colours[] = {QColor(0x1f, 0x4e, 0x79), QColor(0x2e, 0x75, 0xb6), QColor(0x37, 0x86, 0x3c),
                                     QColor(0xc5, 0x8b, 0x00), QColor(0xb4, 0x5f, 0x06), QColor(0x7f, 0x3f, 0x98)};
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // qBound keeps the index inside the six colours for any level, e.g. level 0 takes index 0 and
    // level 7 index 5.
    painter.setBrush(colours[qBound(0, level - 1, 5)]);
    painter.setPen(Qt::NoPen);
    if (level <= 3)
        painter.drawRoundedRect(QRectF(1, 1, 12, 12), 3, 3);
    else
        painter.drawEllipse(QRectF(2, 2, 10, 10));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 14, 14), Qt::AlignCenter, QString::number(level));
    return QIcon(pixmap);
}

struct TabCaption {
    const char* english;
    const char* arabic;
};
// Entry i is the caption of page i, which shows level i + 1; setTabCaptions picks the column by
// layout direction.
const TabCaption tabCaptions[] = {{"Level 1", "المستوى 1"}, {"Level 2", "المستوى 2"}, {"Level 3", "المستوى 3"},
                                  {"Level 4", "المستوى 4"}, {"Level 5", "المستوى 5"}, {"Level 6", "المستوى 6"}};

} // namespace

using namespace chartfields;

namespace {

using C = TFQorAccChart;

// One field of a level page: the member it lands in, its declaration, and the name label that
// shows the names along the path beside it.
struct ChartField {
    // A pointer to member, so buildPages can store the created edit in its window field with
    // this->*edit.
    QLineEdit* C::*edit;
    FieldDeclaration declared;
    // Set only for shown parent codes that have a name beside them; buildPages then creates the
    // label and passes it as the field's beside widget.
    QLabel* C::*nameLabel = nullptr;
    const char* nameLabelName = nullptr;
};

QString u(const char* text)
{
    // Needed because the Arabic captions are UTF-8 and not Latin-1.
    return QString::fromUtf8(text);
}

// The codes of the levels above, shown on a page but never typed.
FieldDeclaration levelShown(const char* name, const char* english, const char* arabic)
{
    // No column is declared; on pages 1 to 3 recordShown fills these fields from the leading
    // digits of the level number.
    return {.name = u(name),
            .kind = FieldKind::N,
            .role = FieldRole::SkyBlue,
            .maxLength = 4,
            .english = u(english),
            .arabic = u(arabic),
            .maximumWidth = 70};
}

// A typed level number with its pick button.
FieldDeclaration levelTyped(const char* name, const char* column, int tag, int length, const char* english,
                            const char* arabic, const char* pickButton)
{
    return {.name = u(name),
            .column = u(column),
            .kind = FieldKind::N,
            .tag = tag,
            .role = FieldRole::Lime,
            .maxLength = length,
            .english = u(english),
            .arabic = u(arabic),
            .pickButton = u(pickButton),
            .maximumWidth = 70};
}

// Plain by default; only page 1's names pass SkyBlue.
FieldDeclaration text(const char* name, const char* column, FieldKind kind, int length, const char* english,
                      const char* arabic, FieldRole role = FieldRole::Plain)
{
    return {.name = u(name),
            .column = u(column),
            .kind = kind,
            .role = role,
            .maxLength = length,
            .english = u(english),
            .arabic = u(arabic)};
}

// The six level pages, from level 1 to level 6.
QList<QList<ChartField>> chartPages()
{
    // Each inner list is laid out in order on its page. Edit45 and Edit46 are hidden carriers of
    // L1_num from which recordShown derives the shown codes; page 2's typed Edit34 has no column
    // and takes the first two digits of Edit46, while page 3's Edit1 is L1_num itself.
    return {
        {
            {&C::Edit30, levelShown("Edit30", "Level 1", "المستوى 1")},
            {&C::Edit31, text("Edit31", "L1_arb", FieldKind::A, 60, "Arabic Name", "الاسم العربي", FieldRole::SkyBlue)},
            {&C::Edit32,
             text("Edit32", "L1_eng", FieldKind::E, 60, "English Name", "الاسم الانجليزي", FieldRole::SkyBlue)},
            {&C::Edit45,
             {.name = u("Edit45"), .column = u("L1_num"), .kind = FieldKind::N, .maxLength = 4, .hidden = true}},
        },
        {
            {&C::Edit33, levelShown("Edit33", "Level 1", "المستوى 1"), &C::LabLvl1_2, "LabLvl1_2"},
            {&C::Edit34, levelTyped("Edit34", "", 0, 2, "Level 2", "المستوى 2", "BitBtn3")},
            {&C::Edit46,
             {.name = u("Edit46"),
              .column = u("L1_num"),
              .kind = FieldKind::N,
              .tag = 1,
              .maxLength = 4,
              .hidden = true}},
            {&C::Edit35, text("Edit35", "L1_arb", FieldKind::A, 60, "Arabic Name", "الاسم العربي")},
            {&C::Edit36, text("Edit36", "L1_eng", FieldKind::E, 60, "English Name", "الاسم الانجليزي")},
        },
        {
            {&C::Edit37, levelShown("Edit37", "Level 1", "المستوى 1"), &C::LabLvl1_3, "LabLvl1_3"},
            {&C::Edit38, levelShown("Edit38", "Level 2", "المستوى 2"), &C::LabLvl2_3, "LabLvl2_3"},
            {&C::Edit1, levelTyped("Edit1", "L1_num", 1, 4, "Level 3", "المستوى 3", "BitBtn1")},
            {&C::Edit2, text("Edit2", "L1_arb", FieldKind::A, 60, "Arabic Name", "الاسم العربي")},
            {&C::Edit3, text("Edit3", "L1_eng", FieldKind::E, 60, "English Name", "الاسم الانجليزي")},
        },
        {
            {&C::Edit39, levelShown("Edit39", "Level 1", "المستوى 1"), &C::LabLvl1_4, "LabLvl1_4"},
            {&C::Edit40, levelShown("Edit40", "Level 2", "المستوى 2"), &C::LabLvl2_4, "LabLvl2_4"},
            {&C::Edit4, levelTyped("Edit4", "L2_L1", 1, 4, "Level 3", "المستوى 3", "BitBtn2"), &C::LabLvl3_4,
             "LabLvl3_4"},
            {&C::Edit5, levelTyped("Edit5", "L2_num", 2, 4, "Level 4", "المستوى 4", "BitBtn4")},
            {&C::Edit6, text("Edit6", "L2_arb", FieldKind::A, 60, "Arabic Name", "الاسم العربي")},
            {&C::Edit7, text("Edit7", "L2_eng", FieldKind::E, 60, "English Name", "الاسم الانجليزي")},
        },
        {
            {&C::Edit41, levelShown("Edit41", "Level 1", "المستوى 1"), &C::LabLvl1_5, "LabLvl1_5"},
            {&C::Edit42, levelShown("Edit42", "Level 2", "المستوى 2"), &C::LabLvl2_5, "LabLvl2_5"},
            {&C::Edit8, levelTyped("Edit8", "L3_L1", 1, 4, "Level 3", "المستوى 3", "BitBtn5"), &C::LabLvl3_5,
             "LabLvl3_5"},
            {&C::Edit9, levelTyped("Edit9", "L3_L2", 2, 4, "Level 4", "المستوى 4", "BitBtn6"), &C::LabLvl4_5,
             "LabLvl4_5"},
            {&C::Edit10, levelTyped("Edit10", "L3_num", 3, 4, "Level 5", "المستوى 5", "BitBtn7")},
            {&C::Edit11, text("Edit11", "L3_arb", FieldKind::A, 60, "Arabic Name", "الاسم العربي")},
            {&C::Edit12, text("Edit12", "L3_eng", FieldKind::E, 60, "English Name", "الاسم الانجليزي")},
        },
        {
            {&C::Edit43, levelShown("Edit43", "Level 1", "المستوى 1"), &C::LabLvl1_6, "LabLvl1_6"},
            {&C::Edit44, levelShown("Edit44", "Level 2", "المستوى 2"), &C::LabLvl2_6, "LabLvl2_6"},
            {&C::Edit13, levelTyped("Edit13", "L4_L1", 1, 4, "Level 3", "المستوى 3", "BitBtn8"), &C::LabLvl3_6,
             "LabLvl3_6"},
            {&C::Edit14, levelTyped("Edit14", "L4_L2", 2, 4, "Level 4", "المستوى 4", "BitBtn9"), &C::LabLvl4_6,
             "LabLvl4_6"},
            {&C::Edit15, levelTyped("Edit15", "L4_L3", 3, 4, "Level 5", "المستوى 5", "BitBtn10"), &C::LabLvl5_6,
             "LabLvl5_6"},
            {&C::Edit16, levelTyped("Edit16", "L4_num", 4, 4, "Level 6", "المستوى 6", "BitBtn11")},
            {&C::Edit17, text("Edit17", "L4_arb", FieldKind::A, 80, "Arabic Name", "الاسم العربي")},
            {&C::Edit18, text("Edit18", "L4_eng", FieldKind::E, 80, "English Name", "الاسم الانجليزي")},
            {&C::Edit19, text("Edit19", "L4_tel", FieldKind::B, 20, "Telephone", "الهاتف")},
            {&C::Edit20, text("Edit20", "L4_fax", FieldKind::B, 20, "Fax", "الفاكس")},
            {&C::Edit21, text("Edit21", "L4_pobox", FieldKind::B, 20, "PO Box", "صندوق البريد")},
            {&C::Edit22, text("Edit22", "L4_zip", FieldKind::B, 20, "Zip", "الرمز البريدي")},
            {&C::Edit23, text("Edit23", "L4_city", FieldKind::B, 50, "City", "المدينة")},
            {&C::Edit24, text("Edit24", "L4_addr", FieldKind::B, 200, "Address", "العنوان")},
            {&C::Edit25, text("Edit25", "L4_email", FieldKind::E, 50, "e-mail", "البريد الالكتروني")},
            {&C::Edit26, text("Edit26", "L4_prdlmt", FieldKind::N, 9, "Period Limit", "حد الفترة")},
            {&C::Edit27, text("Edit27", "L4_crlmt", FieldKind::N, 9, "Credit Limit", "حد الائتمان")},
            {&C::Edit29, text("Edit29", "L4_mob", FieldKind::B, 22, "Mobile", "الجوال")},
            {&C::Edit28, text("Edit28", "L4_prsn", FieldKind::E, 300, "Person", "الشخص المسؤول")},
        },
    };
}

} // namespace

TFQorAccChart::TFQorAccChart(QWidget* parent)
    : RecordWindow(QStringLiteral("FQorAccChart"), QStringLiteral("Chart"), QString::fromUtf8("الدليل المحاسبي"),
                   parent)
{
    // Only widgets are built here; the tree and the first level load in FormShow.
    buildPages();
    resize(1100, 640);
}

TFQorAccChart::~TFQorAccChart() = default;

// ---------------------------------------------------------------- the pages

void TFQorAccChart::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(330);
    // Lets eventFilter take Up and Down before the tree moves its own selection.
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] {
        guarded(this, [this] {
            // The node clicked is current already: staying puts the shown account's node back.
            if (mayLeaveShownAccount())
                treeClick();
            else
                selectNodeOfRecord();
        });
    });
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    // The level pages take the place of the kit's single page of fields, the tree stands beside them.
    QGridLayout* kitFields = fieldsLayout();
    auto* row = new QHBoxLayout;
    // The stretch factors 3 and 2 give the pages three fifths of the row.
    row->addWidget(PageControl1, 3);
    row->addWidget(TreeView1, 2);
    kitFields->addLayout(row, 0, 0, 1, 3);
    kitFields->addWidget(ProgressBar1, 1, 0, 1, 3);

    // Page i holds level i + 1; setLevel and the tab handler both rely on this index.
    QWidget* pages[6];
    for (int i = 0; i < 6; ++i) {
        pages[i] = new QWidget(PageControl1);
        pages[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(pages[i], QLatin1String(tabCaptions[i].english));
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // m_switchingPage is raised around every setCurrentIndex made by the code, so those
        // changes neither reopen a level nor ask again.
        if (m_switchingPage)
            return;
        guarded(this, [&] {
            // Outside browse mode, or when the user keeps typed work, the tab goes back to the
            // page of m_level.
            if (mode() != browseMode() || !mayLeaveShownAccount()) {
                m_switchingPage = true;
                PageControl1->setCurrentIndex(m_level - 1);
                m_switchingPage = false;
                return;
            }
            // Tab indexes count from 0, levels from 1.
            OpenLevel(index + 1);
            selectNodeOfRecord();
        });
    });

    const QList<QList<ChartField>> levelPages = chartPages();
    for (int page = 0; page < levelPages.size(); ++page) {
        // Chosen before the page's fields are added, so the addField calls below lay them on it.
        setFieldPage(pages[page], page);
        // Taken by copy because declared.beside is changed before the field is added.
        for (ChartField field : levelPages[page]) {
            if (field.nameLabel) {
                auto* label = new QLabel(this);
                label->setObjectName(QLatin1String(field.nameLabelName));
                label->setProperty("Tag", 1);
                label->setMinimumWidth(160);
                this->*field.nameLabel = label;
                field.declared.beside = label;
            }
            this->*field.edit = addField(field.declared);
        }
    }
    // Telephone, fax, PO box, zip and mobile accept digits only.
    for (QLineEdit* digits : {Edit19, Edit20, Edit21, Edit22, Edit29})
        setDigitsOnly(digits);
    declareFieldRules();
    addLabel(QStringLiteral("LabNoCredit"), QStringLiteral("No Credit Sale Allowed"), u("موقوف لبيع أجل"));
    for (QWidget* page : pages)
        static_cast<QGridLayout*>(page->layout())->setRowStretch(99, 1);
}

QLineEdit* TFQorAccChart::numberEdit() const
{
    // Level 1 has no typed number, so nullptr; for levels 4 to 6 the edit returned is the typed
    // level 3 code, not the page's own number.
    switch (m_level) {
    case 2:
        return Edit34;
    case 3:
        return Edit1;
    case 4:
        return Edit4;
    case 5:
        return Edit8;
    case 6:
        return Edit13;
    default:
        return nullptr;
    }
}

QLineEdit* TFQorAccChart::nameEditOfPage(bool english) const
{
    static const int levels = 6;
    QLineEdit* const arabic[levels] = {Edit31, Edit35, Edit2, Edit6, Edit11, Edit17};
    QLineEdit* const englishEdits[levels] = {Edit32, Edit36, Edit3, Edit7, Edit12, Edit18};
    // m_level must lie in 1 to 6, or the arrays are read out of range.
    return english ? englishEdits[m_level - 1] : arabic[m_level - 1];
}

void TFQorAccChart::setLevel(int level)
{
    // Levels 1 to 3 share QorAccL1 and are told apart by L1_num: 2000 has mod 1000 = 0 and is
    // level 1, 2100 is level 2, 2110 is level 3. Levels 4 to 6 have one table each and no filter.
    static const char* const tables[] = {"QorAccL1", "QorAccL1", "QorAccL1", "QorAccL2", "QorAccL3", "QorAccL4"};
    static const char* const keys[] = {"L1_key", "L1_key", "L1_key", "L2_key", "L3_key", "L4_key"};
    static const char* const filters[] = {" where L1_num mod 1000 = 0",
                                          " where L1_num mod 1000 <> 0 and L1_num mod 100 = 0",
                                          " where L1_num mod 100 <> 0",
                                          "",
                                          "",
                                          ""};
    m_level = level;
    m_table = QLatin1String(tables[level - 1]);
    m_keyColumn = QLatin1String(keys[level - 1]);
    m_filter = QLatin1String(filters[level - 1]);
    setActivePage(level - 1);
    // Keeps the tab handler from treating this change as the user's.
    m_switchingPage = true;
    PageControl1->setCurrentIndex(level - 1);
    m_switchingPage = false;
}

QString TFQorAccChart::levelStatement(const char* head) const
{
    // At level 2, "select count(*) from " becomes "select count(*) from QorAccL1 where L1_num mod
    // 1000 <> 0 and L1_num mod 100 = 0".
    return QLatin1String(head) + m_table + m_filter;
}

QString TFQorAccChart::keyJoin() const
{
    // A where clause already exists when the level filter is set or a search result is browsed, so
    // the key condition then continues with and.
    return m_filter.isEmpty() && !browsingResult() ? QStringLiteral(" where ") : QStringLiteral(" and ");
}

QString TFQorAccChart::name(const QString& statement)
{
    // Takes the first value the statement returns, trimmed.
    return generalConnection().scalar(statement).toString().trimmed();
}

// ---------------------------------------------------------------- opening, the tree

void TFQorAccChart::setTabCaptions()
{
    for (int i = 0; i < 6; ++i)
        PageControl1->setTabText(i, isRightToLeft() ? QString::fromUtf8(tabCaptions[i].arabic)
                                                    : QLatin1String(tabCaptions[i].english));
}

void TFQorAccChart::FormShow()
{
    // The order matters: the tree is rebuilt and its first node made current before treeClick
    // opens that node's level; with an empty tree treeClick returns and no list is opened.
    setTabCaptions();
    rebuildTree();
    setLevel(1);
    treeClick();
}

void TFQorAccChart::rebuildTree()
{
    TreeView1->clear();
    m_nodes.clear();
    // Rows must come in chart order, since each row's level is found by comparing it with the
    // previous one.
    const Records rows = ownConnection().select(QStringLiteral("select * from vwQorAccTree"));
    const QString suffix = isRightToLeft() ? QStringLiteral("_arb") : QStringLiteral("_eng");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // current[k] is the latest node of level k and remembered[k] its code; index 0 is unused.
    QTreeWidgetItem* current[7] = {};
    qint64 remembered[7] = {};
    static const char* const columns[] = {"", "L1_L1", "L1_L2", "L1_num", "L2_num", "L3_num", "L4_num"};
    static const char* const names[] = {"", "L1", "L1", "L1", "L2", "L3", "L4"};
    for (size_t index = 0; index < rows.size(); ++index) {
        const Record& row = rows[index];
        int level = 0;
        // A row's level is the first of the six columns whose value differs from the one
        // remembered; a row matching them all is skipped.
        for (int candidate = 1; candidate <= 6 && level == 0; ++candidate)
            if (row.value(QLatin1String(columns[candidate])).toLongLong() != remembered[candidate])
                level = candidate;
        if (level == 0)
            continue;
        const qint64 code = row.value(QLatin1String(columns[level])).toLongLong();
        const QString codeText = level <= 3 ? QString::number(code) : sql::pad(code, 4);
        const QString nodeName = row.text(QLatin1String(names[level]) + suffix).trimmed();
        // Parents come from current[level - 1]; since a node is written into every deeper slot, a
        // level 6 row under a level 4 node, with no level 5 between, hangs on that level 4 node.
        auto* node = level == 1 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(current[level - 1]);
        node->setText(0, codeText + QStringLiteral("  ") + nodeName);
        node->setIcon(0, levelIcon(level));
        node->setData(0, LevelRole, level);
        for (int below = level; below <= 6; ++below)
            current[below] = node;
        remembered[level] = code;
        // Resetting deeper codes to 0 makes the next nonzero deeper code start a new child, while
        // rows whose deeper columns are 0 add nothing.
        for (int below = level + 1; below <= 6; ++below)
            remembered[below] = 0;
        // Keyed by the trimmed acc_key; selectNodeOfRecord looks nodes up by the shown key padded
        // to 16 characters.
        m_nodes.insert(row.text(QStringLiteral("acc_key")).trimmed(), node);
        // Runs on row 0 and every 500th row after; row 1500 of 3000 shows 50.
        if (index % 500 == 0) {
            ProgressBar1->setValue(int(index * 100 / rows.size()));
            // A large chart keeps the window alive while it is read.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    TreeView1->expandAll();
    ProgressBar1->hide();
    // Gives FormShow's and switchLanguage's treeClick a node to open.
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

QString TFQorAccChart::nodeKey(QTreeWidgetItem* node) const
{
    // Builds the record key from the codes along the path. Levels 1 to 3 use their own code,
    // levels 4 and 5 prefix their ancestors' codes, and level 6 joins four four-character codes,
    // writing 0000 for each missing level: under a level 4 node it is level 3, level 4, 0000, own
    // code; directly under level 3 it is level 3, 00000000, own code.
    const int level = levelOf(node);
    if (level <= 3)
        return codeOf(node);
    QTreeWidgetItem* parent = node->parent();
    if (level == 4)
        return codeOf(parent) + codeOf(node);
    if (level == 5)
        return codeOf(parent->parent()) + codeOf(parent) + codeOf(node);
    switch (levelOf(parent)) {
    case 5:
        return codeOf(parent->parent()->parent()) + codeOf(parent->parent()) + codeOf(parent) + codeOf(node);
    case 4:
        return codeOf(parent->parent()) + codeOf(parent) + QStringLiteral("0000") + codeOf(node);
    default:
        return codeOf(parent) + QStringLiteral("00000000") + codeOf(node);
    }
}

void TFQorAccChart::treeClick()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    // Ignored while inserting or searching, and with no current node.
    if (mode() == insertMode() || mode() == searchMode() || !node)
        return;
    OpenLevel(levelOf(node));
    // An empty level is left open with nothing to jump to.
    if (total() == 0)
        return;
    jumpTo(nodeKey(node), false);
    // With a single record position is 1 and equals total, so this branch runs and Next and Last
    // stay enabled.
    if (position() == 1) {
        BitFirst->setEnabled(false);
        BitPrev->setEnabled(false);
        BitNext->setEnabled(true);
        BitLast->setEnabled(true);
    } else if (position() == total()) {
        BitFirst->setEnabled(true);
        BitPrev->setEnabled(true);
        BitNext->setEnabled(false);
        BitLast->setEnabled(false);
    } else {
        for (QToolButton* button : {BitFirst, BitPrev, BitNext, BitLast})
            button->setEnabled(true);
    }
    endMoveOnTree();
}

bool TFQorAccChart::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are handled here entirely: returning true stops the tree's own move, so it never
    // moves twice. At the top or bottom there is no next item, and treeClick reopens the same
    // node.
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (!mayLeaveShownAccount())
                return true;
            QTreeWidgetItem* current = TreeView1->currentItem();
            QTreeWidgetItem* next =
                current ? (key == Qt::Key_Down ? TreeView1->itemBelow(current) : TreeView1->itemAbove(current))
                        : nullptr;
            if (next)
                TreeView1->setCurrentItem(next);
            guarded(this, [this] { treeClick(); });
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

bool TFQorAccChart::mayLeaveShownAccount()
{
    // Only browse mode asks; settleTypedWork decides whether the shown account may be left.
    return mode() != browseMode() || settleTypedWork();
}

void TFQorAccChart::OpenLevel(int level)
{
    setLevel(level);
    // Clears any search result, so keyJoin and the list use the plain level statements.
    setBrowsingResult(false);
    openList(levelStatement("select count(*) from "), levelStatement("select top 1 * from "));
}

void TFQorAccChart::selectNodeOfRecord()
{
    // The key is trimmed, padded on the right with zeros to 16 characters and cut if longer, e.g.
    // 1100 becomes 1100000000000000; focus goes to the tree so its keys keep walking it.
    if (QTreeWidgetItem* node = m_nodes.value(CurrentKeys[0].trimmed().leftJustified(16, u'0', true))) {
        TreeView1->setCurrentItem(node);
        TreeView1->setFocus();
    }
}

void TFQorAccChart::endMoveOnTree()
{
    // The kit's moves may leave the focus in the number field; the tree node comes last.
    if (mode() == browseMode())
        selectNodeOfRecord();
}

// Each of the four moves lets the kit move first, then puts the selection and focus back on the
// tree.
void TFQorAccChart::BitFirstClick()
{
    RecordWindow::BitFirstClick();
    endMoveOnTree();
}

void TFQorAccChart::BitPrevClick()
{
    RecordWindow::BitPrevClick();
    endMoveOnTree();
}

void TFQorAccChart::BitNextClick()
{
    RecordWindow::BitNextClick();
    endMoveOnTree();
}

void TFQorAccChart::BitLastClick()
{
    RecordWindow::BitLastClick();
    endMoveOnTree();
}

void TFQorAccChart::recordShown()
{
    // Pages 1 to 3 derive the shown parent codes from the level number: Edit1 holding 2110 gives
    // Edit37 2 and Edit38 21, and their names are looked up for 2000 and 2100.
    const bool rtl = isRightToLeft();
    switch (m_level) {
    case 1:
        Edit30->setText(text(Edit45).left(1));
        break;
    case 2:
        Edit33->setText(text(Edit46).left(1));
        Edit34->setText(text(Edit46).left(2));
        LabLvl1_2->setText(
            accounts::levelCodeName(generalConnection(), (text(Edit33) + QStringLiteral("000")).toLongLong(), rtl));
        break;
    case 3:
        Edit37->setText(text(Edit1).left(1));
        Edit38->setText(text(Edit1).left(2));
        LabLvl1_3->setText(
            accounts::levelCodeName(generalConnection(), (text(Edit37) + QStringLiteral("000")).toLongLong(), rtl));
        LabLvl2_3->setText(
            accounts::levelCodeName(generalConnection(), (text(Edit38) + QStringLiteral("00")).toLongLong(), rtl));
        break;
    default:
        // Levels 4 to 6 fill their parent codes and names through parentChecks; its result is not
        // used here.
        parentChecks();
        break;
    }
    selectNodeOfRecord();
}

// ---------------------------------------------------------------- search, print, language

void TFQorAccChart::BitSearchClick()
{
    // Clears the fields and any previous result before search state begins.
    ClearFields();
    setBrowsingResult(false);
    SetSearchState();
}

void TFQorAccChart::BitResultClick()
{
    // Resets table and filter for the current level before the search statements are built; the
    // join follows the same where or and rule as keyJoin.
    setLevel(m_level);
    applySearch(levelStatement("select count(*) from "), levelStatement("select top 1 * from "),
                m_filter.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and "));
}

void TFQorAccChart::BitSearchOutClick()
{
    // Leaves the search with the level's own statements.
    leaveSearch(levelStatement("select count(*) from "), levelStatement("select top 1 * from "));
}

void TFQorAccChart::BitPrintClick()
{
    // An empty formula prints the whole chart; the template comes from the Arabic or English
    // reports folder by layout direction.
    SelectionFormula.clear();
    ReportRequest request;
    request.templatePath = (isRightToLeft() ? RepsA1Dir : RepsE1Dir) + QStringLiteral("QorAccChart.rpt");
    request.formula = SelectionFormula;
    reportService().run(this, request);
}

void TFQorAccChart::switchLanguage()
{
    // Captions always change; while inserting, the tree is left alone so the account being typed
    // stays shown.
    setTabCaptions();
    if (mode() == insertMode())
        return;
    // As in FormShow: the tree is reread with names in the new language and its first node opened.
    rebuildTree();
    setLevel(1);
    treeClick();
}

void TFQorAccChart::BitLangClick()
{
    // The switch shows the first account again: what was typed into the shown one is asked
    // about before anything changes.
    if (!mayLeaveShownAccount())
        return;
    // The kit's switch runs first, so switchLanguage reads the new direction for captions and node
    // names.
    RecordWindow::BitLangClick();
    switchLanguage();
}
