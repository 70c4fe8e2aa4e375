#pragma once
class MainForm;

void BitBtn3Click(MainForm &form);  // "保存设置"
void BitBtn4Click(MainForm &form);  // "调取设置"
void BitBtn20Click(MainForm &form); // "保存设置文件"
void BitBtn19Click(MainForm &form); // "打开设置文件"
