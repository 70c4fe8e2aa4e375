#pragma once
#include <QString>

namespace ld {

class MainForm;

void openMonitorPanel(MainForm &form);  // "查询实时数据"
void togglePort(MainForm &form);        // port toggle
void requestStatistics(MainForm &form); // "下载数据"
void autoDownloadToggled(MainForm &form);
void autoDownloadTick(MainForm &form);
void closeMonitorPanel(MainForm &form); // "关闭"

// The column header "下载数据" writes above the controller's statistics.
const QString &DownloadHeader();

} // namespace ld
