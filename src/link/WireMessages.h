#pragma once
// The messages the tool writes to the controller. Each begins with 0xAA and ends with 0x55.
#include <QByteArray>
#include "form/SettingsFrame.h"

namespace ld {

enum class LinkCode : quint8 {
    Probe = 0x7F,
    DeletePattern = 0x9F,
    UploadComplete = 0xDD,
    Release = 0xEE
};

constexpr int BlockSize = 200;

QByteArray linkCommand(LinkCode code); // AA BB 01 code 55
QByteArray downloadRequest();          // AA CC 02 EE BB 55

struct FrameBlockMessage {
    QByteArray bytes; // the whole message
    bool isFinal = false;
};
// Block k of the frame store as it was last encoded: AA, n (two bytes, high
// first), frame bytes 200k .. 200k+n-1, 55. The block is final when it reaches
// the last index. Past the end of the frame there is nothing to carry: empty
// bytes, marked final.
FrameBlockMessage frameBlock(const SettingsFrame &frame, int k);

// The frame's bytes 0..lastIndex, low byte of each element.
QByteArray frameBytes(const SettingsFrame &frame);

} // namespace ld
