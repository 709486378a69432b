#pragma once
// A master list window: one numbered record with an Arabic and an English name, browsed,
// added, changed, deleted, searched and printed. Each master declares its table and texts.
#include "RecordWindow.h"

class QToolButton;

struct MasterDeclaration {
    QString objectName;
    QString englishCaption, arabicCaption;
    QString table;
    QString columnPrefix; // the columns are prefix_key, prefix_num, prefix_arb, prefix_eng
    int nameLength = 50;
    QString numberError, nameError;   // the two messages of the save checks
    QString voucherColumn;            // the voucher header column that refers to a record
    QString reportFile;               // the template's file name in the template folders
    bool customPrintFallsBack = true; // English custom print takes the Arabic template when its own is missing

    QString keyColumn() const { return columnPrefix + QStringLiteral("_key"); }
    QString numberColumn() const { return columnPrefix + QStringLiteral("_num"); }
    QString arabicColumn() const { return columnPrefix + QStringLiteral("_arb"); }
    QString englishColumn() const { return columnPrefix + QStringLiteral("_eng"); }
};

class TMasterWindow : public RecordWindow {
    Q_OBJECT
public:
    static constexpr int KeyWidth = 4;

    explicit TMasterWindow(MasterDeclaration declaration, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3;
    QToolButton* BitBtn9;

    void FormShow() override;
    void BitAddClick() override;
    void BitOkClick() override;
    void BitEditClick() override;
    void BitDelClick() override;
    void BitSearchClick() override;
    void BitResultClick() override;
    void BitSearchOutClick() override;
    void BitPrintClick() override;
    void BitCusPrnClick() override;

    QString printFormula() const;
    const MasterDeclaration& declaration() const { return m_declaration; }

protected:
    QString keyColumn() const override { return m_declaration.keyColumn(); }
    void emptyListReached() override { addCommand(); }
    void numberTooLong(QLineEdit* edit) override;

    // What a master adds to the save and edit checks (after the names passed).
    virtual bool checkOwnFields() { return true; }

    void addCommand();
    bool checkNumber();
    bool checkNames();
    void proposeNextNumber();
    bool numberEntered();
    void pickNumber();
    QString wholeListCount() const;
    QString wholeListSelect() const;

private:
    MasterDeclaration m_declaration;
};
