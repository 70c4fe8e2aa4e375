#include "files/WorkingState.h"

#include "files/FileMessages.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"

namespace ld {

namespace {

// Always in the start-up directory: the file dialogs may move the working
// directory while the program runs. Should start-up have stopped before the
// load, the working directory of the moment stands in, never the file system root.
QString workingStatePath(const MainForm &form)
{
    const QString folder = form.startupDirectory.isEmpty() ? form.fx.workingDirectory() : form.startupDirectory;
    return folder + QStringLiteral("/Config.ini");
}

} // namespace

DocumentStatus loadWorkingState(MainForm &form)
{
    form.startupDirectory = form.fx.workingDirectory();
    const QString path = workingStatePath(form);
    DocumentStatus status = readSettingsDocument(form, path, FullScope);
    // A file that cannot be read starts the program as a first run does; one
    // too large for a settings file is said so, since closing will refuse to
    // write over it.
    if (status.code == DocumentStatus::TooLarge)
        form.fx.showMessage(readFailureMessage(path, status.reason));
    if (status.code == DocumentStatus::FileError || status.code == DocumentStatus::TooLarge) {
        const DocumentStatus defaults = applySettingsDocument(form, ProfileFile(), FullScope);
        if (!defaults)
            status = defaults;
    }
    if (status.code == DocumentStatus::BadValue)
        form.fx.showMessage(readFailureMessage(path, status.reason));
    return status;
}

void saveWorkingState(MainForm &form)
{
    const QString path = workingStatePath(form);
    const DocumentStatus status = writeSettingsDocument(form, path, FullScope, {ConfigKeyOrder::WorkingState, false});
    if (!status) {
        form.fx.showMessage(writeFailureMessage(path, status.reason));
        form.fx.exitProcess(-1);
    }
}

} // namespace ld
