#include "WorkingState.h"
#include "../settings/MainForm.h"

void LoadWorkingState(MainForm &form)
{
    form.StartupDirectory = form.fx.workingDirectory();
}

void SaveWorkingState(MainForm &) {}
