// A full save and a full load of the working-state document, on the real disk.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "FakeEffects.h"
#include "form/DiskFileStore.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// Counts whole-file writes, to show that a save is one write and one rename,
// not one rewrite per key.
class CountingStore : public DiskFileStore {
public:
    int replaces = 0;
    bool replace(const QString &path, const QByteArray &content, QString *error) override
    {
        // Counted before the write is tried, so a failed attempt counts as well.
        ++replaces;
        return DiskFileStore::replace(path, content, error);
    }
};

struct Fixture {
    QTemporaryDir dir;
    FakeEffects fx;
    // Members are built in declaration order, so fx must stay above form, which is constructed
    // from it.
    MainForm form{fx};
    CountingStore store;
    QString path;
    Fixture()
    {
        fx.workingDir = dir.path();
        form.files = &store;
        startUp(form);
        // Lanes count from 1, and no two entries share a value: lane 7 gets 1007, 2007 and 3007.
        for (int lane = 1; lane <= 100; ++lane) {
            form.prize.winTotal[lane] = 1000 + lane;
            form.prize.releaseStart[lane] = 2000 + lane;
            form.prize.releaseInterval[lane] = 3000 + lane;
        }
        path = dir.filePath(QStringLiteral("Config.ini"));
        // Puts the file on disk before timing, so the load has a document to read and the first
        // timed save already finds one.
        writeSettingsDocument(form, path, FullScope, {ConfigKeyOrder::WorkingState, false});
        // Drops whatever set-up counted, leaving the timed saves alone in the ratio.
        store.replaces = 0;
    }
};

void BM_FullScopeSave(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        const DocumentStatus status
            = writeSettingsDocument(f.form, f.path, FullScope, {ConfigKeyOrder::WorkingState, false});
        if (!status)
            state.SkipWithError("save failed");
    }
    // Each call builds its own Fixture, so both numbers cover the same loop: 500 replaces over 500
    // iterations give 1.0.
    state.counters["file writes per save"] = double(f.store.replaces) / double(state.iterations());
}
BENCHMARK(BM_FullScopeSave)->Unit(benchmark::kMicrosecond);

void BM_FullScopeLoad(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        const DocumentStatus status = readSettingsDocument(f.form, f.path, FullScope);
        if (!status)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_FullScopeLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
