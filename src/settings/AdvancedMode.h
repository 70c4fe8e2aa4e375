#pragma once
class MainForm;

void EnterBasicMode(MainForm &form);
void Button1Click(MainForm &form);
void Button2Click(MainForm &form);
