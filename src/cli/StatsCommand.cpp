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
#include "link/ControllerText.h"
#include "runtime/HeadlessHost.h"
#include "cli/InterruptWatch.h"
#include "cli/StatisticsTable.h"
#include "link/MonitoringPanel.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("stats");

// An answer is complete once the line has been quiet this long.
constexpr int QuietGapMs = 1000;

// The timers take milliseconds in an int.
constexpr int MaxSeconds = std::numeric_limits<int>::max() / 1000;

QJsonArray jsonRows(const StatisticsTable &table)
{
    QJsonArray rows;
    for (const QStringList &row : table.rows) {
        QJsonArray values;
        for (const QString &field : row)
            values << field.toLongLong();
        rows << values;
    }
    return rows;
}

} // namespace

int statsCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name, QStringLiteral("--port P [--every SECONDS [--count N]] [--csv | --json] [--wait SECONDS]"),
        QStringLiteral(
            "Opens the port as the monitoring panel's port button does, sends the statistics request as its download button does and "
            "prints what the controller answers exactly as it arrives, below the window's column "
            "header; once, or every SECONDS until Ctrl-C (or N times). An answer is complete after "
            "a second of quiet. --csv prints the lines whose fields are all whole numbers as CSV under "
            "the header's column names and says on standard error how many lines it could not read so."),
        0, 0};
    QCommandLineParser parser;
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("The serial port."),
                                  QStringLiteral("P"));
    const QCommandLineOption every(QStringLiteral("every"), QStringLiteral("Repeats the request every SECONDS."),
                                   QStringLiteral("SECONDS"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("With --every: stops after N answers."),
                                   QStringLiteral("N"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("Prints the rows of whole numbers as CSV."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Prints each answer as a line of JSON."));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("How long to wait for an answer to begin (default 5)."),
                                  QStringLiteral("SECONDS"), QStringLiteral("5"));
    if (const auto status = parseCommand(parser, info, arguments, {port, every, count, csv, json, wait}))
        return *status;
    if (!parser.isSet(port)) {
        reportError(Name, QStringLiteral("name the port with --port"));
        return ExitUsage;
    }
    if (parser.isSet(csv) && parser.isSet(json)) {
        reportError(Name, QStringLiteral("--csv and --json exclude each other"));
        return ExitUsage;
    }
    const auto waitSeconds = wholeNumberOption(Name, parser, wait, 1, MaxSeconds);
    const auto everySeconds
        = parser.isSet(every) ? wholeNumberOption(Name, parser, every, 1, MaxSeconds) : std::optional<int>(0);
    const auto maxAnswers = parser.isSet(count) ? wholeNumberOption(Name, parser, count, 1) : std::optional<int>(0);
    if (!waitSeconds || !everySeconds || !maxAnswers)
        return ExitUsage;

    const QString portName = parser.value(port);
    HeadlessHost window(portName);
    window.start();
    window.onMessage = [&](const MessageBoxRequest &m) {
        Console::err(QStringLiteral("%1: %2\n").arg(portName, QString(m.text).replace(u'\n', u' ')));
    };
    window.run([&] { openMonitorPanel(window.form); });
    window.run([&] { togglePort(window.form); });
    if (!window.isLinkOpen())
        return ExitPortNotOpened;

    QEventLoop loop;
    QTimer quiet, patience, repeat;
    quiet.setSingleShot(true);
    quiet.setInterval(QuietGapMs);
    patience.setSingleShot(true);
    patience.setInterval(*waitSeconds * 1000);
    repeat.setInterval(*everySeconds * 1000);
    qsizetype seen = 0; // bytes of the answer already shown
    bool requesting = false;
    int answers = 0;
    int status = ExitOk;
    bool csvHeaderDone = false;
    bool done = false;

    const auto finish = [&](int code) {
        if (done)
            return;
        status = code;
        done = true;
        quiet.stop();
        patience.stop();
        repeat.stop();
        loop.exit(code);
    };
    const auto answerComplete = [&] {
        quiet.stop();
        ++answers;
        const QString answerText = controllerText(window.form.statisticsReceived);
        const StatisticsTable table = StatisticsTable::read(answerText);
        if (parser.isSet(csv)) {
            Console::out(table.csv(!csvHeaderDone));
            csvHeaderDone = true;
            Console::err(QStringLiteral("%1: %2 rows; %3 lines could not be read as rows of whole numbers\n")
                             .arg(portName)
                             .arg(table.rows.size())
                             .arg(table.unreadableLines));
        } else if (parser.isSet(json)) {
            const QJsonObject answer{{QStringLiteral("port"), portName},
                                     {QStringLiteral("columns"), QJsonArray::fromStringList(table.columns)},
                                     {QStringLiteral("rows"), jsonRows(table)},
                                     {QStringLiteral("unreadableLines"), table.unreadableLines},
                                     {QStringLiteral("text"), answerText}};
            Console::out(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) + u'\n');
        }
        if (*everySeconds == 0 || answers == *maxAnswers)
            finish(ExitOk);
    };
    const auto request = [&] {
        // The request rewrites the window's text: an answer still settling is
        // complete now.
        if (quiet.isActive())
            answerComplete();
        if (done)
            return;
        requesting = true;
        window.run([&] { requestStatistics(window.form); });
        requesting = false;
        seen = 0;
        if (!parser.isSet(csv) && !parser.isSet(json))
            Console::out(window.form.statisticsText.text());
        patience.start();
    };
    window.afterInput = [&] {
        if (done)
            return;
        if (!window.isLinkOpen()) {
            finish(ExitLinkLost);
            return;
        }
        const QByteArray &answer = window.form.statisticsReceived;
        if (requesting || answer.size() <= seen)
            return;
        const QByteArray chunk = answer.mid(seen);
        seen = answer.size();
        patience.stop();
        quiet.start();
        if (!parser.isSet(csv) && !parser.isSet(json))
            Console::out(controllerText(chunk));
    };
    QObject::connect(&quiet, &QTimer::timeout, answerComplete);
    QObject::connect(&patience, &QTimer::timeout, [&] {
        Console::err(
            QStringLiteral("%1: no answer to the statistics request within %2 s\n").arg(portName).arg(*waitSeconds));
        if (*everySeconds == 0)
            finish(ExitNoController);
    });
    QObject::connect(&repeat, &QTimer::timeout, request);
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, [&](int exitStatus) { finish(exitStatus); });

    request();
    if (*everySeconds > 0 && !done)
        repeat.start();
    if (!done)
        loop.exec();
    window.afterInput = nullptr;
    // The port button again, which closes the port.
    if (window.isLinkOpen())
        window.run([&] { togglePort(window.form); });
    return status;
}

} // namespace ld
