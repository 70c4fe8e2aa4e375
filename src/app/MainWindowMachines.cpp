// The main window's machines: a connection is known to the ledger by the
// machine it stands for. The first time the window uses a connection the
// ledger does not know, it asks for the machine's name; the exchange goes on
// meanwhile, and what it records waits for the answer, so that it is kept
// under the name given. The port chooser's machine shows beside it.
#include "app/MachineNameDialog.h"
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"

#include <QFontMetrics>
#include <QLabel>

#include "ledger/LedgerKeeper.h"
#include "link/PortControl.h"

namespace ld {

namespace {

QString machineKey(const Connection &connection)
{
    return (connection.bySerialNumber() ? QStringLiteral("serial:") : QStringLiteral("port:")) + connection.identity();
}

} // namespace

// After every operator action: a port held open is a connection in use, and
// the port chooser's machine shows beside it.
void MainWindow::followConnection()
{
    showMachineOfPort();
    if (!m_form->fx.isLinkOpen())
        return;
    if (const auto port = portToOpen(m_form->portList.text, hostPortNaming()))
        checkMachine(connectionOf(*port));
}

void MainWindow::checkMachine(const Connection &connection)
{
    const QString key = machineKey(connection);
    if (m_machineNames.contains(key) || m_machineQuestions.contains(key))
        return;
    m_machineQuestions.insert(key);
    m_ledger->findMachine(connection, [this, connection, key](bool ledgerOpen, const auto &machine) {
        // Without a ledger there is nothing to name.
        if (ledgerOpen && !machine)
            return askMachineName(connection);
        if (machine)
            m_machineNames.insert(key, machine->name);
        machineSettled(key);
    });
}

void MainWindow::askMachineName(const Connection &connection)
{
    auto *dialog = new MachineNameDialog(connection.port, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, dialog, connection](int result) {
        // Cancelled, or left empty: the machine keeps the port's name.
        nameMachine(connection, result == QDialog::Accepted ? dialog->machineName() : QString());
    });
    dialog->open();
}

void MainWindow::nameMachine(const Connection &connection, const QString &name)
{
    const QString key = machineKey(connection);
    m_machineNames.insert(key, name.isEmpty() ? connection.port : name);
    m_ledger->nameMachine(connection, name, [this, key](const std::optional<QString> &named) {
        // The ledger may have made the name unique.
        if (named)
            m_machineNames.insert(key, *named);
        showMachineOfPort(true);
        if (m_statistics)
            m_statistics->listMachines();
    });
    // Queued after the name, the records go in under it.
    machineSettled(key);
    showMachineOfPort(true);
}

void MainWindow::machineSettled(const QString &key)
{
    m_machineQuestions.remove(key);
    for (const auto &record : m_heldRecords.take(key))
        record();
}

void MainWindow::keepRecord(const Connection &connection, std::function<void()> record)
{
    const QString key = machineKey(connection);
    if (m_machineNames.contains(key))
        return record();
    m_heldRecords[key].append(std::move(record));
    checkMachine(connection);
}

void MainWindow::settleOpenQuestions()
{
    for (MachineNameDialog *dialog : findChildren<MachineNameDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

void MainWindow::showMachineOfPort(bool again)
{
    const QString port = portToOpen(m_form->portList.text, hostPortNaming()).value_or(QString());
    if (!again && port == m_machineLabelPort)
        return;
    m_machineLabelPort = port;
    const auto show = [this](const QString &name) {
        const QString text = name.isEmpty() ? QString() : tr("机器：%1").arg(name);
        m_machineLabel->setText(
            m_machineLabel->fontMetrics().elidedText(text, Qt::ElideRight, m_machineLabel->width()));
        m_machineLabel->setToolTip(text);
        m_machineLabel->setAccessibleName(text);
    };
    if (port.isEmpty())
        return show({});
    const Connection connection = connectionOf(port);
    const QString key = machineKey(connection);
    if (const auto known = m_machineNames.constFind(key); known != m_machineNames.cend())
        return show(*known);
    show({});
    m_ledger->findMachine(connection, [this, show, key, port](bool, const std::optional<LedgerMachine> &machine) {
        if (machine)
            m_machineNames.insert(key, machine->name);
        if (port == m_machineLabelPort)
            show(machine ? machine->name : QString());
    });
}

} // namespace ld
