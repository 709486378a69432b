#pragma once
// The account search dialog: the general search list over account number, Arabic name and
// English name, handing back a full account number into an edit or the four account parts
// into four consecutive columns of a voucher grid.
#include "AccountRoutines.h"
#include "UZNPSearch1.h"

extern int AccSearchFirstColumn; // the grid's first account column (voucher grids: 1)
extern AccountParts PickedAccountParts;

class TFZNPAccSearch : public TFZNPSearch1 {
    Q_OBJECT
public:
    explicit TFZNPAccSearch(QWidget* owner);

protected:
    bool acceptsNumberKey(QChar c) const override { return (c >= u'0' && c <= u'9') || c == u'-'; }
    QStringList columnTitles(const QStringList& columns) const override;
    void handOver(const QString& value) override;
};

// Voucher windows list detail accounts only; the report windows list every account.
inline const QString DetailAccountsSql =
    QStringLiteral("Select acc_num, acc_arb, acc_eng from vwQorAccSearch where acc_typ = 0");
inline const QString AllAccountsSql = QStringLiteral("Select acc_num, acc_arb, acc_eng from vwQorAccSearch");

// Opens the dialog for an account edit.
TFZNPAccSearch* openAccountSearch(QWidget* caller, QLineEdit* target, const QString& accountsSql);
// Opens it for the four account columns of a grid, starting at `firstColumn`.
TFZNPAccSearch* openAccountSearchForGrid(QWidget* caller, QAbstractItemView* grid, int firstColumn,
                                         const QString& accountsSql);
