#pragma once
// The shell's side of the core's effects: real message boxes, file dialogs,
// screen, process and serial port. Tests may intercept the interactive parts.
#include <functional>
#include <memory>
#include <QPointer>
#include <QWidget>

#include "runtime/LinkEffects.h"

namespace ld {

class FileLock;
class LinkAdapter;

struct ShellHooks {
    std::function<void(const MessageBoxRequest &)> message;
    std::function<bool(const MessageBoxRequest &)> confirm;
    std::function<std::optional<QString>(const FileDialogRequest &)> saveFileName;
    std::function<std::optional<QString>(const FileDialogRequest &)> openFileName;
    std::function<void(int)> exit;
};

class ShellEffects : public LinkEffects {
public:
    ShellEffects(LinkAdapter &link, ShellHooks hooks);
    ~ShellEffects() override;
    void setDialogParent(QWidget *parent) { m_parent = parent; }
    // Runs before any message box or file dialog opens: a handler may have
    // changed the state on its way there, and the window under the box must
    // show it (the window syncs its widgets here).
    void setBeforeModal(std::function<void()> beforeModal) { m_beforeModal = std::move(beforeModal); }

    void showMessage(const MessageBoxRequest &request) override;
    bool confirm(const MessageBoxRequest &request) override;
    std::optional<QString> askSaveFileName(const FileDialogRequest &request) override;
    std::optional<QString> askOpenFileName(const FileDialogRequest &request) override;
    void exitProcess(int status) override;
    // The window does not wait for a network port: it keeps painting and
    // taking the operator's clicks while the connection is made.
    bool startOpeningLink(const QString &portName) override;
    QRect screenArea() const override;
    QString workingDirectory() const override;
    QString executableDirectory() const override;
    QString userDataDirectory() const override;
    bool holdWorkingStateFile(const QString &path) override;
    // The system's port scan takes as long as building a third of the
    // window's widgets (bench/MainWindowBench's BM_PortEnumeration): while
    // postponed, start-up is answered with no port, and the window lists the
    // ports once it has appeared.
    void postponePortScan(bool postponed) { m_portScanPostponed = postponed; }
    QStringList availablePorts() override;

    // The status exitProcess asked for, if it ran: closing the last window
    // also quits the event loop, with 0, and that may come last.
    std::optional<int> exitStatus() const { return m_exitStatus; }

    // "All files (*.*)|*.*|ini files (*.ini)|*.ini" -> Qt's filter list.
    static QStringList qtFilters(const QString &nativeFilter);

protected:
    LinkAdapter &linkAdapter() override { return m_link; }
    const LinkAdapter &linkAdapter() const override { return m_link; }

private:
    void beforeModal() const;

    LinkAdapter &m_link;
    ShellHooks m_hooks;
    QPointer<QWidget> m_parent;
    std::function<void()> m_beforeModal;
    std::optional<int> m_exitStatus;
    bool m_portScanPostponed = false;
    std::unique_ptr<FileLock> m_workingStateLock;
};

} // namespace ld
