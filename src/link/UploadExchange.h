#pragma once
// The conversation that moves the settings frame into the controller. It does
// no I/O of its own and keeps no clock: every input (a click, a probe tick, a
// time-out tick with the current time, a received chunk, a link failure) is a
// call here, and every output is a change of the form's state or a call of its
// effects. The shell runs probeTimer and sendTimeoutTimer as the form's state
// says. How an exchange ended is form.upload.result. Bytes written and read and
// every phase change are logged to the category "ld.link" (off by default;
// QT_LOGGING_RULES="ld.link.debug=true" turns it on).
#include <QByteArray>
#include <QList>
#include <QString>
#include "form/Model.h"
#include "form/UploadState.h"
#include "link/WireMessages.h"

namespace ld {

class MainForm;

void startUpload(MainForm &form); // either send button
// The port is open: the exchange starts with the probe.
void beginExchange(MainForm &form);
void probeTick(MainForm &form);                     // probe tick
void sendTimeoutTick(MainForm &form, qint64 nowMs); // send time-out tick
// Reads what has arrived on the link (one read per notification), shows it,
// and takes each of its bytes as a reply, in order.
void receiveChunk(MainForm &form, qint64 nowMs);
// Acts on the reply code the text starts with.
void handleReply(MainForm &form, const QString &hexText, qint64 nowMs);
// The reply-byte rule: whether a reply byte with this code (two upper-case
// hex digits) is acted on in this phase. Identities and "7F" count while
// probing; "3C", "FF" and "DD" in any phase of an exchange; "AA" too, though
// while probing it is the probe's echo; nothing counts in Idle.
bool replyCounts(UploadPhase phase, QStringView replyCode);
// The models accepted for a controller that names itself with this reply code
// ("8F", "AF", "BF", "CF"); empty for any other code, the anonymous "7F" included.
QList<Model> modelsNamedBy(QStringView replyCode);
// False when the write failed and the exchange has ended.
bool sendFrameBlock(MainForm &form, int k);
// Writes the command when the link is open, else nothing. False when the write
// failed and the exchange has ended.
bool sendLinkCommand(MainForm &form, LinkCode code);
// The port failed or vanished while open: ends whatever runs on the link, once.
void linkLost(MainForm &form);
// The port could not be opened (the system's reason): ends whatever ran on the
// link and tells the operator.
void reportPortNotOpened(MainForm &form, const QString &reason);

// How long the controller may stay silent once sending has begun.
constexpr qint64 SendTimeoutMs = 30000;
// Probe ticks before giving up.
constexpr int MaxProbes = 11;
// What receiveChunk asks the link for.
constexpr int ChunkCapacity = 2000;

} // namespace ld
