/*
 * Provides the account search dialog over the general search list with three fixed column titles.
 * The two opening functions store the statement in AccSearchSql before constructing the dialog,
 * since its constructor passes that global on; the grid version also sets the target grid, target
 * kind and first column. A pick for an edit goes to the base handover; a pick for a grid is parsed
 * into four parts written to consecutive columns of the current row.
 */
#include "UZNPAccSearch.h"

#include "AccountMessages.h"
#include "SearchHandOver.h"

#include <QAbstractItemView>

// Changed only by openAccountSearchForGrid and kept for later dialogs.
int AccSearchFirstColumn = 1;
// Holds the last parts handed to a grid after the dialog closes.
AccountParts PickedAccountParts;

TFZNPAccSearch::TFZNPAccSearch(QWidget* owner) : TFZNPSearch1(owner, AccSearchSql)
{
    setObjectName(QStringLiteral("FZNPAccSearch"));
}

QStringList TFZNPAccSearch::columnTitles(const QStringList&) const
{
    return {QStringLiteral("Acc Number"), QStringLiteral("Arabic Name"), QStringLiteral("English Name")};
}

void TFZNPAccSearch::handOver(const QString& value)
{
    if (targetKind() != GridTarget) {
        TFZNPSearch1::handOver(value);
        return;
    }
    const accounts::ParseResult parsed = accounts::parse(value);
    PickedAccountParts = parsed.parts;
    showAccountResult(this, parsed);
    QAbstractItemView* grid = targetGrid();
    if (!grid || !grid->model())
        return;
    // Without a current index the parts go to row 0.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    // With first column 1 the parts fill columns 1 to 4 and the cursor moves to column 5.
    for (int part = 0; part < 4; ++part)
        grid->model()->setData(grid->model()->index(row, AccSearchFirstColumn + part), PickedAccountParts.part[part]);
    grid->setCurrentIndex(grid->model()->index(row, AccSearchFirstColumn + 4));
}

TFZNPAccSearch* openAccountSearch(QWidget* caller, QLineEdit* target, const QString& accountsSql)
{
    // Must be set before the dialog is constructed, which reads it.
    AccSearchSql = accountsSql;
    handOverSearch(caller, target, accountsSql, QStringLiteral("acc_arb"), QStringLiteral("acc_eng"));
    auto* dialog = new TFZNPAccSearch(caller);
    dialog->show();
    return dialog;
}

TFZNPAccSearch* openAccountSearchForGrid(QWidget* caller, QAbstractItemView* grid, int firstColumn,
                                         const QString& accountsSql)
{
    AccSearchSql = accountsSql;
    handOverSearch(caller, nullptr, accountsSql, QStringLiteral("acc_arb"), QStringLiteral("acc_eng"));
    SearchTargetGrid = grid;
    // Set after handOverSearch, which is given no edit, so the pick goes to the grid.
    SearchTargetKind = GridTarget;
    AccSearchFirstColumn = firstColumn;
    auto* dialog = new TFZNPAccSearch(caller);
    dialog->show();
    return dialog;
}
