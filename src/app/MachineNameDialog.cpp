/*
 * Builds the naming form around one edit field that starts with the port's name. OK and Cancel end
 * the dialog as accepted or rejected, and machineName() reads the field whenever it is called.
 */
#include "app/MachineNameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld {

MachineNameDialog::MachineNameDialog(const QString &port, QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(port, this))
{
    setObjectName(QStringLiteral("machineNameDialog"));
    setWindowTitle(tr("机器名称"));
    auto *question = new QLabel(tr("第一次使用此连接（%1）。\n请为这台机器命名，账本按此名称记录：").arg(port), this);
    question->setObjectName(QStringLiteral("machineNameQuestion"));
    m_name->setObjectName(QStringLiteral("machineNameField"));
    m_name->setAccessibleName(tr("机器名称"));
    m_name->setMinimumWidth(240);
    m_name->selectAll();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Set through tr() here, the captions come from the window's own translation, not from Qt's.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(question);
    column->addWidget(m_name);
    column->addWidget(buttons);
    // This focus reason leaves the selection made above as it is.
    m_name->setFocus(Qt::OtherFocusReason);
}

QString MachineNameDialog::machineName() const
{
    // Inner spaces stay, and a field of spaces alone gives an empty string.
    return m_name->text().trimmed();
}

} // namespace ld
