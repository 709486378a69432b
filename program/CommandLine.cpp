/*
 * Turns the program's arguments into one command and the values that command needs. The
 * constructor gives QCommandLineParser every option of the table, then decide() tests help and
 * version first, then the count of loose words, clashing commands and options given without their
 * command, and last what the chosen command reads itself. Book places are read into
 * ConnectionSettings members. Every failure ends as UsageError, with a one-line message kept in
 * m_error.
 */
#include "CommandLine.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// valueName decides whether the option takes a value; command names the option it depends on,
// which optionOutsideItsCommand checks.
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
    {"server",
     "The book on a PostgreSQL server: libpq's settings, \"host=... port=... dbname=... user=... sslmode=...\" "
     "(the password from ~/.pgpass or PGPASSWORD).",
     "SETTINGS", "install"},
    {"report", "Run a report template.", "TEMPLATE", nullptr},
    {"formula", "The record selection formula.", "TEXT", "report"},
    {"param", "A report parameter.", "NAME=VALUE", "report"},
    {"pdf", "The PDF file to write (- for standard output).", "OUT", "report"},
    {"csv", "The CSV file to write (- for standard output).", "OUT", "report"},
    {"copy-book",
     "Copy the book FROM into TO, given after it: each a book file or server settings (\"... dbname=... ...\"); "
     "TO a new file, an empty database or an empty book.",
     "FROM", nullptr},
    {"backup", "Write a checked backup of the installed book to FILE (a new file).", "FILE", nullptr},
    {"restore",
     "Show what the backup FILE holds; with --yes, put it in place of the installed book (the book as it was is "
     "kept in Backups/ first).",
     "FILE", nullptr},
    {"yes", "Replace the book without asking.", nullptr, "restore"},
    {"check-book",
     "Check that the book is sound (the database's own check, then every rule of the book) and print what "
     "breaks each rule; exits 1 when anything does. The book is the installation's, or BOOK given after it "
     "(a book file or server settings).",
     nullptr, nullptr},
    {"repair-totals", "Sum the day totals again from the voucher lines, then check the book as --check-book does.",
     nullptr, nullptr},
};

// The options that stand as commands; commandsTogether refuses any two of them. --version is not
// here, but decide returns it before that check, so --version --install prints the version.
const char* const commands[] = {"install", "report", "copy-book", "backup", "restore", "check-book", "repair-totals"};

// Whoever lists the machine's processes (ps) reads every command line: a password there is
// refused. With no password in its settings, libpq reads PGPASSWORD or ~/.pgpass by itself.
const QString passwordAdvice =
    QStringLiteral("A password on the command line is visible to every user of this machine: leave it out and put "
                   "it in ~/.pgpass (libpq's password file) or the PGPASSWORD environment variable.");

QString readServerSettings(const QString& text, ConnectionSettings& settings)
{
    // Any word whose text before its first '=' reads password, in any case, is refused before
    // libpq sees the text: "host=h Password=x" returns the advice.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (word.section(u'=', 0, 0).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return passwordAdvice;
    // On an invalid_argument the assignment never runs, so settings keeps what it held before.
    try {
        settings = ConnectionSettings::fromServerOptions(text);
    } catch (const std::invalid_argument& error) {
        return QString::fromUtf8(error.what()) + u'.';
    }
    return {};
}

// Server settings name their database; anything else is a book file.
QString readPlace(const QString& argument, ConnectionSettings& place)
{
    // Any argument containing dbname=, anywhere and in any case, is read as server settings, even
    // if it was meant as a file path.
    if (argument.contains(QLatin1String("dbname="), Qt::CaseInsensitive))
        return readServerSettings(argument, place);
    if (argument.trimmed().isEmpty())
        return QStringLiteral("A book is a file or server settings, not an empty argument.");
    // Cleared first so that no server values stay behind; a relative path is resolved against the
    // current directory.
    place = {};
    place.file = QFileInfo(argument).absoluteFilePath();
    return {};
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments)
{
    m_parser.setApplicationDescription(
        QStringLiteral("Qor Accounts: double-entry accounts for businesses with branches."));
    m_parser.addHelpOption();
    for (const OptionDeclaration& option : options) {
        // The three-argument constructor makes the option take a value under valueName's name.
        m_parser.addOption(option.valueName
                               ? QCommandLineOption(QLatin1String(option.name), QLatin1String(option.description),
                                                    QLatin1String(option.valueName))
                               : QCommandLineOption(QLatin1String(option.name), QLatin1String(option.description)));
    }
    // Parsing fails on an unknown option or a missing value, and decide is then never reached.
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
    // Help and version are tested before everything else, so they win over stray words and
    // clashing options.
    if (m_parser.isSet(QStringLiteral("help")))
        return Command::Help;
    if (m_parser.isSet(QStringLiteral("version")))
        return Command::Version;
    const bool copying = m_parser.isSet(QStringLiteral("copy-book"));
    const bool checking =
        m_parser.isSet(QStringLiteral("check-book")) || m_parser.isSet(QStringLiteral("repair-totals"));
    const QStringList words = m_parser.positionalArguments();
    // FROM is --copy-book's value; TO must come as the loose word.
    if (copying && words.isEmpty())
        return refuse(QStringLiteral("--copy-book needs FROM and TO."));
    // Only copy and check commands take a word, and only one. --copy-book a b c gives the words
    // [b, c], two is more than one, and 'c' is refused. With no such command the first word is
    // named.
    if (words.size() > (copying || checking ? 1 : 0))
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(words.at(copying || checking ? 1 : 0)));
    // Clashing commands are tested before stray options, so only the first of the two errors is
    // shown.
    QString error = commandsTogether();
    if (error.isEmpty())
        error = optionOutsideItsCommand();
    if (!error.isEmpty())
        return refuse(error);
    // commandsTogether has let through at most one command, so this chain picks that one.
    if (m_parser.isSet(QStringLiteral("install"))) {
        error = readInstallServer();
        return error.isEmpty() ? Command::Install : refuse(error);
    }
    if (copying) {
        error = readCopyPlaces();
        return error.isEmpty() ? Command::CopyBook : refuse(error);
    }
    if (m_parser.isSet(QStringLiteral("backup")))
        return Command::Backup;
    if (m_parser.isSet(QStringLiteral("restore")))
        return Command::Restore;
    if (m_parser.isSet(QStringLiteral("check-book")))
        return readCheckedBook(Command::CheckBook);
    if (m_parser.isSet(QStringLiteral("repair-totals")))
        return readCheckedBook(Command::RepairTotals);
    // Options such as --pdf without --report were already refused, so this is the plain windowed
    // start.
    if (!m_parser.isSet(QStringLiteral("report")))
        return Command::Windows;
    const QString pdf = m_parser.value(QStringLiteral("pdf"));
    const QString csv = m_parser.value(QStringLiteral("csv"));
    if (pdf.isEmpty() && csv.isEmpty())
        return refuse(QStringLiteral("--report needs --pdf OUT or --csv OUT"));
    // Both outputs on "-" would mix the PDF and the CSV in one stream.
    if (isStandardOutput(pdf) && isStandardOutput(csv))
        return refuse(QStringLiteral("Only one of --pdf and --csv can write to standard output."));
    for (const QString& parameter : m_parser.values(QStringLiteral("param"))) {
        // equals is -1 with no '=' and 0 for an empty name, and both are refused. "a=b=c" gives
        // the name a and the value "b=c", and "x=" gives an empty value.
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals <= 0)
            return refuse(QStringLiteral("A parameter is written NAME=VALUE: '%1'.").arg(parameter));
        m_parameters.append({parameter.left(equals), parameter.mid(equals + 1)});
    }
    return Command::Report;
}

// Commands are gathered in table order, so --backup --install is reported as "--install and
// --backup", whatever order they were typed in.
QString CommandLine::commandsTogether() const
{
    QStringList given;
    for (const char* command : commands)
        if (m_parser.isSet(QLatin1String(command)))
            given << QStringLiteral("--") + QLatin1String(command);
    if (given.size() < 2)
        return {};
    return QStringLiteral("%1 and %2 cannot be given together.").arg(given.at(0), given.at(1));
}

QString CommandLine::readInstallServer()
{
    // Without --server the installation keeps its own book file, and installServer() returns null.
    if (!m_parser.isSet(QStringLiteral("server")))
        return {};
    if (m_parser.isSet(QStringLiteral("password")))
        return QStringLiteral("--password does not go with --server. ") + passwordAdvice;
    m_installServer = true;
    return readServerSettings(m_parser.value(QStringLiteral("server")), m_server);
}

QString CommandLine::readCopyPlaces()
{
    // TO is read only when FROM was read without error; decide has already made sure the word
    // exists.
    const QString error = readPlace(m_parser.value(QStringLiteral("copy-book")), m_copyFrom);
    return error.isEmpty() ? readPlace(m_parser.positionalArguments().constFirst(), m_copyTo) : error;
}

CommandLine::Command CommandLine::readCheckedBook(Command command)
{
    // With no word the installation's own book is checked, and checkedBook() stays null.
    const QStringList words = m_parser.positionalArguments();
    if (words.isEmpty())
        return command;
    m_error = readPlace(words.constFirst(), m_checkedBook);
    // Set only when the place was read without error, so a bad BOOK both turns into UsageError and
    // leaves checkedBook() null.
    m_namedBook = m_error.isEmpty();
    return m_namedBook ? command : Command::UsageError;
}

// An option given without the command it belongs to would be ignored without a word.
QString CommandLine::optionOutsideItsCommand() const
{
    for (const OptionDeclaration& option : options) {
        // Options with no command fail the first test, so the null converted here is never
        // compared.
        const QString command = QLatin1String(option.command);
        // --demo without --install gives "--demo is an option of --install."; only the first such
        // option in table order is reported.
        if (option.command && m_parser.isSet(QLatin1String(option.name)) && !m_parser.isSet(command))
            return QStringLiteral("--%1 is an option of --%2.").arg(QLatin1String(option.name), command);
    }
    return {};
}
