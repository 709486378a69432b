#pragma once
// One print engine instance (a window's Crpe1 ... Crpe4): a template, a connection, a
// selection formula and parameters, run into a modeless preview that reports clicks on group
// headings and detail lines as drill events. The steps gather a ReportRun, which execute runs
// in one call (ReportRun.h).
#include "ReportExport.h"
#include "ReportPreview.h"
#include "ReportRun.h"
#include "ReportTemplate.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class Connection;
class DatabaseNames;
class ReportDocument;
class ReportReading;

class QWidget;
struct DrillTarget;

struct DrillGroupEvent {
    int level = 0; // 1 = outermost
    QString drillType = QStringLiteral("group");
    QStringList groupValues; // outermost first, down to the clicked level
    bool cancel = false;
};

struct DrillDetailEvent {
    int fieldIndex = -1;
    int fieldCount = 0;
    QStringList fieldNames;  // "{view.column}", as the template spells them
    QStringList fieldValues; // as text, whole numbers as plain digits
    bool cancel = false;
};

class ReportEngine : public QObject {
    Q_OBJECT
public:
    static QString unknownParameterText() { return ::unknownParameterText(); }

    // `owner` is the window the preview belongs to; the instance is its child.
    ReportEngine(const QString& name, QWidget* owner);
    ~ReportEngine() override;

    // The run, step by step.
    void reset();
    void setButtons(bool printSetup, bool cancel, bool search);
    void setDrillDown(bool allowDrillDown, bool windowEvents);
    void setReportName(const QString& templatePath); // loads it; closes the previous preview
    // The book by the program's connection text (ConnectionSettings::text).
    void setConnectionText(const QString& connectionText);
    void setCompanyName(const QString& name) { m_companyName = name; } // printed at the top
    void setZoomPageWidth();
    void setSelectionFormula(const QString& formula);
    void discardSavedData();
    // By name, case ignored; the value keeps its type (see ReportRun::parameters).
    void setParameter(const QString& name, const QVariant& value);
    void execute();

    // Without a preview (scripts, tests): execute only lays the report out.
    void setPreviewShown(bool shown) { m_previewShown = shown; }

    QString reportName() const { return m_reportName; }
    QString selectionFormula() const { return m_formula; }
    QString parameterValue(const QString& name) const; // as text, as the run binds it
    QVariant parameter(const QString& name) const;     // as given, or the template's default
    ReportDocument* document() const { return m_document.get(); }
    // The run as a preview holds it: shown as long as the preview lives, whatever runs next.
    std::shared_ptr<ReportDocument> sharedDocument() const { return m_document; }
    ReportPreview* preview() const { return m_preview; }
    bool windowEvents() const { return m_windowEvents && m_allowDrillDown; }
    bool printSetupButton() const { return m_printSetup; }
    bool cancelButton() const { return m_cancel; }
    bool searchButton() const { return m_search; }
    // Whole files or none: false when `progress` asked to stop, and nothing is left behind.
    bool exportPdf(const QString& path, const ExportProgress& progress = {});
    bool exportCsv(const QString& path, const ExportProgress& progress = {});

    // A click on an item of the preview.
    void itemClicked(const DrillTarget& target, int fieldIndex);

signals:
    void drillGroup(ReportEngine* engine, DrillGroupEvent& event);
    void drillDetail(ReportEngine* engine, DrillDetailEvent& event);

private:
    void closePreview();
    const TemplateParameter& declared(const QString& name) const;

    QWidget* m_owner;
    std::unique_ptr<ReportTemplate> m_template;
    std::unique_ptr<ReportReading> m_reading; // the book, or its standby when one is set
    std::unique_ptr<DatabaseNames> m_names;   // the connection's, read at its first run
    std::shared_ptr<ReportDocument> m_document;
    QPointer<ReportPreview> m_preview;
    QString m_reportName;
    QString m_connectionText;
    QString m_companyName;
    QString m_formula;
    QMap<QString, QVariant> m_parameters; // by the template's spelling, as given
    bool m_printSetup = false, m_cancel = false, m_search = false;
    bool m_allowDrillDown = false, m_windowEvents = false;
    bool m_previewShown = true;
};
