// The longest "测试概率" run: 65535 draws over 100 lanes, where only lane 1 can
// ever win, so every draw tries the other 99 lanes first and every win touches
// all 100 gap counters.
#include <benchmark/benchmark.h>

#include "FakeEffects.h"
#include "prize/DrawSimulation.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

void fillBusiestTable(MainForm &form)
{
    form.laneCountList.setText(QStringLiteral("100"));
    form.resetTotalList.setText(QStringLiteral("65535"));
    form.prize.winTotal[1] = 65535; // never reached within the cycle
    for (int lane = 2; lane <= 100; ++lane)
        form.prize.releaseStart[lane] = 65535; // never released within the cycle
}

void BM_WorstCaseCycle(benchmark::State &state)
{
    FakeEffects fx;
    MainForm form(fx);
    fillBusiestTable(form);
    for (auto _ : state) {
        fx.messages.clear();
        simulateDraws(form);
        benchmark::DoNotOptimize(form.statusLine.caption);
    }
    if (form.statusLine.caption != QStringLiteral("OK！共模拟次数：65535"))
        state.SkipWithError("the busiest table did not complete its cycle");
    state.counters["tries"] = 65535.0 * 100;
}
BENCHMARK(BM_WorstCaseCycle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
