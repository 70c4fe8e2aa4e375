#include "SettingsCommands.h"
#include "../settings/MainForm.h"

void BitBtn3Click(MainForm &) {}
void BitBtn4Click(MainForm &) {}
void BitBtn20Click(MainForm &) {}
void BitBtn19Click(MainForm &) {}
