// The ledger at the size of a venue's year: daily downloads of 50 machines of
// 100 lanes (18,250 downloads, 1,825,000 lane rows) on the real disk. Opening
// it and listing one machine's year must stay within 0.2 s, and recording one
// 100-lane download within 20 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "YearLedger.h"
#include "ledger/DownloadRange.h"
#include "ledger/Ledger.h"

using namespace ld;
using namespace ld::bench;

namespace {

StatisticsSnapshot download(const QDateTime &time)
{
    StatisticsSnapshot s;
    s.time = time;
    s.port = QStringLiteral("ttyUSB0");
    s.model = Model::LD100;
    s.laneCount = Lanes;
    for (int lane = 1; lane <= Lanes; ++lane) {
        StatisticsRow row;
        row.values = {lane, lane * 3, 7, 100, lane, 2};
        s.rows << row;
    }
    return s;
}

// What the statistics window does on opening: open the ledger, list one
// machine's downloads with their lanes. Arg 0: the whole file checked first,
// as lamp-draw-ctl does; 1: the schema and the machines only.
void openAndFilterOneMachine(benchmark::State &state)
{
    const QString path = yearLedger();
    const LedgerCheck check = state.range(0) == 0 ? LedgerCheck::Whole : LedgerCheck::Structure;
    for (auto _ : state) {
        Ledger ledger;
        if (ledger.open(path, check) != LedgerStatus::Open)
            state.SkipWithError("the ledger did not open");
        LedgerFilter filter;
        filter.machine = machineName(17);
        const QList<LedgerDownload> downloads = ledger.downloads(filter);
        if (downloads.size() != Days || downloads.constFirst().rows.size() != Lanes)
            state.SkipWithError("the machine's year did not come back whole");
        benchmark::DoNotOptimize(downloads);
    }
}
BENCHMARK(openAndFilterOneMachine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a month of days chosen: the statistics window's range.
void openAndFilterOneMachineAndAMonth(benchmark::State &state)
{
    const QString path = yearLedger();
    for (auto _ : state) {
        Ledger ledger;
        if (ledger.open(path, LedgerCheck::Structure) != LedgerStatus::Open)
            state.SkipWithError("the ledger did not open");
        const QList<LedgerDownload> downloads
            = ledger.downloads(dayRangeFilter(machineName(17), QDate(2025, 6, 1), QDate(2025, 6, 30)));
        if (downloads.size() != 30 || downloads.constFirst().rows.size() != Lanes)
            state.SkipWithError("the machine's month did not come back whole");
        benchmark::DoNotOptimize(downloads);
    }
}
BENCHMARK(openAndFilterOneMachineAndAMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

void recordOneDownload(benchmark::State &state)
{
    const QString path = yearLedger();
    Ledger ledger;
    if (ledger.open(path) != LedgerStatus::Open)
        state.SkipWithError("the ledger did not open");
    const Connection connection{QStringLiteral("ttyUSB0"), QStringLiteral("SN17")};
    QDateTime time = FirstDay.addDays(Days);
    for (auto _ : state) {
        time = time.addSecs(60);
        if (!ledger.recordDownload(connection, {}, download(time)))
            state.SkipWithError("the download was not kept");
    }
}
BENCHMARK(recordOneDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
