// The ledger at the size of a venue's year: daily downloads of 50 machines of
// 100 lanes (18,250 downloads, 1,825,000 lane rows) on the real disk. Opening
// it and listing one machine's year must stay within 0.2 s, and recording one
// 100-lane download within 20 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ledger/Ledger.h"

using namespace ld;

namespace {

constexpr int Machines = 50;
constexpr int Days = 365;
constexpr int Lanes = 100;

const QDateTime FirstDay(QDate(2025, 1, 1), QTime(9, 0), Qt::OffsetFromUTC, 8 * 3600);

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

// The year written in one transaction with the ledger's own tables (the ledger
// records one download a transaction, which would take minutes here).
QString yearLedger()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("ledger.sqlite"));
    {
        Ledger ledger;
        if (ledger.open(path) != LedgerStatus::Open)
            qFatal("cannot make the ledger: %s", qPrintable(ledger.errorString()));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        QSqlQuery machine(db), dl(db), lane(db);
        machine.prepare(
            QStringLiteral("INSERT INTO machines (id, name, identity, by_serial_number) VALUES (?, ?, ?, 1)"));
        dl.prepare(QStringLiteral(
            "INSERT INTO downloads (id, machine_id, taken_ms, utc_offset_s, taken_at, port, serial_number, model,"
            " lane_count, complete) VALUES (?, ?, ?, 28800, ?, ?, ?, 'LD-100', 100, 1)"));
        lane.prepare(QStringLiteral("INSERT INTO download_lanes VALUES (?, ?, ?, 3, ?, ?, 2)"));
        qint64 id = 0;
        for (int m = 1; m <= Machines; ++m) {
            machine.addBindValue(m);
            machine.addBindValue(QStringLiteral("机器 %1").arg(m));
            machine.addBindValue(QStringLiteral("SN%1").arg(m));
            machine.exec();
        }
        for (int day = 0; day < Days; ++day) {
            for (int m = 1; m <= Machines; ++m) {
                const QDateTime time = FirstDay.addDays(day).addSecs(m);
                dl.addBindValue(++id);
                dl.addBindValue(m);
                dl.addBindValue(time.toMSecsSinceEpoch());
                dl.addBindValue(takenAtText(time));
                dl.addBindValue(QStringLiteral("ttyUSB0"));
                dl.addBindValue(QStringLiteral("SN%1").arg(m));
                dl.exec();
                for (int l = 1; l <= Lanes; ++l) {
                    lane.addBindValue(id);
                    lane.addBindValue(l);
                    lane.addBindValue(day * 10 + l);
                    lane.addBindValue(l);
                    lane.addBindValue(day + l);
                    lane.exec();
                }
            }
        }
        q.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return path;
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
        filter.machine = QStringLiteral("机器 17");
        const QList<LedgerDownload> downloads = ledger.downloads(filter);
        if (downloads.size() != Days || downloads.constFirst().rows.size() != Lanes)
            state.SkipWithError("the machine's year did not come back whole");
        benchmark::DoNotOptimize(downloads);
    }
}
BENCHMARK(openAndFilterOneMachine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
