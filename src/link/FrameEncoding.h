#pragma once
#include <QtGlobal>

namespace ld {

class MainForm;

// A 16-bit value as it goes out: high byte first. Non-negative values keep their
// low 16 bits; a negative value gives 0xFF for each non-zero byte of its
// magnitude's low 16 bits and 0x00 for each zero byte.
struct WordBytes {
    quint8 high = 0;
    quint8 low = 0;
};
WordBytes wordBytes(qint32 value);

// Rewrite the frame store from element 0 and set its last index. Nothing is sent.
// A field whose text is not a whole number throws ConversionError naming it; the
// frame store is then left as the previous encoding left it.
void encodeSettingsFrame(MainForm &form); // the four ordinary models
void encodeTicketFrame(MainForm &form);   // the two ticket models
// The frame of the model chosen in the model list: the ticket layout for the
// ticket models, the ordinary one for any other choice.
void encodeFrameForModel(MainForm &form);

} // namespace ld
