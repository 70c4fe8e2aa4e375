#include "MonitoringPanel.h"
#include "../settings/MainForm.h"

void BitBtn14Click(MainForm &) {}
void BitBtn17Click(MainForm &) {}
void BitBtn15Click(MainForm &) {}
void CheckBox7Click(MainForm &) {}
void Timer3Timer(MainForm &) {}
void BitBtn16Click(MainForm &) {}
