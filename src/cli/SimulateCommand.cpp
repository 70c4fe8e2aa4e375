/*
 * Loads one settings document into a windowless host and runs the draw simulation on its form as
 * often as asked. All runs share that host, so what one run leaves in the form is there for the
 * next. Each run's lanes and messages are gathered afresh, then turned into a printed report or a
 * JSON object. A failed run lets the rest go on, while a document that cannot be converted or a
 * total out of range ends the command at once.
 */
#include "cli/Commands.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/ToolText.h"
#include "runtime/HeadlessHost.h"
#include "form/ConversionError.h"
#include "prize/DrawSimulation.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("simulate");

} // namespace

int simulateCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name, QStringLiteral("FILE [--runs N] [--verbose] [--json]"),
        ToolText::tr("Runs the window's draw simulation (its test button) on the document's prize table and prints "
                     "its report, once or N times; the lane rotation goes on from one run to the next as in the "
                     "window. --verbose prints the lane that takes each draw; it has no short form, since -v is the "
                     "tool's --version. Exit status 1 when a run fails."),
        1, 1};
    QCommandLineParser parser;
    const QCommandLineOption runs(QStringLiteral("runs"), ToolText::tr("Number of runs (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), ToolText::tr("Prints the lane that takes each draw."));
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints the runs as JSON."));
    parser.addPositionalArgument(QStringLiteral("FILE"), ToolText::tr("The settings document."));
    if (const auto status = parseCommand(parser, info, arguments, {runs, verbose, json}))
        return *status;
    // Empty when the value is not a whole number of at least 1; the default "1" passes through the
    // same check.
    const auto runCount = wholeNumberOption(Name, parser, runs, 1);
    if (!runCount)
        return ExitUsage;

    const QString document = parser.positionalArguments().constFirst();
    HeadlessHost window;
    if (const auto status = loadDocument(Name, window, document))
        return *status;

    int status = ExitOk;
    QJsonArray results;
    for (int run = 1; run <= *runCount; ++run) {
        QList<int> lanes;
        // The report is read from the last message, so one left from the run before would pass for
        // this run's.
        window.messages.clear();
        DrawCycleResult result{};
        try {
            // Lanes are collected even without --verbose. Adding the lane before printing makes
            // the list's size the number of the draw, so the first prints as draw 1.
            result = runDrawSimulation(window.form, [&](int lane) {
                lanes << lane;
                if (parser.isSet(verbose) && !parser.isSet(json))
                    Console::out(ToolText::tr("draw %1: lane %2\n").arg(lanes.size()).arg(lane));
            });
        } catch (const ConversionError &e) {
            reportError(Name, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(document), e.message()));
            return ExitNotConverted;
        }
        // Such a lane ends the cycle before any draw: no lane would be printed.
        if (result.laneWithoutLimits > 0 && parser.isSet(verbose) && !parser.isSet(json))
            Console::out(ToolText::tr("lane %1 has no limits: it takes every draw\n").arg(result.laneWithoutLimits));
        // The report is the one the window shows for this end.
        const QString report = window.messages.isEmpty() ? QString() : window.messages.constLast().text;
        // Ends the command even when more runs were asked for. With --json no run has been printed
        // by then, as the array goes out after the loop; plain reports of earlier runs are already
        // out.
        if (result.outcome == DrawCycleResult::TotalOutOfRange) {
            reportError(Name, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(document), report));
            return ExitNotConverted;
        }
        // One failed run sets the exit status for good; later runs that succeed do not reset it.
        const bool ok = result.outcome != DrawCycleResult::Failed;
        if (!ok)
            status = ExitFailed;
        // Each run becomes an object of its own, and a single run still gives an array. A run
        // without a report keeps the key with an empty string, and ok depends on the outcome
        // alone.
        if (parser.isSet(json)) {
            QJsonObject o{{QStringLiteral("run"), run}, {QStringLiteral("report"), report}, {QStringLiteral("ok"), ok}};
            if (parser.isSet(verbose)) {
                QJsonArray draws;
                for (int lane : std::as_const(lanes))
                    draws << lane;
                o.insert(QStringLiteral("lanes"), draws);
                if (result.laneWithoutLimits > 0)
                    o.insert(QStringLiteral("laneWithoutLimits"), result.laneWithoutLimits);
            }
            results << o;
        } else if (report.isEmpty()) {
            // A reset total of 0 draws nothing, and the window says nothing.
            Console::err(ToolText::tr("lamp-draw-ctl simulate: run %1: nothing to draw, no report\n").arg(run));
        } else {
            Console::out(report + u'\n');
        }
    }
    if (parser.isSet(json))
        Console::out(QString::fromUtf8(QJsonDocument(results).toJson(QJsonDocument::Indented)));
    return status;
}

} // namespace ld
