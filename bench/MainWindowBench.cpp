// Time to build the main window, run its start-up sequence and paint it once,
// beside the same for a bare QMainWindow holding as many widgets of the same
// classes, default-constructed and unbound. Prints the ratio and peak memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "runtime/SerialLinkAdapter.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"

using namespace ld;

namespace {

ShellHooks silentHooks()
{
    ShellHooks h;
    h.message = [](const MessageBoxRequest &) {};
    h.exit = [](int) {};
    return h;
}

// Widget classes of the main window, by count, to build the plain twin.
QMap<QString, int> widgetCensus()
{
    MainWindow form(silentHooks());
    QMap<QString, int> census;
    for (QWidget *w : form.findChildren<QWidget *>())
        ++census[QString::fromLatin1(w->metaObject()->className())];
    return census;
}

QWidget *plainWidget(const QString &className, QWidget *parent)
{
    if (className == QLatin1String("QComboBox")) {
        auto *c = new QComboBox(parent);
        // Qt's way, which builds each box's pop-up at once; the window's boxes
        // leave it until it opens, so the ratio holds that saving too.
        c->setEditable(true);
        return c;
    }
    if (className == QLatin1String("QLineEdit"))
        return new QLineEdit(parent);
    if (className == QLatin1String("QLabel"))
        return new QLabel(QStringLiteral("标签"), parent);
    if (className == QLatin1String("QCheckBox"))
        return new QCheckBox(QStringLiteral("选项"), parent);
    if (className == QLatin1String("QPushButton"))
        return new QPushButton(QStringLiteral("按钮"), parent);
    if (className == QLatin1String("QGroupBox"))
        return new QGroupBox(QStringLiteral("面板"), parent);
    if (className == QLatin1String("QPlainTextEdit"))
        return new QPlainTextEdit(parent);
    if (className == QLatin1String("QProgressBar"))
        return new QProgressBar(parent);
    return nullptr; // internal children (viewports, scroll bars) come with their owners
}

// As main() builds them: the window and its (hidden) help window, painted.
void buildAndPaintWindow()
{
    MainWindow form(silentHooks());
    HelpWindow help;
    form.attachHelpWindow(&help);
    form.resize(680, 526);
    QPixmap shot = form.grab();
    benchmark::DoNotOptimize(shot);
}

void BM_MainWindow(benchmark::State &state)
{
    for (auto _ : state)
        buildAndPaintWindow();
}
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The system's serial port enumeration, which the window runs once after its
// first paint (so BM_MainWindow holds none of it); shown for its share.
void BM_PortEnumeration(benchmark::State &state)
{
    SerialLinkAdapter link;
    for (auto _ : state)
        benchmark::DoNotOptimize(link.availablePorts());
}
BENCHMARK(BM_PortEnumeration)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PlainWindow(benchmark::State &state)
{
    static const QMap<QString, int> census = widgetCensus();
    for (auto _ : state) {
        QMainWindow window;
        auto *central = new QWidget(&window);
        window.setCentralWidget(central);
        int placed = 0;
        for (auto it = census.cbegin(); it != census.cend(); ++it) {
            for (int i = 0; i < it.value(); ++i) {
                if (QWidget *w = plainWidget(it.key(), central)) {
                    w->setGeometry((placed % 10) * 60, (placed / 10) * 22 % 500, 58, 20);
                    ++placed;
                }
            }
        }
        window.resize(680, 526);
        QPixmap shot = window.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_PlainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double peakResidentMiB()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#else
    return 0;
#endif
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
#ifdef Q_OS_UNIX
            // The window and its port enumeration have run, the plain twin
            // not yet: the peak so far is the windows' alone.
            if (run.benchmark_name().rfind("BM_PortEnumeration", 0) == 0)
                windowsPeakMiB = peakResidentMiB();
#endif
        }
    }
    std::map<std::string, double> times;
    double windowsPeakMiB = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir; // start-up reads Config.ini from the working directory
    QDir::setCurrent(dir.path());
    benchmark::Initialize(&argc, argv);
    // What the program's start-up holds: one window built and painted, then
    // the ports listed. Building dozens of windows in a row, as the timing
    // does, also fills Qt's pixmap cache (16 kB a window), which one start
    // never does.
    buildAndPaintWindow();
    SerialLinkAdapter().availablePorts();
    const double startPeakMiB = peakResidentMiB();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mainWindow = reporter.times["BM_MainWindow/min_time:2.000"];
    const double plain = reporter.times["BM_PlainWindow/min_time:2.000"];
    const double ports = reporter.times["BM_PortEnumeration/min_time:1.000"];
    if (plain > 0) {
        std::printf("ratio main window / plain window: %.2f (goal <= 1.2)\n", mainWindow / plain);
        std::printf("port enumeration after the first paint / plain window: %.2f\n", ports / plain);
    }
#ifdef Q_OS_UNIX
    std::printf("peak resident memory of the window (start-up, paint, port enumeration): %.1f MiB (goal <= 40)\n",
                startPeakMiB);
    std::printf("peak resident memory after the timed windows: %.1f MiB; the plain windows included: %.1f MiB\n",
                reporter.windowsPeakMiB, peakResidentMiB());
#endif
    benchmark::Shutdown();
    return 0;
}
