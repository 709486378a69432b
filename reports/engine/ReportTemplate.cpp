/*
 * Turns a report template's XML into a ReportTemplate and answers questions about it afterwards.
 * TemplateReader holds the file path and one QXmlStreamReader; read() opens the file, checks that
 * the first element is <report>, and readReport walks its children, handing each one to a reader
 * that fills the shared ReportTemplate. Every fault goes through fail, which throws an EngineError
 * naming the file and a line. The reset and per levels of running totals are resolved only after
 * the whole document is read, because they may name groups declared later. The ReportTemplate
 * methods then gather bands, fields, summed terms and parameters for the engine.
 */
#include "ReportTemplate.h"

#include "EngineError.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <tuple>

namespace {

// Reads one template file. readReport, readSource, readColumns, readGroup, readRunning, readTotals
// and readBand each leave the stream on their element's end tag, so the enclosing loop's
// readNextStartElement finds the next sibling. readCell and readShape read only attributes, and
// readBand skips past their elements.
class TemplateReader {
public:
    explicit TemplateReader(const QString& path) : m_path(path) {}

    ReportTemplate read()
    {
        // The QFile is local, so the whole parse must finish inside this call while m_xml still
        // reads from it. The checks after readReport run over the finished template, and fail
        // reports the reader's last line for them.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw EngineError(QStringLiteral("Cannot open the report template %1").arg(m_path));
        m_xml.setDevice(&file);
        ReportTemplate report;
        report.path = m_path;
        // Leaves the reader on the <report> start tag, so the first attribute() calls in
        // readReport read the report's own attributes.
        if (!startsWithReport())
            fail(QStringLiteral("the template must start with <report>"));
        readReport(report);
        // readNextStartElement returns false on malformed XML, so a syntax error ends the loops in
        // readReport quietly and surfaces only here.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (report.source.isEmpty())
            fail(QStringLiteral("the template names no <source>"));
        if (report.columns.isEmpty())
            fail(QStringLiteral("the template has no <columns>"));
        return report;
    }

private:
    // `line`: where the fault is, when it is not where the reader stands.
    [[noreturn]] void fail(const QString& what, qint64 line = 0) const
    {
        // A line of 0 falls back to where the reader stands. readReport passes a group's recorded
        // line because by then the reader stands at the document's end.
        throw EngineError(QStringLiteral("%1:%2: %3").arg(m_path).arg(line > 0 ? line : m_xml.lineNumber()).arg(what));
    }

    // Taken before an element's text or children are read, because lineNumber moves on as the
    // reader advances; the position handed to Expression and TextTemplate parsing then names the
    // element itself.
    QString where() const { return QStringLiteral("%1:%2").arg(m_path).arg(m_xml.lineNumber()); }

    // Entities are how a few lines of XML grow into gigabytes or read other files; a template
    // has no use for them, so their declaration is refused before any is expanded.
    bool startsWithReport()
    {
        // Only tokens before the first element are looked at, such as the prolog, comments and a
        // DOCTYPE.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD)
                fail(QStringLiteral("a template may not declare a document type or entities (<!DOCTYPE>)"));
            if (token == QXmlStreamReader::StartElement)
                return m_xml.name() == QLatin1String("report");
        }
        // A file with no element ends with PrematureEndOfDocumentError. That case falls through to
        // false, so read() reports the missing <report> instead of the parser's message.
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_xml.errorString());
        return false;
    }

    // A computed column is spliced into the report's one query; a second statement in it
    // could never run and would only make the database's message puzzling.
    static bool holdsSeveralStatements(const QString& sql)
    {
        // Holds the quote character that opened the current literal, or null outside one; a
        // semicolon counts only outside quotes. For example, "a;b" gives true, "x = ';'" gives
        // false, and a doubled '' closes and reopens the same literal.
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

    // An absent attribute gives an empty string, and every caller treats that as not given.
    QString attribute(const char* name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }

    // The paper `size` names; none when it names none.
    QPageSize paper() const
    {
        static const std::pair<const char*, QPageSize::PageSizeId> papers[] = {{"A3", QPageSize::A3},
                                                                               {"A4", QPageSize::A4},
                                                                               {"A5", QPageSize::A5},
                                                                               {"Letter", QPageSize::Letter},
                                                                               {"Legal", QPageSize::Legal}};
        // Matching ignores case, so size="a4" and size="LETTER" are accepted. An empty name
        // returns a default-constructed, invalid QPageSize.
        const QString name = attribute("size");
        if (name.isEmpty())
            return QPageSize();
        for (const auto& [known, id] : papers)
            if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return QPageSize(id);
        fail(QStringLiteral("size is A3, A4, A5, Letter or Legal"));
    }

    bool flag(const char* name, bool fallback) const
    {
        const QString text = attribute(name);
        if (text.isEmpty())
            return fallback;
        // Only the exact lower-case words pass: "True" or "1" is refused rather than read as
        // false.
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            fail(QStringLiteral("%1 is true or false").arg(QLatin1String(name)));
        return text == QLatin1String("true");
    }

    double number(const char* name, double fallback) const
    {
        const QString text = attribute(name);
        if (text.isEmpty())
            return fallback;
        bool valid = false;
        const double value = text.toDouble(&valid);
        // Zero is allowed, and the fields filled from this read it as their default; negative or
        // unparsable text fails.
        if (!valid || value < 0)
            fail(QStringLiteral("%1 is a number of points, not below 0").arg(QLatin1String(name)));
        return value;
    }

    void readReport(ReportTemplate& report)
    {
        report.title = attribute("title");
        // Any other direction or orientation value, or none, leaves the report left-to-right and
        // portrait.
        report.rightToLeft = attribute("direction") == QLatin1String("rtl");
        report.landscape = attribute("orientation") == QLatin1String("landscape");
        report.paper = paper();
        report.standardHeader = flag("standard-header", true);
        report.standardFooter = flag("standard-footer", true);
        // Each entry keeps a running total's index with its raw reset and per texts. They are
        // resolved after the loop because they may name a group declared further down.
        QList<std::tuple<int, QString, QString>> resets; // running total, the groups that restart and feed it
        // The line of each <group> start tag, kept in the same order as report.groups, so the
        // check after the loop can point at the group it refuses.
        QList<qint64> groupLines;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("source"))
                readSource(report);
            else if (name == QLatin1String("parameter")) {
                // A parameter without a type is text, and its element's content is skipped.
                report.parameters.append({attribute("name"),
                                          attribute("type").isEmpty() ? QStringLiteral("text") : attribute("type"),
                                          attribute("default")});
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("header")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() != QLatin1String("line"))
                        fail(QStringLiteral("<header> holds <line> elements"));
                    // Taken before readElementText, which moves the reader on to </line>.
                    const QString w = where();
                    report.headerLines.append(TextTemplate::parse(m_xml.readElementText(), w));
                }
            } else if (name == QLatin1String("page-header")) {
                // A second band of the same kind replaces the first, here and for the other single
                // bands.
                report.pageHeader = readBand(report);
            } else if (name == QLatin1String("page-footer")) {
                report.pageFooter = readBand(report);
            } else if (name == QLatin1String("columns")) {
                // Read while the reader still stands on <columns>, before readColumns moves into
                // its children.
                report.columnCaptions = flag("captions", true);
                report.columnRules = flag("rules", true);
                readColumns(report);
            } else if (name == QLatin1String("running")) {
                // Recorded before readRunning appends, so the index is the new total's position in
                // report.runnings.
                resets.append({int(report.runnings.size()), attribute("reset"), attribute("per")});
                readRunning(report);
            } else if (name == QLatin1String("group")) {
                // Checked before the group is read, so a tenth <group> fails at its own start tag.
                if (report.groups.size() == ReportTemplate::MaxGroups)
                    fail(QStringLiteral("a template has at most nine groups"));
                groupLines.append(m_xml.lineNumber());
                readGroup(report);
            } else if (name == QLatin1String("detail")) {
                // Only the exact text "true" hides the detail band; this attribute is not read
                // through flag.
                report.detailHidden = attribute("hidden") == QLatin1String("true");
                // The names are separated by spaces, and repeated spaces give no empty names.
                report.detailFields = attribute("fields").split(u' ', Qt::SkipEmptyParts);
                report.detail = readBand(report);
            } else if (name == QLatin1String("summary")) {
                report.summary = readBand(report);
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
            }
        }
        // Every group is known by now. For example, with groups by "a" and then "b", reset="b" and
        // reset="2" both give level 2, and an absent reset gives 0.
        for (const auto& [index, reset, per] : resets) {
            report.runnings[index].resetLevel = resetLevelOf(report, reset);
            report.runnings[index].perLevel = resetLevelOf(report, per);
            // A per text that resolves to 0, such as per="0", leaves the total with no group to
            // add once per, so it is refused. A reset of 0 is allowed and means the report's
            // start.
            if (!per.isEmpty() && report.runnings[index].perLevel == 0)
                fail(QStringLiteral("per=\"%1\" names no group of this template").arg(per));
        }
        // A group is told apart by a value each row holds before it is laid out; a running total
        // is known only while the lines are laid out, after a heading's totals are reckoned.
        for (int i = 0; i < report.groups.size(); ++i)
            if (report.running(report.groups.at(i).by))
                fail(QStringLiteral("<group by=\"%1\"> names a running total: a group is by a column of the source")
                         .arg(report.groups.at(i).by),
                     groupLines.at(i));
    }

    // Tries a number first, then a group's by column with case ignored; the group at index i is
    // level i + 1. For example, with two groups, "2" gives 2, while "3" and "-1" are out of range,
    // are looked up as names, and fail unless some group is by a column of that name.
    int resetLevelOf(const ReportTemplate& report, const QString& reset) const
    {
        if (reset.isEmpty())
            return 0;
        bool numeric = false;
        const int level = reset.toInt(&numeric);
        if (numeric && level >= 0 && level <= report.groups.size())
            return level;
        for (int i = 0; i < report.groups.size(); ++i)
            if (report.groups.at(i).by.compare(reset, Qt::CaseInsensitive) == 0)
                return i + 1;
        fail(QStringLiteral("reset=\"%1\" names no group of this template").arg(reset));
    }

    void readRunning(ReportTemplate& report)
    {
        TemplateRunning running;
        running.name = attribute("name");
        // The name must be a plain identifier. Because report.running compares names with case
        // ignored, "Bal" after "bal" counts as a duplicate.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!plainName.match(running.name).hasMatch())
            fail(QStringLiteral("<running> needs a name of letters, digits and _"));
        if (report.running(running.name))
            fail(QStringLiteral("two running totals are named %1").arg(running.name));
        const QString w = where();
        // A per total keeps only perValue and seed; its term stays default-constructed, and
        // collect skips it because its perLevel is above 0.
        if (!attribute("per").isEmpty()) {
            running.perValue = Expression::parse(attribute("value"), w);
            running.seed = Expression::parse(attribute("seed"), w);
            report.runnings.append(running);
            m_xml.skipCurrentElement();
            return;
        }
        const QString condition = attribute("if");
        // The value and the condition are wrapped in running(...) and parsed as one expression, so
        // collect yields the single SumTerm that holds both. For example, value="dr - cr" with
        // if="amt > 0" parses "running(dr - cr if amt > 0)"; with neither given, it parses
        // "running(0)".
        const Expression sum =
            Expression::parse(QStringLiteral("running(%1%2)")
                                  .arg(attribute("value").isEmpty() ? QStringLiteral("0") : attribute("value"),
                                       condition.isEmpty() ? QString() : QStringLiteral(" if ") + condition),
                              w);
        QStringList fields, parameters;
        QList<SumTerm> terms;
        // The fields and parameters gathered here are discarded; only the term is kept.
        sum.collect(fields, terms, parameters);
        running.term = terms.first();
        running.seed = Expression::parse(attribute("seed"), w);
        report.runnings.append(running);
        m_xml.skipCurrentElement();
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
        // order is spliced into the query, and only the single-statement check looks at it; an
        // empty order passes.
        if (holdsSeveralStatements(report.order))
            fail(QStringLiteral("the order of <source> holds more than one statement"));
        while (m_xml.readNextStartElement()) {
            // <totals> and <computed> may come in any order and any number of times; a later
            // <totals> overwrites the earlier one.
            if (m_xml.name() == QLatin1String("totals")) {
                readTotals(report);
                continue;
            }
            if (m_xml.name() != QLatin1String("computed"))
                fail(QStringLiteral("<source> holds <computed> and <totals> elements"));
            // Only the sql is checked, and the element's content is skipped.
            const ComputedColumn computed{attribute("name"), attribute("sql")};
            if (holdsSeveralStatements(computed.sql))
                fail(QStringLiteral("the sql of <computed name=\"%1\"> holds more than one statement")
                         .arg(computed.name));
            report.computed.append(computed);
            m_xml.skipCurrentElement();
        }
    }

    void readTotals(ReportTemplate& report)
    {
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        report.totals.view = attribute("view");
        report.totals.lines = attribute("lines");
        // The list is comma-separated with spaces allowed: "dr, cr" gives dr and cr after
        // trimming, and empty pieces are dropped.
        report.totals.summed = attribute("summed").split(u',', Qt::SkipEmptyParts);
        for (QString& column : report.totals.summed)
            column = column.trimmed();
        report.totals.running = attribute("running");
        report.totals.keys = attribute("keys");
        report.totals.unkeyed = attribute("unkeyed");
        // The view and lines must both be plain names, and an empty string does not match
        // plainName, so a <totals> without either one fails here.
        QStringList names = report.totals.summed;
        names << report.totals.view << report.totals.lines;
        for (const QString& name : names)
            if (!plainName.match(name).hasMatch())
                fail(QStringLiteral(
                    "<totals> names a view, its summed columns and its line count: letters, digits and _ only"));
        const QStringList asOf{report.totals.running, report.totals.keys, report.totals.unkeyed};
        // The three attributes go together. With all three empty the count is 3, and with none
        // empty it is 0, both multiples of 3; one or two empty gives 1 or 2, which fails.
        if (asOf.count(QString()) % asOf.size() != 0)
            fail(QStringLiteral(
                "<totals> names its running sums, their keys and the rows without keys together, or none"));
        for (const QString& name : asOf)
            if (!name.isEmpty() && !plainName.match(name).hasMatch())
                fail(QStringLiteral("<totals> names its running sums and keys: letters, digits and _ only"));
        m_xml.skipCurrentElement();
    }

    void readColumns(ReportTemplate& report)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("column"))
                fail(QStringLiteral("<columns> holds <column> elements"));
            TemplateColumn column;
            column.name = attribute("name");
            column.caption = attribute("caption");
            bool valid = true;
            // The width is 10 when absent. "abc" sets valid to false, and "0" or "-5" is not
            // positive, so both cases fail.
            column.width = attribute("width").isEmpty() ? 10 : attribute("width").toDouble(&valid);
            if (!valid || column.width <= 0)
                fail(QStringLiteral("a column's width is a positive number"));
            // The column's defaults are leading and text, and its cells inherit them unless they
            // give their own.
            column.align = alignOf(attribute("align"), CellAlign::Leading);
            column.format = formatOf(attribute("format"), CellFormat::Text);
            report.columns.append(column);
            m_xml.skipCurrentElement();
        }
    }

    void readGroup(ReportTemplate& report)
    {
        TemplateGroup group;
        group.by = attribute("by");
        group.newPage = flag("new-page", false);
        if (group.by.isEmpty())
            fail(QStringLiteral("<group> needs by=\"column\""));
        // Any child other than header, footer or continued is refused, and a repeated band
        // replaces the earlier one.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                group.header = readBand(report);
            else if (m_xml.name() == QLatin1String("footer"))
                group.footer = readBand(report);
            else if (m_xml.name() == QLatin1String("continued"))
                group.continued = readBand(report);
            else
                fail(QStringLiteral("<group> holds <header>, <footer> and <continued>"));
        }
        // Appended only after its bands are read, so during readReport's check
        // report.groups.size() counts only groups already finished.
        report.groups.append(group);
    }

    // Names are matched exactly, case included, against the columns read so far, so <columns> must
    // come before any band that places a cell or shape.
    int columnOf(const ReportTemplate& report) const
    {
        const QString columnName = attribute("column");
        for (int i = 0; i < report.columns.size(); ++i)
            if (report.columns.at(i).name == columnName)
                return i;
        fail(QStringLiteral("unknown column \"%1\"").arg(columnName));
    }

    TemplateBand readBand(const ReportTemplate& report)
    {
        TemplateBand band;
        // present marks a band the template declared, even one with no cells, so callers can tell
        // it from a default-constructed band.
        band.present = true;
        band.visible = Expression::parse(attribute("visible"), where());
        band.height = number("height", 0);
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("cell"))
                band.cells.append(readCell(report));
            else if (name == QLatin1String("line") || name == QLatin1String("box") || name == QLatin1String("image"))
                band.shapes.append(readShape(report));
            else
                fail(QStringLiteral("a band holds <cell>, <line>, <box> and <image> elements"));
            // readCell and readShape read only attributes, so this call moves past each child's
            // content to its end tag.
            m_xml.skipCurrentElement();
        }
        return band;
    }

    TemplateCell readCell(const ReportTemplate& report)
    {
        TemplateCell cell;
        cell.column = columnOf(report);
        const TemplateColumn& column = report.columns.at(cell.column);
        // A missing span is 1. A non-numeric span or one below 1 also becomes 1, since toInt gives
        // 0 for unreadable text; span="x" and span="-2" both give 1.
        cell.span = attribute("span").isEmpty() ? 1 : qMax(1, attribute("span").toInt());
        // Format and alignment fall back to the column's own values, not to text and leading.
        cell.format = formatOf(attribute("format"), column.format);
        cell.align = alignOf(attribute("align"), column.align);
        cell.bold = flag("bold", false);
        // Records whether bold was written at all, so an explicit bold="false" can be told apart
        // from the default.
        cell.boldGiven = !attribute("bold").isEmpty();
        cell.wrap = flag("wrap", false);
        cell.box = flag("box", false);
        cell.blankZero = flag("blank-zero", false);
        cell.fontSize = number("size", 0);
        cell.top = number("top", 0);
        // One position is used for all four parses, since reading attributes does not move the
        // reader.
        const QString w = where();
        cell.value = Expression::parse(attribute("value"), w);
        cell.indent = Expression::parse(attribute("indent"), w);
        cell.visible = Expression::parse(attribute("visible"), w);
        cell.text = TextTemplate::parse(attribute("text"), w);
        return cell;
    }

    TemplateShape readShape(const ReportTemplate& report)
    {
        TemplateShape shape;
        const auto name = m_xml.name();
        // readBand calls this only for line, box and image elements, so anything that is not a
        // line or a box is an image.
        shape.kind = name == QLatin1String("line")  ? TemplateShape::Line
                     : name == QLatin1String("box") ? TemplateShape::Box
                                                    : TemplateShape::Image;
        shape.column = columnOf(report);
        shape.span = attribute("span").isEmpty() ? 1 : qMax(1, attribute("span").toInt());
        shape.top = number("top", 0);
        shape.height = number("height", 0);
        if (shape.kind == TemplateShape::Image) {
            shape.file = attribute("file");
            // Only images need a file; a line or a box ignores the attribute.
            if (shape.file.isEmpty())
                fail(QStringLiteral("<image> needs file=\"...\""));
        }
        return shape;
    }

    CellAlign alignOf(const QString& text, CellAlign fallback) const
    {
        // Values are case-sensitive, and an empty text keeps the caller's fallback, such as the
        // column's alignment.
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("leading"))
            return CellAlign::Leading;
        if (text == QLatin1String("trailing"))
            return CellAlign::Trailing;
        if (text == QLatin1String("center"))
            return CellAlign::Center;
        if (text == QLatin1String("justify"))
            return CellAlign::Justify;
        fail(QStringLiteral("align is leading, trailing, center or justify"));
    }

    CellFormat formatOf(const QString& text, CellFormat fallback) const
    {
        // As in alignOf, values are case-sensitive and an empty text keeps the fallback.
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

void collectBand(const TemplateBand& band, QStringList& fields, QList<SumTerm>& terms, QStringList& parameters)
{
    // Gathers from the band's visibility and from each cell's four expressions; shapes hold no
    // expressions and are not visited.
    band.visible.collect(fields, terms, parameters);
    for (const TemplateCell& cell : band.cells) {
        cell.value.collect(fields, terms, parameters);
        cell.text.collect(fields, terms, parameters);
        cell.indent.collect(fields, terms, parameters);
        cell.visible.collect(fields, terms, parameters);
    }
}

void addField(QStringList& fields, const QString& field)
{
    // Adds a name only once, with case ignored, so "Amt" is not added after "amt".
    if (!fields.contains(field, Qt::CaseInsensitive))
        fields << field;
}

} // namespace

ReportTemplate ReportTemplate::load(const QString& path)
{
    return TemplateReader(path).read();
}

QList<const TemplateBand*> ReportTemplate::bands() const
{
    // The pointers point into this template and its groups list, so they stay valid only while the
    // template lives and groups is unchanged. The order is the page header, the page footer, each
    // group's header, footer and continued band (outermost group first), then the detail and the
    // summary.
    QList<const TemplateBand*> all{&pageHeader, &pageFooter};
    for (const TemplateGroup& group : groups)
        all << &group.header << &group.footer << &group.continued;
    all << &detail << &summary;
    return all;
}

void ReportTemplate::collect(QStringList& fields, QList<SumTerm>& terms, QStringList& parameterNames) const
{
    for (const TextTemplate& line : headerLines)
        line.collect(fields, terms, parameterNames);
    for (const TemplateGroup& group : groups)
        addField(fields, group.by);
    for (const TemplateBand* band : bands())
        collectBand(*band, fields, terms, parameterNames);
    for (const TemplateRunning& running : runnings) {
        // perValue and seed are collected as ordinary expressions; only totals without per
        // contribute a SumTerm.
        running.perValue.collect(fields, terms, parameterNames);
        running.seed.collect(fields, terms, parameterNames);
        if (running.perLevel > 0)
            continue;
        // Fields inside a running total's value and condition go into this throwaway list, so they
        // stay out of the fields read outside sums; sums nested in them still reach terms.
        QStringList inner;
        // A term whose key is already present is not added again, so totals sharing a key share
        // one term.
        if (!std::any_of(terms.cbegin(), terms.cend(),
                         [&](const SumTerm& term) { return term.key == running.term.key; }))
            terms.append(running.term);
        for (const auto& node : {running.term.value, running.term.condition})
            if (node)
                Expression::ofNode(node).collect(inner, terms, parameterNames);
    }
    for (const QString& field : detailFields)
        addField(fields, field);
}

QStringList ReportTemplate::allFields() const
{
    QStringList fields;
    QList<SumTerm> terms;
    QStringList parameterNames;
    collect(fields, terms, parameterNames);
    // collect leaves out fields inside sums; walking each term's value and condition nodes adds
    // them here.
    for (const SumTerm& term : terms)
        for (const auto& node : {term.value, term.condition})
            if (node)
                Expression::ofNode(node).collectAllFields(fields);
    return fields;
}

const TemplateParameter* ReportTemplate::parameter(const QString& name) const
{
    // The first match wins. The pointer points into parameters and stays valid while that list is
    // unchanged.
    for (const TemplateParameter& declared : parameters)
        if (declared.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declared;
    return nullptr;
}

const TemplateRunning* ReportTemplate::running(const QString& name) const
{
    for (const TemplateRunning& declared : runnings)
        if (declared.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declared;
    return nullptr;
}

EngineError ReportTemplate::groupWithoutColumn(const TemplateGroup& group) const
{
    // Builds the error without throwing it; the caller decides when to raise it.
    return EngineError(QStringLiteral("%1: <group by=\"%2\"> names no column of %3").arg(path, group.by, source));
}
