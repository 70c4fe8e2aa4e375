#pragma once
// The window's ledger, kept on a thread of its own: opening a venue's ledger
// and writing each record through to the disk take longer than a frame, and
// the window must never wait on either. Every call is queued to that thread
// in order; what comes back (how the open went, a record kept or left waiting
// in memory) is handed to the callbacks on the caller's thread.
#include <functional>
#include <memory>
#include <QObject>

#include "ledger/Ledger.h"

class QThread;

namespace ld {

class LedgerKeeper : public QObject {
    Q_OBJECT
public:
    explicit LedgerKeeper(QObject *parent = nullptr);
    // Writes what was queued before, then closes the ledger.
    ~LedgerKeeper() override;

    // How the open went: Open, or why the file is not used (error: the system's
    // reason, the file's version for NewerVersion).
    std::function<void(LedgerStatus status, const QString &error)> opened;
    // After each record: how many wait in memory, and why the last write failed.
    std::function<void(int pending, const QString &error)> recorded;

    // Opens the file with the structure check only (the folder of the default
    // file is made on first use). An empty path, a system without a per-user
    // folder, opens nothing: CannotOpen with no reason.
    void open(const QString &path);
    QString path() const { return m_path; }
    // Nothing is written unless the open succeeded.
    void recordDownload(const Connection &connection, const StatisticsSnapshot &download);
    void recordUpload(const Connection &connection, const UploadEntry &upload);
    // Ties the connection to a machine (Ledger::nameMachine); named then gets,
    // on this thread, the machine's name as the ledger keeps it (the port's
    // name when the name was empty), or none when no ledger is open.
    void nameMachine(const Connection &connection, const QString &machineName,
                     std::function<void(const std::optional<QString> &name)> named);
    // The machine of a connection: answered on this thread, with whether a
    // ledger was open to ask at all.
    void findMachine(const Connection &connection,
                     std::function<void(bool ledgerOpen, const std::optional<LedgerMachine> &machine)> found);
    // Runs on the ledger's thread, after everything queued before, with the
    // open ledger or none; then hands back on this thread what it read.
    void read(std::function<void(const Ledger &)> reader, std::function<void()> done = {});
    // Waits until everything queued so far has been done.
    void finish();

private:
    void queue(std::function<void()> job);
    void answer(std::function<void()> reply);

    QString m_path;
    QThread *m_thread;
    QObject *m_worker;                // lives on m_thread: the queue's context
    std::unique_ptr<Ledger> m_ledger; // touched on m_thread only
};

} // namespace ld
