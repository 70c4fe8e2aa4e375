#pragma once
// A settings file that stopped reading at a value that did not convert leaves
// the window half loaded: everything after that value holds what the window
// had before. Sending or writing that as it stands is the operator's call.
#include <QString>

namespace ld {

class MainForm;

struct HalfReadSettings {
    QString file;   // as the operator knows it
    QString key;    // the entry that did not convert, "[Config] ComboBox_Type"
    QString reason; // the conversion error's message
};

enum class SettingsUse {
    Upload,
    OfflineFile
};

// True when the settings may be used as the window shows them: nothing was
// half read, or the operator says yes, which holds for the rest of the run.
bool confirmHalfReadSettings(MainForm &form, SettingsUse use);

} // namespace ld
