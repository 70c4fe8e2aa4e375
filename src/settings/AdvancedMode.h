#pragma once
class MainForm;
class QString;

void EnterBasicMode(MainForm &form);
void Button1Click(MainForm &form); // "高级设置" / "退出高级设置"
void Button2Click(MainForm &form); // "进入"
bool isAdvancedMode(const MainForm &form);
// The operator's change of the advanced-settings password, offered only in
// advanced mode; the outcome is shown in a message box.
void ChangeAdvancedPassword(MainForm &form, const QString &newPassword, const QString &repeated);
