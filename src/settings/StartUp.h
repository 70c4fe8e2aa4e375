#pragma once
#include "files/SettingsDocument.h"

namespace ld {

class MainForm;

// The window's creation event: brings the window into its first usable state.
// Returns how Config.ini was read (Done also when a step before the read
// failed; that failure, like every other, has been shown).
DocumentStatus startUp(MainForm &form);
// The window's close event.
void closeWindow(MainForm &form);

} // namespace ld
