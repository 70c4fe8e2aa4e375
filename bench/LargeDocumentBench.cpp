// Reading and saving over a settings document at the size limit (16 MiB), on
// the real disk, in shapes that stress different parts of the reader; and a
// 2 MB one whose lines end in a lone CR, which once took the reader time
// quadratic in the number of lines. Reports time and the peak heap of one
// operation, also as a multiple of the file size.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "FakeEffects.h"
#include "HeapPeak.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

constexpr qint64 Size = FileStore::MaxFileBytes;
constexpr qint64 LoneCrSize = 2'000'000;

// Repeats `line(i)` until the document is exactly `size` bytes, after `head`.
template <typename Line> QByteArray filled(QByteArray head, Line line, qint64 size = Size)
{
    head.reserve(size);
    for (int i = 0; head.size() < size; ++i)
        head += line(i);
    head.truncate(size);
    return head;
}

enum Shape {
    PaddedConfig,
    LineFeeds,
    DistinctKeys,
    Sections,
    OneLine,
    LoneCarriageReturns
};

QByteArray document(Shape shape, const QByteArray &configIni)
{
    switch (shape) {
    case PaddedConfig: // a working-state file with a large foreign section
        return filled(configIni + "[Vendor]\r\n",
                      [](int i) { return "Key" + QByteArray::number(i) + "=a value of some length\r\n"; });
    case LineFeeds:
        return QByteArray(Size, '\n');
    case DistinctKeys: // every line a key of its own in a section the reader reads
        return filled("[Config]\r\n", [](int i) { return QByteArray::number(i, 36) + "=\n"; });
    case Sections: // every line a section of its own
        return filled({}, [](int i) { return '[' + QByteArray::number(i, 36) + "]\n"; });
    case OneLine:
        return filled("[Config]\r\nCOM=", [](int) { return QByteArray(4096, 'x'); });
    case LoneCarriageReturns: // the padded working state with old Mac line ends
        return filled(
            QByteArray(configIni).replace("\r\n", "\r") + "[Vendor]\r",
            [](int i) { return "Key" + QByteArray::number(i) + "=a value of some length\r"; }, LoneCrSize);
    }
    return {};
}

QString shapeName(Shape shape, const QByteArray &content)
{
    const double millionLines = double(content.count('\n')) / 1e6;
    const double millionCrLines = double(content.count('\r')) / 1e6;
    switch (shape) {
    case PaddedConfig:
        return QStringLiteral("Config.ini and a foreign section of %1 M keys").arg(millionLines, 0, 'f', 1);
    case LineFeeds:
        return QStringLiteral("line feeds only");
    case DistinctKeys:
        return QStringLiteral("%1 M distinct keys in [Config]").arg(millionLines, 0, 'f', 1);
    case Sections:
        return QStringLiteral("%1 M sections").arg(millionLines, 0, 'f', 1);
    case OneLine:
        return QStringLiteral("one line");
    case LoneCarriageReturns:
        return QStringLiteral("2 MB, %1 M lines ending in a lone CR").arg(millionCrLines, 0, 'f', 2);
    }
    return {};
}

struct Fixture {
    QTemporaryDir dir;
    FakeEffects fx;
    MainForm form{fx};
    QString path = dir.filePath(QStringLiteral("Config.ini"));
    QByteArray content;
    std::string name;
    explicit Fixture(Shape shape)
    {
        fx.workingDir = dir.path();
        startUp(form);
        writeSettingsDocument(form, path, FullScope, {ConfigKeyOrder::WorkingState, false});
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        content = document(shape, file.readAll());
        name = shapeName(shape, content).toStdString();
        restore();
    }
    void restore()
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
    }
};

void report(benchmark::State &state, std::int64_t peakBytes, qint64 fileSize)
{
    state.counters["peak MiB"] = double(peakBytes) / (1024 * 1024);
    state.counters["peak / file size"] = double(peakBytes) / double(fileSize);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_Read(benchmark::State &state)
{
    Fixture f(Shape(state.range(0)));
    state.SetLabel(f.name);
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t base = heappeak::reset();
        const DocumentStatus status = readSettingsDocument(f.form, f.path, FullScope);
        peak = std::max(peak, heappeak::peak.load() - base);
        if (status.code == DocumentStatus::TooLarge || status.code == DocumentStatus::FileError)
            state.SkipWithError("not read");
    }
    report(state, peak, f.content.size());
}
BENCHMARK(BM_Read)->DenseRange(PaddedConfig, LoneCarriageReturns)->Unit(benchmark::kMillisecond);

// The close-time save: read the file, put every key in, write it whole.
void BM_SaveOver(benchmark::State &state)
{
    Fixture f(Shape(state.range(0)));
    state.SetLabel(f.name);
    std::int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        state.ResumeTiming();
        const std::int64_t base = heappeak::reset();
        const DocumentStatus status
            = writeSettingsDocument(f.form, f.path, FullScope, {ConfigKeyOrder::WorkingState, false});
        peak = std::max(peak, heappeak::peak.load() - base);
        if (!status)
            state.SkipWithError("not saved");
    }
    report(state, peak, f.content.size());
}
BENCHMARK(BM_SaveOver)->DenseRange(PaddedConfig, LoneCarriageReturns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
