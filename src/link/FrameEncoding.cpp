#include "FrameEncoding.h"
#include "../settings/MainForm.h"

WordBytes wordBytes(qint32) { return {}; }
void EncodeSettingsFrame(MainForm &) {}
void EncodeTicketFrame(MainForm &) {}
