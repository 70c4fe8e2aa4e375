#include "UploadExchange.h"
#include "../settings/MainForm.h"

void StartUpload(MainForm &) {}
void Timer1Timer(MainForm &) {}
void Timer5Timer(MainForm &, qint64) {}
void ReceiveChunk(MainForm &, qint64) {}
void HandleReply(MainForm &, const QString &, qint64) {}
void SendFrameBlock(MainForm &, int) {}
void LinkLost(MainForm &) {}
