#include "settings/HelpButtons.h"
#include "form/MainForm.h"

namespace {

// The shell brings the window up (or keeps it up) and swaps to this picture.
void showHelpPicture(MainForm &form, int picture)
{
    form.Form2.visible = true;
    form.Form2.picture = picture;
}

} // namespace

void BitBtn9Click(MainForm &form)
{
    showHelpPicture(form, 1);
}

void BitBtn8Click(MainForm &form)
{
    showHelpPicture(form, 2);
}

void BitBtn10Click(MainForm &form)
{
    showHelpPicture(form, 3);
}
