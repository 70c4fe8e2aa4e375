/*
 * Requests lane statistics over a port through a windowless host, and prints and records each
 * answer. After the options are checked, the ledger and then the port are opened, and an event
 * loop runs. Input drives the work: afterInput notices a request going out, prints plain text as
 * it arrives and lets the watch judge the answer; the watch calls downloadEnded, which writes CSV
 * or JSON, the ledger entry and the notes. Whatever stops the loop goes through finish(), whose
 * first call fixes the status it ends with.
 */
#include "cli/Commands.h"

#include <limits>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/InterruptWatch.h"
#include "cli/LedgerChoice.h"
#include "cli/ToolText.h"
#include "link/ControllerText.h"
#include "link/MonitoringPanel.h"
#include "link/StatisticsCsv.h"
#include "runtime/HeadlessHost.h"
#include "runtime/StatisticsWatch.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("stats");

// The timers take milliseconds in an int.
constexpr int MaxSeconds = std::numeric_limits<int>::max() / 1000;

QJsonArray jsonLanes(const QList<int> &lanes)
{
    QJsonArray out;
    for (int lane : lanes)
        out << lane;
    return out;
}

// The rows hold what could be read, while text carries the answer as a whole, so a reader of the
// JSON can look up a line that was not understood.
QJsonObject jsonAnswer(const StatisticsSnapshot &s, const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QJsonArray rows;
    for (const StatisticsRow &row : s.rows) {
        QJsonArray values;
        for (qint64 value : row.values)
            values << value;
        rows << values;
    }
    QJsonArray unread;
    for (const UnreadLine &line : s.unreadLines)
        unread << QJsonObject{{QStringLiteral("text"), line.text}, {QStringLiteral("reason"), line.reason}};
    return {{QStringLiteral("time"), isoLocalTime(s.time)},
            {QStringLiteral("port"), s.port},
            {QStringLiteral("columns"), QJsonArray::fromStringList(DownloadHeader().split(blanks, Qt::SkipEmptyParts))},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("unreadLines"), unread},
            {QStringLiteral("missingLanes"), jsonLanes(s.missingLanes)},
            {QStringLiteral("duplicateLanes"), jsonLanes(s.duplicateLanes)},
            {QStringLiteral("lanesBeyondModel"), jsonLanes(s.lanesBeyondModel)},
            {QStringLiteral("complete"), s.complete()},
            {QStringLiteral("text"), text}};
}

// Why an answer was cut short, for a note on standard error; empty when it ended on its own.
QString cutShort(DownloadEnd end)
{
    // AllLanes and QuietGap are the ordinary ends and give no note. A new enumerator would pass
    // through to the empty string at the end, so one that cuts an answer short needs its own case.
    switch (end) {
    case DownloadEnd::AllLanes:
    case DownloadEnd::QuietGap:
        return {};
    case DownloadEnd::NextRequest:
        return ToolText::tr("the next request came while the answer was still arriving");
    case DownloadEnd::SizeLimit:
        return ToolText::tr("the answer was cut at %1 bytes, more than any controller sends")
            .arg(StatisticsDownload::MaxBytes);
    case DownloadEnd::TimeLimit:
        return ToolText::tr("the answer was cut after %1 s without a pause, longer than any controller takes")
            .arg(StatisticsDownload::TimeLimitMs / 1000);
    case DownloadEnd::LinkClosed:
        return ToolText::tr("the port closed while the answer arrived");
    }
    return {};
}

} // namespace

int statsCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name,
        QStringLiteral("--port P [--lanes N] [--every SECONDS [--count N]] [--csv | --json] [--wait SECONDS]"
                       " [--ledger PATH | --no-ledger] [--machine NAME]"),
        ToolText::tr(
            "Opens the port as the monitoring panel's port button does, sends the statistics request as its download "
            "button does and prints what the controller answers exactly as it arrives, below the window's column "
            "header; once, or every SECONDS until Ctrl-C (or N times). The request goes out once the line has been "
            "silent for 0.3 s, so that nothing of an earlier answer joins the new one. Every row the controller "
            "sends is kept, up to the model's 100 lanes; an answer ends once the lanes expected (--lanes) are in and "
            "the line settles, or else after a second of quiet; an answer that goes on past 64 KiB or 20 s is cut "
            "there and printed with a note. --csv prints one row per lane: the time (ISO 8601, local time with its "
            "offset), the port, the six numbers and whether the download was complete (完整 or 不完整), under a "
            "header row; --json one line per answer. Lines that are not six whole numbers, expected lanes that are "
            "missing (each named), repeated or impossible lanes and a cut answer are reported on standard error, "
            "and the exit status is then 10. Every download is recorded in the ledger (--ledger, else ledger.sqlite "
            "in the per-user folder) on the machine the port stands for, or on the one --machine names, unless "
            "--no-ledger; a ledger that cannot be opened stops the command before the port opens (exit status 3), "
            "and a download that cannot be written is reported, kept in memory and written with the next one."),
        0, 0};
    QCommandLineParser parser;
    const QCommandLineOption port(
        {QStringLiteral("p"), QStringLiteral("port")},
        ToolText::tr("The serial port, or a network port (rfc2217://HOST:PORT, tcp://HOST:PORT)."),
        QStringLiteral("P"));
    const QCommandLineOption lanes(QStringLiteral("lanes"),
                                   ToolText::tr("Expects lanes 1 to N: names the missing ones, keeps others."),
                                   QStringLiteral("N"));
    const QCommandLineOption every(QStringLiteral("every"), ToolText::tr("Repeats the request every SECONDS."),
                                   QStringLiteral("SECONDS"));
    const QCommandLineOption count(QStringLiteral("count"), ToolText::tr("With --every: stops after N answers."),
                                   QStringLiteral("N"));
    const QCommandLineOption csv(QStringLiteral("csv"), ToolText::tr("Prints one CSV row per lane."));
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints each answer as a line of JSON."));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  ToolText::tr("How long to wait for an answer to begin (default 5)."),
                                  QStringLiteral("SECONDS"), QStringLiteral("5"));
    const LedgerOptions ledgerChoice = ledgerOptions();
    if (const auto status = parseCommand(
            parser, info, arguments,
            {port, lanes, every, count, csv, json, wait, ledgerChoice.path, ledgerChoice.off, ledgerChoice.machine}))
        return *status;
    if (const auto status = checkLedgerOptions(Name, parser, ledgerChoice))
        return *status;
    if (!parser.isSet(port)) {
        reportError(Name, ToolText::tr("name the port with --port"));
        return ExitUsage;
    }
    if (parser.isSet(csv) && parser.isSet(json)) {
        reportError(Name, ToolText::tr("--csv and --json exclude each other"));
        return ExitUsage;
    }
    // MaxSeconds is 2147483, so the product with 1000 below still fits an int; one second more
    // would not.
    const auto waitSeconds = wholeNumberOption(Name, parser, wait, 1, MaxSeconds);
    // 0 stands for an option not given, and cannot be typed since the least value accepted is 1.
    // An empty optional means the value was refused, which is why each is tested below.
    const auto everySeconds
        = parser.isSet(every) ? wholeNumberOption(Name, parser, every, 1, MaxSeconds) : std::optional<int>(0);
    const auto maxAnswers = parser.isSet(count) ? wholeNumberOption(Name, parser, count, 1) : std::optional<int>(0);
    const auto laneCount = parser.isSet(lanes) ? wholeNumberOption(Name, parser, lanes, 1) : std::optional<int>(0);
    if (!waitSeconds || !everySeconds || !maxAnswers || !laneCount)
        return ExitUsage;
    if (*laneCount > StatisticsSnapshot().laneLimit()) {
        reportError(Name,
                    ToolText::tr("--lanes takes at most %1 lanes, not %2")
                        .arg(StatisticsSnapshot().laneLimit())
                        .arg(*laneCount));
        return ExitUsage;
    }
    const bool plainText = !parser.isSet(csv) && !parser.isSet(json);

    const QString portName = parser.value(port);
    Ledger ledger;
    const bool recording = !parser.isSet(ledgerChoice.off);
    // With --no-ledger the object stays unopened, so each later use of it is guarded by recording.
    if (recording) {
        if (const auto status = openLedger(Name, ledger, ledgerPath(parser, ledgerChoice)))
            return *status;
    }
    const Connection connection = connectionOf(portName);
    const QString machine = parser.value(ledgerChoice.machine).trimmed();
    HeadlessHost window(portName);
    window.start();
    // Set before the panel and the port are opened, so a message about a port that will not open
    // is printed. Line breaks become blanks to keep each message on one line.
    window.onMessage = [&](const MessageBoxRequest &m) {
        Console::err(QStringLiteral("%1: %2\n").arg(portName, QString(m.text).replace(u'\n', u' ')));
    };
    window.run([&] { openMonitorPanel(window.form); });
    window.run([&] { togglePort(window.form); });
    if (!window.isLinkOpen())
        return ExitPortNotOpened;

    QEventLoop loop;
    QTimer patience, repeat;
    patience.setSingleShot(true);
    patience.setInterval(*waitSeconds * 1000);
    // Without --every this is 0, which would fire without pause, so the timer is started below
    // only for a positive interval.
    repeat.setInterval(*everySeconds * 1000);
    StatisticsWatch watch(window.form, window.runtime());
    // The window's lane count is a first-run default here, not the controller's.
    watch.laneCount = [&] { return *laneCount; };
    qsizetype shown = 0; // bytes of the answer already printed
    // A change from this value shows that a request was really written, which may be later than
    // the call that asked for it.
    int requestsWritten = window.form.statisticsRequests;
    int answers = 0;
    int status = ExitOk;
    bool incomplete = false;
    bool csvHeaderDone = false;
    bool done = false;

    // Later calls change nothing, so a link lost after the last answer does not replace that
    // answer's status. The timers stop so that no further request or complaint follows.
    const auto finish = [&](int code) {
        if (done)
            return;
        status = code;
        done = true;
        patience.stop();
        repeat.stop();
        loop.exit(code);
    };
    // Plain text is already out when this runs, piece by piece from afterInput; CSV and JSON need
    // the whole answer. The CSV header is printed once, however many answers follow.
    watch.downloadEnded = [&](const StatisticsSnapshot &snapshot) {
        ++answers;
        if (parser.isSet(csv)) {
            if (!csvHeaderDone)
                Console::out(statisticsCsvHeader());
            csvHeaderDone = true;
            Console::out(statisticsCsvRows(snapshot));
        } else if (parser.isSet(json)) {
            const QJsonObject answer = jsonAnswer(snapshot, controllerText(watch.download().bytes()));
            Console::out(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) + u'\n');
        }
        // A failed write does not end the run; what is still pending at the end is tried once more
        // after the port is closed.
        if (recording && !ledger.recordDownload(connection, machine, snapshot))
            Console::err(QStringLiteral("%1: %2\n").arg(portName, ledgerWriteFailure(ledger)));
        QStringList notes = snapshot.problems();
        if (const QString cut = cutShort(snapshot.end); !cut.isEmpty())
            notes.prepend(cut);
        for (const QString &note : std::as_const(notes))
            Console::err(QStringLiteral("%1: %2\n").arg(portName, note));
        // The flag stays set, so one incomplete answer among many makes ExitIncomplete the status
        // of a run that reaches its last answer.
        if (!snapshot.complete()) {
            incomplete = true;
            Console::err(
                ToolText::tr("%1: download incomplete: %2 lane rows read\n").arg(portName).arg(snapshot.rows.size()));
        }
        // answers is at least 1 here, so a maxAnswers of 0 never matches and the repeats go on
        // until something else stops them. With --every 10 --count 3 the third answer ends the
        // run; without --every the first does, whatever --count says.
        if (*everySeconds == 0 || answers == *maxAnswers)
            finish(incomplete ? ExitIncomplete : ExitOk);
    };
    // The request goes out once the line has settled; its answer, and the
    // wait for it, start there.
    const auto request = [&] { window.run([&] { requestStatistics(window.form); }); };
    window.afterInput = [&] {
        if (done)
            return;
        // The watch is updated first, so that an answer cut off by the closing can still be
        // printed and recorded before the loop is told to stop.
        if (!window.isLinkOpen()) {
            watch.update();
            finish(ExitLinkLost);
            return;
        }
        // A new request begins a new answer: shown returns to 0, the header is printed above it
        // and the wait starts over.
        if (window.form.statisticsRequests != requestsWritten) {
            requestsWritten = window.form.statisticsRequests;
            shown = 0;
            if (plainText)
                Console::out(DownloadHeader());
            patience.start();
        }
        const QByteArray &answer = window.form.statisticsReceived;
        // The wait covers only the beginning of an answer, so its first bytes end it. With 40
        // bytes printed and 64 received, mid(40) gives the 24 new ones. Bytes that arrive while no
        // answer is being followed are not printed.
        if (answer.size() > shown && watch.isFollowing()) {
            patience.stop();
            if (plainText)
                Console::out(controllerText(answer.mid(shown)));
            shown = answer.size();
        }
        // Comes after the printing, so that an answer ending here has all its text out before its
        // notes.
        watch.update();
    };
    // With --every a missing answer is reported and the next request tries again; it does not
    // count towards --count.
    QObject::connect(&patience, &QTimer::timeout, [&] {
        Console::err(
            ToolText::tr("%1: no answer to the statistics request within %2 s\n").arg(portName).arg(*waitSeconds));
        if (*everySeconds == 0)
            finish(ExitNoController);
    });
    QObject::connect(&repeat, &QTimer::timeout, request);
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, [&](int exitStatus) { finish(exitStatus); });

    request();
    if (*everySeconds > 0 && !done)
        repeat.start();
    // An exit asked for before exec() would be lost, so a run that has already finished must not
    // enter the loop.
    if (!done)
        loop.exec();
    // The lambda refers to locals that are destroyed before window, so it is taken away while they
    // still exist.
    window.afterInput = nullptr;
    // The port button again, which closes the port.
    if (window.isLinkOpen())
        window.run([&] { togglePort(window.form); });
    // The last try for downloads not yet written. Its failure replaces ExitOk and ExitIncomplete;
    // another status, such as that of a lost link, stands.
    if (recording && ledger.pendingCount() > 0 && !ledger.writePending()) {
        reportError(Name, ledgerWriteFailure(ledger));
        if (status == ExitOk || status == ExitIncomplete)
            status = ExitFileError;
    }
    return status;
}

} // namespace ld
