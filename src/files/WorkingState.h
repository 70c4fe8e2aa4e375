#pragma once
class MainForm;

void LoadWorkingState(MainForm &form);
void SaveWorkingState(MainForm &form);
