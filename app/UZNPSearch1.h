#pragma once
// The general search dialog: a list of number, Arabic name, English name, ordered, located
// and filtered by one column, from which the user picks a number into the field it was
// opened from.
#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QAbstractItemView;

class TFZNPSearch1 : public QDialog {
    Q_OBJECT
public:
    // The list of `baseSql` (SearchSql unless a sibling hands another), for the target the
    // caller handed over.
    explicit TFZNPSearch1(QWidget* owner, const QString& baseSql = QString());

    QTableView* DBGrid1;
    QGroupBox* GroupBox1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLineEdit* Edit1;
    QString SearchColumn;

    void radioButtonClick(int column);     // 0 number, 1 Arabic name, 2 English name
    void filterList();                     // Enter in Edit1
    bool locate(const QString& beginning); // the first row whose column begins with the text
    void pick();                           // double-click or Enter in the grid

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // What a sibling dialog changes: the keys the number column takes, the column titles,
    // and what a pick does with the first column's value.
    virtual bool acceptsNumberKey(QChar c) const { return c >= u'0' && c <= u'9'; }
    virtual QStringList columnTitles(const QStringList& columns) const { return columns; }
    virtual void handOver(const QString& value);

    QString targetKind() const { return m_targetKind; }
    QLineEdit* targetEdit() const { return m_targetEdit; }
    QAbstractItemView* targetGrid() const { return m_targetGrid; }

private:
    void openList(const QString& statement);
    void fillGrid();
    void shareColumnWidths();
    void paintColumns();
    void makeCurrent(int row);
    int checkedColumn() const;

    QStandardItemModel* m_model;
    QString m_searchSql;
    QString m_targetKind;
    QPointer<QLineEdit> m_targetEdit;
    QPointer<QAbstractItemView> m_targetGrid;
    int m_nameOrder;
    bool m_rightToLeft;
};

// The caller's part that every pick list shares: the target, a fresh search connection, and the
// list opened ordered by the name in the caller's language.
void handOverSearch(QWidget* caller, QLineEdit* target, const QString& listSql, const QString& arabicColumn,
                    const QString& englishColumn);

// The caller's sequence: hands the target and the base query over, opens the list ordered
// by the name in the caller's language, and shows the dialog without waiting.
TFZNPSearch1* openGeneralSearch(QWidget* caller, QLineEdit* target, const QString& searchSql,
                                const QString& arabicColumn, const QString& englishColumn);
