/*
 * Encodes a settings document into the frame the window would send and prints it or writes it to a
 * file. The arguments and the output name are checked first and the output is locked; only then is
 * the document loaded into a window without a display. The offline format then goes its own way
 * through the form's offline-file code, while hex and bin share one encoding step. Each kind of
 * failure is reported with its own exit status: wrong usage, a value that does not convert, or a
 * file that cannot be written.
 */
#include "cli/Commands.h"

#include <memory>
#include <optional>
#include <QDir>
#include <QFileInfo>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/ToolText.h"
#include "runtime/FileLock.h"
#include "runtime/HeadlessHost.h"
#include "files/FileExtension.h"
#include "files/OfflineFile.h"
#include "form/ConversionError.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("encode");

// The offline-file button, with the save dialog answered by -o.
int writeOfflineFile(HeadlessHost &window, const QString &document, const QString &out)
{
    // Tested on the loaded form, so a model picked with --model counts as well as the document's
    // own.
    if (isTicketModel(window.form.model())) {
        reportError(Name,
                    ToolText::tr("the offline file holds the frame of the ordinary models only, not of %1")
                        .arg(window.form.modelList.text));
        return ExitUsage;
    }
    window.saveFileName = out;
    OfflineFileWrite write;
    try {
        write = writeOfflineFile(window.form);
    } catch (const ConversionError &error) {
        // Names the document, not the output, since the value that does not convert is in the
        // document.
        reportError(Name, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(document), error.message()));
        return ExitNotConverted;
    }
    // The path comes from the write itself, as it can differ from the name given with -o; both
    // messages below use it.
    const QString written = write.path;
    if (write.code != OfflineFileWrite::Written) {
        reportError(Name, ToolText::tr("%1: cannot write: %2").arg(QDir::toNativeSeparators(written), write.reason));
        return ExitFileError;
    }
    // Goes to standard error, because standard output is kept for results.
    if (written != out)
        Console::err(ToolText::tr("lamp-draw-ctl encode: written as %1 (the offline file takes the .txt extension)\n")
                         .arg(QDir::toNativeSeparators(written)));
    return ExitOk;
}

// An output that is no file of its own is refused before anything is
// written: the document itself (hall.txt written as hall.txt for the offline
// file), a folder, or no name at all.
std::optional<int> refuseOutput(const QString &document, const QString &out, bool offline)
{
    if (out.isEmpty()) {
        reportError(Name, ToolText::tr("-o takes a file name, not an empty one"));
        return ExitUsage;
    }
    const QString shown = QDir::toNativeSeparators(out);
    // A trailing separator is refused even if no such folder exists yet; isDir() recognises only
    // existing ones.
    if (out.endsWith(u'/') || out.endsWith(QDir::separator()) || QFileInfo(out).isDir()) {
        reportError(Name, ToolText::tr("-o %1 is a folder; name a file in it").arg(shown));
        return ExitUsage;
    }
    // The comparison needs the name that will really be written, after the change of extension.
    const QString written = offline ? replaceExtension(out, QStringLiteral(".txt")) : out;
    const QString input = QFileInfo(document).canonicalFilePath();
    // Canonical paths see through links and "..", so another spelling of the same file is caught.
    // Qt returns an empty path for a file that does not exist: a new output cannot match, and the
    // test on input keeps a missing document from matching a new output as two empty paths.
    if (!input.isEmpty() && QFileInfo(written).canonicalFilePath() == input) {
        reportError(
            Name,
            ToolText::tr("-o %1 would write over the document %2%3; name another file")
                .arg(shown, QDir::toNativeSeparators(document),
                     written == out ? QString() : ToolText::tr(" (the offline file takes the .txt extension)")));
        return ExitUsage;
    }
    return std::nullopt;
}

} // namespace

// Nothing is written until all checks, the loading and the encoding have succeeded, so a document
// that does not convert leaves an existing output file as it was.
int encodeCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name, QStringLiteral("FILE [--model NAME] [--format hex|bin|offline] [-o OUT]"),
        ToolText::tr(
            "Prints or writes the settings frame the window would send, started with the document as its "
            "Config.ini (the ticket frame for the ticket models). hex: the bytes in hexadecimal on one line; bin: the raw bytes; "
            "offline: the offline settings file exactly as the window's offline-file button writes it (needs -o; the "
            "name takes the .txt extension as in the window). Files are replaced whole or not at all."),
        1, 1};
    QCommandLineParser parser;
    const QCommandLineOption model(QStringLiteral("model"),
                                   ToolText::tr("Picks this model as the operator would, instead of the document's."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption format(QStringLiteral("format"), ToolText::tr("hex (default), bin or offline."),
                                    QStringLiteral("FORMAT"), QStringLiteral("hex"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    ToolText::tr("Writes to this file instead of standard output."),
                                    QStringLiteral("OUT"));
    parser.addPositionalArgument(QStringLiteral("FILE"), ToolText::tr("The settings document."));
    // A status here means the command ends now, with that status.
    if (const auto status = parseCommand(parser, info, arguments, {model, format, output}))
        return *status;

    const QString kind = parser.value(format);
    // The names are matched exactly, so "HEX" is refused.
    if (kind != QLatin1String("hex") && kind != QLatin1String("bin") && kind != QLatin1String("offline")) {
        reportError(Name, ToolText::tr("--format takes hex, bin or offline, not '%1'").arg(kind));
        return ExitUsage;
    }
    if (kind == QLatin1String("offline") && !parser.isSet(output)) {
        reportError(Name, ToolText::tr("--format offline writes a file: name it with -o"));
        return ExitUsage;
    }

    const QString document = parser.positionalArguments().constFirst();
    // Declared outside the block so that the lock object lives until the command returns, past the
    // writing of the file.
    std::unique_ptr<FileLock> outputLock;
    if (parser.isSet(output)) {
        const bool offline = kind == QLatin1String("offline");
        if (const auto status = refuseOutput(document, parser.value(output), offline))
            return *status;
        const QString out = parser.value(output);
        const QString written = offline ? replaceExtension(out, QStringLiteral(".txt")) : out;
        // A window holding the file (its Config.ini) would write over it at close.
        outputLock = std::make_unique<FileLock>(written);
        // Only a lock held by another process stops the command; with any other result it goes on.
        if (outputLock->take() == FileLock::HeldElsewhere) {
            reportError(Name,
                        ToolText::tr("%1 is open in another window (process %2): close that window first")
                            .arg(QDir::toNativeSeparators(written), QString::number(outputLock->holder())));
            return ExitFileError;
        }
    }
    HeadlessHost window;
    // Without --model the last argument is an empty string.
    if (const auto status = loadDocument(Name, window, document, parser.value(model)))
        return *status;
    // Branches off before the encoding below, because writeOfflineFile() handles conversion errors
    // itself.
    if (kind == QLatin1String("offline"))
        return writeOfflineFile(window, document, parser.value(output));

    try {
        // The result is left in the form's frame, from which it is taken below.
        encodeFrameForModel(window.form);
    } catch (const ConversionError &error) {
        reportError(Name, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(document), error.message()));
        return ExitNotConverted;
    }
    const QByteArray frame = frameBytes(window.form.frame);
    // The bytes 01 and AB become the text "01 AB" and a line end; bin gets the frame unchanged,
    // with nothing added.
    const QByteArray bytes = kind == QLatin1String("hex") ? frame.toHex(' ').toUpper() + '\n' : frame;
    if (!parser.isSet(output)) {
        // A failed write is not seen here: Console keeps the reason, and finishOut() has to be
        // asked for it before the exit status is final.
        Console::outBytes(bytes);
        return ExitOk;
    }
    const QString out = parser.value(output);
    QString error;
    if (!window.form.files->replace(out, bytes, &error)) {
        reportError(Name, ToolText::tr("%1: cannot write: %2").arg(QDir::toNativeSeparators(out), error));
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace ld
