#pragma once
// One kind of port the link runs on: a serial port of this machine or a serial
// line reached over the network. The link runtime talks to every kind through
// this one interface; notifications come on the owner's thread, never from
// inside one of the port's own calls, and only for the port open now.
#include <QByteArray>
#include <QObject>
#include <QString>

namespace ld {

class LinkPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // How arrivals are announced. A reply the upload exchange waits for is one
    // byte, with nothing to gather: it goes on at once. Text (statistics) is
    // gathered until the line goes quiet, so that no number is cut in two.
    enum class Delivery {
        Gathered,
        Immediate
    };

    // Gathered, bytesArrived comes once the line has been quiet this long: USB serial
    // converters deliver a continuous text in packets of 32 to 64 bytes, the
    // longest 5.6 ms apart at 115200 baud, and a reader woken by each packet
    // would cut the text between them; a serial device server forwards what its
    // line brought in the same way. The rest of the gap absorbs the scheduling
    // delays of a busy machine.
    static constexpr double ConverterPacketSpacingMs = 5.6;
    static constexpr int QuietGapMs = 10;
    static_assert(QuietGapMs >= 1.5 * ConverterPacketSpacingMs,
                  "a quiet gap this short cuts a converter's packets of one text apart");
    // ...or at once when this many bytes wait: a reader takes no more at a time.
    static constexpr int FullChunk = 2000;
    // A busy machine can hold the sender up for longer than the gap, even in
    // the middle of a number: what follows the last blank or line end of a
    // gathered text waits until the line has been silent this long, so that a
    // reader never sees a number in two pieces.
    static constexpr int HeldWordGapMs = 250;

    // Opens the port at 115200 8N1; false with the reason in errorString().
    virtual bool open(const QString &portName) = 0;
    // Starts opening a port that takes a while to open (a connection to make
    // and a line to negotiate) without waiting for it: true when it is under
    // way, and opened() or notOpened() (the reason in errorString()) tell how
    // it ended; a close() meanwhile cancels it and neither comes. False: this
    // kind opens at once, through open().
    virtual bool startOpening(const QString &portName)
    {
        Q_UNUSED(portName);
        return false;
    }
    // Why the last open failed, with the port's name; empty after one that succeeded.
    virtual QString errorString() const = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Hands the bytes on at once. False when the port has failed.
    virtual bool write(const QByteArray &bytes) = 0;
    // What has arrived, at most maxBytes. When more is waiting, a text is cut
    // after its last line end (else its last blank) within maxBytes, so that
    // no number is cut in two. Gathered, a word still open at the end waits
    // for the rest of it, or for the line's long silence (HeldWordGapMs).
    virtual QByteArray read(int maxBytes) = 0;
    // How long the line has been silent: since the last arrival or the open,
    // whichever came later; 0 while arrived bytes wait to be read.
    virtual qint64 quietMs() const = 0;
    virtual void setDelivery(Delivery delivery) = 0;
    virtual Delivery delivery() const = 0;

signals:
    void bytesArrived();
    void linkLost();
    void opened();
    void notOpened();
};

} // namespace ld
