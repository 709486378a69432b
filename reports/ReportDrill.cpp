#include "ReportDrill.h"

#include "AttachmentActions.h"
#include "Globals.h"
#include "Messages.h"
#include "ReportEngine.h"
#include "ReportRunner.h"
#include "ReportWindow.h"
#include "SqlLiteral.h"

namespace {

// The view columns of the nine group levels of the account reports, from the outside in.
const char* const groupColumns[] = {"acd_lvl1", "acd_lvl2", "acd_L1", "acd_L2", "acd_L3",
                                    "acd_L4",   "acd_C1",   "acd_C2", "acd_C3"};

QString equals(const char* column, const QString& value)
{
    return ReportWindow::viewColumn(QLatin1String(column)) + QStringLiteral(" = ") + sql::integer(value);
}

// The value of the field named {view.column} in a detail click, whatever view the clicked report
// reads (the lines view, the audit trail's) and in whatever case the template writes it; null
// when the clicked report does not carry it.
QString fieldValue(const DrillDetailEvent& event, const char* column)
{
    const QString wanted = u'.' + QLatin1String(column) + u'}';
    for (qsizetype index = 0; index < event.fieldNames.size(); ++index)
        if (event.fieldNames.at(index).endsWith(wanted, Qt::CaseInsensitive))
            return event.fieldValues.value(index, QStringLiteral(""));
    return {};
}

// A box that a click raises belongs to the preview clicked: answering it brings that preview
// back, not the main window over every preview.
QWidget* boxOwner(ReportWindow& window, const ReportEngine& clicked)
{
    return clicked.preview() ? static_cast<QWidget*>(clicked.preview()) : &window;
}

// The first of `columns` the click lacks, said with the clicked report's template; false when
// one is missing.
bool fieldsPresent(ReportWindow& window, const ReportEngine& clicked, const DrillDetailEvent& event,
                   std::initializer_list<std::pair<const char*, const char*>> columns)
{
    for (const auto& [column, missing] : columns) {
        if (fieldValue(event, column).isNull()) {
            messages().information(boxOwner(window, clicked), QLatin1String(missing) + clicked.reportName());
            return false;
        }
    }
    return true;
}

ReportRequest nextRequest(const ReportWindow& window, int clickedInstance, const QString& file)
{
    ReportRequest request;
    request.instance = clickedInstance + 1;
    request.templatePath = window.templateFolder() + file;
    request.drillDown = true;
    return request;
}

} // namespace

namespace drill {

QString accountGroupClauses(const QStringList& groupValues, int level)
{
    auto value = [&groupValues](int position) { return QString(groupValues.value(position - 1)).remove(u','); };
    if (level == 1 || level == 2)
        return equals(groupColumns[level - 1], value(level));
    QString clauses = equals(groupColumns[2], value(3));
    for (int position = 4; position <= level; ++position)
        clauses += QStringLiteral(" and ") + equals(groupColumns[position - 1], value(position));
    return clauses;
}

QString voucherClauses(const QString& branch, const QString& type, const QString& number)
{
    return equals("ach_brn", branch) + QStringLiteral(" and ") + equals("ach_typ", type) + QStringLiteral(" and ")
           + equals("ach_num", number);
}

} // namespace drill

// ---------------------------------------------------------------- the window's side

void ReportWindow::connectDrillEvents()
{
    for (int instance = 1; instance <= 4; ++instance) {
        ReportEngine* engine = engineOf(this, instance);
        connect(
            engine, &ReportEngine::drillGroup, this,
            [this, instance](ReportEngine* clicked, DrillGroupEvent& event) { drillGroup(instance, *clicked, event); });
        connect(engine, &ReportEngine::drillDetail, this,
                [this, instance](ReportEngine* clicked, DrillDetailEvent& event) {
                    drillDetail(instance, *clicked, event);
                });
    }
}

const DrillStep* ReportWindow::drillStep(int instance, bool group) const
{
    for (const DrillStep& step : m_declaration.drills)
        if (step.instance == instance && step.group == group
            && (step.reportTypes.isEmpty() || step.reportTypes.contains(checkedReportType())))
            return &step;
    return nullptr;
}

void ReportWindow::drillGroup(int instance, const ReportEngine& engine, DrillGroupEvent& event)
{
    event.cancel = true;
    const DrillStep* step = drillStep(instance, true);
    if (!step || event.level < step->firstLevel || event.level > step->lastLevel)
        return;
    if (step->action == DrillAction::VoucherOfGroup) {
        // The summary's groups are branch, type and number, given as the engine shows them.
        ReportRequest request = nextRequest(*this, instance, QStringLiteral("QorAccJV.rpt"));
        request.formula =
            drill::voucherClauses(event.groupValues.value(0), event.groupValues.value(1), event.groupValues.value(2));
        SelectionFormula = request.formula;
        reportService().run(this, request);
        return;
    }
    // The date bound and the period come from the preview clicked; the branches from the
    // window as it stands now.
    const QString toDate = engine.parameterValue(QStringLiteral("todate"));
    ReportRequest request = nextRequest(*this, instance, step->templateFile);
    request.formula = drill::accountGroupClauses(event.groupValues, event.level) + QStringLiteral(" and ")
                      + viewColumn(QStringLiteral("ach_dat")) + QStringLiteral(" <= ") + formulaText(toDate)
                      + branchRange();
    request.parameters = {{QStringLiteral("frdate"), engine.parameter(QStringLiteral("frdate"))},
                          {QStringLiteral("todate"), engine.parameter(QStringLiteral("todate"))}};
    request.parameters += step->parameters;
    SelectionFormula = request.formula;
    reportService().run(this, request);
}

void ReportWindow::drillDetail(int instance, const ReportEngine& engine, const DrillDetailEvent& event)
{
    const DrillStep* step = drillStep(instance, false);
    if (!step)
        return;
    if (step->action == DrillAction::Voucher) {
        if (!fieldsPresent(*this, engine, event,
                           {{"ach_brn", "Branch not found in "},
                            {"ach_typ", "Voucher Type not found in "},
                            {"ach_num", "Voucher Number not found in "}}))
            return;
        ReportRequest request = nextRequest(*this, instance, QStringLiteral("QorAccJV.rpt"));
        request.formula = drill::voucherClauses(fieldValue(event, "ach_brn"), fieldValue(event, "ach_typ"),
                                                fieldValue(event, "ach_num"));
        SelectionFormula = request.formula;
        reportService().run(this, request);
        return;
    }
    // The statement's voucher preview says nothing when the clicked line lacks the fields.
    const auto boxes = step->action == DrillAction::QuietAttachment
                           ? AttachmentActions::DrillBoxes::SilentWhenFieldsMissing
                           : AttachmentActions::DrillBoxes::Information;
    AttachmentActions().openFromDrill(boxOwner(*this, engine), event.fieldNames, event.fieldValues, engine.reportName(),
                                      boxes);
}
