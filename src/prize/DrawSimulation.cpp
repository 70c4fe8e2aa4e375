#include "DrawSimulation.h"
#include "../settings/MainForm.h"

int NextSimLane(MainForm &, int) { return 1; }
void BitBtn5Click(MainForm &) {}
void BitBtn6Click(MainForm &) {}
