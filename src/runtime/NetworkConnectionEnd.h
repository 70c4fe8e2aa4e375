#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTcpSocket;
class QTimer;

namespace ld {

// Ends a network port's connection once its last message has had time to
// reach the serial line: a device server drops what it has not yet put on the
// line when the connection ends under it (ser2net does so under load), and the
// last message is the Release the controller waits for. Then this side's end
// goes, the server's end is awaited a while, and the socket is let go. Nothing
// here blocks unless finishNow() is asked for.
class NetworkConnectionEnd : public QObject {
    Q_OBJECT
public:
    // Takes the socket over; lastWriteBytes were written msSinceLastWrite ago.
    NetworkConnectionEnd(QTcpSocket *socket, qint64 msSinceLastWrite, qint64 lastWriteBytes, QObject *parent = nullptr);
    ~NetworkConnectionEnd() override;

    // What the server is given beyond the line time of the last bytes.
    static constexpr int SettleMs = 100;
    // How long the server's own end is awaited.
    static constexpr int ServerEndWaitMs = 500;

    bool isDone() const { return m_stage == Stage::Done; }
    // Completes the end now, waiting what is left of each stage.
    void finishNow();

signals:
    void done();

private:
    enum class Stage {
        Settling,
        AwaitingServer,
        Done
    };
    void endOwnSide();
    void letGo();

    QTcpSocket *m_socket;
    QTimer *m_timer;
    QElapsedTimer m_stageClock;
    qint64 m_settleLeftMs;
    Stage m_stage = Stage::Settling;
};

} // namespace ld
