#include "ledger/LedgerKeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace ld {

LedgerKeeper::LedgerKeeper(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("ledger"));
#ifndef Q_OS_WIN
    m_worker->moveToThread(m_thread);
    m_thread->start();
#endif
    // On Windows the jobs run on the window's thread, each on a later turn of
    // its event loop (a record takes a few ms): a connection opened on a thread
    // of its own kept the process from ending under Wine.
}

LedgerKeeper::~LedgerKeeper()
{
    // Queued jobs run in order: the close comes after every record asked for,
    // and records still waiting in memory (another program held the file)
    // get a last try; failing that, they are kept aside for the next open.
    queue([this] {
        if (m_ledger && !m_ledger->writePending())
            m_ledger->keepPendingAside();
        m_ledger.reset();
    });
    finish();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

void LedgerKeeper::queue(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void LedgerKeeper::answer(std::function<void()> reply)
{
    QMetaObject::invokeMethod(this, std::move(reply), Qt::QueuedConnection);
}

void LedgerKeeper::finish()
{
    if (m_worker->thread() == QThread::currentThread()) {
        QCoreApplication::sendPostedEvents(m_worker);
        return;
    }
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
}

void LedgerKeeper::open(const QString &path)
{
    m_path = path;
    queue([this, path] {
        m_ledger.reset();
        auto ledger = std::make_unique<Ledger>();
        LedgerStatus status = LedgerStatus::CannotOpen;
        QString error;
        // An empty path (no per-user folder) opens nothing, with no reason of the system's.
        if (!path.isEmpty()) {
            if (path == Ledger::defaultPath())
                QDir().mkpath(QFileInfo(path).absolutePath());
            status = ledger->open(path, LedgerCheck::Structure);
            error = status == LedgerStatus::NewerVersion ? QString::number(ledger->foundVersion())
                                                         : ledger->errorString();
        }
        if (status == LedgerStatus::Open)
            m_ledger = std::move(ledger);
        answer([this, status, error] {
            if (opened)
                opened(status, error);
        });
    });
}

void LedgerKeeper::recordDownload(const Connection &connection, const StatisticsSnapshot &download)
{
    queue([this, connection, download] {
        if (!m_ledger)
            return;
        m_ledger->recordDownload(connection, {}, download);
        answer([this, pending = m_ledger->pendingCount(), error = m_ledger->errorString()] {
            if (recorded)
                recorded(pending, error);
        });
    });
}

void LedgerKeeper::recordUpload(const Connection &connection, const UploadEntry &upload)
{
    queue([this, connection, upload] {
        if (!m_ledger)
            return;
        m_ledger->recordUpload(connection, {}, upload);
        answer([this, pending = m_ledger->pendingCount(), error = m_ledger->errorString()] {
            if (recorded)
                recorded(pending, error);
        });
    });
}

void LedgerKeeper::nameMachine(const Connection &connection, const QString &machineName,
                               std::function<void(const std::optional<QString> &name)> named)
{
    queue([this, connection, machineName, named = std::move(named)] {
        std::optional<QString> name;
        if (m_ledger) {
            const bool written = m_ledger->nameMachine(connection, machineName);
            if (written) {
                if (const auto machine = m_ledger->machineOf(connection))
                    name = machine->name;
            } else {
                // Waits in memory: the name goes in with the next write.
                name = machineName.isEmpty() ? connection.port : machineName;
            }
            answer([this, pending = m_ledger->pendingCount(), error = m_ledger->errorString()] {
                if (recorded)
                    recorded(pending, error);
            });
        }
        answer([named, name] { named(name); });
    });
}

void LedgerKeeper::findMachine(const Connection &connection,
                               std::function<void(bool ledgerOpen, const std::optional<LedgerMachine> &machine)> found)
{
    queue([this, connection, found = std::move(found)] {
        const bool open = m_ledger != nullptr;
        const std::optional<LedgerMachine> machine = open ? m_ledger->machineOf(connection) : std::nullopt;
        answer([found, open, machine] { found(open, machine); });
    });
}

void LedgerKeeper::read(std::function<void(const Ledger &)> reader, std::function<void()> done)
{
    queue([this, reader = std::move(reader), done = std::move(done)] {
        if (m_ledger)
            reader(*m_ledger);
        if (done)
            answer(done);
    });
}

} // namespace ld
