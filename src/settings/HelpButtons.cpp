#include "HelpButtons.h"
#include "MainForm.h"

void BitBtn9Click(MainForm &) {}
void BitBtn8Click(MainForm &) {}
void BitBtn10Click(MainForm &) {}
