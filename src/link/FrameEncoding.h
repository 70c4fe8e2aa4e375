#pragma once
#include <QtGlobal>
class MainForm;

// A 16-bit value as it goes out: high byte first.
struct WordBytes {
    quint8 high = 0;
    quint8 low = 0;
};
WordBytes wordBytes(qint32 value);

// Rewrite the frame store from element 0 and set its last index. Nothing is sent.
void EncodeSettingsFrame(MainForm &form); // the four ordinary models
void EncodeTicketFrame(MainForm &form);   // the two ticket models
