/*
 * Builds each message as plain bytes and keeps no state: the caller counts the blocks and does the
 * writing.
 */
#include "link/WireMessages.h"

#include "link/FrameEncoding.h"

namespace ld {

QByteArray linkCommand(LinkCode code)
{
    return QByteArray("\xAA\xBB\x01", 3) + char(quint8(code)) + char(0x55);
}

QByteArray downloadRequest()
{
    return QByteArray("\xAA\xCC\x02\xEE\xBB\x55", 6);
}

FrameBlockMessage frameBlock(const SettingsFrame &frame, int k)
{
    const int first = BlockSize * k;
    FrameBlockMessage block;
    // lastIndex is inclusive: at 399 block 1 is final with 200 bytes, at 400 block 2 follows with
    // one.
    block.isFinal = BlockSize * (k + 1) > frame.lastIndex;
    const int n = block.isFinal ? frame.lastIndex - first + 1 : BlockSize;
    // A negative k can still give n = 200, so it needs its own test to prevent reads before the
    // first element.
    if (k < 0 || n <= 0) {
        block.isFinal = true; // nothing left to carry
        return block;
    }
    const WordBytes length = wordBytes(n);
    block.bytes.reserve(n + 4);
    block.bytes += char(0xAA);
    block.bytes += char(length.high);
    block.bytes += char(length.low);
    for (int i = first; i < first + n; ++i)
        block.bytes += char(frame.elements[i] & 0xFF);
    block.bytes += char(0x55);
    return block;
}

QByteArray frameBytes(const SettingsFrame &frame)
{
    QByteArray bytes;
    bytes.reserve(frame.lastIndex + 1);
    for (int i = 0; i <= frame.lastIndex; ++i)
        bytes += char(frame.elements[i] & 0xFF);
    return bytes;
}

} // namespace ld
