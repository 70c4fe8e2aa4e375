#pragma once
class MainForm;

void RefreshPortList(MainForm &form);
void BitBtn2Click(MainForm &form);
bool OpenLink(MainForm &form);
void CloseLink(MainForm &form);
