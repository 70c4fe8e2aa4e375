#include "runtime/ArrivalDelivery.h"

#include <algorithm>

#include <QTimer>

namespace ld {

ArrivalDelivery::ArrivalDelivery(Source source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_quiet(new QTimer(this))
    , m_heldWord(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(LinkPort::QuietGapMs);
    m_quiet->setTimerType(Qt::PreciseTimer);
    connect(m_quiet, &QTimer::timeout, this, &ArrivalDelivery::lineWentQuiet);
    m_heldWord->setSingleShot(true);
    m_heldWord->setInterval(LinkPort::HeldWordGapMs);
    connect(m_heldWord, &QTimer::timeout, this, &ArrivalDelivery::heldWordTimedOut);
}

void ArrivalDelivery::opened()
{
    ++m_generation;
    m_open = true;
    m_lost = false;
    m_lastActivity.start();
    m_leftoverAnnounced = false;
    m_quiet->stop();
    m_postponed = 0;
    m_heldWord->stop();
    m_releaseHeldWord = false;
}

void ArrivalDelivery::closed()
{
    ++m_generation;
    m_open = false;
    m_quiet->stop();
    m_heldWord->stop();
}

void ArrivalDelivery::lost()
{
    m_lost = true;
}

qint64 ArrivalDelivery::quietMs() const
{
    if (m_source.available() > 0 || m_source.systemHoldsMore())
        return 0;
    return m_lastActivity.elapsed();
}

void ArrivalDelivery::setDelivery(Delivery delivery)
{
    if (m_delivery == delivery)
        return;
    m_delivery = delivery;
    // What waits in a gap that no longer applies goes out now.
    if (delivery == Delivery::Immediate && m_open && m_source.available() > 0) {
        m_quiet->stop();
        m_heldWord->stop();
        announceLeftover();
    }
}

void ArrivalDelivery::bytesCameIn()
{
    m_lastActivity.start();
    m_postponed = 0;
    // The rest of a held word, or more text: the word is not over yet.
    m_heldWord->stop();
    m_releaseHeldWord = false;
    if (m_delivery == Delivery::Immediate) {
        // On the next turn of the event loop, outside the port's own signal:
        // the reply may end the exchange and close the port.
        m_quiet->stop();
        announceLeftover();
        return;
    }
    m_quiet->start();
    if (m_source.available() >= LinkPort::FullChunk)
        emit bytesArrived();
}

void ArrivalDelivery::lineWentQuiet()
{
    if (!announcing() || m_source.available() == 0)
        return;
    // An event loop may run an expired timer before the port's own read of
    // what came meanwhile (after a busy spell, say): that was no gap. A few
    // times at most, in case the port has stopped reading.
    if (m_source.systemHoldsMore() && m_postponed < 3) {
        ++m_postponed;
        m_quiet->start();
        return;
    }
    m_postponed = 0;
    const qint64 available = m_source.available();
    if (wholeWords(available) < available)
        m_heldWord->start();
    if (wholeWords(available) > 0)
        emit bytesArrived();
}

void ArrivalDelivery::heldWordTimedOut()
{
    if (!announcing() || m_source.available() == 0)
        return;
    m_releaseHeldWord = true;
    emit bytesArrived();
}

qint64 ArrivalDelivery::wholeWords(qint64 maxBytes) const
{
    const qint64 available = m_source.available();
    if (m_delivery == Delivery::Immediate || m_releaseHeldWord || available >= maxBytes)
        return std::min(available, maxBytes);
    const QByteArray waiting = m_source.peek(available);
    // A lone CR may still get its LF; a break between them would show as two.
    const auto endsWord = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    qsizetype end = waiting.size();
    while (end > 0 && !endsWord(waiting.at(end - 1)))
        --end;
    return end;
}

QByteArray ArrivalDelivery::read(int maxBytes)
{
    qint64 take = wholeWords(maxBytes);
    if (m_source.available() >= maxBytes) {
        const QByteArray window = m_source.peek(maxBytes);
        qsizetype cut = window.lastIndexOf('\n');
        if (cut < 0)
            cut = std::max(window.lastIndexOf(' '), window.lastIndexOf('\t'));
        if (cut >= 0)
            take = cut + 1;
    }
    const QByteArray bytes = m_source.take(take);
    const qint64 left = m_source.available();
    if (left == 0)
        m_releaseHeldWord = false;
    // The port announces only new bytes: what this read left behind gets a
    // notification of its own, or it would wait for the controller's next
    // reply. While the line is still busy, the end of the gap brings it.
    if (left > 0 && wholeWords(left) > 0
        && (m_delivery == Delivery::Immediate || left >= LinkPort::FullChunk || !m_quiet->isActive()))
        announceLeftover();
    return bytes;
}

void ArrivalDelivery::announceLeftover()
{
    if (m_lost || m_leftoverAnnounced)
        return;
    m_leftoverAnnounced = true;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_generation)
                return;
            m_leftoverAnnounced = false;
            if (announcing() && m_source.available() > 0)
                emit bytesArrived();
        },
        Qt::QueuedConnection);
}

} // namespace ld
