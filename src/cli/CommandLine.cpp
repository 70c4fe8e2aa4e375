/*
 * Takes a command from its raw arguments to a window started on its document. parseCommand comes
 * first and settles help and usage errors; the file functions then build on one another, with
 * loadDocument chaining readDocument, which calls readNamedFile, and startOnDocument. In these
 * steps an empty optional means go on, and a value is the exit status to return, the message
 * having been printed already. Error messages pass through reportError, so they share one prefix
 * and go to standard error, while help goes to standard output.
 */
#include "cli/CommandLine.h"

#include <QDir>

#include "cli/Console.h"
#include "cli/DocumentNames.h"
#include "cli/ExitCode.h"
#include "cli/NearestName.h"
#include "cli/TextWidth.h"
#include "cli/ToolText.h"
#include "files/ProfileFile.h"
#include "form/ConversionError.h"
#include "form/DiskFileStore.h"
#include "form/StrictInt.h"
#include "runtime/HeadlessHost.h"

namespace ld {

QString commandHelp(QCommandLineParser &parser, const CommandInfo &info)
{
    QString text = parser.helpText();
    // Qt's first line names the program only; ours names the command too.
    const qsizetype end = text.indexOf(u'\n');
    // Replaces the text up to the first line break, leaving the break itself, so the rest of Qt's
    // help follows unchanged.
    text.replace(0, end, ToolText::tr("Usage: lamp-draw-ctl %1 %2").arg(info.name, info.synopsis));
    return text + u'\n' + exitCodeHelp();
}

std::optional<int> parseCommand(QCommandLineParser &parser, const CommandInfo &info, const QStringList &arguments,
                                const QList<QCommandLineOption> &options)
{
    parser.setApplicationDescription(wrapped(info.description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, ToolText::tr("Shows this help."));
    parser.addOptions(options);
    parser.addOption(help);
    // parse, unlike process, returns false on an error and does not exit, so the status stays with
    // the caller. It takes the first word for the program name, which arguments does not contain,
    // so one is put in front.
    if (!parser.parse(QStringList{QStringLiteral("lamp-draw-ctl")} + arguments)) {
        QString error = parser.errorText();
        // A long name only: one letter is no slip for another (-v is not -h).
        const QStringList unknown = parser.unknownOptionNames();
        // With several unknown names no hint is given. For check, "--jsno" leaves the single
        // unknown name "jsno", which is compared with "json" and "help".
        if (unknown.size() == 1 && unknown.constFirst().size() > 1) {
            QStringList known;
            for (const QCommandLineOption &option : options + QList<QCommandLineOption>{help}) {
                for (const QString &name : option.names())
                    if (name.size() > 1)
                        known << name;
            }
            const QString near = nearestName(unknown.constFirst(), known);
            if (!near.isEmpty())
                error += ToolText::tr(" Did you mean --%1?").arg(near);
        }
        reportError(info.name, error + ToolText::tr(" (see lamp-draw-ctl %1 --help)").arg(info.name));
        return ExitUsage;
    }
    // Tested before the positional count, so "check --help" shows the help and does not complain
    // of a missing FILE.
    if (parser.isSet(help)) {
        Console::out(commandHelp(parser, info));
        return ExitOk;
    }
    // An unset shell variable (--port "$PORT") would otherwise fall back to
    // the document's port, and send there.
    for (const QCommandLineOption &option : options) {
        // values lists every occurrence, so an empty --port is refused even when another one names
        // a port. An empty string compares equal to the null QString() searched for.
        if (option.names().contains(QStringLiteral("port")) && parser.values(option).contains(QString())) {
            reportError(info.name, ToolText::tr("--port takes a port name, not an empty one"));
            return ExitUsage;
        }
    }
    const qsizetype n = parser.positionalArguments().size();
    // The index maxPositional is that of the first surplus argument: with a maximum of 1, "a b" is
    // refused naming 'b'. It is read only when there are too many, so it is always in range.
    if (n < info.minPositional || n > info.maxPositional) {
        reportError(
            info.name,
            (n < info.minPositional
                 ? ToolText::tr("missing argument")
                 : ToolText::tr("unexpected argument '%1'").arg(parser.positionalArguments().at(info.maxPositional)))
                + ToolText::tr("; usage: lamp-draw-ctl %1 %2").arg(info.name, info.synopsis));
        return ExitUsage;
    }
    return std::nullopt;
}

void reportError(const QString &command, const QString &text)
{
    Console::err(QStringLiteral("lamp-draw-ctl %1: %2\n").arg(command, text));
}

// Here empty means failure, the reverse of the other functions: the caller has to choose the exit
// status itself.
std::optional<int> wholeNumberOption(const QString &command, const QCommandLineParser &parser,
                                     const QCommandLineOption &option, int minimum, int maximum)
{
    const QString text = parser.value(option);
    const std::optional<qint32> value = parseStrictInt(text);
    // The missing value is tested first, as the comparisons dereference it. Both limits are
    // allowed values.
    if (!value || *value < minimum || *value > maximum) {
        // The last name is printed after "--", so an option with a short and a long name must list
        // the long one last.
        const QString name = option.names().constLast();
        // The default maximum means no upper limit worth naming, so the message gives the minimum
        // only. The operator's text is filled in last, because a "%3" in it would otherwise be
        // replaced by a later arg.
        reportError(
            command,
            maximum == std::numeric_limits<int>::max()
                ? ToolText::tr("--%1 takes a whole number of at least %2, not '%3'").arg(name).arg(minimum).arg(text)
                : ToolText::tr("--%1 takes a whole number from %2 to %3, not '%4'")
                      .arg(name)
                      .arg(minimum)
                      .arg(maximum)
                      .arg(text));
        return std::nullopt;
    }
    return *value;
}

std::optional<int> readNamedFile(const QString &command, const QString &path, QByteArray &content)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The window reads a missing file as one with every key absent; named on
    // a command line it is a mistake.
    FileRead file = DiskFileStore().read(path);
    switch (file.status) {
    case FileRead::Read:
        // content is changed only on this path; after a failure it still holds what the caller put
        // in.
        content = std::move(file.content);
        return std::nullopt;
    case FileRead::Missing:
        reportError(command, ToolText::tr("%1: no such file").arg(shown));
        return ExitFileError;
    case FileRead::Failed:
    case FileRead::TooLarge:
        break;
    }
    // Reached by Failed and TooLarge alike; file.error tells them apart in the message.
    reportError(command, ToolText::tr("%1: cannot read: %2").arg(shown, file.error));
    return ExitFileError;
}

std::optional<int> readDocument(const QString &command, const QString &path, QByteArray &content)
{
    if (const auto status = readNamedFile(command, path, content))
        return status;
    const QString shown = QDir::toNativeSeparators(path);
    // Read as a settings document, it would give the first-run defaults.
    if (const auto why = whyNotASettingsDocument(content)) {
        reportError(command, ToolText::tr("%1: not a settings document: %2").arg(shown, *why));
        return ExitFileError;
    }
    // These are warnings only and do not stop the command. chopped(1) drops the last character of
    // the finding's line, as reportError adds the line break itself.
    for (const CheckFinding &f : unreadNames(ProfileFile(content)))
        reportError(command, QStringLiteral("%1: %2").arg(shown, findingLine(f).chopped(1)));
    return std::nullopt;
}

std::optional<int> startOnDocument(const QString &command, HeadlessHost &window, const QString &path,
                                   const QByteArray &content, const QString &modelName)
{
    const QString shown = QDir::toNativeSeparators(path);
    const DocumentStatus status = window.start(content);
    // A bad value ends the start before kept values or messages are looked at, so this is then the
    // only error printed.
    if (status.code == DocumentStatus::BadValue) {
        reportError(command,
                    ToolText::tr("%1: %2 (lamp-draw-ctl check %1 lists every problem)").arg(shown, status.reason));
        return ExitNotConverted;
    }
    // Read on as the window reads it, but not silently: the operator should
    // know the controller gets another lane count or key than the file names.
    for (const KeptValue &k : status.kept)
        reportError(command,
                    ToolText::tr("%1: [%2] %3=%4 names no entry of its list; kept %5")
                        .arg(shown, k.section, k.key, k.value, k.kept));
    // A later step of the start-up that failed: the window would show its error
    // and open half set up.
    if (!window.messages.isEmpty()) {
        // Only the first message is reported, under the file's name.
        reportError(command, QStringLiteral("%1: %2").arg(shown, window.messages.constFirst().text));
        return ExitNotConverted;
    }
    // Without a model name the window stays as the document set it up.
    if (modelName.isEmpty())
        return std::nullopt;
    try {
        // Two failures are kept apart: false means an unknown name, a usage error answered with
        // the list of models, while a ConversionError means a value could not be converted and
        // gives ExitNotConverted.
        if (!window.selectModel(modelName)) {
            reportError(command,
                        ToolText::tr("unknown model '%1'; the models are: %2")
                            .arg(modelName, modelNames().join(QStringLiteral(", "))));
            return ExitUsage;
        }
    } catch (const ConversionError &error) {
        reportError(command, QStringLiteral("%1: %2").arg(shown, error.message()));
        return ExitNotConverted;
    }
    return std::nullopt;
}

std::optional<int> loadDocument(const QString &command, HeadlessHost &window, const QString &path,
                                const QString &modelName)
{
    QByteArray content;
    // The window is not started unless the document was read and accepted.
    if (const auto status = readDocument(command, path, content))
        return status;
    return startOnDocument(command, window, path, content, modelName);
}

} // namespace ld
