#include "settings/HelpButtons.h"
#include "form/MainForm.h"

namespace ld {

namespace {

// The shell brings the window up (or keeps it up) and swaps to this picture.
void showHelpPicture(MainForm &form, int picture)
{
    form.helpWindow.visible = true;
    form.helpWindow.picture = picture;
}

} // namespace

void showGeneralSettingsHelp(MainForm &form)
{
    showHelpPicture(form, 1);
}

void showPrizeTableHelp(MainForm &form)
{
    showHelpPicture(form, 2);
}

void showSpeedHelp(MainForm &form)
{
    showHelpPicture(form, 3);
}

} // namespace ld
