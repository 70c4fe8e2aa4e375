#pragma once
class MainForm;

void applyModel(MainForm &form);
void applyWinProbability(MainForm &form);
void applyWinStyle(MainForm &form);
