#pragma once
// A lamp controller on the master side of a pseudo-terminal. The tool opens the
// slave side as its serial port and finds a controller that answers as the
// real one does, or fails in a chosen way.
#include <chrono>
#include <deque>
#include <QByteArray>
#include <QList>
#include <QString>

struct SimulatorOptions {
    enum class Step {
        Never,
        Identity,
        Delete,
        Block,
        Complete,
        Download
    };

    quint8 identity = 0x8F; // the reply to a probe: 8F, AF, BF, CF or 7F
    Step silentFrom = Step::Never;
    int silentFromBlock = 0; // with Step::Block: the first block left unanswered
    int errorAtBlock = -1;   // answer FF instead of AA to this block
    int hangupAtBlock = -1;  // hang up on receiving this block
    int baud = 0;            // 0: answer at once; else take the line time of every byte
    QString frameOut;        // where to write the frame received, on UploadComplete
    QByteArray statistics;   // the answer to a DownloadRequest
    QByteArray staleBytes;   // left on the line before the tool opens it
    int burstBytes = 0;      // 0: answer in one write; else in pieces of this many bytes,
    int burstEveryMs = 5;    // this far apart, as a USB serial converter delivers them
    bool echo = false;       // send every byte received straight back, as a loopback plug does
    // With echo: the sizes of the pieces the echo comes back in, taken in
    // turn ({1, 2}: 1, 2, 1, 2, ...), echoEveryMs apart, as a half-duplex
    // adapter that hears itself hands them over. Empty: as received.
    QList<int> echoPieces;
    int echoEveryMs = 0;
    // Bytes that share the write of the answer to a step, in front of it: a
    // noise byte, or an earlier answer repeated (AF before the 3C of a delete).
    struct Before {
        Step step;
        int block = -1; // with Step::Block: only this block's answer; -1 every block's
        QByteArray bytes;
    };
    QList<Before> before;
    bool quiet = false;
};

class ControllerSimulator {
public:
    using Clock = std::chrono::steady_clock;

    explicit ControllerSimulator(SimulatorOptions options);
    ~ControllerSimulator();
    ControllerSimulator(const ControllerSimulator &) = delete;
    ControllerSimulator &operator=(const ControllerSimulator &) = delete;

    // Creates the pseudo-terminal; false with a reason when that fails.
    bool open(QString *error);
    QString devicePath() const { return m_devicePath; }
    // Answers until told to stop (stopRequested) or until it hangs up.
    int run(const volatile int &stopRequested);

private:
    void receive(const QByteArray &bytes, Clock::time_point arrival);
    void handleCommand(quint8 code);
    void handleBlock(const QByteArray &payload);
    // The answer to a step (to block `block` for Step::Block), with what the
    // options put in front of it.
    void answer(SimulatorOptions::Step step, const QByteArray &bytes, int block = -1);
    void answer(const QByteArray &bytes);
    void echo(const QByteArray &bytes, Clock::time_point arrival);
    bool silent(SimulatorOptions::Step step) const;
    // The line settings the tool gave its side of the pseudo-terminal, as
    // "115200 8N1"; a controller understands only that.
    QString lineSettings() const;
    void writeDue(Clock::time_point now);
    void hangUp();
    void log(const QString &line) const;

    SimulatorOptions m_options;
    int m_master = -1;
    int m_slave = -1; // held open so that the tool may close and reopen its side
    QString m_devicePath;

    QByteArray m_pending; // received bytes not yet a whole message
    QByteArray m_frame;   // payloads since the last DeletePattern
    int m_blocks = 0;
    bool m_hungUp = false;

    // Line timing when paced: when each direction's last byte is through.
    Clock::duration m_charTime{};
    Clock::time_point m_inboundDone{};
    Clock::time_point m_outboundDone{};
    Clock::time_point m_messageDone{};
    struct Outgoing {
        Clock::time_point due;
        QByteArray bytes;
        bool continues = false; // a later piece of the answer before it
    };
    std::deque<Outgoing> m_outbox;
    // The pieces of an answer sent in bursts: when the last one went out and
    // the longest pause between two of them, which the log reports.
    Clock::time_point m_lastPiece{};
    Clock::duration m_longestPause{};
    int m_pieces = 0;
    qsizetype m_echoPiece = 0; // the next entry of echoPieces
};
