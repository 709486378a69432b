/*
 * A pick-list dialog over the shared search data set. The caller stores its target and base query
 * in the hand-over globals and opens the list; the dialog copies those globals when it is
 * constructed. Each radio button reorders the list by one of three columns. Typing in Edit1
 * locates the first row whose chosen column begins with the text, and Enter filters through a like
 * clause. A double-click, or Enter in the grid, hands the row's first column to the target field
 * or grid cell and closes the dialog.
 */
#include "UZNPSearch1.h"

#include "Bilingual.h"
#include "Globals.h"
#include "KeyboardLayouts.h"
#include "Messages.h"
#include "SearchHandOver.h"
#include "SqlLiteral.h"
#include "UZNPDataModule.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
DataSet& resultList()
{
    return ZNPDataModule->ADODataSetSearch1;
}
} // namespace

// Copying the hand-over globals here keeps this dialog's target even if another caller overwrites
// them while it is open.
TFZNPSearch1::TFZNPSearch1(QWidget* owner, const QString& baseSql)
    : QDialog(owner), m_model(new QStandardItemModel(this)), m_searchSql(baseSql.isEmpty() ? SearchSql : baseSql),
      m_targetKind(SearchTargetKind), m_targetEdit(SearchTargetEdit), m_targetGrid(SearchTargetGrid),
      m_nameOrder(SearchNameOrder), m_rightToLeft(SearchRightToLeft)
{
    setObjectName(QStringLiteral("FZNPSearch1"));
    // The dialog is freed when closed, which is how pick and the close button end it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Search"));
    setFixedSize(750, 387);
    // The dialog follows its caller's direction, not the frame's.
    setLayoutDirection(Qt::LeftToRight);

    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded(this, [this] { pick(); }); });

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* radios = new QHBoxLayout(GroupBox1);
    RadioButton1 = new QRadioButton(GroupBox1);
    RadioButton2 = new QRadioButton(GroupBox1);
    RadioButton3 = new QRadioButton(GroupBox1);
    const QList<QRadioButton*> buttons = {RadioButton1, RadioButton2, RadioButton3};
    const char* english[] = {"Number", "Arabic Name", "English Name"};
    const char* arabic[] = {"رقم", "اسم عربي", "اسم انجليزي"};
    for (int column = 0; column < 3; ++column) {
        QRadioButton* button = buttons.at(column);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(column + 1));
        setBilingualText(button, QLatin1String(english[column]), QString::fromUtf8(arabic[column]));
        radios->addWidget(button);
        // Each button captures its column index, 0 to 2, which follows the order of the result
        // list's columns.
        connect(button, &QRadioButton::clicked, this,
                [this, column] { guarded(this, [&] { radioButtonClick(column); }); });
    }
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->installEventFilter(this);
    radios->addWidget(Edit1, 1);

    layout->addWidget(DBGrid1, 1);
    layout->addWidget(GroupBox1);
}

void TFZNPSearch1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_rightToLeft) {
        setLayoutDirection(Qt::RightToLeft);
        for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3})
            exchangeTexts(button);
        setWindowTitle(QString::fromUtf8("بحث"));
    }
    // SearchNameOrder 2, set for a right-to-left caller, starts on the Arabic name (column 1). Any
    // other value starts on the English name (column 2). Either way the list is reopened in that
    // order.
    QRadioButton* start = m_nameOrder == 2 ? RadioButton2 : RadioButton3;
    start->setChecked(true);
    guarded(this, [&] { radioButtonClick(m_nameOrder == 2 ? 1 : 2); });
    Edit1->setFocus();
}

int TFZNPSearch1::checkedColumn() const
{
    // With no button checked this reports column 2.
    return RadioButton1->isChecked() ? 0 : RadioButton2->isChecked() ? 1 : 2;
}

void TFZNPSearch1::openList(const QString& statement)
{
    resultList().close();
    resultList().open(ZNPDataModule->ADOConnectionSearch1, statement);
    fillGrid();
}

void TFZNPSearch1::fillGrid()
{
    // clear also drops the header labels, so they are set again from the newly opened columns.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(columnTitles(resultList().columns()));
    for (const Record& record : resultList().records()) {
        QList<QStandardItem*> row;
        for (int column = 0; column < record.count(); ++column)
            row << new QStandardItem(record.value(column).toString().trimmed());
        m_model->appendRow(row);
    }
    // An empty result leaves no current row, so pick then does nothing.
    if (m_model->rowCount() > 0)
        makeCurrent(0);
    paintColumns();
    shareColumnWidths();
}

// The number takes what it needs; the names share the rest, so neither wraps nor hides.
void TFZNPSearch1::shareColumnWidths()
{
    const int columns = m_model->columnCount();
    if (columns < 2)
        return;
    DBGrid1->resizeColumnToContents(0);
    // Before the dialog is laid out the view is not yet its final width: take the dialog's.
    const int available = qMax(DBGrid1->viewport()->width(), width() - 60);
    // For example, 690 pixels available, a 90-pixel number column and three columns give each name
    // (690 - 90) / 2 = 300 pixels; 120 is the floor.
    const int names = qMax(120, (available - DBGrid1->columnWidth(0)) / (columns - 1));
    // The loop stops before the last column, which the header stretches into the remaining space.
    for (int column = 1; column < columns - 1; ++column)
        DBGrid1->setColumnWidth(column, names);
}

// QTableView::selectRow does nothing in a right-to-left view; the selection model works in
// both directions, so the row shown, the row located and the row picked stay one.
void TFZNPSearch1::makeCurrent(int row)
{
    // The current cell sits in the checked, yellow column, so locate and pick work on the row the
    // user sees selected.
    const QModelIndex index = m_model->index(row, checkedColumn());
    DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(index);
}

void TFZNPSearch1::paintColumns()
{
    const int yellow = checkedColumn();
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_model->item(row, column)->setBackground(column == yellow ? QBrush(Qt::yellow) : QBrush());
}

void TFZNPSearch1::radioButtonClick(int column)
{
    const QStringList columns = resultList().columns();
    // The column names come from the list that handOverSearch opened before the dialog was built.
    // If the list has fewer columns than the index, the previous SearchColumn is kept.
    if (column < columns.size())
        SearchColumn = columns.at(column);
    openList(m_searchSql + QStringLiteral(" order by ") + SearchColumn);
    Edit1->clear();
    // Only the Arabic name column switches the keyboard to the Arabic layout.
    keyboard::activate(column == 1 ? keyboard::Layout::Arabic : keyboard::Layout::English);
    Edit1->setFocus();
}

void TFZNPSearch1::filterList()
{
    const QString order = QStringLiteral(" order by ") + SearchColumn;
    // For the number column, an empty box means no filter. The name columns still run the like
    // clause with an empty fragment.
    if (RadioButton1->isChecked() && Edit1->text().trimmed().isEmpty()) {
        openList(m_searchSql + order);
        return;
    }
    // The test looks for where in all-lower or all-upper case. When it is found, the new condition
    // is joined with and; otherwise it starts the where clause, as in "... from T where Name like
    // <fragment> order by Name".
    const bool hasWhere = m_searchSql.contains(QLatin1String("where")) || m_searchSql.contains(QLatin1String("WHERE"));
    // The typed fragment is searched for as text: a quote in it is part of the pattern.
    openList(m_searchSql + (hasWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) + SearchColumn
             + QStringLiteral(" like ") + sql::likeContains(Edit1->text()) + order);
}

bool TFZNPSearch1::locate(const QString& beginning)
{
    const int column = checkedColumn();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The prefix test is case-sensitive, and an empty beginning matches the first row.
        if (m_model->item(row, column)->text().startsWith(beginning, Qt::CaseSensitive)) {
            makeCurrent(row);
            return true;
        }
    }
    // With no match, the current row stays where it was.
    return false;
}

void TFZNPSearch1::pick()
{
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The first column, the number, is handed over whichever column is checked.
    handOver(m_model->item(row, 0)->text());
    close();
}

void TFZNPSearch1::handOver(const QString& value)
{
    if (m_targetKind == GridTarget) {
        // A grid target receives the value in its current cell through its model. A target that
        // has been destroyed leaves a null guarded pointer, and nothing is written.
        if (m_targetGrid && m_targetGrid->model())
            m_targetGrid->model()->setData(m_targetGrid->currentIndex(), value);
    } else if (m_targetEdit) {
        m_targetEdit->setText(value);
    }
}

bool TFZNPSearch1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The filter sees each key before the line edit does, so Edit1's text does not yet include
    // this key.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == DBGrid1 && enter) {
        guarded(this, [this] { pick(); });
        return true;
    }
    if (watched != Edit1)
        return QDialog::eventFilter(watched, event);
    if (enter) {
        guarded(this, [this] { filterList(); });
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        if (!(RadioButton1->isChecked() && Edit1->text().isEmpty()))
            locate(Edit1->text());
        return false;
    }
    const QString text = key->text();
    // Keys that print nothing, such as arrows, pass through to the edit untouched.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // A rejected key is consumed here, so it never reaches the number box.
    if (RadioButton1->isChecked() && !acceptsNumberKey(text.at(0))) {
        messages().plain(this, nonNumericPartMessage());
        return true;
    }
    // For locating, the typed character is appended at the end of the text, wherever the cursor
    // is.
    locate(Edit1->text() + text);
    return false;
}

void handOverSearch(QWidget* caller, QLineEdit* target, const QString& listSql, const QString& arabicColumn,
                    const QString& englishColumn)
{
    SearchTargetEdit = target;
    SearchTargetKind.clear();
    ZNPDataModule->ADOConnectionSearch1.setConnectionText(ConnectionText);
    const bool rightToLeft = caller->layoutDirection() == Qt::RightToLeft;
    ZNPDataModule->ADODataSetSearch1.close();
    ZNPDataModule->ADODataSetSearch1.open(ZNPDataModule->ADOConnectionSearch1,
                                          listSql + QStringLiteral(" order by ")
                                              + (rightToLeft ? arabicColumn : englishColumn));
    // 2 and 3 match RadioButton2 and RadioButton3, the buttons the dialog's showEvent checks.
    SearchNameOrder = rightToLeft ? 2 : 3;
    SearchRightToLeft = rightToLeft;
}

TFZNPSearch1* openGeneralSearch(QWidget* caller, QLineEdit* target, const QString& searchSql,
                                const QString& arabicColumn, const QString& englishColumn)
{
    // Set before the dialog is built, since its constructor falls back to SearchSql when no base
    // query is passed.
    SearchSql = searchSql;
    handOverSearch(caller, target, searchSql, arabicColumn, englishColumn);
    auto* dialog = new TFZNPSearch1(caller);
    dialog->show();
    return dialog;
}
