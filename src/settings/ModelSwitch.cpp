#include "ModelSwitch.h"
#include "MainForm.h"
#include "../prize/LaneCount.h"

void ComboBox_TypeChange(MainForm &form)
{
    ComboBox_NumChange(form);
}

void ComboBox_GLChange(MainForm &) {}
void ComboBox_YSChange(MainForm &) {}
