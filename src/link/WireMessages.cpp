#include "WireMessages.h"

QByteArray LinkCommand(LinkCode) { return {}; }
QByteArray DownloadRequest() { return {}; }
FrameBlockMessage FrameBlock(const SettingsFrame &, int) { return {}; }
QByteArray frameBytes(const SettingsFrame &) { return {}; }
