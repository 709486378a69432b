#include "ReportExport.h"

#include "EngineError.h"
#include "PagePainter.h"
#include "ReportDocument.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QSaveFile* opened(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw EngineError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return &file;
}

// A text a spreadsheet would take for a formula goes out quoted behind an apostrophe, as the
// usual advice against CSV injection has it; a number stays as it is, a negative one too.
QString csvField(QString text, bool number = false)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula = !number && !text.isEmpty() && formulaStarts.contains(text.front());
    if (formula)
        text.prepend(u'\'');
    if (formula || text.contains(u'"') || text.contains(u',') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(u'"', QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }
    return text;
}

// The PDF writer compresses each page with a fresh deflate state, a quarter of a megabyte taken
// and given back page after page. The C library would hand that memory back to the system each
// time and fault it in again; holding on to a few megabytes of freed memory makes a long report's
// PDF about twice as quick.
void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    Q_UNUSED(kept);
#endif
}

void commit(QSaveFile& file)
{
    if (!file.commit())
        throw EngineError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

bool writePdf(ReportDocument& document, const QString& path, const ExportProgress& progress)
{
    // The page count first, for "Page 1 of N"; laying out is quick beside painting. Meanwhile
    // the progress tells the pages laid out so far.
    while (!document.layoutSome(2000)) {
        if (progress && !progress(document.availablePages(), 0))
            return false;
    }
    const int total = document.pageCount();
    keepFreedMemoryForReuse();
    QSaveFile file(path);
    QPdfWriter writer(opened(file));
    writer.setResolution(600);
    writer.setTitle(document.reportTemplate().title);
    writer.setCreator(QStringLiteral("Qorim Accounts"));
    writer.setPageLayout(document.pageLayout());
    QPainter painter;
    if (!painter.begin(&writer))
        throw EngineError(QStringLiteral("Cannot write %1").arg(path));
    bool going = true;
    ShapedTexts shapedTexts;
    document.forEachPage(0, [&](int index, const Page& page) {
        if (index > 0)
            writer.newPage();
        paintPage(painter, page, index + 1, total, writer.resolution() / 72.0, nullptr, &shapedTexts);
        going = !progress || progress(index + 1, total);
        return going;
    });
    painter.end();
    if (!going) {
        file.cancelWriting();
        return false;
    }
    commit(file);
    return true;
}

bool writeCsv(ReportDocument& document, const QString& path, const ExportProgress& progress)
{
    QSaveFile file(path);
    QTextStream out(opened(file));
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(true); // spreadsheets read the Arabic texts as UTF-8
    // The first column holds each line's kind.
    QStringList captions{document.reportTemplate().rightToLeft ? QString::fromUtf8("نوع السطر")
                                                               : QStringLiteral("Line type")};
    for (const TemplateColumn& column : document.reportTemplate().columns)
        captions << csvField(column.caption);
    out << captions.join(u',') << "\r\n";
    int lines = 0;
    bool going = true;
    document.forEachCsvLine([&](const CsvLine& line) {
        QStringList fields{line.kind};
        for (int i = 0; i < line.cells.size(); ++i)
            fields << csvField(line.cells.at(i), line.numbers.value(i));
        out << fields.join(u',') << "\r\n";
        if (++lines % 1000 == 0 && progress)
            going = progress(lines, 0);
        return going;
    });
    out.flush();
    if (!going) {
        file.cancelWriting();
        return false;
    }
    commit(file);
    return true;
}
