#include "CommandLine.h"

namespace {

struct OptionDeclaration {
    const char* name;
    const char* description;
    const char* valueName; // nullptr: a switch
    const char* command;   // the command the option belongs to; nullptr: its own command
};

const OptionDeclaration options[] = {
    {"version", "Print the program's version.", nullptr, nullptr},
    {"install", "Lay out an installation folder.", "DIR", nullptr},
    {"demo", "Add the demo company to a new database.", nullptr, "install"},
    {"password", "The database password to keep in the setting.", "TEXT", "install"},
    {"company", "The company name reports print.", "NAME", "install"},
    {"report", "Run a report template.", "TEMPLATE", nullptr},
    {"formula", "The record selection formula.", "TEXT", "report"},
    {"param", "A report parameter.", "NAME=VALUE", "report"},
    {"pdf", "The PDF file to write (- for standard output).", "OUT", "report"},
    {"csv", "The CSV file to write (- for standard output).", "OUT", "report"},
};

} // namespace

CommandLine::CommandLine(const QStringList& arguments)
{
    m_parser.setApplicationDescription(
        QStringLiteral("Qor Accounts: double-entry accounts for businesses with branches."));
    m_parser.addHelpOption();
    for (const OptionDeclaration& option : options) {
        m_parser.addOption(option.valueName
                               ? QCommandLineOption(QLatin1String(option.name), QLatin1String(option.description),
                                                    QLatin1String(option.valueName))
                               : QCommandLineOption(QLatin1String(option.name), QLatin1String(option.description)));
    }
    if (!m_parser.parse(arguments)) {
        m_command = Command::UsageError;
        m_error = m_parser.errorText();
        return;
    }
    m_command = decide();
}

CommandLine::Command CommandLine::decide()
{
    const auto refuse = [this](const QString& error) {
        m_error = error;
        return Command::UsageError;
    };
    if (m_parser.isSet(QStringLiteral("help")))
        return Command::Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Command::Version;
    if (!m_parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().constFirst()));
    if (m_parser.isSet(QStringLiteral("install")) && m_parser.isSet(QStringLiteral("report")))
        return refuse(QStringLiteral("--install and --report cannot be given together."));
    const QString stray = optionOutsideItsCommand();
    if (!stray.isEmpty())
        return refuse(stray);
    if (m_parser.isSet(QStringLiteral("install")))
        return Command::Install;
    if (!m_parser.isSet(QStringLiteral("report")))
        return Command::Windows;
    const QString pdf = m_parser.value(QStringLiteral("pdf"));
    const QString csv = m_parser.value(QStringLiteral("csv"));
    if (pdf.isEmpty() && csv.isEmpty())
        return refuse(QStringLiteral("--report needs --pdf OUT or --csv OUT"));
    if (isStandardOutput(pdf) && isStandardOutput(csv))
        return refuse(QStringLiteral("Only one of --pdf and --csv can write to standard output."));
    for (const QString& parameter : m_parser.values(QStringLiteral("param"))) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals <= 0)
            return refuse(QStringLiteral("A parameter is written NAME=VALUE: '%1'.").arg(parameter));
        m_parameters.append({parameter.left(equals), parameter.mid(equals + 1)});
    }
    return Command::Report;
}

// An option given without the command it belongs to would be ignored without a word.
QString CommandLine::optionOutsideItsCommand() const
{
    for (const OptionDeclaration& option : options) {
        const QString command = QLatin1String(option.command);
        if (option.command && m_parser.isSet(QLatin1String(option.name)) && !m_parser.isSet(command))
            return QStringLiteral("--%1 is an option of --%2.").arg(QLatin1String(option.name), command);
    }
    return {};
}
