#pragma once
// What the six voucher windows share: the header fields bound to the voucher header, the line
// grid over the window's line set, the totals, the checks of branch, type, number, serial, date
// and description, the writes through the voucher store, the moves and the look-ups. A voucher
// window declares its fields in its order and adds only its own rules.
#include "LineGrid.h"
#include "RecordWindow.h"
#include "VoucherPrinting.h"
#include "VoucherStore.h"

#include <QHash>
#include <QMetaObject>

#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;
class RowSet;

class VoucherWindow : public RecordWindow {
    Q_OBJECT
public:
    static QString branchErrorMessage();
    static QString typeErrorMessage();
    static QString numberErrorMessage();
    static QString dateErrorMessage();
    static QString descriptionErrorMessage();
    static QString deleteLineQuestion();

    VoucherWindow(const QString& objectName, const QString& englishCaption, const QString& arabicCaption,
                  const VoucherDeclaration& declaration, QWidget* parent = nullptr);
    ~VoucherWindow() override;

    // ---- header fields; a window makes those it has (the others stay null)
    QLineEdit *EditSrl = nullptr, *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *EditSrlKey = nullptr;
    QLabel *Labbrn = nullptr, *LabTyp = nullptr;
    // ---- lines and totals
    LineGrid* DBGrid1 = nullptr;
    RowSet* lines = nullptr;
    QLabel* LabAcc = nullptr;
    QToolButton* BitClear = nullptr;
    // The debit and credit totals and, while they differ, the difference (Edit6, "Integral");
    // receipts and payments show one total of their own instead.
    QLineEdit *EditTotDr = nullptr, *EditTotCr = nullptr, *Edit6 = nullptr;
    QLabel* Label4 = nullptr;

    const VoucherStore& store() const { return *m_store; }
    const VoucherDeclaration& declaration() const { return m_store->declaration(); }
    int nextLineNumber() const { return m_nextLine; }
    Amount debitTotal() const { return m_debitTotal; }
    Amount creditTotal() const { return m_creditTotal; }

    // ---- commands
    void FormShow() override;
    void BitAddClick() override;
    void BitOkClick() override;
    void BitEditClick() override;
    void BitDelClick() override;
    void removeLine(); // BitClear

    // ---- query by form and printing (VoucherSearch.cpp)
    void BitSearchClick() override;
    void BitResultClick() override;
    void BitSearchOutClick() override;
    void BitPrintClick() override;
    // The selection formula F10 prints with: the shown voucher's, or the search result's.
    QString printFormula() const;

    // ---- checks; each shows its own message and says whether it passed
    bool checkBranch();
    bool checkType();
    bool checkVoucherKey();
    bool checkSerial();
    bool checkDate();
    bool checkDescription(bool fill);
    void proposeNumber(); // the next number of the branch and type into Edit3
    // The totals of the lines; a new line the user left without debit or credit is dropped first.
    virtual void recomputeTotals(bool dropUnfinishedLine = true);

protected:
    // ---- building a window, in its field order (which is the column order of its insert)
    QLineEdit* addSerialField(bool editable);
    QLineEdit* addBranchField();
    QLineEdit* addTypeField(bool hidden);
    QLineEdit* addNumberField();
    QLineEdit* addDateField(bool hidden);
    void addDescriptionFields();
    QLineEdit* addCreditTotalField(); // EditTotCr, bound to ach_val
    QLineEdit* addSerialKeyField();
    // Puts a field (its label, edit and what stands beside it) at a row and a column pair.
    void placeField(QLineEdit* edit, int row, int pair, int columnSpan = 1);
    // The grid with its columns and, below it, the account name, Delete Line and the totals.
    void addLines(const QList<GridColumn>& columns);
    // The ten columns of a journal grid with their checks.
    QList<GridColumn> journalColumns();
    // The totals under the grid, beside Delete Line: debit, credit and their difference.
    virtual void addTotals(QHBoxLayout* bottom);
    static QLineEdit* totalEdit(QWidget* parent, const char* name);
    // Four decimals at most, trailing zeros dropped, grouped as the user reads amounts.
    static QString totalText(Amount amount);
    // A new line the user left with any of these columns blank is no line: it goes.
    void dropUnfinishedLine(const QStringList& amountColumns);
    // An extra rule for a line's account, run once its parts exist and before the posting
    // check, in the grid and while the lines are prepared.
    void setAccountRule(AccountCheck rule) { m_accountRule = std::move(rule); }

    // ---- what each window decides
    virtual void setDefaults();    // after the fields were cleared for a new voucher
    virtual bool saveChecks() = 0; // its checks before the lines, in its order
    virtual bool editChecks() = 0;
    virtual Amount headerAmount() const { return m_creditTotal; } // written as ach_val
    virtual void showInitialVoucher() { lastRecord(); }

    QString keyColumn() const override { return QStringLiteral("ach_key"); }
    QString orderColumn() const override { return declaration().orderColumn; }
    // The base filter always holds a where clause.
    QString keyJoin() const override { return QStringLiteral(" and "); }
    void recordShown() override;
    void emptyListReached() override { addVoucher(); }
    void captionsSwitched() override;
    // The names beside the header's numbers, looked up again for the shown voucher.
    virtual void lookUpHeaderNames();

    // ---- query by form and printing (VoucherSearch.cpp)
    // Vouchers of the base filter that match the criteria in their header or in any line.
    QString resultFilter(const QString& criteria) const override;
    // Which window prints and, in a window with a print choice, what the user chose.
    virtual const VoucherKind& printKind() const { return voucherKinds::journal; }
    virtual VoucherPrintChoice printChoice() const { return VoucherPrintChoice::journalVoucher(); }
    // A number field whose criterion is not a whole number, or null.
    QLineEdit* criterionNotANumber() const;

    // The voucher the window shows, named by CurrentKeys (never by fields the user retyped).
    VoucherId shownId() const { return {CurrentKeys[1], CurrentKeys[2], CurrentKeys[3]}; }
    // Fills CurrentKeys 0 to 3 from the typed branch, type and number.
    void takeTypedKeys();
    virtual VoucherDraft draft() const;
    QString headerDescription() const;
    void addVoucher();
    // Jumps at or before `key` in the order column and puts the user back on the branch.
    void goTo(const QString& key, bool backwards);
    // Windows browsed by ach_key: Enter in the branch leads to the number, and from there to
    // `afterNumber`. In Insert each runs its check (the branch proposes the number); in Browse
    // a changed value goes to the nearest voucher.
    void enterByVoucherKey(QWidget* afterNumber);
    bool keyBranchEntered();
    bool keyNumberEntered();
    // ---- the look-ups of the header fields (VoucherHeaderChecks.cpp)
    void pickBranch();
    void pickType();
    void pickNumber();
    void pickDescription();

    // ---- lines (VoucherLines.cpp)
    CellCheck accountCheck(int row, int level);
    void numberNewLine(int row);
    void lineLeft(int row);
    void gridEntered();
    void showAccountLabel(int row, int gridColumn);
    void refreshAccountNames(int row);
    void reloadLines();
    void focusLineColumn(int row, const QString& column);

private:
    void buildLineGrid();
    void watchFocus(QWidget* old, QWidget* now);
    void showWriteRefusal(const WriteResult& result);
    void afterEditRefused(const WriteResult& result);
    QString lookUpName(const QString& table, const QString& prefix, const QString& number);

    std::unique_ptr<VoucherStore> m_store;
    QHash<QString, QString> m_shownHeader; // the stored header as shown, for a checked edit
    int m_nextLine = 1;
    int m_unfinishedLine = -1; // a line the grid started and the user has not left
    Amount m_debitTotal, m_creditTotal;
    QMetaObject::Connection m_focusWatch;
    AccountCheck m_accountRule;
};
