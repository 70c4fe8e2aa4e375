/*
 * Drives a MainForm without widgets. start() fills it with first-run defaults, load() and
 * selectModel() then change it as an operator would, and the Effects overrides answer the form
 * from stored values or hand its link calls to the runtime's adapter. start() belongs before
 * load(), because start-up would put defaults over what a document had set. The port of the
 * command line is put back after each step that may have filled the port box.
 */
#include "cli/HeadlessForm.h"

#include <cstdlib>
#include <QCoreApplication>
#include <QDir>

#include "settings/ModelSwitch.h"
#include "settings/StartUp.h"

namespace {

// Start-up reads the working state through the form's file store; this one
// has no files, so every setting takes its first-run default.
class NoFiles : public FileStore {
public:
    // Reporting the file as missing, not as an error, is what makes start-up take the first-run
    // path.
    FileRead read(const QString &) override { return {FileRead::Missing, {}, {}}; }
    bool replace(const QString &, const QByteArray &, QString *error) override
    {
        if (error)
            *error = QStringLiteral("nothing is written during start-up");
        return false;
    }
};

} // namespace

// The form is attached in the body, when every member has been constructed. The callback looks at
// afterInput at each call, so a command may set or replace it long after construction.
HeadlessForm::HeadlessForm(const QString &port)
    : m_port(port)
{
    m_runtime.attach(form, [this] {
        if (afterInput)
            afterInput();
    });
}

void HeadlessForm::start()
{
    NoFiles none;
    FileStore *disk = form.files;
    form.files = &none;
    startUp(form);
    form.files = disk;
    // The first-run default port ("COM1") is not the one the command line names.
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
}

// The port box is restored whatever the status, so a refused document leaves the command line's
// port in it too. Without such a port, the box keeps what the reading left there.
DocumentStatus HeadlessForm::load(const QString &path)
{
    const DocumentStatus status = readSettingsDocument(form, path, FullScope);
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
    return status;
}

DocumentStatus HeadlessForm::load(const ProfileFile &document)
{
    const DocumentStatus status = applySettingsDocument(form, document, FullScope);
    if (!m_port.isEmpty())
        form.portList.setText(m_port);
    return status;
}

std::optional<Model> modelNamed(const QString &name)
{
    for (int i = 0; i < ModelCount; ++i) {
        const QString &entry = modelTable()[i].name;
        // An entry without a bracket is its own short name, as section() then returns the whole
        // text. "ld-cp01" matches an entry that begins "LD-CP01("; the first match in table order
        // wins.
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

bool HeadlessForm::selectModel(const QString &name)
{
    const std::optional<Model> model = modelNamed(name);
    if (!model)
        return false;
    // The enum value serves as the list index, so the model list must keep the enum's order. The
    // selection comes first because applyModel() is given nothing but the form.
    form.modelList.select(int(*model));
    applyModel(form);
    return true;
}

void HeadlessForm::showMessage(const MessageBoxRequest &request)
{
    messages << request;
    if (onMessage)
        onMessage(request);
}

std::optional<QString> HeadlessForm::askSaveFileName(const FileDialogRequest &)
{
    return saveFileName;
}

std::optional<QString> HeadlessForm::askOpenFileName(const FileDialogRequest &)
{
    return std::nullopt;
}

void HeadlessForm::exitProcess(int status)
{
    // std::exit() does not destroy the caller's local objects, so the port is closed explicitly
    // first.
    m_runtime.adapter().close();
    std::exit(status);
}

QString HeadlessForm::workingDirectory() const
{
    return QDir::currentPath();
}

QString HeadlessForm::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

QStringList HeadlessForm::availablePorts()
{
    return m_port.isEmpty() ? QStringList() : QStringList{m_port};
}

bool HeadlessForm::openLink(const QString &portName)
{
    return m_runtime.adapter().open(portName);
}

void HeadlessForm::closeLink()
{
    m_runtime.adapter().close();
}

bool HeadlessForm::isLinkOpen() const
{
    return m_runtime.adapter().isOpen();
}

bool HeadlessForm::writeLink(const QByteArray &bytes)
{
    return m_runtime.adapter().write(bytes);
}

QByteArray HeadlessForm::readLink(int maxBytes)
{
    // The first reply is kept as two upper-case hex digits: byte 0x0A gives "0A". A chunk that
    // starts with a zero byte is passed on but not recorded, and a later reply does not replace
    // the first.
    const QByteArray bytes = m_runtime.adapter().read(maxBytes);
    // Read before the reply is handled, so the phase is still the one it answers.
    if (firstProbeReply.isEmpty() && form.upload.phase == UploadPhase::Probing && !bytes.isEmpty()
        && bytes.front() != '\0')
        firstProbeReply = QStringLiteral("%1").arg(quint8(bytes.front()), 2, 16, QChar(u'0')).toUpper();
    return bytes;
}
