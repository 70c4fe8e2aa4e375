#pragma once

namespace ld {

class MainForm;

// "Config.ini" in the start-up directory: read once during start-up (a missing
// file gives every setting its default, without a message) and written into at
// close (its other sections and keys stay). A failed write at close is shown and
// ends the program with status -1.
void loadWorkingState(MainForm &form);
void saveWorkingState(MainForm &form);

} // namespace ld
