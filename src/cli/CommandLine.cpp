#include "cli/CommandLine.h"

#include <QDir>

#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "runtime/HeadlessHost.h"
#include "form/ConversionError.h"
#include "form/StrictInt.h"

namespace ld {

namespace {

QString wrapped(const QString &text, int width = 78)
{
    QString out, line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + line;
}

} // namespace

QString commandHelp(QCommandLineParser &parser, const CommandInfo &info)
{
    QString text = parser.helpText();
    // Qt's first line names the program only; ours names the command too.
    const qsizetype end = text.indexOf(u'\n');
    text.replace(0, end, QStringLiteral("Usage: lamp-draw-ctl %1 %2").arg(info.name, info.synopsis));
    return text + u'\n' + exitCodeHelp();
}

std::optional<int> parseCommand(QCommandLineParser &parser, const CommandInfo &info, const QStringList &arguments)
{
    parser.setApplicationDescription(wrapped(info.description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    if (!parser.parse(QStringList{QStringLiteral("lamp-draw-ctl")} + arguments)) {
        reportError(info.name, parser.errorText() + QStringLiteral(" (see lamp-draw-ctl %1 --help)").arg(info.name));
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        Console::out(commandHelp(parser, info));
        return ExitOk;
    }
    const qsizetype n = parser.positionalArguments().size();
    if (n < info.minPositional || n > info.maxPositional) {
        reportError(
            info.name,
            (n < info.minPositional
                 ? QStringLiteral("missing argument")
                 : QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().at(info.maxPositional)))
                + QStringLiteral("; usage: lamp-draw-ctl %1 %2").arg(info.name, info.synopsis));
        return ExitUsage;
    }
    return std::nullopt;
}

void reportError(const QString &command, const QString &text)
{
    Console::err(QStringLiteral("lamp-draw-ctl %1: %2\n").arg(command, text));
}

std::optional<int> wholeNumberOption(const QString &command, const QCommandLineParser &parser,
                                     const QCommandLineOption &option, int minimum, int maximum)
{
    const QString text = parser.value(option);
    const std::optional<qint32> value = parseStrictInt(text);
    if (!value || *value < minimum || *value > maximum) {
        const QString range = maximum == std::numeric_limits<int>::max()
            ? QStringLiteral("of at least %1").arg(minimum)
            : QStringLiteral("from %1 to %2").arg(minimum).arg(maximum);
        reportError(command,
                    QStringLiteral("--%1 takes a whole number %2, not '%3'")
                        .arg(option.names().constLast(), range, text));
        return std::nullopt;
    }
    return *value;
}

std::optional<int> loadDocument(const QString &command, HeadlessHost &form, const QString &path,
                                const QString &modelName)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The window reads a missing file as one with every key absent; named on
    // a command line it is a mistake.
    const FileRead file = form.form.files->read(path);
    if (file.status == FileRead::Missing) {
        reportError(command, QStringLiteral("%1: no such file").arg(shown));
        return ExitFileError;
    }
    const DocumentStatus status = form.load(path);
    if (status.code == DocumentStatus::FileError) {
        reportError(command, QStringLiteral("%1: cannot read: %2").arg(shown, status.reason));
        return ExitFileError;
    }
    if (status.code == DocumentStatus::BadValue) {
        reportError(command,
                    QStringLiteral("%1: %2 (lamp-draw-ctl check %1 lists every problem)").arg(shown, status.reason));
        return ExitNotConverted;
    }
    if (modelName.isEmpty())
        return std::nullopt;
    try {
        if (!form.selectModel(modelName)) {
            reportError(command,
                        QStringLiteral("unknown model '%1'; the models are: %2")
                            .arg(modelName, modelNames().join(QStringLiteral(", "))));
            return ExitUsage;
        }
    } catch (const ConversionError &error) {
        reportError(command, QStringLiteral("%1: %2").arg(shown, error.message()));
        return ExitNotConverted;
    }
    return std::nullopt;
}

} // namespace ld
