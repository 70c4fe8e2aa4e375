#pragma once

namespace ld {

class MainForm;

// Save and load a settings document of the operator's choosing. The saves force
// the ".ini" extension and the file holds only what they write; the loads take
// the file as chosen and repaint the prize grid whatever happens.
void saveSettings(MainForm &form);       // "保存设置", ordinary models, without the ticket rows
void loadSettings(MainForm &form);       // "调取设置", ordinary models, without the ticket rows
void saveTicketSettings(MainForm &form); // "保存设置文件", ticket models, everything
void loadTicketSettings(MainForm &form); // "打开设置文件", ticket models, everything
// Everything, into a file the operator names, whatever the model; a failed
// write is shown.
enum class SaveOutcome {
    Saved,
    Cancelled,
    Failed
};
SaveOutcome saveWholeDocument(MainForm &form);

} // namespace ld
