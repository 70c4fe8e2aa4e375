// The messages on the wire, byte by byte.
#include <QTest>

#include "link/WireMessages.h"

using namespace ld;

namespace {

// Element i holds a value whose low byte is (i * 7) & 0xFF and whose higher
// bytes are noise that must never leave the program.
SettingsFrame patternFrame(int size)
{
    SettingsFrame frame;
    for (int i = 0; i < size; ++i)
        frame.elements[i] = 0x12300 | ((i * 7) & 0xFF);
    // lastIndex is inclusive, so a frame of 649 elements ends at index 648.
    frame.lastIndex = size - 1;
    return frame;
}

// Builds the payload expected for count elements starting at from, counted from the start of the
// frame and not of the block. Element 0 maps to 0x00 and element 200 to 0x78, so a second block
// that started over at element 0 would fail the comparison.
QByteArray patternBytes(int from, int count)
{
    QByteArray bytes;
    for (int i = from; i < from + count; ++i)
        bytes += char((i * 7) & 0xFF);
    return bytes;
}

} // namespace

class WireMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void linkCommands_data()
    {
        QTest::addColumn<LinkCode>("code");
        QTest::addColumn<QByteArray>("bytes");
        // The rows differ only in the fourth byte; aa bb 01 before it and 55 after it stay the
        // same.
        QTest::newRow("Probe") << LinkCode::Probe << QByteArray::fromHex("aabb017f55");
        QTest::newRow("DeletePattern") << LinkCode::DeletePattern << QByteArray::fromHex("aabb019f55");
        QTest::newRow("UploadComplete") << LinkCode::UploadComplete << QByteArray::fromHex("aabb01dd55");
        QTest::newRow("Release") << LinkCode::Release << QByteArray::fromHex("aabb01ee55");
    }
    void linkCommands()
    {
        QFETCH(LinkCode, code);
        QFETCH(QByteArray, bytes);
        QCOMPARE(linkCommand(code), bytes);
    }

    void downloadRequestBytes() { QCOMPARE(downloadRequest(), QByteArray::fromHex("aacc02eebb55")); }

    void frameBlocks_data()
    {
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<QList<int>>("payloads");
        QTest::addColumn<QList<QByteArray>>("headers");
        const QByteArray full = QByteArray::fromHex("aa00c8");
        // The third header byte is the payload length: 0xc8 is 200 and 0x31 is 49, so 649 elements
        // split into 3 * 200 + 49.
        QTest::newRow("LD-100, 649 bytes") << 649 << QList<int>{200, 200, 200, 49}
                                           << QList<QByteArray>{full, full, full, QByteArray::fromHex("aa0031")};
        QTest::newRow("LD-16_MP3, 650 bytes") << 650 << QList<int>{200, 200, 200, 50}
                                              << QList<QByteArray>{full, full, full, QByteArray::fromHex("aa0032")};
        QTest::newRow("ticket frame, 216 bytes")
            << 216 << QList<int>{200, 16} << QList<QByteArray>{full, QByteArray::fromHex("aa0010")};
        QTest::newRow("LD-12, 121 bytes") << 121 << QList<int>{121} << QList<QByteArray>{QByteArray::fromHex("aa0079")};
        // An exact multiple of 200 ends with the full block itself, with no empty block after it.
        QTest::newRow("last index 199: one final block of 200") << 200 << QList<int>{200} << QList<QByteArray>{full};
        QTest::newRow("last index 200: a full block and one byte")
            << 201 << QList<int>{200, 1} << QList<QByteArray>{full, QByteArray::fromHex("aa0001")};
    }
    void frameBlocks()
    {
        QFETCH(int, frameSize);
        QFETCH(QList<int>, payloads);
        QFETCH(QList<QByteArray>, headers);
        const SettingsFrame frame = patternFrame(frameSize);
        int offset = 0;
        for (int k = 0; k < payloads.size(); ++k) {
            const FrameBlockMessage block = frameBlock(frame, k);
            QCOMPARE(block.isFinal, k == payloads.size() - 1);
            QCOMPARE(block.bytes, headers[k] + patternBytes(offset, payloads[k]) + QByteArray::fromHex("55"));
            offset += payloads[k];
        }
        // Guards the table: a row whose payloads do not add up to the frame size would leave the
        // tail of the frame unchecked.
        QCOMPARE(offset, frameSize);
    }

    void nothingPastTheLastBlock()
    {
        // Block 1 would start at element 200 while the last index is 199. The result is empty yet
        // final, so a loop that runs until isFinal stops here too.
        const FrameBlockMessage block = frameBlock(patternFrame(200), 1);
        QVERIFY(block.bytes.isEmpty());
        QVERIFY(block.isFinal);
    }

    void frameBytesCarryOnlyTheLowByte()
    {
        SettingsFrame frame;
        // Each element is cut to its low byte: -1 gives ff, 0x1234 gives 34, and 300, which is
        // 0x12c, gives 2c.
        frame.elements[0] = -1;
        frame.elements[1] = 0x1234;
        frame.elements[2] = 300;
        frame.elements[3] = 0x0A; // a line feed goes out as itself
        frame.elements[4] = 0x77; // stale, past the last index
        frame.lastIndex = 3;
        QCOMPARE(frameBytes(frame), QByteArray::fromHex("ff342c0a"));
    }
};

QTEST_GUILESS_MAIN(WireMessagesTest)
#include "WireMessagesTest.moc"
