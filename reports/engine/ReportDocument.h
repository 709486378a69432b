#pragma once
// A run of a template: rows stream from the database and are laid out into pages of
// positioned items; the preview, the printer and the PDF writer paint the same pages.
#include "Amount.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

enum class ItemStyle : quint8 { Company, Title, Subtitle, ColumnHead, GroupHead, Detail, GroupFoot, Summary, PageFoot };

// What a click on an item means: a group heading or a detail line.
struct DrillTarget {
    bool group = false;
    int level = 0;                                   // groups: 1 = outermost
    QStringList groupValues;                         // groups: outermost first, down to the clicked one
    std::shared_ptr<const QStringList> fieldNames;   // detail: "{view.column}"
    QStringList fieldValues;                         // detail: as text
};

struct PageItem {
    enum Kind : quint8 { Text, Line, DoubleLine, ColumnRule };   // a column rule runs down rect's left edge
    Kind kind = Text;
    ItemStyle style = ItemStyle::Detail;
    bool bold = false;
    bool rightToLeft = false;        // direction of the text itself
    bool pageFields = false;         // holds the page number or page count markers
    Qt::Alignment align = Qt::AlignLeft;
    QRectF rect;                     // points, page coordinates
    QString text;
    std::shared_ptr<const DrillTarget> drill;
    int fieldIndex = -1;             // detail: the field this item shows
};

struct Page {
    QList<PageItem> items;
};

// Markers a page-field text holds until it is painted on a page of a known document.
inline const QString PageNumberMarker = QStringLiteral("\x01P");
inline const QString TotalPagesMarker = QStringLiteral("\x01T");
QString resolvePageFields(const PageItem& item, int pageNumber, int totalPages);

class ReportDocument {
public:
    struct Options {
        QMap<QString, QVariant> parameters;   // by name as the template spells it
        QString companyName;
        QDateTime printedAt = QDateTime::currentDateTime();
        bool drillData = true;                // keep what clicks on items mean
        // Rows already summed by the database, one per innermost group: the summed fields hold
        // ten-thousandths and this column the number of rows behind each.
        QString rowCountColumn;
    };

    // `rows` is an executed forward-only query over the template's source.
    ReportDocument(ReportTemplate reportTemplate, QSqlQuery rows, Options options);
    ~ReportDocument();

    const ReportTemplate& reportTemplate() const { return m_template; }
    QSizeF pageSize() const { return m_pageSize; }

    // Lays out up to `rows` more rows; true once the whole report is laid out.
    bool layoutSome(int rows);
    bool isComplete() const { return m_complete; }
    int availablePages() const { return m_complete ? int(m_pages.size()) : qMax(0, int(m_pages.size()) - 1); }
    int pageCount();                         // lays out everything
    const Page& page(int index);             // lays out as far as needed; index < pageCount()
    int totalPagesIfKnown() const { return m_complete ? int(m_pages.size()) : -1; }
    qint64 rowCount() const { return m_rowsRead; }

private:
    struct Sums {
        QHash<QString, Amount> amounts;
        qint64 count = 0;
        void add(const QList<int>& fields, const QStringList& names, const QVariantList& row, int rowCountColumn);
        QVariant sum(const QString& field) const;
    };
    class Scope;

    void startPage();
    void finishPage();
    void ensureRoom(double height);
    void emitBand(const BandSpec& band, ItemStyle style, const QVariantList& row, const Sums& sums,
                  std::shared_ptr<const DrillTarget> drill, double height);
    QRectF cellRect(const CellSpec& cell, double top, double height) const;
    QString formatValue(const QVariant& value, CellFormat format) const;
    QString groupKey(int level, const QVariantList& row) const;
    void openGroups(int from, const QVariantList& row);
    void closeGroups(int downTo);
    void readRow(const QVariantList& row);
    void finish();
    int fieldIndex(const QString& name) const;

    ReportTemplate m_template;
    QSqlQuery m_rows;
    Options m_options;
    QSizeF m_pageSize;
    double m_margin = 36;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;        // lower-case name -> column
    QList<int> m_summedFields;
    QStringList m_summedNames;
    QList<double> m_columnLeft, m_columnWidth;

    std::vector<Page> m_pages;
    Page* m_page = nullptr;
    double m_y = 0;
    double m_bodyBottom = 0;
    double m_tableTop = 0;

    QVariantList m_previous;
    bool m_hasPrevious = false;
    QStringList m_groupKeys;
    std::vector<Sums> m_groupSums;
    Sums m_reportSums;
    Sums m_running;
    std::shared_ptr<const QStringList> m_detailNames;
    QList<int> m_detailNameColumns;
    qint64 m_rowsRead = 0;
    int m_rowCountColumn = -1;
    bool m_complete = false;
};
