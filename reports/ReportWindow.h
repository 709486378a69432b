#pragma once
// The financial report windows: the user fills ranges of criteria, picks a report type and
// previews it. The criteria are checked against the database, a selection formula over the
// voucher lines is composed, and the checked type's template runs from the folder of the
// window's language on the window's first engine instance, with drill events on.
//
// A report window declares its criterion rows (in the order of its Enter chain) and its report
// types, and adds its own checks, formula and parameters.
#include "FormWindow.h"
#include "ReportService.h"

#include <QDate>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ReportEngine;
struct DrillDetailEvent;
struct DrillGroupEvent;

// The criteria a report window may offer; each comes with its fixed fields.
enum class Criterion {
    Date,          // Edit1 - Edit2 (kind D)
    Branch,        // Edit5 - Edit6, names in Labbrn1 and Labbrn2
    VoucherType,   // Edit7 - Edit8, names in LabVch1 and LabVch2
    Account,       // Edit11 alone, name in LabAcc
    Serial,        // Edit15 - Edit16
    VoucherNumber, // Edit20 - Edit21
};

struct CriterionRow {
    Criterion criterion;
    QString english, arabic; // the row's caption; empty: the criterion's usual one
};

struct ReportChoice {
    QString english, arabic;
    QString templateFile; // empty: the type is shown, but cannot be chosen
};

// A row the window shows for criteria it does not take (cost centre, salesman ...).
struct UnusedRow {
    QString name; // its fields are name + "1" and name + "2"
    QString english, arabic;
};

// What a click in one of the window's previews opens; the report it runs goes to the next
// instance, so that every level keeps its own preview.
enum class DrillAction {
    AccountGroup,    // the clicked account group, up to the clicked preview's to-date
    Voucher,         // the voucher of the clicked line
    VoucherOfGroup,  // the voucher whose branch, type and number are the clicked group's values
    Attachment,      // the PDF filed under the voucher's branch and serial
    QuietAttachment, // the same, saying nothing when the line does not name them
};

struct DrillStep {
    int instance = 1;   // the preview clicked: Crpe1 ...
    bool group = false; // a group heading; else a detail line
    DrillAction action = DrillAction::Voucher;
    QList<int> reportTypes;                     // acts only while one of these is checked; empty: always
    QString templateFile;                       // account-group drill: the report it opens
    int firstLevel = 1, lastLevel = 9;          // group drills: the levels clicked that it answers
    QList<QPair<QString, QVariant>> parameters; // besides the dates of the clicked preview
};

struct ReportWindowDeclaration {
    QString objectName;
    QString englishCaption, arabicCaption;
    QList<CriterionRow> rows;        // the Enter chain runs through them in this order
    QList<ReportChoice> reportTypes; // RB1, RB2, ...; RB1 starts checked
    QList<UnusedRow> unusedRows;
    int accountLength = 20;
    QList<DrillStep> drills;
};

// The two dates of a run: as the formula takes them (yyyy/MM/dd), and as dates for the parameters.
struct ReportPeriod {
    QString from, to;
    QDate fromDate, toDate;
};

class ReportWindow : public FormWindow {
    Q_OBJECT
public:
    // {vwQorAccTransHedDet.column}, or the column of another view a window's reports read.
    static QString viewColumn(const QString& column, const QString& view = QStringLiteral("vwQorAccTransHedDet"));

    explicit ReportWindow(ReportWindowDeclaration declaration, QWidget* parent = nullptr);

    // The fields of the declared criteria; nullptr for a criterion the window lacks.
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr,
              *Edit8 = nullptr, *Edit11 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr, *Edit20 = nullptr,
              *Edit21 = nullptr;
    QLabel *Labbrn1 = nullptr, *Labbrn2 = nullptr, *LabVch1 = nullptr, *LabVch2 = nullptr, *LabAcc = nullptr;
    QGroupBox *GroupBoxOptions, *GroupBoxType;
    QPushButton *BitLang, *BitDoor, *BitPrn, *BitCusPrn;
    QRadioButton *PortRB, *LandRB;

    QRadioButton* RB(int number) const { return m_reportTypes.value(number - 1); }
    int checkedReportType() const;  // 1 for RB1 ...
    QString templateFolder() const; // by the window's direction, as it is now
    QString checkedTemplatePath() const;

    // The criteria as they stand now (a drill-down composes its own formula from them):
    // " and {view.column} >= from and ... <= to", " and ... = from" or nothing.
    QString branchRange() const;
    QString voucherTypeRange() const;
    static QString rangeClause(const QString& column, const QLineEdit* from, const QLineEdit* to,
                               const QString& view = QStringLiteral("vwQorAccTransHedDet"));

    void FormShow() override;
    void BitPrnClick();
    void BitLangClick() { switchLanguage(); }
    void BitDoorClick();

    // The drill events of the window's instances (ReportDrill.cpp). A group event is always
    // cancelled, so the engine never opens a view of its own; a click no step answers does
    // nothing.
    void drillGroup(int instance, const ReportEngine& engine, DrillGroupEvent& event);
    void drillDetail(int instance, const ReportEngine& engine, const DrillDetailEvent& event);

protected:
    // The window's checks of the preview run, in its order; each shows its own message.
    virtual bool checkAll() = 0;
    virtual QString composeFormula(const ReportPeriod& period) const = 0;
    virtual QList<QPair<QString, QVariant>> parameters(const ReportPeriod& period) const
    {
        Q_UNUSED(period);
        return {};
    }
    // The shared checks; each shows its message and fails, the focus staying where it is.
    bool checkDate(QLineEdit* edit);
    bool checkFromDate() { return checkDate(Edit1); }
    bool checkDateOrder();
    bool checkFromBranch();
    bool checkToBranch();
    bool checkBranches() { return checkFromBranch() && checkToBranch(); }
    bool checkFromVoucherType();
    bool checkToVoucherType();
    bool checkVoucherTypes() { return checkFromVoucherType() && checkToVoucherType(); }
    // A range without a look-up (serials, voucher numbers): a to-bound needs a from-bound and
    // may not lie below it.
    bool checkPlainRange(QLineEdit* from, QLineEdit* to, const QString& toWithoutFrom, const QString& order);
    static void blankMeansZero(QLineEdit* edit);

    void entryChainEnded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LookupTable {
        QString table, numberColumn, arabicColumn, englishColumn;
        QString fromError, toWithoutFrom, order, toError;
    };
    static const LookupTable& branches();
    static const LookupTable& voucherTypes();

    void addRow(const CriterionRow& row);
    void addRange(const QString& fromName, const QString& toName, FieldKind kind, int maxLength, const QString& english,
                  const QString& arabic, QLabel* fromLabel = nullptr, QLabel* toLabel = nullptr,
                  bool pickButtons = true);
    void addUnusedRow(const UnusedRow& row);
    QLabel* nameLabel(const QString& objectName);
    void buildLowerPart();
    QPushButton* addButton(const QString& name, const QString& english, const QString& arabic);

    bool checkFromCode(const LookupTable& lookup, QLineEdit* from, QLabel* label);
    bool checkToCode(const LookupTable& lookup, QLineEdit* from, QLineEdit* to, QLabel* fromLabel, QLabel* toLabel);
    bool showName(const LookupTable& lookup, const QString& number, QLabel* label);
    bool refuseKey(QLineEdit* edit, QKeyEvent* key);
    void connectDrillEvents();
    const DrillStep* drillStep(int instance, bool group) const;

    ReportWindowDeclaration m_declaration;
    QList<QRadioButton*> m_reportTypes;
};
