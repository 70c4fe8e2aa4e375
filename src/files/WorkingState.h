#pragma once
#include "files/SettingsDocument.h"

namespace ld {

class MainForm;

// "Config.ini" in the start-up directory, or in the per-user folder when the
// start-up directory takes no file (the status line then names it): read once
// during start-up (a missing file gives every setting its default, without a
// message) and written into at close (its other sections and keys stay). A
// failed write at close is shown and ends the program with status -1; the
// settings of that run then go to the per-user folder, or, where they cannot,
// the operator is offered to save them to another file first. The load
// returns how the file was read: a file that could not be read or was too large
// has given every setting its default by then.
DocumentStatus loadWorkingState(MainForm &form);
void saveWorkingState(MainForm &form);

} // namespace ld
