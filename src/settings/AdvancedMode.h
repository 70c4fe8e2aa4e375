#pragma once
class QString;

namespace ld {

class MainForm;

void enterBasicMode(MainForm &form);
void toggleAdvancedMode(MainForm &form);     // the advanced settings button
void submitAdvancedPassword(MainForm &form); // "进入"
bool isAdvancedMode(const MainForm &form);
// The operator's change of the advanced-settings password, offered only in
// advanced mode; the outcome is shown in a message box.
void changeAdvancedPassword(MainForm &form, const QString &newPassword, const QString &repeated);

} // namespace ld
