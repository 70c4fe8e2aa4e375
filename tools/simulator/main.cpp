// ld-controller-sim: answers the tool's upload and download on a
// pseudo-terminal as a lamp controller of the chosen model would. Prints the
// device path to open on its first line, then one line per message.
#include <csignal>
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include "ControllerSimulator.h"

namespace {

// run() takes this by volatile reference and reads it afresh on each turn of its loop.
volatile int stopRequested = 0;

// Does no more than set the flag, as little else is allowed in a signal handler. Closing the
// terminal is left to the destructor after run() returns.
void requestStop(int)
{
    stopRequested = 1;
}

// Takes a model name in upper or lower case, or else the byte itself in hex: "ld-14" gives AF, and
// so does "af". On failure *identity is left as it was.
bool parseIdentity(const QString &text, quint8 *identity)
{
    const QString t = text.toUpper();
    if (t == "LD-100")
        *identity = 0x8F;
    else if (t == "LD-12" || t == "LD-14")
        *identity = 0xAF;
    else if (t == "LD-16_MP3")
        *identity = 0xBF;
    else if (t == "TICKET" || t == "LD-CP01" || t == "LD-CP02")
        *identity = 0xCF;
    else if (t == "ANONYMOUS")
        *identity = 0x7F;
    else {
        bool ok = false;
        const uint code = t.toUInt(&ok, 16);
        // "1FF" is valid hex but does not fit in one byte, so it is refused.
        if (!ok || code > 0xFF)
            return false;
        *identity = quint8(code);
    }
    return true;
}

bool parseSilence(const QString &text, SimulatorOptions *options)
{
    using Step = SimulatorOptions::Step;
    // split() returns at least one part, even for an empty text, so first() always has something
    // to return. Unlike model names, the steps must be in lower case.
    const QStringList parts = text.split(u':');
    const QString step = parts.first();
    if (step == "identity")
        options->silentFrom = Step::Identity;
    else if (step == "delete")
        options->silentFrom = Step::Delete;
    else if (step == "block")
        options->silentFrom = Step::Block;
    else if (step == "complete")
        options->silentFrom = Step::Complete;
    else if (step == "download")
        options->silentFrom = Step::Download;
    else
        return false;
    // Only a block takes a number: "block:3" leaves block 3 and later ones unanswered. "delete:2"
    // skips this branch and fails the size test at the end.
    if (parts.size() == 2 && options->silentFrom == Step::Block) {
        bool ok = false;
        options->silentFromBlock = parts.at(1).toInt(&ok);
        return ok && options->silentFromBlock >= 0;
    }
    return parts.size() == 1;
}

// "delete:af", "block:3:00", "block:e0": the step, a block's number, the bytes in hex.
bool parseBefore(const QString &text, SimulatorOptions *options)
{
    using Step = SimulatorOptions::Step;
    const QStringList parts = text.split(u':');
    SimulatorOptions::Before before;
    // There is no download here, because the simulator sends its statistics without looking at
    // these entries.
    const QString step = parts.first();
    if (step == "identity")
        before.step = Step::Identity;
    else if (step == "delete")
        before.step = Step::Delete;
    else if (step == "block")
        before.step = Step::Block;
    else if (step == "complete")
        before.step = Step::Complete;
    else
        return false;
    // Stays true when no number is given, so "block:e0" keeps block at -1 and applies to every
    // block.
    bool ok = true;
    if (parts.size() == 3 && before.step == Step::Block)
        before.block = parts.at(1).toInt(&ok);
    else if (parts.size() != 2)
        return false;
    const QString bytes = parts.last();
    before.bytes = QByteArray::fromHex(bytes.toLatin1());
    // fromHex() skips characters that are not hex digits, so the length is compared too. "afe"
    // makes two bytes from three characters, and 4 is not 3. Text without any hex digit gives no
    // bytes and is refused as empty.
    if (!ok || before.bytes.isEmpty() || before.bytes.size() * 2 != bytes.size())
        return false;
    options->before << before;
    return true;
}

// Sent whole as the answer to a download request unless --statistics-file replaces it.
const char DefaultStatistics[] = "1\t\t3\t\t7\t\t100\t 2\t\t1 \r\n"
                                 "2\t\t0\t\t2\t\t50\t 0\t\t2 \r\n"
                                 "3\t\t1\t\t9\t\t10\t 1\t\t3 \r\n";

} // namespace

// Returns 2 for arguments or a statistics file that cannot be used, 1 when the pseudo-terminal or
// the polling fails, and 0 after a stop request or a hang-up. The arguments are all checked before
// the terminal is created.
int main(int argc, char *argv[])
{
    // Needed by the command line parser. Its event loop is never started, since run() does its own
    // waiting.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ld-controller-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Answers as a lamp controller on a pseudo-terminal. The first line printed is the device to open."));
    parser.addHelpOption();
    const QCommandLineOption model(
        {"m", "model"},
        "Controller model: LD-100, LD-12, LD-14, LD-16_MP3, ticket, anonymous, or the identity byte in hex.", "model",
        "LD-100");
    const QCommandLineOption silentFrom(
        "silent-from", "Stop answering from this step on: identity, delete, block[:N], complete or download.", "step");
    const QCommandLineOption errorAt("error-at-block", "Answer FF instead of AA to block N (0 is the first).", "N");
    const QCommandLineOption hangupAt("hangup-at-block", "Hang the line up on receiving block N.", "N");
    const QCommandLineOption paced("paced", "Take the line time of every byte, as a real line at 115200 baud does.");
    const QCommandLineOption baud("baud", "Line speed for --paced.", "baud", "115200");
    const QCommandLineOption frameOut("frame-out", "Write the settings frame received to this file.", "file");
    const QCommandLineOption statistics("statistics-file", "Answer a download request with this file's bytes.", "file");
    const QCommandLineOption stale(
        "stale-bytes",
        "Leave these bytes (hex) on the line before the tool opens it, as a controller that spoke earlier does.",
        "hex");
    const QCommandLineOption echo("echo", "Send every byte received straight back, as a loopback plug does.");
    const QCommandLineOption echoPieces(
        "echo-pieces",
        "Echo in pieces of these sizes, taken in turn (1, 2 or 1,2), as a half-duplex adapter that hears itself does;"
        " implies --echo.",
        "sizes");
    const QCommandLineOption echoEvery("echo-every", "Milliseconds between the pieces of --echo-pieces.", "ms", "0");
    const QCommandLineOption before(
        "before",
        "Put these bytes (hex) in front of the answer to a step, in the same write: identity, delete, block, block:N"
        " or complete, then the bytes (delete:af answers a delete with AF 3C). May be given several times.",
        "step:hex");
    const QCommandLineOption quiet({"q", "quiet"}, "Print only the device path.");
    const QCommandLineOption burst(
        "burst", "Hand every answer over in pieces of N bytes, as a USB serial converter does (32 to 64).", "N");
    const QCommandLineOption burstEvery("burst-every", "Milliseconds between the pieces of --burst.", "ms", "5");
    parser.addOptions({model, silentFrom, errorAt, hangupAt, paced, baud, frameOut, statistics, stale, echo, echoPieces,
                       echoEvery, before, quiet, burst, burstEvery});
    // Prints the help or reports an unknown option and ends the program itself in those cases.
    parser.process(app);

    SimulatorOptions options;
    if (!parseIdentity(parser.value(model), &options.identity)) {
        std::fprintf(stderr, "unknown model: %s\n", qPrintable(parser.value(model)));
        return 2;
    }
    if (parser.isSet(silentFrom) && !parseSilence(parser.value(silentFrom), &options)) {
        std::fprintf(stderr, "unknown step: %s\n", qPrintable(parser.value(silentFrom)));
        return 2;
    }
    // toInt() overwrites ok on each call, so each later conversion runs only while ok is still
    // true. Otherwise a good number would hide a bad one before it.
    bool ok = true;
    if (parser.isSet(errorAt))
        options.errorAtBlock = parser.value(errorAt).toInt(&ok);
    if (ok && parser.isSet(hangupAt))
        options.hangupAtBlock = parser.value(hangupAt).toInt(&ok);
    if (ok && parser.isSet(paced))
        options.baud = parser.value(baud).toInt(&ok);
    // --baud alone is not read and changes nothing. With --paced it must be above 0, since 0 tells
    // the simulator to answer at once.
    if (!ok || (parser.isSet(paced) && options.baud <= 0)) {
        std::fprintf(stderr, "block numbers and the baud rate are whole numbers\n");
        return 2;
    }
    if (parser.isSet(burst)) {
        // --burst-every counts only together with --burst. A pause of 0 ms is allowed, but a piece
        // must hold at least one byte.
        options.burstBytes = parser.value(burst).toInt(&ok);
        if (ok)
            options.burstEveryMs = parser.value(burstEvery).toInt(&ok);
        if (!ok || options.burstBytes <= 0 || options.burstEveryMs < 0) {
            std::fprintf(stderr, "--burst takes a byte count above 0 and --burst-every milliseconds\n");
            return 2;
        }
    }
    options.frameOut = parser.value(frameOut);
    // The bytes may be separated by spaces, which fromHex() passes over.
    options.staleBytes = QByteArray::fromHex(parser.value(stale).toLatin1());
    options.echo = parser.isSet(echo) || parser.isSet(echoPieces);
    if (parser.isSet(echoPieces)) {
        for (const QString &size : parser.value(echoPieces).split(u',')) {
            const int n = size.toInt(&ok);
            // Each size must be above 0 because echo() moves forward by it and would not end on a
            // zero. "1,2" gives the list 1, 2.
            if (!ok || n <= 0) {
                std::fprintf(stderr, "--echo-pieces takes sizes above 0, separated by commas\n");
                return 2;
            }
            options.echoPieces << n;
        }
        options.echoEveryMs = parser.value(echoEvery).toInt(&ok);
        if (!ok || options.echoEveryMs < 0) {
            std::fprintf(stderr, "--echo-every takes milliseconds\n");
            return 2;
        }
    }
    // The entries keep the order of the command line, and answer() joins them in that order:
    // delete:af followed by delete:00 answers a delete with AF 00 3C.
    for (const QString &value : parser.values(before)) {
        if (!parseBefore(value, &options)) {
            std::fprintf(stderr, "--before takes a step and bytes in hex (delete:af, block:3:00): %s\n",
                         qPrintable(value));
            return 2;
        }
    }
    options.quiet = parser.isSet(quiet);
    options.statistics = QByteArray(DefaultStatistics);
    // The file is read once, here, so later changes to it have no effect. An empty file leaves
    // download requests unanswered, as answer() sends nothing for empty bytes.
    if (parser.isSet(statistics)) {
        QFile file(parser.value(statistics));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
            return 2;
        }
        options.statistics = file.readAll();
    }

    ControllerSimulator simulator(options);
    QString error;
    if (!simulator.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Set before the path is printed, so a script may stop the simulator as soon as it has read
    // that line. The signal also interrupts the poll in run(), which then sees the flag without
    // waiting out its timeout.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Printed directly and not through log(), so --quiet does not hide it. open() logs nothing,
    // which keeps this the first line, and by now the device exists. The flush lets a script
    // reading from a pipe get the path before run() starts waiting.
    std::printf("%s\n", qPrintable(simulator.devicePath()));
    std::fflush(stdout);
    return simulator.run(stopRequested);
}
