/*
 * Drives a MainForm without widgets. Actions given to run() and events from the link both pass
 * through the runtime, which calls afterInput once they are handled. Start-up and document loads
 * act on the form directly instead, and each ends by putting the host's own port back, since the
 * settings just read may have set another. The form's effects are answered from the host's fields,
 * so a caller sets saveFileName or keepTraffic before the action that needs them and looks at
 * messages, traffic and exitStatus afterwards.
 */
#include "runtime/HeadlessHost.h"

#include <QCoreApplication>
#include <QDir>

#include "link/UploadExchange.h"
#include "settings/ModelSwitch.h"
#include "settings/StartUp.h"

namespace ld {

namespace {

// Start-up reads the working state, and nothing else, through the form's file
// store. With no file every setting takes its first-run default; with one
// content that content is the Config.ini read.
class StartUpFiles : public FileStore {
public:
    explicit StartUpFiles(std::optional<QByteArray> configIni = std::nullopt)
        : m_configIni(std::move(configIni))
    {
    }
    FileRead read(const QString &) override
    {
        // The path is ignored: every read gets the same answer. Empty content still counts as
        // Read; only nullopt gives Missing.
        return m_configIni ? FileRead{FileRead::Read, *m_configIni, {}} : FileRead{FileRead::Missing, {}, {}};
    }
    bool replace(const QString &, const QByteArray &, QString *error) override
    {
        if (error)
            *error = QStringLiteral("nothing is written during start-up");
        return false;
    }
    bool canWrite(const QString &) override { return true; }

private:
    std::optional<QByteArray> m_configIni;
};

} // namespace

HeadlessHost::HeadlessHost(const QString &port)
    : m_port(port)
{
    // The form is the last member, yet already constructed when this body runs. The hook looks
    // afterInput up at each call, so it may be set or replaced at any time after construction.
    m_runtime.attach(form, [this] {
        if (afterInput)
            afterInput();
    });
}

void HeadlessHost::start()
{
    StartUpFiles none;
    startWith(none);
}

DocumentStatus HeadlessHost::start(const QByteArray &configIni)
{
    StartUpFiles configFile(configIni);
    return startWith(configFile);
}

DocumentStatus HeadlessHost::startWith(FileStore &startUpFiles)
{
    FileStore *disk = form.files;
    // The store is a local variable of start(), so the form must have its own store back before
    // this returns, or it would keep a dangling pointer.
    form.files = &startUpFiles;
    const DocumentStatus status = startUp(form);
    form.files = disk;
    // The stored port, or the first-run default ("COM1"), is not the one the
    // host was made for.
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
    return status;
}

DocumentStatus HeadlessHost::load(const QString &path)
{
    // The port is put back whatever the status says. A host made without a port keeps the one the
    // document leaves in the list.
    const DocumentStatus status = readSettingsDocument(form, path, FullScope);
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
    return status;
}

DocumentStatus HeadlessHost::load(const ProfileFile &document)
{
    const DocumentStatus status = applySettingsDocument(form, document, FullScope);
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
    return status;
}

bool HeadlessHost::selectModel(const QString &name)
{
    // An unknown name returns before the form is touched. The change is made outside run(), which
    // is why an error reaches the caller instead of ending as a message.
    const std::optional<Model> model = modelNamed(name);
    if (!model)
        return false;
    form.modelList.select(int(*model));
    applyModel(form);
    return true;
}

void HeadlessHost::run(void (*handler)(MainForm &))
{
    // Supplies the form to a plain handler function, so that click() and probeNow() take the same
    // path as a link event.
    m_runtime.run([this, handler] { handler(form); });
}

void HeadlessHost::click()
{
    run(startUpload);
}

void HeadlessHost::probeNow()
{
    run(probeTick);
}

void HeadlessHost::showMessage(const MessageBoxRequest &request)
{
    // Stored first, so that onMessage already finds the request as the last entry of messages.
    messages << request;
    if (onMessage)
        onMessage(request);
}

std::optional<QString> HeadlessHost::askSaveFileName(const FileDialogRequest &)
{
    return saveFileName;
}

std::optional<QString> HeadlessHost::askOpenFileName(const FileDialogRequest &)
{
    return std::nullopt;
}

void HeadlessHost::exitProcess(int status)
{
    // The process goes on after this: the link is closed and the status kept, and the owner has to
    // look at exitStatus to act on it.
    link().close();
    exitStatus = status;
}

QString HeadlessHost::workingDirectory() const
{
    return QDir::currentPath();
}

QString HeadlessHost::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

QStringList HeadlessHost::availablePorts()
{
    // A named port is listed without asking the system, so it appears even when it is absent or is
    // a network name.
    return m_port.isEmpty() ? LinkEffects::availablePorts() : QStringList{m_port};
}

bool HeadlessHost::writeLink(const QByteArray &bytes)
{
    const bool ok = LinkEffects::writeLink(bytes);
    // A failed write leaves no entry, and the time is taken after the write has returned.
    if (ok && keepTraffic)
        traffic << Traffic{nowNs(), true, bytes};
    return ok;
}

QByteArray HeadlessHost::readLink(int maxBytes)
{
    const QByteArray bytes = LinkEffects::readLink(maxBytes);
    // An empty read leaves no entry. The time is that of the read, which for gathered text is
    // later than the arrival.
    if (!bytes.isEmpty() && keepTraffic)
        traffic << Traffic{nowNs(), false, bytes};
    return bytes;
}

std::optional<Model> modelNamed(const QString &name)
{
    for (int i = 0; i < ModelCount; ++i) {
        const QString &entry = modelTable()[i].name;
        // The part before the first bracket, so an entry of the form LD-CP01(...) also answers to
        // ld-cp01. An entry without a bracket gives its whole name, and the first match in table
        // order wins.
        const QString shortName = entry.section(u'(', 0, 0);
        if (name.compare(entry, Qt::CaseInsensitive) == 0 || name.compare(shortName, Qt::CaseInsensitive) == 0)
            return modelTable()[i].model;
    }
    return std::nullopt;
}

QStringList modelNames()
{
    QStringList names;
    for (int i = 0; i < ModelCount; ++i)
        names << modelTable()[i].name;
    return names;
}

} // namespace ld
