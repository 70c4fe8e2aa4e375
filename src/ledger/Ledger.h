#pragma once
// The ledger: every download and upload of every machine, kept in an SQLite
// file through Qt SQL. Each record is one transaction, so after a crash at any
// moment a record is either whole in the file or absent; a record that could
// not be written (a full disk, a read-only file) waits in memory and goes in
// with the next write. A file that is no ledger, is damaged or comes from a
// newer version is refused and never written.
#include <optional>
#include <QList>
#include <QString>

#include "ledger/LedgerRecords.h"

class QSqlDatabase;

namespace ld {

enum class LedgerStatus {
    Closed,
    Open,
    CannotOpen,   // the system's reason in errorString()
    NotSqlite,    // the file is something else
    NotALedger,   // an SQLite file of another program
    Damaged,      // the integrity check found faults
    NewerVersion, // written by a newer version of this tool
};

// How much of an existing file open() checks before it writes to it.
enum class LedgerCheck {
    Whole,     // every page (PRAGMA integrity_check): a large ledger takes a while
    Structure, // the schema and the machines only: for a window that must open at once
};

struct LedgerMerge {
    int added = 0;   // records new to this ledger
    int present = 0; // records it already held
};

class Ledger {
public:
    // How long a write waits for another program's write to the same file.
    static constexpr int BusyTimeoutMs = 5000;

    Ledger();
    ~Ledger();

    // The version this build writes and reads.
    static int schemaVersion();
    // ledger.sqlite in the per-user folder the window keeps its files in.
    static QString defaultPath();
    Ledger(const Ledger &) = delete;
    Ledger &operator=(const Ledger &) = delete;

    // Opens the file, making a new ledger where there is none and bringing an
    // older one to the current version. Anything but Open leaves the file as
    // it was.
    LedgerStatus open(const QString &path, LedgerCheck check = LedgerCheck::Whole);
    // Opens a ledger to read only (another PC's, to merge): never written.
    LedgerStatus openForReading(const QString &path);
    void close();

    LedgerStatus status() const { return m_status; }
    bool isOpen() const { return m_status == LedgerStatus::Open; }
    QString path() const { return m_path; }
    // The database's own reason for the last failure; the file's version for NewerVersion.
    QString errorString() const { return m_error; }
    int foundVersion() const { return m_foundVersion; }

    // Record one download or upload, on the machine named (which then stands
    // for this connection) or else on the connection's machine (made, under the
    // port's name, the first time). True once the record is in the file; false
    // when it waits in memory (errorString() says why).
    bool recordDownload(const Connection &connection, const QString &machineName, const StatisticsSnapshot &download);
    bool recordUpload(const Connection &connection, const QString &machineName, const UploadEntry &upload);
    // Ties the connection to the machine of that name (made where there is
    // none), or with no name to its machine, made under the port's name where
    // the ledger knows none. Waits in memory as a record does.
    bool nameMachine(const Connection &connection, const QString &machineName);
    // Records waiting in memory, and another attempt to write them.
    int pendingCount() const { return int(m_pending.size()); }
    bool writePending();
    // For records still waiting when the ledger closes: they go into a new
    // ledger file of their own beside this one, which the next open() of this
    // ledger takes in (merged, each once) and removes. False when some could
    // not be kept even there.
    bool keepPendingAside();

    // The machine a connection stands for, if the ledger knows it.
    std::optional<LedgerMachine> machineOf(const Connection &connection) const;
    QList<LedgerMachine> machines() const;
    // Oldest first.
    QList<LedgerDownload> downloads(const LedgerFilter &filter = {}) const;
    QList<LedgerUpload> uploads(const LedgerFilter &filter = {}) const;

    // Brings every record of another ledger (opened with openForReading) in,
    // each once: a record this ledger holds already is left as it is. All or
    // nothing, in one transaction.
    std::optional<LedgerMerge> merge(const Ledger &other);

private:
    struct Pending {
        Connection connection;
        QString machineName;
        std::optional<StatisticsSnapshot> download;
        std::optional<UploadEntry> upload; // neither: the machine's name alone
    };

    QSqlDatabase database() const;
    LedgerStatus inspect(const QString &path, LedgerCheck check);
    LedgerStatus connect(const QString &path, bool readOnly);
    bool migrate();
    bool write(const Pending &record);
    bool writePendingInto(Ledger &ledger);
    static QString asideFilePrefix(const QString &ledgerPath);
    void takeInRecordsKeptAside();
    bool begin();
    bool commit();
    void rollback();
    std::optional<qint64> machineFor(const Connection &connection, const QString &name);
    std::optional<qint64> insertMachine(const QString &name, const QString &identity, bool bySerialNumber);
    QString freeMachineName(const QString &wanted) const;
    // 1 added, 0 present, -1 failed.
    int insertDownload(qint64 machineId, const LedgerDownload &download);
    int insertUpload(qint64 machineId, const LedgerUpload &upload);
    bool fail(const QString &reason);

    QString m_connection; // Qt SQL's connection name, one per ledger
    QString m_path;
    QString m_error;
    LedgerStatus m_status = LedgerStatus::Closed;
    int m_foundVersion = 0;
    QList<Pending> m_pending;
};

// A time with the offset from UTC it was taken at, as the ledger writes it:
// 2026-03-01T14:05:09+08:00, the same text on every PC it is merged into.
QString takenAtText(const QDateTime &time);

} // namespace ld
