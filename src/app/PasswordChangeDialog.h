#pragma once
// Asks for a new advanced-settings password twice; the core checks and stores it.
#include <QDialog>

class QLineEdit;

namespace ld {

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeDialog(QWidget *parent = nullptr);
    QString newPassword() const;
    QString repeated() const;

private:
    QLineEdit *m_new;
    QLineEdit *m_repeated;
};

} // namespace ld
