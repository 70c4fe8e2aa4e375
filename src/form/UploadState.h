#pragma once
#include <QtGlobal>

// Flags of the upload exchange, one of each for the window.
struct UploadState {
    bool replyHandlingArmed = false;
    bool probing = false;
    int probeCount = 0;
    int blockIndex = 0;
    bool lastBlockSent = false;
    qint64 timeMarkMs = 0; // when the last "3C" or "AA" arrived
};
