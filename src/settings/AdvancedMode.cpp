#include "settings/AdvancedMode.h"
#include "form/MainForm.h"

namespace {

const QString BasicCaption = QStringLiteral("高级设置");
const QString AdvancedCaption = QStringLiteral("退出高级设置");

void showPasswordRow(MainForm &form, bool shown)
{
    form.Label33.visible = shown;
    form.Edit1.visible = shown;
    form.Button2.visible = shown;
}

void inform(MainForm &form, const QString &text, MessageIcon icon)
{
    form.fx.showMessage({text, QStringLiteral("信息提示!"), icon, false});
}

} // namespace

void EnterBasicMode(MainForm &form)
{
    showPasswordRow(form, false);
    form.Speed_setting.visible = false;
    form.GroupBox1.visible = false;
    form.window.setWidth(BasicWindowWidth);
    form.Button1.caption = BasicCaption;
    form.AdvancedMode = false;
}

bool isAdvancedMode(const MainForm &form)
{
    return form.AdvancedMode;
}

void Button1Click(MainForm &form)
{
    if (!form.AdvancedMode) {
        showPasswordRow(form, true);
        return;
    }
    showPasswordRow(form, false);
    form.Speed_setting.visible = false;
    form.GroupBox1.visible = false;
    form.window.setWidth(BasicWindowWidth);
    form.Button1.caption = BasicCaption;
    form.AdvancedMode = false;
}

void Button2Click(MainForm &form)
{
    switch (form.AdvancedPassword.check(form.Edit1.text)) {
    case PasswordStore::Check::Mismatch:
        return; // a wrong password shows nothing and is not counted
    case PasswordStore::Check::Unreadable:
        form.showError(form.AdvancedPassword.errorString());
        return;
    case PasswordStore::Check::Match:
        break;
    }
    form.Speed_setting.visible = true;
    form.GroupBox1.visible = true;
    if (const auto model = form.model(); model && !modelInfo(*model).remoteKeyPanel)
        form.GroupBox1.visible = false;
    form.window.setWidth(AdvancedWindowWidth);
    showPasswordRow(form, false);
    form.Button1.caption = AdvancedCaption;
    form.AdvancedMode = true;
}

void ChangeAdvancedPassword(MainForm &form, const QString &newPassword, const QString &repeated)
{
    if (!isAdvancedMode(form))
        return;
    if (newPassword.isEmpty()) {
        inform(form, QStringLiteral("新密码不能为空，密码未修改。"), MessageIcon::Error);
        return;
    }
    if (newPassword != repeated) {
        inform(form, QStringLiteral("两次输入的新密码不一致，密码未修改。"), MessageIcon::Error);
        return;
    }
    if (!form.AdvancedPassword.change(newPassword)) {
        inform(form, form.AdvancedPassword.errorString() + QStringLiteral("\n密码未修改。"), MessageIcon::Error);
        return;
    }
    inform(form, QStringLiteral("高级设置密码已修改。"), MessageIcon::Information);
}
