#pragma once

namespace ld {

class MainForm;

// The window's creation event: brings the window into its first usable state.
void startUp(MainForm &form);
// The window's close event.
void closeWindow(MainForm &form);

} // namespace ld
