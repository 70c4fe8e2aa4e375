#pragma once
// A ledger at the size of a venue's year: daily downloads of 50 machines of
// 100 lanes (18,250 downloads, 1,825,000 lane rows), written once per run
// into a temporary folder on the real disk, for the benchmarks that read it.
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ledger/Ledger.h"

namespace ld::bench {

constexpr int Machines = 50;
constexpr int Days = 365;
constexpr int Lanes = 100;

inline const QDateTime FirstDay(QDate(2025, 1, 1), QTime(9, 0), Qt::OffsetFromUTC, 8 * 3600);

// The machine a benchmark lists: named as yearLedger() names them.
inline QString machineName(int number)
{
    return QStringLiteral("机器 %1").arg(number);
}

// The year written in one transaction with the ledger's own tables (the ledger
// records one download a transaction, which would take minutes here).
inline QString yearLedger()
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
            machine.addBindValue(machineName(m));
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

} // namespace ld::bench
