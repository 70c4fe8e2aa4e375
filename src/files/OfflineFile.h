#pragma once
#include <QString>

namespace ld {

class MainForm;

// How a write of the offline file ended.
struct OfflineFileWrite {
    enum Code {
        Written,
        Cancelled,   // the operator chose no file, or not to write half-read settings
        WriteFailed, // the disk refused: reason says why; an existing file is as it was
    };
    Code code = Cancelled;
    QString path; // the file written or tried, with its ".txt" extension
    QString reason;
};

// "保存脱机设置文件": the settings frame of the ordinary models, raw bytes, into a
// ".txt" file of the operator's choosing; the operator is told how it went. A
// field that does not convert throws ConversionError before anything is written.
OfflineFileWrite writeOfflineFile(MainForm &form);

} // namespace ld
