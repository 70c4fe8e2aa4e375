#include "SpeedPresets.h"
#include "MainForm.h"

void BitBtn13Click(MainForm &) {}
void BitBtn11Click(MainForm &) {}
void BitBtn12Click(MainForm &) {}
