#include "files/OfflineFile.h"

#include "files/FileExtension.h"
#include "files/FileMessages.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"
#include "form/HalfReadSettings.h"
#include "form/MainForm.h"

namespace ld {

OfflineFileWrite writeOfflineFile(MainForm &form)
{
    if (!confirmHalfReadSettings(form, SettingsUse::OfflineFile))
        return {};
    FileDialogRequest request;
    request.allowMultiSelect = true;
    request.fileMustExist = true;
    request.initialFolder = QStringLiteral("VKLDconfig.txt");
    request.filter = QStringLiteral("All files (*.*)|*.*|txt files (VKLDconfig.txt)|*.txt");
    request.filterIndex = 2;
    request.fileName = QStringLiteral("VKLD.txt");
    const auto chosen = form.fx.askSaveFileName(request);
    if (!chosen)
        return {};
    const QString path = replaceExtension(*chosen, QStringLiteral(".txt"));

    // Encoded before anything is written: a field that does not convert ends the
    // command with its error and leaves an existing file as it was.
    encodeSettingsFrame(form);

    QString error;
    if (!form.files->replace(path, frameBytes(form.frame), &error)) {
        form.fx.showMessage(offlineFileWriteFailureMessage(path, error));
        return {OfflineFileWrite::WriteFailed, path, error};
    }
    form.fx.showMessage(writeSuccessMessage());
    return {OfflineFileWrite::Written, path, {}};
}

} // namespace ld
