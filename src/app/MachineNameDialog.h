#pragma once
// Asks the operator to name the machine behind a connection the ledger does
// not know yet. The port's name stands in the field, selected, so that one
// Enter takes it and typing replaces it.
#include <QDialog>

class QLineEdit;

namespace ld {

class MachineNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit MachineNameDialog(const QString &port, QWidget *parent = nullptr);
    // The name as typed, without the spaces around it.
    QString machineName() const;

private:
    QLineEdit *m_name;
};

} // namespace ld
