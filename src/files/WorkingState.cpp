#include "files/WorkingState.h"

#include <QCoreApplication>
#include <QDateTime>

#include "files/FileMessages.h"
#include "files/ProfileFile.h"
#include "files/SettingsCommands.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"

#include <QDir>

namespace ld {

namespace {

const QString FileName = QStringLiteral("/Config.ini");

// Always the file chosen at start-up: the file dialogs may move the working
// directory while the program runs. Should start-up have stopped before the
// load, the working directory of the moment stands in, never the file system root.
QString workingStatePath(const MainForm &form)
{
    if (!form.workingStateFile.isEmpty())
        return form.workingStateFile;
    const QString folder = form.startupDirectory.isEmpty() ? form.fx.workingDirectory() : form.startupDirectory;
    return folder + FileName;
}

// The start-up directory keeps the file wherever the close can write it, as
// existing setups expect. A folder that takes nothing (Program Files, a
// read-only share) would lose every change at close: the per-user folder
// holds it then.
QString chooseWorkingStateFile(MainForm &form)
{
    const QString inStartupDirectory = form.startupDirectory + FileName;
    if (!form.workingStateInUserFolder && form.files->canWrite(inStartupDirectory))
        return inStartupDirectory;
    const QString userFolder = form.fx.userDataDirectory();
    if (userFolder.isEmpty())
        return inStartupDirectory;
    return userFolder + FileName;
}

// Two windows on one Config.ini would each write it at close, the last close
// losing the other's changes without a word: the second asks first.
// False when the operator chose to quit.
bool holdWorkingStateFile(MainForm &form, const QString &path)
{
    if (form.fx.holdWorkingStateFile(path))
        return true;
    MessageBoxRequest question;
    question.caption = form.windowCaption;
    question.icon = MessageIcon::Information;
    question.text = QCoreApplication::translate("ld::WorkingState",
                                                "配置文件 %1 已在另一个窗口中打开。\n"
                                                "选“是”：仍然打开，关闭时不保存，设置留给那个窗口；\n"
                                                "选“否”：退出。")
                        .arg(QDir::toNativeSeparators(path));
    if (!form.fx.confirm(question)) {
        form.fx.exitProcess(0);
        return false;
    }
    form.savesWorkingState = false;
    form.windowCaption += QCoreApplication::translate("ld::WorkingState", "（不保存：配置文件已在另一个窗口中打开）");
    return true;
}

} // namespace

DocumentStatus loadWorkingState(MainForm &form)
{
    form.startupDirectory = form.fx.workingDirectory();
    form.workingStateFile = chooseWorkingStateFile(form);
    const QString path = workingStatePath(form);
    if (!holdWorkingStateFile(form, path))
        return {};
    if (path != form.startupDirectory + FileName)
        form.statusLine.caption
            = QCoreApplication::translate("ld::WorkingState", "配置文件：") + QDir::toNativeSeparators(path);
    // The first start in the per-user folder begins from the file the start-up
    // directory holds (a prepared share, an older setup), so its settings are
    // not lost; that file is never written.
    const QString inStartupDirectory = form.startupDirectory + FileName;
    const bool seedFromStartupDirectory = path != inStartupDirectory
        && form.files->read(path).status == FileRead::Missing
        && form.files->read(inStartupDirectory).status != FileRead::Missing;
    const QString readPath = seedFromStartupDirectory ? inStartupDirectory : path;
    DocumentStatus status = readSettingsDocument(form, readPath, FullScope);
    const FileRead stored = form.files->read(readPath);
    // A file that could not be read may well name a port: only a file that
    // names none is a first run's.
    form.portIsFirstRunDefault
        = stored.status == FileRead::Missing || (stored.status == FileRead::Read && !storesPort(stored.content));
    // A file that cannot be read starts the program as a first run does; one
    // too large for a settings file is said so, since closing will refuse to
    // write over it.
    if (status.code == DocumentStatus::TooLarge)
        form.fx.showMessage(readFailureMessage(readPath, status.reason));
    if (status.code == DocumentStatus::FileError || status.code == DocumentStatus::TooLarge) {
        const DocumentStatus defaults = applySettingsDocument(form, ProfileFile(), FullScope);
        if (!defaults)
            status = defaults;
    }
    noteHalfRead(form, readPath, status, FullScope);
    if (status.code == DocumentStatus::BadValue)
        form.fx.showMessage(readFailureMessage(readPath, status.reason));
    else if (!status.kept.isEmpty())
        form.statusLine.caption = keptValuesText(readPath, status.kept);
    return status;
}

void saveWorkingState(MainForm &form)
{
    if (!form.savesWorkingState)
        return;
    const QString path = workingStatePath(form);
    const DocumentStatus status = writeSettingsDocument(form, path, FullScope, {ConfigKeyOrder::WorkingState, false});
    if (status)
        return;
    // The settings of this run are not lost with the file: a copy goes to the
    // per-user folder, named in the message; where that fails too the operator
    // may save them to a file of their choosing before the program ends.
    MessageBoxRequest failure = writeFailureMessage(path, status.reason);
    QString copy;
    if (const QString userFolder = form.fx.userDataDirectory(); !userFolder.isEmpty()) {
        copy = userFolder + QStringLiteral("/Config-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".ini");
        if (copy != path && writeSettingsDocument(form, copy, FullScope, {ConfigKeyOrder::WorkingState, false}))
            failure.text += u'\n' + QCoreApplication::translate("ld::WorkingState", "本次运行的设置已另存到：")
                + QDir::toNativeSeparators(copy);
        else
            copy.clear();
    }
    form.fx.showMessage(failure);
    if (copy.isEmpty()) {
        const MessageBoxRequest offer{
            QCoreApplication::translate("ld::WorkingState", "本次运行的设置没有保存。要把它们保存到另一个文件吗？"),
            QString(), MessageIcon::None, false};
        // Asked again after a failed save; a cancelled dialog ends it.
        while (form.fx.confirm(offer) && saveWholeDocument(form) == SaveOutcome::Failed) { }
    }
    form.fx.exitProcess(-1);
}

} // namespace ld
