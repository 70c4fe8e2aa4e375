#pragma once
class MainForm;

void BitBtn1Click(MainForm &form); // "保存脱机设置文件"
