#pragma once
#include <QString>
class MainForm;

void BitBtn14Click(MainForm &form); // "查询实时数据"
void BitBtn17Click(MainForm &form); // port toggle
void BitBtn15Click(MainForm &form); // "下载数据"
void CheckBox7Click(MainForm &form);
void Timer3Timer(MainForm &form);
void BitBtn16Click(MainForm &form); // "关闭"

// The column header "下载数据" writes above the controller's statistics.
const QString &DownloadHeader();
