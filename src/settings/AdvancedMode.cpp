#include "AdvancedMode.h"
#include "MainForm.h"

void EnterBasicMode(MainForm &form)
{
    form.Label33.visible = false;
    form.Edit1.visible = false;
    form.Button2.visible = false;
    form.Speed_setting.visible = false;
    form.GroupBox1.visible = false;
    form.window.setWidth(680);
    form.Button1.caption = QStringLiteral("高级设置");
}

void Button1Click(MainForm &) {}
void Button2Click(MainForm &) {}
