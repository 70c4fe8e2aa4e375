#pragma once
class MainForm;

void BitBtn13Click(MainForm &form); // "慢速"
void BitBtn11Click(MainForm &form); // "恢复默认"
void BitBtn12Click(MainForm &form); // "快速"
