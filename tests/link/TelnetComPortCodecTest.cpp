// The Telnet COM Port Control client against streams a server sends, written
// byte by byte from RFC 854 and RFC 2217, fed whole, split at every offset and
// one byte at a time: the line's data, the answers and the events never depend
// on how TCP cut the stream.
#include <QTest>

#include "link/TelnetComPortCodec.h"

using namespace ld;
using Codec = TelnetComPortCodec;

namespace {

// Feeds byte streams to the Telnet client codec and compares what it hands out: the line's data,
// the bytes to send back, the events and the final state. Streams are written as spaced hex, and
// each is run through a new codec that is started first, fed piece by piece and emptied after each
// piece. The results of the pieces are joined, so one expectation serves for each way of cutting
// the stream. The opening and the escaping of data to be sent are checked on their own.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// An event as a test reads it: "DO 2c", "SB 2c 6b ff", "NOP".
QString shown(const Codec::Event &event)
{
    // Indexed by the command's distance from WILL. RFC 854 numbers the four 251 to 254 in this
    // order, so the names must keep it.
    const char *names[] = {"WILL", "WONT", "DO", "DONT"};
    if (event.command >= Codec::Will)
        return QStringLiteral("%1 %2")
            .arg(QLatin1String(names[event.command - Codec::Will]))
            .arg(event.option, 2, 16, QChar(u'0'));
    if (event.command == Codec::Sb)
        return QStringLiteral("SB %1 %2")
            .arg(event.option, 2, 16, QChar(u'0'))
            .arg(QString::fromLatin1(event.payload.toHex(' ')));
    // Other commands show as decimal numbers: the byte f9 reads "249".
    return event.command == Codec::Nop ? QStringLiteral("NOP") : QString::number(event.command);
}

// What one run of a stream gave, joined over its pieces. The state and the refusal are those after
// the last piece; a refused request of 0 means that no setting was refused.
struct Outcome {
    QByteArray data;
    QByteArray outgoing;
    QStringList events;
    Codec::State state;
    quint8 refusedRequest;
    quint32 refusedValue;
};

Outcome fed(const QList<QByteArray> &pieces)
{
    Codec codec;
    // The opening bytes are this call's return value and are dropped here. They do not come again
    // from takeOutgoing, so the rows list just the answers to the stream.
    codec.start();
    Outcome outcome;
    for (const QByteArray &piece : pieces) {
        codec.feed(piece);
        // Taken after each piece, as a caller reading from a socket would; taking also empties, or
        // the joined data would hold earlier bytes twice.
        outcome.data += codec.takeData();
        outcome.outgoing += codec.takeOutgoing();
        for (const Codec::Event &event : codec.takeEvents())
            outcome.events << shown(event);
    }
    outcome.state = codec.state();
    outcome.refusedRequest = codec.refusal().request;
    outcome.refusedValue = codec.refusal().answered;
    return outcome;
}

// The server's answer to the line settings of 115200 8N1 without flow control.
const char *const SettingsAnswered = "ff fa 2c 65 00 01 c2 00 ff f0"
                                     "ff fa 2c 66 08 ff f0"
                                     "ff fa 2c 67 01 ff f0"
                                     "ff fa 2c 68 01 ff f0";
// What the client asks for once the server has agreed to the option.
const char *const SettingsRequested = "ff fa 2c 01 00 01 c2 00 ff f0"
                                      "ff fa 2c 02 08 ff f0"
                                      "ff fa 2c 03 01 ff f0"
                                      "ff fa 2c 04 01 ff f0"
                                      "ff fa 2c 05 01 ff f0";
// An answer's code is the request's plus 100, so 01 is answered by 65 hex. The bytes 00 01 c2 00
// are 115200, high byte first. Five settings are requested but four answers are here: flow control
// is not waited for.
const QStringList SettingsEvents = {"SB 2c 65 00 01 c2 00", "SB 2c 66 08", "SB 2c 67 01", "SB 2c 68 01"};

} // namespace

class TelnetComPortCodecTest : public QObject {
    Q_OBJECT
private slots:
    // WILL and DO for binary, WILL and DO for suppressed go-ahead, then WILL for option 2c. The
    // codec stays in Negotiating until the server has answered.
    void opensWithBinarySuppressedGoAheadAndTheOption()
    {
        Codec codec;
        QCOMPARE(codec.start(), hex("ff fb 00 ff fd 00 ff fb 03 ff fd 03 ff fb 2c"));
        QCOMPARE(codec.state(), Codec::State::Negotiating);
    }

    void doublesEveryIacOfTheData()
    {
        // Each ff doubles and the rest stays, so five bytes with three ff become eight.
        QCOMPARE(Codec::escape(hex("ff 00 ff ff aa")), hex("ff ff 00 ff ff ff ff aa"));
        QCOMPARE(Codec::escape(hex("00 01 fe")), hex("00 01 fe"));
        QCOMPARE(Codec::escape({}), QByteArray());
    }

    void readsTheStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("outgoing");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("refusedRequest");
        QTest::addColumn<quint32>("refusedValue");
        // The states go into the table as ints, as the column is an int.
        const int negotiating = int(Codec::State::Negotiating), ready = int(Codec::State::Ready),
                  refused = int(Codec::State::Refused);

        QTest::newRow("plain data") << hex("31 32 33 0d 0a") << hex("31 32 33 0d 0a") << QByteArray() << QStringList()
                                    << negotiating << 0 << 0u;
        QTest::newRow("doubled IAC is one 0xFF of data") << hex("01 ff ff 02 ff ff ff ff") << hex("01 ff 02 ff ff")
                                                         << QByteArray() << QStringList() << negotiating << 0 << 0u;
        // WILL 03, DO 00 and WILL 00 agree to what the opening asked for and get no answer. WILL
        // 01 was not asked for and gets DONT, and DO 2c brings the settings.
        QTest::newRow("server agrees; other offers declined")
            << hex("ff fb 03 ff fb 01 ff fd 00 ff fd 2c ff fb 00") << QByteArray()
            << hex("ff fe 01") + hex(SettingsRequested)
            << QStringList{"WILL 03", "WILL 01", "DO 00", "DO 2c", "WILL 00"} << negotiating << 0 << 0u;
        QTest::newRow("line set to 115200 8N1, then data with 0xFF")
            << hex("ff fd 2c") + hex(SettingsAnswered) + hex("aa ff ff 55 ff ff") << hex("aa ff 55 ff")
            << hex(SettingsRequested) << QStringList{"DO 2c"} + SettingsEvents << ready << 0 << 0u;
        // Flow control was asked for with 1 and is answered 0, yet the line is ready: unlike the
        // four settings, a different answer here is no refusal.
        QTest::newRow("flow control answered otherwise: a line without modem lines")
            << hex("ff fd 2c") + hex(SettingsAnswered) + hex("ff fa 2c 69 00 ff f0 ff fa 2c 6b 00 ff f0 41")
            << hex("41") << hex(SettingsRequested)
            << QStringList{"DO 2c"} + SettingsEvents + QStringList{"SB 2c 69 00", "SB 2c 6b 00"} << ready << 0 << 0u;
        // The server refuses the option as a whole, so no request is named, and data after it
        // still comes through.
        QTest::newRow("option refused") << hex("ff fe 2c 41") << hex("41") << QByteArray() << QStringList{"DONT 2c"}
                                        << refused << 0 << 0u;
        // The bytes 00 00 25 80 are 9600, not the 115200 asked for. One wrong answer is enough to
        // refuse, with the other settings still open.
        QTest::newRow("baud rate answered 9600")
            << hex("ff fd 2c ff fa 2c 65 00 00 25 80 ff f0") << QByteArray() << hex(SettingsRequested)
            << QStringList{"DO 2c", "SB 2c 65 00 00 25 80"} << refused << int(Codec::SetBaudRate) << 9600u;
        QTest::newRow("parity answered even")
            << hex("ff fd 2c ff fa 2c 65 00 01 c2 00 ff f0 ff fa 2c 67 03 ff f0") << QByteArray()
            << hex(SettingsRequested) << QStringList{"DO 2c", "SB 2c 65 00 01 c2 00", "SB 2c 67 03"} << refused
            << int(Codec::SetParity) << 3u;
        QTest::newRow("three of four settings answered: still negotiating")
            << hex("ff fd 2c ff fa 2c 65 00 01 c2 00 ff f0 ff fa 2c 66 08 ff f0 ff fa 2c 68 01 ff f0") << QByteArray()
            << hex(SettingsRequested) << QStringList{"DO 2c", "SB 2c 65 00 01 c2 00", "SB 2c 66 08", "SB 2c 68 01"}
            << negotiating << 0 << 0u;
        // Of the bytes ff ff ff f0 the first two are one ff of the payload and the last two end
        // the subnegotiation. Pairing them otherwise would lose the end.
        QTest::newRow("doubled IAC inside a subnegotiation")
            << hex("41 ff fa 2c 6b ff ff ff f0 42") << hex("41 42") << QByteArray() << QStringList{"SB 2c 6b ff"}
            << negotiating << 0 << 0u;
        QTest::newRow("commands between data bytes") << hex("41 ff f1 42 ff f9 43") << hex("41 42 43") << QByteArray()
                                                     << QStringList{"NOP", "249"} << negotiating << 0 << 0u;
        QTest::newRow("unknown options refused both ways")
            << hex("ff fd 18 ff fb 1f 41") << hex("41") << hex("ff fc 18 ff fe 1f") << QStringList{"DO 18", "WILL 1f"}
            << negotiating << 0 << 0u;
        // Answering a repeat could set both sides answering each other without end.
        QTest::newRow("an option repeated is answered once")
            << hex("ff fd 2c ff fd 2c ff fb 03 ff fb 03") << QByteArray() << hex(SettingsRequested)
            << QStringList{"DO 2c", "DO 2c", "WILL 03", "WILL 03"} << negotiating << 0 << 0u;
        QTest::newRow("binary taken back by the server") << hex("ff fb 00 ff fc 00") << QByteArray() << hex("ff fe 00")
                                                         << QStringList{"WILL 00", "WONT 00"} << negotiating << 0 << 0u;
        // The cut subnegotiation is dropped without an event, and the byte after the command is
        // data again.
        QTest::newRow("subnegotiation cut by another command")
            << hex("ff fa 2c 65 00 ff f1 41") << hex("41") << QByteArray() << QStringList{"NOP"} << negotiating << 0
            << 0u;
    }

    void readsTheStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, outgoing);
        QFETCH(QStringList, events);
        QFETCH(int, state);
        QFETCH(int, refusedRequest);
        QFETCH(quint32, refusedValue);

        // A stream of five bytes gives six runs: whole, cut in two at offsets 1 to 4, and byte by
        // byte. A cut between ff and the byte after it shows whether the codec remembers where it
        // stopped.
        QList<QList<QByteArray>> splits{{stream}};
        for (int at = 1; at < stream.size(); ++at)
            splits.append({stream.left(at), stream.mid(at)});
        QList<QByteArray> bytes;
        for (const char byte : stream)
            bytes.append(QByteArray(1, byte));
        splits.append(bytes);

        for (const QList<QByteArray> &pieces : splits) {
            const Outcome outcome = fed(pieces);
            const QByteArray where = "in " + QByteArray::number(pieces.size()) + " pieces, the first "
                + QByteArray::number(pieces.first().size()) + " bytes";
            // QVERIFY2 is used for its message: it names the split that failed, which a plain
            // comparison inside the loop would not.
            QVERIFY2(outcome.data == data, where + ": data " + outcome.data.toHex(' '));
            QVERIFY2(outcome.outgoing == outgoing, where + ": answered " + outcome.outgoing.toHex(' '));
            QVERIFY2(outcome.events == events, where + ": events " + outcome.events.join(u',').toUtf8());
            QVERIFY2(int(outcome.state) == state, where);
            QVERIFY2(outcome.refusedRequest == refusedRequest, where);
            QVERIFY2(outcome.refusedValue == refusedValue, where);
        }
    }
};

// The codec works on bytes alone, so no socket or window is needed to run this.
QTEST_GUILESS_MAIN(TelnetComPortCodecTest)
#include "TelnetComPortCodecTest.moc"
