#pragma once
class MainForm;

// The window's creation event: brings the window into its first usable state.
void FormCreate(MainForm &form);
// The window's close event.
void FormClose(MainForm &form);
