// Query by form in the voucher windows, and printing the shown voucher or a search result.
#include "VoucherWindow.h"

#include "AttachmentActions.h"
#include "FormWindow.h"
#include "Messages.h"
#include "RowSet.h"
#include "SqlLiteral.h"
#include "VoucherStatements.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

void VoucherWindow::BitSearchClick()
{
    ClearFields();
    m_store->loadNoLines(*lines);
    LabAcc->clear();
    recomputeTotals(false);
    // The totals are no criteria: a shown 0 would search for vouchers of no amount.
    for (QLineEdit* total : {EditTotCr, EditTotDr})
        if (total)
            total->clear();
    SetSearchState();
    Edit1->setFocus();
}

QLineEdit* VoucherWindow::criterionNotANumber() const
{
    for (const BoundField& field : activeFields()) {
        const QString text = field.edit->text().trimmed();
        if (field.column.isEmpty() || field.kind != FieldKind::N || text.isEmpty())
            continue;
        try {
            numberLiteral(field, text);
        } catch (const sql::NotANumber&) {
            return field.edit;
        }
    }
    return nullptr;
}

void VoucherWindow::BitResultClick()
{
    // Refused before anything changes: the window stays in Search with what was typed.
    if (QLineEdit* wrong = criterionNotANumber()) {
        messages().information(this, FormWindow::nonNumericMessage());
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    // The result filter replaces the base filter, which it holds inside; without criteria the
    // whole list of the base filter is browsed again.
    if (searchCriteria().isEmpty())
        applySearch(declaration().countAll(), declaration().baseSelect(), QStringLiteral(" where "));
    else
        applySearch(QStringLiteral("select count(*) from QorAccTransHed"),
                    QStringLiteral("select top 1 * from QorAccTransHed"), QStringLiteral(" where "));
    Edit1->setFocus();
}

// The join lets the criteria of a window with line fields reach the lines; a voucher with
// several matching lines is still one voucher of the result.
QString VoucherWindow::resultFilter(const QString& criteria) const
{
    return QStringLiteral("(ach_key IN (Select DISTINCT ach_key from QorAccTransHed LEFT OUTER JOIN QorAccTransDet ON"
                          " ach_brn = acd_brn and ach_typ = acd_typ and ach_num = acd_num ")
           + declaration().baseFilter + QStringLiteral(" and ") + criteria + QStringLiteral("))");
}

void VoucherWindow::BitSearchOutClick()
{
    if (StaticCur->text().isEmpty())
        return;
    leaveSearch(declaration().countAll(), declaration().baseSelect());
    // Back on the newest voucher, as the window opened.
    if (total() > 0 && mode() == browseMode())
        lastRecord();
    Edit1->setFocus();
}

QString VoucherWindow::printFormula() const
{
    if (!browsingResult()) {
        const QString type = Edit2 ? Edit2->text() : QString::number(declaration().type);
        return voucherPrinting::shownVoucherFormula({Edit1->text(), type, Edit3->text()});
    }
    QList<PrintCriterion> criteria;
    for (const BoundField& field : activeFields())
        criteria.append({field.column, field.kind == FieldKind::N, criterionOf(field.edit), field.decimal});
    return voucherPrinting::searchResultFormula(criteria);
}

void VoucherWindow::BitPrintClick()
{
    SelectionFormula.clear();
    SelectionFormula = printFormula();
    ReportRequest request = voucherPrinting::request(printKind(), printChoice(), SelectionFormula, isRightToLeft());
    if (voucherPrinting::drillsToAttachment(printKind(), printChoice()))
        request.detailClicked = [window = QPointer<VoucherWindow>(this)](
                                    const QStringList& names, const QStringList& values, const QString& templatePath) {
            if (window)
                AttachmentActions().openFromDrill(window, names, values, templatePath,
                                                  AttachmentActions::DrillBoxes::Plain);
        };
    reportService().run(this, request);
}
