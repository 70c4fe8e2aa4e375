// The statistics window opened on a venue's year (bench/YearLedger.h): the
// ledger opened as the main window opens it, the window built and shown, one
// machine chosen, and its downloads listed in the history, the table and the
// chart over time; then a month of days chosen. Within 0.2 s on the machine
// the window runs on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include "FakeEffects.h"
#include "YearLedger.h"
#include "app/StatisticsTimeChart.h"
#include "app/StatisticsWindow.h"
#include "form/MainForm.h"
#include "ledger/LedgerKeeper.h"

using namespace ld;
using namespace ld::bench;

namespace {

// Runs the event loop until the condition holds; false after 10 s. The loop
// sleeps between events as the window's does: a loop that spins would take a
// core from the ledger's thread and count its own turns as the window's work.
template <typename Condition> bool waitFor(Condition condition)
{
    const QDeadlineTimer deadline(10000);
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    if (condition())
        return true;
    look.start();
    loop.exec();
    return condition();
}

// Arg 0: every day the ledger holds; 1: then the days of one month.
void openWindowAndFilterOneMachine(benchmark::State &state)
{
    const QString path = yearLedger();
    const bool month = state.range(0) == 1;
    FakeEffects fx;
    MainForm form(fx);
    for (auto _ : state) {
        LedgerKeeper keeper;
        keeper.open(path);
        StatisticsHistory session;
        StatisticsWindow window(form, session, &keeper);
        window.show();
        auto *machines = window.findChild<QComboBox *>(QStringLiteral("machineFilter"));
        auto *list = window.findChild<QListWidget *>(QStringLiteral("statisticsHistory"));
        auto *chart = window.findChild<StatisticsTimeChart *>();
        if (!waitFor([&] { return machines->count() > 1; })) {
            state.SkipWithError("the machines were not listed");
            break;
        }
        machines->setCurrentIndex(machines->findText(machineName(17)));
        if (!waitFor(
                [&] { return chart->points().size() == Days && list->count() == StatisticsHistory::MaxDownloads; })) {
            state.SkipWithError("the machine's year was not listed");
            break;
        }
        if (month) {
            window.findChild<QDateEdit *>(QStringLiteral("firstDay"))->setDate(QDate(2025, 6, 1));
            window.findChild<QDateEdit *>(QStringLiteral("lastDay"))->setDate(QDate(2025, 6, 30));
            if (!waitFor([&] { return chart->points().size() == 30 && list->count() == 30; })) {
                state.SkipWithError("the machine's month was not listed");
                break;
            }
        }
        // Painted as the screen would show it.
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(openWindowAndFilterOneMachine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
