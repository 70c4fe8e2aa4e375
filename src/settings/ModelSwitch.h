#pragma once
class MainForm;

void ComboBox_TypeChange(MainForm &form);
void ComboBox_GLChange(MainForm &form);
void ComboBox_YSChange(MainForm &form);
