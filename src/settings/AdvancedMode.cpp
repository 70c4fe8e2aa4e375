/*
 * Moves the form between basic and advanced mode by changing its state: panel visibility, window
 * width, button caption and the advancedMode flag. The button leads to toggleAdvancedMode, which
 * in basic mode just reveals the password row; submitAdvancedPassword then does the real switch
 * once the password matches. changeAdvancedPassword works in advanced mode alone and reports its
 * outcome through a message box.
 */
#include "settings/AdvancedMode.h"

#include <QCoreApplication>
#include "form/MainForm.h"
#include "form/SharedTexts.h"

namespace ld {

namespace {

void showPasswordRow(MainForm &form, bool shown)
{
    form.passwordLabel.visible = shown;
    form.passwordField.visible = shown;
    form.passwordButton.visible = shown;
}

void inform(MainForm &form, const QString &text, MessageIcon icon)
{
    form.fx.showMessage({text, SharedTexts::informationCaption(), icon, false});
}

} // namespace

void enterBasicMode(MainForm &form)
{
    showPasswordRow(form, false);
    form.speedPanel.visible = false;
    form.remoteKeyPanel.visible = false;
    form.window.setWidth(BasicWindowWidth);
    form.advancedButton.caption = SharedTexts::advancedButton(false);
    form.advancedMode = false;
}

bool isAdvancedMode(const MainForm &form)
{
    return form.advancedMode;
}

void toggleAdvancedMode(MainForm &form)
{
    // advancedMode stays false here, so pressing the button again before a match shows the same
    // row again and does not hide it.
    if (!form.advancedMode) {
        showPasswordRow(form, true);
        return;
    }
    showPasswordRow(form, false);
    form.speedPanel.visible = false;
    form.remoteKeyPanel.visible = false;
    form.window.setWidth(BasicWindowWidth);
    form.advancedButton.caption = SharedTexts::advancedButton(false);
    form.advancedMode = false;
}

void submitAdvancedPassword(MainForm &form)
{
    // Match is the one result that gets past this switch; the others return with panels, width and
    // flag untouched.
    switch (form.advancedPassword.check(form.passwordField.text)) {
    case PasswordStore::CheckResult::Mismatch:
        // Said where the operator looks, beside the field; not counted, and
        // the typed text stays to be corrected.
        // It goes when the right password comes, and the line shows again
        // what it showed before.
        showStatusNote(form,
                       {StatusNote::Reason::WrongPassword,
                        QCoreApplication::translate("ld::AdvancedMode", "密码错误，请重新输入"),
                        form.statusLine.caption});
        return;
    case PasswordStore::CheckResult::Unreadable:
        form.showError(form.advancedPassword.errorString());
        return;
    case PasswordStore::CheckResult::Match:
        break;
    }
    form.speedPanel.visible = true;
    form.remoteKeyPanel.visible = true;
    // A known model without remote keys hides the panel again; with no model selected it stays
    // shown.
    if (const auto model = form.model(); model && !modelInfo(*model).remoteKeyPanel)
        form.remoteKeyPanel.visible = false;
    form.window.setWidth(AdvancedWindowWidth);
    showPasswordRow(form, false);
    form.advancedButton.caption = SharedTexts::advancedButton(true);
    form.advancedMode = true;
}

void changeAdvancedPassword(MainForm &form, const QString &newPassword, const QString &repeated)
{
    // Outside advanced mode the request is dropped without a message.
    if (!isAdvancedMode(form))
        return;
    if (newPassword.isEmpty()) {
        inform(form, QCoreApplication::translate("ld::AdvancedMode", "新密码不能为空，密码未修改。"),
               MessageIcon::Error);
        return;
    }
    if (newPassword != repeated) {
        inform(form, QCoreApplication::translate("ld::AdvancedMode", "两次输入的新密码不一致，密码未修改。"),
               MessageIcon::Error);
        return;
    }
    // When the store fails, its own reason comes first in the box, followed by the line saying the
    // password was not changed.
    if (!form.advancedPassword.change(newPassword)) {
        inform(form,
               form.advancedPassword.errorString() + QCoreApplication::translate("ld::AdvancedMode", "\n密码未修改。"),
               MessageIcon::Error);
        return;
    }
    inform(form, QCoreApplication::translate("ld::AdvancedMode", "高级设置密码已修改。"), MessageIcon::Information);
}

} // namespace ld
