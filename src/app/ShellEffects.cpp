#include "app/ShellEffects.h"
#include "runtime/FileLock.h"
#include "runtime/LinkAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

namespace ld {

ShellEffects::ShellEffects(LinkAdapter &link, ShellHooks hooks)
    : m_link(link)
    , m_hooks(std::move(hooks))
{
}

ShellEffects::~ShellEffects() = default;

void ShellEffects::beforeModal() const
{
    if (m_beforeModal)
        m_beforeModal();
}

namespace {

// QDialog::exec() returns at once, the box unseen, once the application has
// been told to quit: a close that comes with the quit (the session ending,
// a quit from the desktop) or after exitProcess would end without a word.
// Events are taken here until the box is answered, whatever the loops do.
int runModal(QDialog &box)
{
    std::optional<int> answer;
    QObject::connect(&box, &QDialog::finished, &box, [&answer](int result) { answer = result; });
    if (box.windowModality() == Qt::NonModal)
        box.setWindowModality(Qt::ApplicationModal); // as exec() makes it
    box.show();
    while (!answer && box.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return answer.value_or(box.result());
}

} // namespace

void ShellEffects::showMessage(const MessageBoxRequest &request)
{
    beforeModal();
    if (m_hooks.message) {
        m_hooks.message(request);
        return;
    }
    QMessageBox box(m_parent);
    box.setText(request.text);
    box.setWindowTitle(request.caption);
    box.setIcon(request.icon == MessageIcon::Information ? QMessageBox::Information
                    : request.icon == MessageIcon::Error ? QMessageBox::Critical
                                                         : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    if (request.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    runModal(box);
}

bool ShellEffects::confirm(const MessageBoxRequest &request)
{
    beforeModal();
    if (m_hooks.confirm)
        return m_hooks.confirm(request);
    QMessageBox box(QMessageBox::Question, request.caption, request.text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::No);
    runModal(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QStringList ShellEffects::qtFilters(const QString &nativeFilter)
{
    const QStringList parts = nativeFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses of the description.
        const QString &description = parts.at(i);
        const QString &pattern = parts.at(i + 1);
        filters << (description.contains(u'(') ? description.left(description.indexOf(u'(')).trimmed() : description)
                + QStringLiteral(" (") + QString(pattern).replace(u';', u' ') + u')';
    }
    return filters;
}

namespace {

std::optional<QString> runDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplace);
    const QStringList filters = ShellEffects::qtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    // A folder that does not exist leaves the dialog where it was.
    if (QDir(request.initialFolder).exists())
        dialog.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> ShellEffects::askSaveFileName(const FileDialogRequest &request)
{
    beforeModal();
    if (m_hooks.saveFileName)
        return m_hooks.saveFileName(request);
    return runDialog(m_parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> ShellEffects::askOpenFileName(const FileDialogRequest &request)
{
    beforeModal();
    if (m_hooks.openFileName)
        return m_hooks.openFileName(request);
    return runDialog(m_parent, request, QFileDialog::AcceptOpen);
}

bool ShellEffects::startOpeningLink(const QString &portName)
{
    return linkAdapter().startOpening(portName);
}

void ShellEffects::exitProcess(int status)
{
    if (m_hooks.exit) {
        m_hooks.exit(status);
        return;
    }
    // Leaves the event loop rather than the process, so that main() returns
    // the status and the window, and with it the serial port's owner, is
    // destroyed on the way out.
    m_exitStatus = status;
    QCoreApplication::exit(status);
}

QRect ShellEffects::screenArea() const
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {0, 0, 1024, 768};
}

QString ShellEffects::workingDirectory() const
{
    return QDir::currentPath();
}

QString ShellEffects::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

// %LOCALAPPDATA%\LampDrawConfig on Windows, ~/.local/share/LampDrawConfig on Linux.
QString ShellEffects::userDataDirectory() const
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/LampDrawConfig");
    return QDir().mkpath(folder) ? folder : QString();
}

// A folder that takes no lock file takes no Config.ini either: the file is
// then another one, and the window works as before.
bool ShellEffects::holdWorkingStateFile(const QString &path)
{
    auto lock = std::make_unique<FileLock>(path);
    if (lock->take() == FileLock::HeldElsewhere)
        return false;
    m_workingStateLock = std::move(lock);
    return true;
}

QStringList ShellEffects::availablePorts()
{
    if (m_portScanPostponed)
        return {};
    return LinkEffects::availablePorts();
}

} // namespace ld
