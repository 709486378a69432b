#include "ReportTemplate.h"

#include "EngineError.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

class TemplateReader {
public:
    explicit TemplateReader(const QString& path) : m_path(path) {}

    ReportTemplate read()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw EngineError(QStringLiteral("Cannot open the report template %1").arg(m_path));
        m_xml.setDevice(&file);
        ReportTemplate report;
        report.path = m_path;
        if (!startsWithReport())
            fail(QStringLiteral("the template must start with <report>"));
        readReport(report);
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (report.source.isEmpty())
            fail(QStringLiteral("the template names no <source>"));
        if (report.columns.isEmpty())
            fail(QStringLiteral("the template has no <columns>"));
        return report;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw EngineError(QStringLiteral("%1:%2: %3").arg(m_path).arg(m_xml.lineNumber()).arg(what));
    }

    QString where() const { return QStringLiteral("%1:%2").arg(m_path).arg(m_xml.lineNumber()); }

    // Entities are how a few lines of XML grow into gigabytes or read other files; a template
    // has no use for them, so their declaration is refused before any is expanded.
    bool startsWithReport()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD)
                fail(QStringLiteral("a template may not declare a document type or entities (<!DOCTYPE>)"));
            if (token == QXmlStreamReader::StartElement)
                return m_xml.name() == QLatin1String("report");
        }
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_xml.errorString());
        return false;
    }

    // A computed column is spliced into the report's one query; a second statement in it
    // could never run and would only make the database's message puzzling.
    static bool holdsSeveralStatements(const QString& sql)
    {
        QChar quote;
        for (const QChar c : sql) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u';') {
                return true;
            }
        }
        return false;
    }

    QString attribute(const char* name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }

    void readReport(ReportTemplate& report)
    {
        report.title = attribute("title");
        report.rightToLeft = attribute("direction") == QLatin1String("rtl");
        report.landscape = attribute("orientation") == QLatin1String("landscape");
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("source"))
                readSource(report);
            else if (name == QLatin1String("parameter")) {
                report.parameters.append({attribute("name"), attribute("type").isEmpty() ? QStringLiteral("text") : attribute("type"),
                                          attribute("default")});
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("header")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() != QLatin1String("line"))
                        fail(QStringLiteral("<header> holds <line> elements"));
                    const QString w = where();
                    report.headerLines.append(TextTemplate::parse(m_xml.readElementText(), w));
                }
            } else if (name == QLatin1String("columns")) {
                readColumns(report);
            } else if (name == QLatin1String("group")) {
                if (report.groups.size() == ReportTemplate::MaxGroups)
                    fail(QStringLiteral("a template has at most nine groups"));
                readGroup(report);
            } else if (name == QLatin1String("detail")) {
                report.detailHidden = attribute("hidden") == QLatin1String("true");
                report.detailFields = attribute("fields").split(u' ', Qt::SkipEmptyParts);
                report.detail = readBand(report);
            } else if (name == QLatin1String("summary")) {
                report.summary = readBand(report);
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
            }
        }
    }

    void readSource(ReportTemplate& report)
    {
        report.source = attribute("name");
        report.order = attribute("order");
        if (report.source.isEmpty())
            fail(QStringLiteral("<source> needs a name"));
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!plainName.match(report.source).hasMatch())
            fail(QStringLiteral("<source> names a table or view: letters, digits and _ only"));
        if (holdsSeveralStatements(report.order))
            fail(QStringLiteral("the order of <source> holds more than one statement"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("computed"))
                fail(QStringLiteral("<source> holds <computed> elements"));
            const ComputedColumn computed{attribute("name"), attribute("sql")};
            if (holdsSeveralStatements(computed.sql))
                fail(QStringLiteral("the sql of <computed name=\"%1\"> holds more than one statement").arg(computed.name));
            report.computed.append(computed);
            m_xml.skipCurrentElement();
        }
    }

    void readColumns(ReportTemplate& report)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("column"))
                fail(QStringLiteral("<columns> holds <column> elements"));
            ColumnSpec column;
            column.name = attribute("name");
            column.caption = attribute("caption");
            bool valid = true;
            column.width = attribute("width").isEmpty() ? 10 : attribute("width").toDouble(&valid);
            if (!valid || column.width <= 0)
                fail(QStringLiteral("a column's width is a positive number"));
            column.align = alignOf(attribute("align"), CellAlign::Leading);
            column.format = formatOf(attribute("format"), CellFormat::Text);
            report.columns.append(column);
            m_xml.skipCurrentElement();
        }
    }

    void readGroup(ReportTemplate& report)
    {
        GroupSpec group;
        group.by = attribute("by");
        if (group.by.isEmpty())
            fail(QStringLiteral("<group> needs by=\"column\""));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                group.header = readBand(report);
            else if (m_xml.name() == QLatin1String("footer"))
                group.footer = readBand(report);
            else
                fail(QStringLiteral("<group> holds <header> and <footer>"));
        }
        report.groups.append(group);
    }

    BandSpec readBand(const ReportTemplate& report)
    {
        BandSpec band;
        band.present = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("cell"))
                fail(QStringLiteral("a band holds <cell> elements"));
            CellSpec cell;
            const QString columnName = attribute("column");
            cell.column = -1;
            for (int i = 0; i < report.columns.size(); ++i)
                if (report.columns.at(i).name == columnName)
                    cell.column = i;
            if (cell.column < 0)
                fail(QStringLiteral("unknown column \"%1\"").arg(columnName));
            const ColumnSpec& column = report.columns.at(cell.column);
            cell.span = attribute("span").isEmpty() ? 1 : qMax(1, attribute("span").toInt());
            cell.format = formatOf(attribute("format"), column.format);
            cell.align = alignOf(attribute("align"), column.align);
            cell.bold = attribute("bold") == QLatin1String("true");
            const QString w = where();
            cell.value = Expression::parse(attribute("value"), w);
            cell.indent = Expression::parse(attribute("indent"), w);
            cell.text = TextTemplate::parse(attribute("text"), w);
            band.cells.append(cell);
            m_xml.skipCurrentElement();
        }
        return band;
    }

    CellAlign alignOf(const QString& text, CellAlign fallback) const
    {
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("leading"))
            return CellAlign::Leading;
        if (text == QLatin1String("trailing"))
            return CellAlign::Trailing;
        if (text == QLatin1String("center"))
            return CellAlign::Center;
        fail(QStringLiteral("align is leading, trailing or center"));
    }

    CellFormat formatOf(const QString& text, CellFormat fallback) const
    {
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("text"))
            return CellFormat::Text;
        if (text == QLatin1String("integer"))
            return CellFormat::Integer;
        if (text == QLatin1String("amount"))
            return CellFormat::Amount;
        if (text == QLatin1String("date"))
            return CellFormat::Date;
        fail(QStringLiteral("format is text, integer, amount or date"));
    }

    QString m_path;
    QXmlStreamReader m_xml;
};

void collectBand(const BandSpec& band, QStringList& fields, QStringList& summed, QStringList& parameters)
{
    for (const CellSpec& cell : band.cells) {
        cell.value.collect(fields, summed, parameters);
        cell.text.collect(fields, summed, parameters);
        cell.indent.collect(fields, summed, parameters);
    }
}

} // namespace

ReportTemplate ReportTemplate::load(const QString& path)
{
    return TemplateReader(path).read();
}

void ReportTemplate::collect(QStringList& fields, QStringList& summed, QStringList& parameterNames) const
{
    for (const TextTemplate& line : headerLines)
        line.collect(fields, summed, parameterNames);
    for (const GroupSpec& group : groups) {
        if (!fields.contains(group.by, Qt::CaseInsensitive))
            fields << group.by;
        collectBand(group.header, fields, summed, parameterNames);
        collectBand(group.footer, fields, summed, parameterNames);
    }
    collectBand(detail, fields, summed, parameterNames);
    collectBand(summary, fields, summed, parameterNames);
    for (const QString& field : detailFields)
        if (!fields.contains(field, Qt::CaseInsensitive))
            fields << field;
}

const ParameterSpec* ReportTemplate::parameter(const QString& name) const
{
    for (const ParameterSpec& declared : parameters)
        if (declared.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declared;
    return nullptr;
}
