#include "OfflineFile.h"
#include "../settings/MainForm.h"

void BitBtn1Click(MainForm &) {}
