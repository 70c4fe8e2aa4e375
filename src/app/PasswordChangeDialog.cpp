/*
 * Builds a dialog with two masked entries and hands back both texts as typed. It doesn't compare
 * them: OK accepts empty or differing entries too, so the caller has to check. MainWindow reads
 * both after exec() returns Accepted and passes them to changeAdvancedPassword().
 */
#include "app/PasswordChangeDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ld {

PasswordChangeDialog::PasswordChangeDialog(QWidget *parent)
    : QDialog(parent)
    , m_new(new QLineEdit(this))
    , m_repeated(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PasswordChangeDialog"));
    setWindowTitle(tr("修改高级设置密码"));
    for (QLineEdit *edit : {m_new, m_repeated}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMinimumWidth(180);
    }
    m_new->setObjectName(QStringLiteral("NewPassword"));
    m_new->setAccessibleName(tr("新密码"));
    m_repeated->setObjectName(QStringLiteral("RepeatedPassword"));
    m_repeated->setAccessibleName(tr("再次输入新密码"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Set explicitly, so that the captions come from this program's translations and not from Qt's
    // own.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Constructed on the dialog, the layout becomes the dialog's own and is deleted with it.
    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(tr("密码只以加密摘要保存在本机。"), this));
    form->addRow(tr("新密码："), m_new);
    form->addRow(tr("再次输入："), m_repeated);
    form->addRow(buttons);
}

// Untrimmed: spaces at either end count as part of the password.
QString PasswordChangeDialog::newPassword() const
{
    return m_new->text();
}

QString PasswordChangeDialog::repeated() const
{
    return m_repeated->text();
}

} // namespace ld
