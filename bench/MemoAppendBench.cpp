// The monitoring panel's memo while the controller's text streams in: 2 MB in
// chunks of 2000 bytes, each one handled as a received chunk is (the state's
// text appended to through the link runtime, then the window synced). Reports the median time of a
// chunk among the first and among the last 50 chunks (medians, so that the
// other programs of a busy machine count less): the cost of a chunk must not
// grow with the text already shown. A bare text view fed the same chunks is
// the floor: Qt's text document itself gets slower as its lines pile up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include "TestShellHooks.h"
#include "app/MainWindow.h"
#include "runtime/LinkRuntime.h"
#include "link/MonitoringPanel.h"

using namespace ld;

namespace {

constexpr int ChunkBytes = 2000;
constexpr int TotalBytes = 2 * 1024 * 1024;
constexpr int Chunks = TotalBytes / ChunkBytes;
constexpr int Sample = 50;

// Statistics lines, cut into chunks wherever 2000 bytes end.
QStringList statisticsChunks()
{
    QString text;
    for (int line = 0; text.size() < TotalBytes; ++line)
        text += QStringLiteral("%1\t\t%2\t\t%3\t\t65535\t 12\t\t3 \r\n")
                    .arg(line % 100 + 1)
                    .arg(line % 977)
                    .arg(line % 13);
    QStringList chunks;
    for (int i = 0; i < Chunks; ++i)
        chunks << text.mid(qsizetype(i) * ChunkBytes, ChunkBytes) + u' ';
    return chunks;
}

double medianUs(std::vector<qint64>::const_iterator from, std::vector<qint64>::const_iterator to)
{
    std::vector<qint64> sample(from, to);
    std::nth_element(sample.begin(), sample.begin() + sample.size() / 2, sample.end());
    return sample[sample.size() / 2] / 1000.0;
}

// Each chunk's time; over all runs, the medians of the first and of the last chunks.
struct ChunkTimes {
    double firstSum = 0, lastSum = 0;
    int runs = 0;

    template <typename Append> void measure(const QStringList &chunks, Append append)
    {
        std::vector<qint64> ns(chunks.size());
        QElapsedTimer clock;
        for (int i = 0; i < chunks.size(); ++i) {
            clock.start();
            append(chunks.at(i));
            ns[size_t(i)] = clock.nsecsElapsed();
        }
        firstSum += medianUs(ns.begin(), ns.begin() + Sample);
        lastSum += medianUs(ns.end() - Sample, ns.end());
        ++runs;
    }

    void report(benchmark::State &state) const
    {
        if (runs > 0) {
            state.counters["first50_us_per_chunk"] = firstSum / runs;
            state.counters["last50_us_per_chunk"] = lastSum / runs;
            state.counters["last_over_first"] = lastSum / firstSum;
        }
        state.counters["chunks"] = Chunks;
    }
};

void BM_MemoAppend2MB(benchmark::State &state)
{
    static const QStringList chunks = statisticsChunks();
    ChunkTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        MainWindow window(testShellHooks([](const MessageBoxRequest &) {}));
        window.show();
        MainForm &form = window.state();
        window.handle([&] { openMonitorPanel(form); });
        window.handle([&] { requestStatistics(form); });
        state.ResumeTiming();

        times.measure(chunks, [&](const QString &chunk) {
            window.linkRuntime().run([&] { form.statisticsText.append(chunk); });
        });
    }
    times.report(state);
}
BENCHMARK(BM_MemoAppend2MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same chunks appended to a bare text view set up as the memo is, with
// nothing of the window around it.
void BM_BareTextViewAppend2MB(benchmark::State &state)
{
    static const QStringList chunks = statisticsChunks();
    ChunkTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        QPlainTextEdit view;
        view.setLineWrapMode(QPlainTextEdit::NoWrap);
        view.setUndoRedoEnabled(false);
        view.resize(652, 300);
        view.show();
        state.ResumeTiming();

        times.measure(chunks, [&](const QString &chunk) {
            QTextCursor end(view.document());
            end.movePosition(QTextCursor::End);
            end.insertText(chunk);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        });
    }
    times.report(state);
}
BENCHMARK(BM_BareTextViewAppend2MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir; // start-up reads Config.ini from the working directory
    QDir::setCurrent(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
