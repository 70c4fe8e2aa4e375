#include "PrizeGridEditing.h"
#include "../settings/MainForm.h"

void StringGrid1Click(MainForm &form) { ++form.StringGrid1.repaints; }
void StringGrid1MouseUp(MainForm &, MouseButton, int, int, const QRect &) {}
void HYEditKeyUp(MainForm &) {}
void HYEditMouseLeave(MainForm &) {}
