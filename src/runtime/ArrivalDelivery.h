#pragma once
// When a port's arrived bytes are announced and how a read cuts them: at once
// during an upload, gathered until the line goes quiet outside one, never a
// word in two. Every kind of port keeps its arrived bytes where it likes (the
// serial driver's buffer, the network port's decoded data) and hands this the
// ways to look at them; the rules are the same for all.
#include <functional>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include "runtime/LinkPort.h"

class QTimer;

namespace ld {

class ArrivalDelivery : public QObject {
    Q_OBJECT
public:
    using Delivery = LinkPort::Delivery;

    // Where the port's arrived bytes wait.
    struct Source {
        std::function<qint64()> available;
        std::function<QByteArray(qint64)> peek;
        std::function<QByteArray(qint64)> take;
        // Whether the system holds bytes the port has not taken in yet.
        std::function<bool()> systemHoldsMore = [] { return false; };
    };

    explicit ArrivalDelivery(Source source, QObject *parent = nullptr);

    // A port opened: the line has been quiet since now, and nothing announced
    // for an earlier port reaches this one.
    void opened();
    // The port closed: nothing more is announced.
    void closed();
    // The line is gone: nothing more is announced, what waits can still be read.
    void lost();

    // New bytes wait in the source.
    void bytesCameIn();
    // See LinkPort::read().
    QByteArray read(int maxBytes);
    // See LinkPort::quietMs(); for an open port.
    qint64 quietMs() const;
    void setDelivery(Delivery delivery);
    Delivery delivery() const { return m_delivery; }

signals:
    void bytesArrived();

private:
    void lineWentQuiet();
    void heldWordTimedOut();
    // How much of what waits a read hands over: all of it, or up to the end
    // of its last whole word.
    qint64 wholeWords(qint64 maxBytes) const;
    void announceLeftover();
    bool announcing() const { return m_open && !m_lost; }

    Source m_source;
    bool m_open = false;
    bool m_lost = false;
    // Counts the opens and closes: a notification queued for an earlier port is dropped.
    quint64 m_generation = 0;
    // Restarted at the open and at every arrival: a controller may still be
    // sending an answer asked for before this open.
    QElapsedTimer m_lastActivity;
    bool m_leftoverAnnounced = false; // a notification for unread bytes is queued
    QTimer *m_quiet = nullptr;        // runs while the line has been busy within the gap
    int m_postponed = 0;              // gap ends put off for bytes the port had not taken in
    QTimer *m_heldWord = nullptr;     // runs while an open word waits for its rest
    bool m_releaseHeldWord = false;   // the line stayed silent: the open word goes out as it is
    Delivery m_delivery = Delivery::Gathered;
};

} // namespace ld
