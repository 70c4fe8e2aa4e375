// lamp-draw-ctl's upload of one LD-100 document to one controller and to 8
// or 32 at once, each simulated on its own pseudo-terminal and paced at
// 115200 baud. Every port takes the same line time, so with the ports truly
// side by side the many-port upload takes no longer than the 1-port one: the
// ratio of the two, measured in the same iteration from the clicks to the last
// port's end, shows what running them on one event loop costs (goal on a quiet
// machine: 1.1 for 8 ports, 1.25 for 32). Building the windows and reading the
// document into each comes before the clicks and is reported on its own.
#include <algorithm>
#include <memory>
#include <vector>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "PlainSettings.h"
#include "SimulatorProcess.h"
#include "runtime/HeadlessHost.h"
#include "cli/UploadRun.h"
#include "form/DiskFileStore.h"
#include "prize/LaneCount.h"

using namespace ld;

namespace {

// Milliseconds from the start of the upload to the last port's end; negative
// when a port did not take the settings.
struct Timing {
    double setupMs = 0;     // the windows built and the document read into each
    double uploadMs = -1;   // from the clicks to the last port's end; -1 when a port failed
    double lastClickMs = 0; // until the last port was open and had sent its first probe
};

Timing upload(const QStringList &ports, const ProfileFile &document)
{
    Timing t;
    UploadRun run(ports, [&](HeadlessHost &window) {
        window.start();
        window.load(document);
    });
    QEventLoop loop;
    QObject::connect(&run, &UploadRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    run.prepare();
    t.setupMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    run.start();
    if (!run.isFinished())
        loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    for (const PortUpload &p : run.ports()) {
        if (p.outcome != UploadEnd::Sent)
            return t;
    }
    t.uploadMs = ms;
    for (const PortUpload &p : run.ports())
        t.lastClickMs = std::max(t.lastClickMs, double(p.clickedMs));
    return t;
}

void Ld100UploadToOneAndToManyPorts(benchmark::State &state)
{
    const int portCount = int(state.range(0));
    QTemporaryDir dir;
    const QString document = dir.filePath("settings.ini");
    {
        HeadlessHost window;
        window.start();
        setPlainSettings(window.form, 0);
        applyLaneCount(window.form);
        for (ComboBoxState &key : window.form.remoteKeys)
            key.select(0);
        if (!writeSettingsDocument(window.form, document, FullScope)) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    std::vector<std::unique_ptr<SimulatorProcess>> sims;
    QStringList ports;
    for (int i = 0; i < portCount; ++i) {
        sims.push_back(std::make_unique<SimulatorProcess>());
        const QString device = sims.back()->start({"--model", "LD-100", "--paced", "--quiet"});
        if (device.isEmpty()) {
            state.SkipWithError("a simulator did not start");
            return;
        }
        ports << device;
    }

    const ProfileFile parsed(DiskFileStore().read(document).content);
    double oneSum = 0, manySum = 0, ratioSum = 0, setupSum = 0, clickSum = 0;
    std::vector<double> ratios;
    int runs = 0;
    for (auto _ : state) {
        const Timing one = upload(ports.mid(0, 1), parsed);
        const Timing many = upload(ports, parsed);
        if (one.uploadMs < 0 || many.uploadMs < 0) {
            state.SkipWithError("an upload failed");
            return;
        }
        state.SetIterationTime(many.uploadMs / 1000.0);
        oneSum += one.uploadMs;
        manySum += many.uploadMs;
        setupSum += many.setupMs;
        clickSum += many.lastClickMs;
        ratioSum += many.uploadMs / one.uploadMs;
        ratios.push_back(many.uploadMs / one.uploadMs);
        ++runs;
    }
    if (runs > 0) {
        state.counters["one_port_ms"] = oneSum / runs;
        state.counters["all_ports_ms"] = manySum / runs;
        state.counters["ratio"] = ratioSum / runs;
        // Other work on the machine stretches single iterations; the median shows the usual case.
        std::sort(ratios.begin(), ratios.end());
        state.counters["ratio_median"] = ratios[ratios.size() / 2];
        // Reading the document into every window, before the clicks.
        state.counters["setup_ms"] = setupSum / runs;
        // Until the last port is open and has sent its first probe: the
        // ports open ahead side by side (each lock file's write to disk), then
        // each exchange starts on the one thread.
        state.counters["last_opened_ms"] = clickSum / runs;
    }
}

} // namespace

BENCHMARK(Ld100UploadToOneAndToManyPorts)
    ->Arg(8)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
