#pragma once
#include <QtGlobal>

// Where the upload exchange stands. Reply bytes count only while an exchange is
// under way; in Idle whatever arrives is text for the monitoring panel.
enum class UploadPhase {
    Idle,                 // no exchange: before the first click, and after any end
    Probing,              // Probe each second until the controller names itself
    AwaitingDeletion,     // DeletePattern sent, waiting for "3C"
    SendingBlocks,        // a FrameBlock sent, waiting for its "AA"
    AwaitingConfirmation, // UploadComplete sent, waiting for "DD"
};

const char *phaseName(UploadPhase phase);

// The exchange's state, one for the window.
struct UploadState {
    UploadPhase phase = UploadPhase::Idle;
    int probeCount = 0;
    int blockIndex = 0;
    bool lastBlockSent = false;
    qint64 timeMarkMs = 0; // when the last "3C" or "AA" arrived
};
