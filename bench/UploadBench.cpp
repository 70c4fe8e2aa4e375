// A whole LD-100 upload against the simulator paced at 115200 baud. The line
// itself takes a fixed time for the bytes it carries; what the tool adds on
// top is its own share. Reported as ratio = (time from the controller's
// identity reply to the tool's Release) / (line time of the bytes exchanged in
// that time); 1.0 would be a tool that takes no time at all.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "runtime/HeadlessHost.h"
#include "PlainSettings.h"
#include "SimulatorProcess.h"

using namespace ld;

namespace {

constexpr double Baud = 115200.0;
constexpr double BitsPerByte = 10.0; // start bit, eight data bits, stop bit

void Ld100UploadAgainstPacedController(benchmark::State &state)
{
    SimulatorProcess sim;
    const QString device = sim.start({"--model", "LD-100", "--paced", "--quiet"});
    if (device.isEmpty()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    HeadlessHost driver;
    driver.keepTraffic = true;
    setPlainSettings(driver.form, 0);
    driver.form.portList.setText(device);

    double ratioSum = 0, lineMsSum = 0;
    int runs = 0;
    for (auto _ : state) {
        driver.traffic.clear();
        QEventLoop loop;
        driver.afterInput = [&] {
            if (!driver.isLinkOpen())
                loop.quit();
        };
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        driver.click();
        driver.probeNow(); // the first probe at once rather than after its second
        loop.exec();
        driver.afterInput = nullptr;
        if (driver.form.statusLine.caption != QStringLiteral("Send OK !!!!") || !driver.messages.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("upload failed: ") + driver.form.statusLine.caption));
            return;
        }

        // From the identity reply to the Release that ends the upload.
        const auto &t = driver.traffic;
        qsizetype identity = 0;
        while (identity < t.size() && t[identity].outgoing)
            ++identity;
        const qsizetype release = t.size() - 1;
        if (identity >= release || !t[release].outgoing) {
            state.SkipWithError("unexpected traffic");
            return;
        }
        qint64 bytes = 0;
        for (qsizetype i = identity + 1; i < release; ++i)
            bytes += t[i].bytes.size();
        const double elapsedS = double(t[release].atNs - t[identity].atNs) / 1e9;
        const double lineS = double(bytes) * BitsPerByte / Baud;
        state.SetIterationTime(elapsedS);
        ratioSum += elapsedS / lineS;
        lineMsSum += lineS * 1000;
        ++runs;
    }
    if (runs > 0) {
        state.counters["ratio"] = ratioSum / runs;
        state.counters["line_ms"] = lineMsSum / runs;
    }
}

} // namespace

BENCHMARK(Ld100UploadAgainstPacedController)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
