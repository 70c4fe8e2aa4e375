#pragma once
#include <QByteArray>
#include <QString>
class MainForm;

void StartUpload(MainForm &form); // BitBtn7Click and BitBtn18Click
void Timer1Timer(MainForm &form);
void Timer5Timer(MainForm &form, qint64 nowMs);
// Reads what has arrived on the link (one read per notification) and handles it.
void ReceiveChunk(MainForm &form, qint64 nowMs);
void HandleReply(MainForm &form, const QString &hexText, qint64 nowMs);
void SendFrameBlock(MainForm &form, int k);
// The port failed or vanished while open.
void LinkLost(MainForm &form);
