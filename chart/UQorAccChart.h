#pragma once
// The chart window: the tree of the whole chart beside six level pages, each showing one
// account of its level; the only place where accounts are created, changed and deleted.
#include "AccountRoutines.h"
#include "ChartStore.h"
#include "RecordWindow.h"

#include <QHash>
#include <array>
#include <memory>

class Connection;
class QProgressBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TFQorAccChart : public RecordWindow {
    Q_OBJECT
public:
    explicit TFQorAccChart(QWidget* parent = nullptr);
    ~TFQorAccChart() override;

    QTreeWidget* TreeView1;
    QTabWidget* PageControl1;
    QProgressBar* ProgressBar1;
    // Page 1
    QLineEdit *Edit30, *Edit31, *Edit32, *Edit45;
    // Page 2
    QLineEdit *Edit33, *Edit34, *Edit35, *Edit36, *Edit46;
    QLabel* LabLvl1_2;
    // Page 3
    QLineEdit *Edit37, *Edit38, *Edit1, *Edit2, *Edit3;
    QLabel *LabLvl1_3, *LabLvl2_3;
    // Page 4
    QLineEdit *Edit39, *Edit40, *Edit4, *Edit5, *Edit6, *Edit7;
    QLabel *LabLvl1_4, *LabLvl2_4, *LabLvl3_4;
    // Page 5
    QLineEdit *Edit41, *Edit42, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;
    QLabel *LabLvl1_5, *LabLvl2_5, *LabLvl3_5, *LabLvl4_5;
    // Page 6
    QLineEdit *Edit43, *Edit44, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21,
        *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29;
    QLabel *LabLvl1_6, *LabLvl2_6, *LabLvl3_6, *LabLvl4_6, *LabLvl5_6;

    int level() const { return m_level; }
    QString table() const { return m_table; }

    void FormShow() override;
    void BitFirstClick() override;
    void BitPrevClick() override;
    void BitNextClick() override;
    void BitLastClick() override;
    void BitAddClick() override;
    void BitOkClick() override;
    void BitEditClick() override;
    void BitDelClick() override;
    void BitSearchClick() override;
    void BitResultClick() override;
    void BitSearchOutClick() override;
    void BitPrintClick() override;
    void BitLangClick() override;

    void rebuildTree();
    void treeClick();
    void OpenLevel(int level);
    void selectNodeOfRecord();
    // Every move ends on the tree, so that its keys keep walking it.
    void endMoveOnTree();
    // Before the tree, the pages or the language show another account: false when the user
    // stays with what was typed into the shown one.
    bool mayLeaveShownAccount();
    QTreeWidgetItem* nodeOfKey(const QString& accountKey) const { return m_nodes.value(accountKey); }

protected:
    QString keyColumn() const override { return m_keyColumn; }
    audit::Record auditedRecord() const override { return audit::Record::Account; }
    QString keyJoin() const override;
    QLineEdit* numberEdit() const override;
    void recordShown() override;
    void emptyListReached() override { enterInsertMode(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    // Each field's check on Enter and each lime field's pick (ChartAccountChanges.cpp).
    void declareFieldRules();
    bool levelNumberEntered(QLineEdit* edit);
    void pickLevel4(QLineEdit* edit, QLineEdit* code, QLineEdit* digit, QLineEdit* digits,
                    const std::array<QLabel*, 3>& names);
    void pickLevel5(bool page5);
    void pickLevel6();
    void setLevel(int level);
    QString levelStatement(const char* head) const;
    void enterInsertMode();
    void prepareChild();
    ChartStore store();
    bool shown(const ChartCheck& check);
    bool numberChecks();
    bool parentCheck3(QLineEdit* code, QLineEdit* digit1, QLineEdit* digits2, QLabel* name1, QLabel* name2,
                      QLabel* name3);
    bool parentCheck4(QLineEdit* code, QLineEdit* number, QLabel* name, bool zeroPasses);
    bool parentCheck5(QLineEdit* code, QLineEdit* number4, QLineEdit* number5, QLabel* name, bool zeroPasses);
    bool showParent(const ChartParent& parent, QLabel* label);
    bool parentChecks();
    bool nameCheck();
    bool emailCheck();
    void save();
    QString typedKey() const;
    QString nodeKey(QTreeWidgetItem* node) const;
    void switchLanguage();
    void setTabCaptions();
    QString name(const QString& statement);
    QLineEdit* nameEditOfPage(bool english) const;

    QHash<QString, QTreeWidgetItem*> m_nodes; // acc_key -> node
    int m_level = 1;
    QString m_table, m_keyColumn, m_filter;
    bool m_switchingPage = false;
};
