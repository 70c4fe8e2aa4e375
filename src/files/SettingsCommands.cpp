#include "files/SettingsCommands.h"

#include "files/FileExtension.h"
#include "files/FileMessages.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"

namespace ld {

namespace {

const QString DocumentFilter = QStringLiteral("All files (*.*)|*.*|ini files (*.ini)|*.ini");

FileDialogRequest documentDialog()
{
    FileDialogRequest request;
    request.allowMultiSelect = true;
    request.fileMustExist = true;
    request.filter = DocumentFilter;
    request.filterIndex = 2;
    return request;
}

// A failed save is reported and the program goes on; the window keeps every
// setting, so the operator can fix the field or pick another file.
SaveOutcome saveDocument(MainForm &form, DocumentScope scope)
{
    FileDialogRequest request = documentDialog();
    request.initialFolder = QStringLiteral("保存设置");
    request.fileName = QStringLiteral("*.ini");
    const auto chosen = form.fx.askSaveFileName(request);
    if (!chosen)
        return SaveOutcome::Cancelled;
    const QString path = replaceExtension(*chosen, QStringLiteral(".ini"));
    const DocumentStatus status = writeSettingsDocument(form, path, scope, {ConfigKeyOrder::Document, true});
    if (!status) {
        form.fx.showMessage(writeFailureMessage(path, status.reason));
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

void openDocument(MainForm &form, DocumentScope scope)
{
    FileDialogRequest request = documentDialog();
    const QString exeDir = form.fx.executableDirectory();
    request.initialFolder = exeDir + (exeDir.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("ini");
    if (const auto chosen = form.fx.askOpenFileName(request)) {
        // A file we may not open is refused whole rather than read as empty,
        // which would put every default in the window.
        const DocumentStatus status = readSettingsDocument(form, *chosen, scope);
        noteHalfRead(form, *chosen, status, scope);
        if (!status)
            form.fx.showMessage(readFailureMessage(*chosen, status.reason));
        else if (!status.kept.isEmpty())
            form.statusLine.caption = keptValuesText(*chosen, status.kept);
    }
    ++form.prizeGrid.repaints;
}

} // namespace

void saveSettings(MainForm &form)
{
    if (saveDocument(form, MainScope) == SaveOutcome::Saved)
        form.fx.showMessage(writeSuccessMessage());
}

void loadSettings(MainForm &form)
{
    openDocument(form, MainScope);
}

void saveTicketSettings(MainForm &form)
{
    saveDocument(form, FullScope);
}

SaveOutcome saveWholeDocument(MainForm &form)
{
    return saveDocument(form, FullScope);
}

void loadTicketSettings(MainForm &form)
{
    openDocument(form, FullScope);
}

} // namespace ld
