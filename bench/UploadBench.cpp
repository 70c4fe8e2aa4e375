// A whole LD-100 upload against the simulator paced at 115200 baud. The line
// itself takes a fixed time for the bytes it carries; what the tool adds on
// top is its own share. Reported as ratio = (time from the controller's
// identity reply to the tool's Release) / (line time of the bytes exchanged in
// that time); 1.0 would be a tool that takes no time at all. The same upload
// through ser2net in RFC 2217 mode, in front of the simulator's line, is a row
// of its own: its ratio is to stay within 1.2.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "runtime/HeadlessHost.h"
#include "PlainSettings.h"
#include "Ser2netProcess.h"
#include "SimulatorProcess.h"

using namespace ld;

namespace {

constexpr double Baud = 115200.0;
constexpr double BitsPerByte = 10.0; // start bit, eight data bits, stop bit

// scheme: empty for the simulator's own line, else how ser2net in front of it
// is reached ("rfc2217").
void Ld100UploadAgainstPacedController(benchmark::State &state, const QString &scheme)
{
    SimulatorProcess sim;
    const QString device = sim.start({"--model", "LD-100", "--paced", "--quiet"});
    if (device.isEmpty()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QString port = device;
    Ser2netProcess server;
    if (!scheme.isEmpty()) {
        // A server set up for a request/reply line: each reply goes on at
        // once, neither gathered for more characters nor held back by Nagle.
        // LD_SER2NET_DEFAULTS=1 measures the server's defaults instead.
        Ser2netProcess::Line line{device,
                                  scheme == QStringLiteral("rfc2217") ? QStringLiteral("telnet(rfc2217)") : QString()};
        if (qEnvironmentVariableIsEmpty("LD_SER2NET_DEFAULTS")) {
            line.options = QStringList{QStringLiteral("chardelay: false")};
            line.transport = QStringLiteral("tcp(nodelay)");
        }
        const QList<quint16> ports = server.start({line});
        if (ports.isEmpty()) {
            state.SkipWithError("ser2net did not start (is it installed?)");
            return;
        }
        port = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(ports.first());
    }
    HeadlessHost driver;
    driver.keepTraffic = true;
    setPlainSettings(driver.form, 0);
    driver.form.portList.setText(port);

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
            state.SkipWithError(
                qPrintable(QStringLiteral("upload failed: ") + driver.form.statusLine.caption
                           + (driver.messages.isEmpty() ? QString() : u' ' + driver.messages.last().text)));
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

BENCHMARK_CAPTURE(Ld100UploadAgainstPacedController, serial, QString())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(Ld100UploadAgainstPacedController, rfc2217_through_ser2net, QStringLiteral("rfc2217"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(Ld100UploadAgainstPacedController, tcp_through_ser2net, QStringLiteral("tcp"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
