// The template reader: a .rpt file in a template folder is read as it stands, whoever wrote
// it. Whatever the bytes, the reader returns a template or refuses with an EngineError naming
// the file and line; a template it returns can be walked as a run walks it.
#include "EngineError.h"
#include "FuzzText.h"
#include "ReportTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("qor-fuzz-template-%1.rpt").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        const ReportTemplate report = ReportTemplate::load(path);
        QStringList fields, parameters;
        QList<SumTerm> terms;
        report.collect(fields, terms, parameters);
        report.allFields();
        report.bands();
        for (const QString& name : parameters)
            report.parameter(name);
        for (const TemplateRunning& running : report.runnings)
            report.running(running.name);
        for (const TemplateGroup& group : report.groups)
            report.groupWithoutColumn(group);
    } catch (const EngineError&) {}
    return 0;
}
