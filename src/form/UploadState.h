#pragma once
#include <optional>
#include <QByteArray>
#include <QString>

namespace ld {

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

// How an exchange ended. The window's texts and the command-line tool's exit
// codes both follow from this value, never from a text.
enum class UploadEnd {
    Sent,          // "DD": the controller confirmed the whole frame
    Refused,       // "FF": the controller reported a send error
    TimedOut,      // silence of more than 30 s once sending had begun
    NoController,  // no answer to eleven probes
    ModelMismatch, // the controller named a model other than the one chosen
    LinkLost,      // the port failed or vanished while open
    PortNotOpened, // the port could not be opened
    NotConverted,  // a setting is no whole number: nothing was sent
    LineEchoes,    // what was written came back: a loopback, or an adapter that hears itself
};

struct UploadResult {
    UploadEnd end;
    // PortNotOpened: the system's reason; NotConverted: the conversion error's
    // message, which names the field; ModelMismatch: the reply code the
    // controller named itself with ("8F", "AF", "BF", "CF").
    QString detail;
    // The controller had confirmed deleting its settings ("3C") when the
    // exchange failed: it holds none until they are sent again.
    bool settingsDeleted = false;
};

// The exchange's state, one for the window.
struct UploadState {
    UploadPhase phase = UploadPhase::Idle;
    int probeCount = 0;
    int blockIndex = 0;
    bool lastBlockSent = false;
    qint64 timeMarkMs = 0; // when the last "3C" or "AA" arrived
    // The identity code ("8F", "AF", "BF", "CF") or "7F" that ended probing;
    // empty before one. What the controller said it is: noise heard while
    // probing names nothing.
    QString probeReply;
    // The last message written in this exchange, to tell an echo of it from a reply.
    QByteArray lastWritten;
    // How the last exchange ended; none while one runs and before the first.
    std::optional<UploadResult> result;
    // How many exchanges have ended: an end with the same result as the last
    // one is still a new end.
    int endCount = 0;
};

} // namespace ld
