// lamp-draw-ctl: the configuration tool's commands for the production line and
// the test bench, on the window's own core and link runtime.
#include <algorithm>
#include <iterator>
#include <QCoreApplication>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/NearestName.h"
#include "cli/ToolText.h"
#include "cli/ToolTranslators.h"

namespace ld {

namespace {

// One row of the command table. run gets the words after the command's name and returns the exit
// status. summary is the English source text, translated only when the help is printed.
struct Command {
    const char *name;
    int (*run)(const QStringList &arguments);
    const char *summary;
};

// The one list of commands: the help, the dispatch, the suggestion for a mistyped name and the
// message about lost output all read it, so a new command needs only a row here. The table is
// built before a translator is installed, so QT_TRANSLATE_NOOP just marks the texts for
// translation; its context must match the class whose tr() is called in toolHelp.
const Command Commands[] = {
    {"ports", portsCommand, QT_TRANSLATE_NOOP("ld::ToolText", "list the serial ports the system knows")},
    {"check", checkCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "report every value of a settings document the window would reject or not use")},
    {"encode", encodeCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "print or write the settings frame, or write the offline settings file")},
    {"upload", uploadCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "send the settings to the controllers on one or more ports at once")},
    {"stats", statsCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "download the controller's statistics, once or repeatedly, as text or CSV")},
    {"simulate", simulateCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "run the draw simulation on a document's prize table")},
    {"ledger", ledgerCommand,
     QT_TRANSLATE_NOOP("ld::ToolText", "list the ledger's machines, downloads and uploads, or merge another PC's")},
};

QString toolHelp()
{
    QString text = ToolText::tr("Usage: lamp-draw-ctl COMMAND [options] [arguments]\n"
                                "       lamp-draw-ctl COMMAND --help\n"
                                "\n"
                                "The command-line companion of the lamp controller configuration tool: the same\n"
                                "reading rules, encoders and upload exchange as the window.\n"
                                "\n"
                                "Commands:\n");
    // Names are filled to 9 characters so that the summaries line up: "upload" gets three spaces,
    // then the two of the format. The longest name, "simulate", has 8; one longer than 9 would
    // push its summary out of line.
    for (const Command &c : Commands)
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(c.name).leftJustified(9), ToolText::tr(c.summary));
    text += ToolText::tr("\n"
                         "Options:\n"
                         "  -h, --help     Shows this help, or a command's help after its name.\n"
                         "  -v, --version  Shows the version; before a command's name only, since no\n"
                         "                 command takes -v.\n"
                         "\n"
                         "Results go to standard output; progress, notes and errors to standard error.\n"
                         "\n"
                         "Language: Chinese when the system's first language is Chinese (LANG=zh_CN.UTF-8),\n"
                         "else English as here; the window's texts it prints (labels, status texts) in\n"
                         "that language too, except in the C or POSIX locale. Option and command names,\n"
                         "exit statuses and machine-readable output (JSON, CSV, hex, bin, offline) never\n"
                         "change with the language; a run with --json prints exactly the same on every\n"
                         "system.\n"
                         "\n");
    return text + exitCodeHelp();
}

// Runs what the words ask for; returns the exit status.
int runTool(const QStringList &arguments)
{
    // Calling the tool without words is a usage error, so the help goes to standard error with
    // ExitUsage. Asked for by name, the same text is a result and goes to standard output with
    // ExitOk.
    if (arguments.isEmpty()) {
        Console::err(toolHelp());
        return ExitUsage;
    }
    const QString first = arguments.constFirst();
    if (first == QLatin1String("-h") || first == QLatin1String("--help") || first == QLatin1String("help")) {
        // "help upload" does the same as "upload --help". A word that is no command falls through
        // to the general help, still with ExitOk.
        if (first == QLatin1String("help") && arguments.size() > 1) {
            for (const Command &c : Commands) {
                if (arguments.at(1) == QLatin1String(c.name))
                    return c.run({QStringLiteral("--help")});
            }
        }
        Console::out(toolHelp());
        return ExitOk;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        Console::out(QStringLiteral("lamp-draw-ctl %1\n").arg(QCoreApplication::applicationVersion()));
        return ExitOk;
    }
    // The command's own name is taken off; the rest is passed on unparsed, so each command reads
    // its own options.
    for (const Command &c : Commands) {
        if (first == QLatin1String(c.name))
            return c.run(arguments.mid(1));
    }
    // The two long options are candidates too, since a mistyped option in first place also ends up
    // here. When no name is near enough, the message makes no suggestion.
    QStringList names{QStringLiteral("--help"), QStringLiteral("--version")};
    for (const Command &c : Commands)
        names << QString::fromLatin1(c.name);
    const QString near = nearestName(first, names);
    reportError(first,
                near.isEmpty()
                    ? ToolText::tr("unknown command (see lamp-draw-ctl --help)")
                    : ToolText::tr("unknown command; did you mean %1? (see lamp-draw-ctl --help)").arg(near));
    return ExitUsage;
}

} // namespace

} // namespace ld

int main(int argc, char *argv[])
{
    using namespace ld;

    // The application object comes first: arguments() and the installing of translators both need
    // it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lamp-draw-ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LAMP_DRAW_CTL_VERSION));
    Console::prepare();

    // The first word is the program itself and is dropped, so the command's name is at index 0
    // from here on.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Must come before runTool, as texts are translated at the moment they are asked for. The
    // object lives until main returns, so the message below is in the same language, and it is
    // destroyed before app, from which it removes its translators.
    const ToolTranslators translators(toolLanguage(systemUiLanguages(), arguments));
    const int status = runTool(arguments);
    // Asked for only after the command has run, since output can still fail at the very end, on a
    // full disk for example. An empty text means no failure, and the command's status stands.
    const QString outFailure = Console::finishOut();
    if (outFailure.isEmpty())
        return status;
    const QString command = arguments.isEmpty() ? QString() : arguments.constFirst();
    // Only a word from the table is put into the message: "upload" gives "lamp-draw-ctl upload:
    // ...", while "--help", or no word at all, gives "lamp-draw-ctl: ...".
    const bool known = std::any_of(std::begin(Commands), std::end(Commands),
                                   [&](const Command &c) { return command == QLatin1String(c.name); });
    Console::err(ToolText::tr("lamp-draw-ctl%1: standard output: cannot write: %2\n")
                     .arg(known ? u' ' + command : QString(), outFailure));
    // The results are lost: a success or a report that lives on standard
    // output becomes a file error; any other status already says what failed.
    return status == ExitOk || status == ExitFailed ? ExitFileError : status;
}
