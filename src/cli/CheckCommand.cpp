/*
 * Runs the check command: it parses the arguments, reads the named file, has checkSettingsDocument
 * examine the bytes against a started headless window, and prints the findings as text or JSON.
 * Each early step can end the command by handing back an exit status, which is passed on
 * unchanged. Both output forms are built from one report, and the exit status comes from that same
 * report, so --json changes only what is printed.
 */
#include "cli/Commands.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/DocumentCheck.h"
#include "cli/ExitCode.h"
#include "cli/ToolText.h"
#include "runtime/HeadlessHost.h"

namespace ld {

namespace {

// English names one finding in the singular; Chinese has one form for
// every number.
QString problemCount(int n)
{
    // Only exactly 1 takes the singular, so 0 gives "0 problems".
    return n == 1 ? ToolText::tr("1 problem") : ToolText::tr("%1 problems").arg(n);
}

QString warningCount(int n)
{
    return n == 1 ? ToolText::tr("1 warning") : ToolText::tr("%1 warnings").arg(n);
}

QString noteCount(int n)
{
    return n == 1 ? ToolText::tr("1 note") : ToolText::tr("%1 notes").arg(n);
}

} // namespace

int checkCommand(const QStringList &arguments)
{
    // The closing 1, 1 are the least and most positional arguments: exactly one FILE, which
    // parseCommand enforces.
    const CommandInfo info{
        QStringLiteral("check"), QStringLiteral("FILE [--json]"),
        ToolText::tr("Reads a settings document (or a Config.ini) with the window's reading rules and reports every "
                     "value the window would reject or could not use, named by its control's label and its "
                     "section and key. A file that is empty, holds bytes that are no text or no known section "
                     "and key is no settings document: a problem. A name that is never read (a misspelt key) "
                     "is a warning, a missing key a note. Exit status 0 when the document is usable, 1 "
                     "otherwise."),
        1, 1};
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints the findings as JSON."));
    parser.addPositionalArgument(QStringLiteral("FILE"), ToolText::tr("The settings document."));
    // A status here may also be ExitOk, when --help was shown, so it must be returned and not
    // taken for an error.
    if (const auto status = parseCommand(parser, info, arguments, {json}))
        return *status;

    // constFirst needs a non-empty list; parseCommand has already refused a call without FILE.
    const QString path = parser.positionalArguments().constFirst();
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray content;
    // Uses readNamedFile and not readDocument, which would refuse a file that is no settings
    // document before its findings could be listed.
    if (const auto status = readNamedFile(info.name, path, content))
        return *status;
    // The window is started without the file's content; the bytes go to checkSettingsDocument
    // separately, together with the form.
    HeadlessHost window;
    window.start();
    const CheckReport report = checkSettingsDocument(window.form, content);
    const int problems = report.count(CheckFinding::Problem);
    const int warnings = report.count(CheckFinding::Warning);
    const int notes = report.count(CheckFinding::Note);

    if (parser.isSet(json)) {
        QJsonArray findings;
        for (const CheckFinding &f : report.findings)
            findings << QJsonObject{{QStringLiteral("severity"), severityName(f.severity)},
                                    {QStringLiteral("section"), f.section},
                                    {QStringLiteral("key"), f.key},
                                    {QStringLiteral("label"), plainLabel(f.label)},
                                    {QStringLiteral("value"), f.value},
                                    {QStringLiteral("message"), f.message}};
        const QJsonObject result{{QStringLiteral("file"), shown},        {QStringLiteral("usable"), report.usable()},
                                 {QStringLiteral("problems"), problems}, {QStringLiteral("warnings"), warnings},
                                 {QStringLiteral("notes"), notes},       {QStringLiteral("findings"), findings}};
        // toJson returns UTF-8 bytes, hence fromUtf8 before the text goes to the console.
        Console::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented)));
    } else {
        QString text;
        for (const CheckFinding &f : report.findings)
            text += findingLine(f);
        // Warnings are counted where there are any, so that the line of a
        // document without them reads as it always has.
        const QString counted
            = warnings > 0 ? ToolText::tr("%1, %2").arg(warningCount(warnings), noteCount(notes)) : noteCount(notes);
        // With 2 problems, no warnings and 1 note this reads "FILE: not usable: 2 problems, 1
        // note". The values go into a single arg call, which replaces all markers at once, so a
        // "%2" inside the path is left as it is.
        text += report.usable() ? ToolText::tr("%1: usable (%2)\n").arg(shown, counted)
                                : ToolText::tr("%1: not usable: %2, %3\n").arg(shown, problemCount(problems), counted);
        Console::out(text);
    }
    return report.usable() ? ExitOk : ExitFailed;
}

} // namespace ld
