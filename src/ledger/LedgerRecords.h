#pragma once
// What the ledger keeps and hands back: machines, downloads and uploads as
// plain values, and the filter a listing takes.
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "form/UploadState.h"
#include "link/StatisticsSnapshot.h"

namespace ld {

// What identifies a connection: the USB adapter's serial number where the
// system reports one, else the port's name (which may be another machine
// tomorrow, but is all there is).
struct Connection {
    QString port;
    QString serialNumber;

    bool bySerialNumber() const { return !serialNumber.isEmpty(); }
    QString identity() const { return bySerialNumber() ? serialNumber : port; }
};

struct LedgerMachine {
    qint64 id = 0;
    QString name;
    QString identity; // the serial number or the port name
    bool bySerialNumber = false;
    int downloads = 0;
    std::optional<QDateTime> lastDownload;
    std::optional<QDateTime> lastUpload;
    QString lastUploadEnd; // how the last upload ended
};

struct LedgerDownload {
    qint64 id = 0;
    QDateTime time; // with the offset from UTC it was taken at
    QString machine;
    QString port;
    QString serialNumber;
    QString model; // the model's name, empty when none was chosen
    int laneCount = 0;
    bool complete = false;
    QStringList problems;
    QList<StatisticsRow> rows;
};

// An upload as the ledger keeps it.
struct UploadEntry {
    QDateTime time;
    QString model;
    QString end;         // how it ended, as a word: Sent, Refused, TimedOut, ...
    QString detail;      // the system's reason or the field's message, when there is one
    QByteArray document; // the settings document sent, its bytes as read
    QByteArray frame;    // the frame's bytes
};

// How an exchange ended, as the ledger keeps it: a word, never translated,
// the same from the window and from the command-line tool.
QString uploadEndWord(UploadEnd end);

struct LedgerUpload {
    qint64 id = 0;
    QString machine;
    QString port;
    QString serialNumber;
    UploadEntry entry;
};

// A listing's choice: one machine (by name) and a time range, each bound
// inclusive; nothing set lists everything.
struct LedgerFilter {
    QString machine;
    std::optional<QDateTime> since;
    std::optional<QDateTime> until;
};

} // namespace ld
