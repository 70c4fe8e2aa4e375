/*
 * Runs the upload command from its words to its exit status. All that can be refused beforehand is
 * checked first: the options, ports that share a device, the document and its conversion, then the
 * ledger. Only then does an UploadRun drive the ports on a local event loop, while its signals
 * feed the progress view and an interrupt can end it early. When the run is over, its per-port
 * records are printed as a table or as JSON and then written to the ledger. The order matters: a
 * failed check must return before a port is opened.
 */
#include "cli/Commands.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "runtime/HeadlessHost.h"
#include "cli/InterruptWatch.h"
#include "cli/LedgerChoice.h"
#include "cli/ProgressView.h"
#include "cli/UploadRun.h"
#include "cli/TextWidth.h"
#include "cli/ToolText.h"
#include "form/ConversionError.h"
#include "link/FrameEncoding.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("upload");

// The device a port name stands for, links resolved: the file the serial
// port opens (ttyUSB0 is /dev/ttyUSB0, as Qt names it), or the name where
// there is no such file (COM3).
QString portDevice(const QString &port)
{
#ifdef Q_OS_WIN
    return port;
#else
    const bool path
        = port.startsWith(u'/') || port.startsWith(QLatin1String("./")) || port.startsWith(QLatin1String("../"));
    const QString location = path ? port : QStringLiteral("/dev/") + port;
    const QString canonical = QFileInfo(location).canonicalFilePath();
    return canonical.isEmpty() ? location : canonical;
#endif
}

QString seconds(qint64 ms)
{
    // Two decimals are kept: 1234 ms gives "1.23 s".
    return ToolText::tr("%1 s").arg(double(ms) / 1000.0, 0, 'f', 2);
}

QString summaryTable(const QList<PortUpload> &ports)
{
    const QStringList head{ToolText::tr("PORT"), ToolText::tr("MODEL FOUND"), ToolText::tr("RESULT"),
                           ToolText::tr("EXIT"), ToolText::tr("TIME")};
    QList<QStringList> rows{head};
    for (const PortUpload &p : ports)
        rows << QStringList{p.port, p.modelFound, describe(p.outcome), QString::number(p.exitStatus()),
                            seconds(p.elapsedMs)};
    // The headings are the first row, so a column is at least as wide as its heading. Widths are
    // in terminal columns, since a translated result such as one of four Chinese characters takes
    // eight.
    QList<int> width(head.size(), 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            width[c] = qMax(width[c], textWidth(row.at(c)));
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const bool number = c >= 3; // exit status and time read better right-aligned
            line += padded(row.at(c), width[c], number) + QStringLiteral("  ");
        }
        // Trimming takes off the two-space gap that follows the last column too.
        text += line.trimmed() + u'\n';
    }
    return text;
}

// The time goes out as a number here, not as the table's text. The outer exitStatus is the one
// passed in, the run's own, taken before the ledger is written; each port carries its own beside
// it.
QString summaryJson(const QList<PortUpload> &ports, int exitCode)
{
    QJsonArray list;
    for (const PortUpload &p : ports)
        list << QJsonObject{{QStringLiteral("port"), p.port},
                            {QStringLiteral("modelFound"), p.modelFound},
                            {QStringLiteral("result"), describe(p.outcome)},
                            {QStringLiteral("exitStatus"), p.exitStatus()},
                            {QStringLiteral("status"), p.status},
                            {QStringLiteral("detail"), p.detail},
                            {QStringLiteral("seconds"), double(p.elapsedMs) / 1000.0}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("exitStatus"), exitCode}, {QStringLiteral("ports"), list}})
            .toJson(QJsonDocument::Indented));
}

} // namespace

int uploadCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name,
        QStringLiteral("FILE --port P [--port P ...] [--model NAME] [--json] [--ledger PATH | --no-ledger]"
                       " [--machine NAME]"),
        ToolText::tr(
            "Sends the document's settings to the controller on each port, with the window's whole "
            "exchange: probe, model check, deletion of the old pattern, the frame in blocks, completion. "
            "All ports run at once; each shows the window's status texts (a progress bar per port on a "
            "terminal). The first probe goes out at once. At the end a summary: port, model found, "
            "result, exit status, time. Ctrl-C (or SIGTERM, SIGHUP) ends every exchange, closes the ports, prints "
            "the summary and exits 130 (143, 129). Each port's upload is recorded in the ledger (--ledger, else "
            "ledger.sqlite in the per-user folder) with the document and the frame, on the machine the port stands "
            "for or, with one port, on the one --machine names, unless --no-ledger; a port that did not open is "
            "not recorded."),
        1, 1};
    QCommandLineParser parser;
    const QCommandLineOption port(
        {QStringLiteral("p"), QStringLiteral("port")},
        ToolText::tr(
            "A serial port (COM3, ttyUSB0, /dev/pts/5) or a network port (rfc2217://HOST:PORT, tcp://HOST:PORT); repeat for several."),
        QStringLiteral("P"));
    const QCommandLineOption model(QStringLiteral("model"),
                                   ToolText::tr("Picks this model as the operator would, instead of the document's."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints the summary as JSON."));
    parser.addPositionalArgument(QStringLiteral("FILE"), ToolText::tr("The settings document."));
    const LedgerOptions ledgerChoice = ledgerOptions();
    // The test is whether a status is there, not what it is: a status of zero ends the command as
    // well.
    if (const auto status = parseCommand(
            parser, info, arguments, {port, model, json, ledgerChoice.path, ledgerChoice.off, ledgerChoice.machine}))
        return *status;
    if (const auto status = checkLedgerOptions(Name, parser, ledgerChoice))
        return *status;

    const QStringList ports = parser.values(port);
    if (ports.isEmpty()) {
        reportError(Name, ToolText::tr("name at least one port with --port"));
        return ExitUsage;
    }
    // Two names of one device (ttyUSB0 and /dev/ttyUSB0, or a link to it)
    // would run two exchanges on one controller, interleaved.
    QStringList devices;
    for (const QString &p : ports) {
        const QString device = portDevice(p);
        // devices grows by one for each port accepted, so an index in it is also the index in
        // ports. With ttyUSB0 and then /dev/ttyUSB0, the second finds the first at 0; the names
        // differ, so the message shows both.
        if (const qsizetype first = devices.indexOf(device); first >= 0) {
            reportError(Name,
                        ports.at(first) == p
                            ? ToolText::tr("port %1 is named twice").arg(p)
                            : ToolText::tr("ports %1 and %2 are the same device").arg(ports.at(first), p));
            return ExitUsage;
        }
        devices << device;
    }
    if (parser.isSet(ledgerChoice.machine) && ports.size() > 1) {
        reportError(Name,
                    ToolText::tr("--machine names the machine on one port; %1 ports are named").arg(ports.size()));
        return ExitUsage;
    }
    const QString path = parser.positionalArguments().constFirst();
    const QString modelName = parser.value(model);

    // One reading for every port, checked before any port is opened: a file
    // that is no document, or a field that does not convert, stops every port
    // alike, so it is said once.
    QByteArray document;
    if (const auto status = readDocument(Name, path, document))
        return *status;
    {
        // This window only tries the document out: the encoded frame is not kept, and the block
        // ends the window before the run builds one per port. It gets the same document and model
        // name as those, so a value that does not convert shows up here.
        HeadlessHost window;
        if (const auto status = startOnDocument(Name, window, path, document, modelName))
            return *status;
        try {
            encodeFrameForModel(window.form);
        } catch (const ConversionError &error) {
            reportError(Name, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error.message()));
            return ExitNotConverted;
        }
    }

    // The ledger is opened before the ports, so that one that cannot be opened stops the command
    // while nothing has been sent yet.
    Ledger ledger;
    const bool recording = !parser.isSet(ledgerChoice.off);
    if (recording) {
        if (const auto status = openLedger(Name, ledger, ledgerPath(parser, ledgerChoice)))
            return *status;
    }

    // Called once for each port when the run starts. It holds document and modelName by reference,
    // so both must outlive that call, and every port works from the same bytes even if the file
    // changes meanwhile.
    UploadRun run(ports, [&](HeadlessHost &window) {
        window.start(document);
        if (!modelName.isEmpty())
            window.run([&] { window.selectModel(modelName); });
    });
    ProgressView view(ports, Console::errIsTerminal());
    // The connections are made before start(), which can already emit changes, messages or the end
    // of the run.
    QObject::connect(&run, &UploadRun::changed, [&](int i) { view.update(i, run.ports().at(i)); });
    QObject::connect(&run, &UploadRun::messageShown, [&](int i, const QString &text) { view.message(i, text); });
    QEventLoop loop;
    QObject::connect(&run, &UploadRun::finished, &loop, &QEventLoop::quit);
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &run, &UploadRun::interrupt);

    const QDateTime started = QDateTime::currentDateTime();
    run.start();
    // When every port fails at once, finished() comes out of start() itself, before the loop runs.
    // A quit then has no effect, and exec() would wait for a signal that is not emitted again.
    if (!run.isFinished())
        loop.exec();
    view.finish();
    int status = run.exitCode();
    Console::out(parser.isSet(json) ? summaryJson(run.ports(), status) : summaryTable(run.ports()));
    if (recording) {
        for (const PortUpload &p : run.ports()) {
            // A port that never opened reached no machine.
            if (p.outcome == UploadEnd::PortNotOpened)
                continue;
            // The entry's time is when the port's outcome came, not when the run began: a start at
            // 10:00:00 and 2500 ms give 10:00:02.5.
            const UploadEntry entry{
                started.addMSecs(p.elapsedMs), p.model, uploadEndWord(p.outcome), p.detail, document, p.frame};
            ledger.recordUpload(connectionOf(p.port), parser.value(ledgerChoice.machine).trimmed(), entry);
        }
        // A ledger that could not be written changes only a status of success; a failed upload
        // keeps its own, which says more.
        if (ledger.pendingCount() > 0) {
            reportError(Name, ledgerWriteFailure(ledger));
            if (status == ExitOk)
                status = ExitFileError;
        }
    }
    return status;
}

} // namespace ld
