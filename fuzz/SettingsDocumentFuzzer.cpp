// A whole settings document read into the window's state: as Config.ini at
// start-up, saved at close and started from again, and as a file opened by
// command. Invariants: whatever the document holds, no start-up step after the
// load fails and every save succeeds (no field a save or an encoder converts is
// left unconvertible); a restart from the saved file shows every control as it
// was, as far as the document holds it: text values as the profile rules read
// them back, a remote key without an entry at its start text.
#include <QStringList>

#include "FakeEffects.h"
#include "FormSnapshot.h"
#include "FuzzCheck.h"
#include "MemoryFileStore.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"
#include "prize/LaneCount.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

const QString Folder = QStringLiteral("/fuzz");
const QString ConfigIni = QStringLiteral("/fuzz/Config.ini");

struct Session {
    FakeEffects fx;
    MainForm form{fx};
    explicit Session(MemoryFileStore &disk)
    {
        fx.workingDir = Folder;
        form.files = &disk;
        startUp(form);
    }
    void close(const char *when)
    {
        const qsizetype shown = fx.messages.size();
        closeWindow(form);
        require(fx.messages.size() == shown && !fx.exitStatus, when, fx.messageTexts().join(u'\n'));
    }
};

// A text value is written as it stands and read back by the profile rules
// (blanks around it and enclosing quotes do not count).
QString asReadBack(const QString &text)
{
    return ProfileFile("[s]\r\nk=" + text.toUtf8()).value(QStringLiteral("s"), QStringLiteral("k")).value_or(QString());
}

QStringList stateAsSaved(MainForm &form)
{
    // A remote key without an entry (its lane above the lane count, for
    // instance after the model's limit cut the count at start-up) is stored as
    // -1, which reads as no change: after a restart it shows its start text.
    for (ComboBoxState &key : form.remoteKeys)
        if (key.itemIndex < 0)
            key.text = QStringLiteral("0");
    for (EditState *edit : form.edits())
        if (edit != &form.passwordField)
            edit->text = asReadBack(edit->text);
    for (ComboBoxState *list : {&form.portList, &form.resetTotalList})
        if (const QString t = asReadBack(list->text); t != list->text)
            list->setText(t);
    return snapshot(form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    MemoryFileStore disk;
    disk.files.insert(ConfigIni, document);

    Session first(disk);
    const QStringList shown = first.fx.messageTexts();
    require(shown.isEmpty()
                || (shown.size() == 1 && shown.front().startsWith(QStringLiteral("读取配置文件config.ini失败!"))),
            "start-up shows at most the read failure: no later step fails", shown.join(u'\n'));
    first.close("the close-time save succeeds after any load");
    const QStringList state = stateAsSaved(first.form);

    Session second(disk);
    require(second.fx.messages.isEmpty(), "a restart from the saved file shows nothing",
            second.fx.messageTexts().join(u'\n'));
    const QStringList restarted = snapshot(second.form);
    if (restarted != state) {
        QStringList differences;
        for (qsizetype i = 0; i < state.size() && i < restarted.size(); ++i)
            if (state[i] != restarted[i])
                differences << state[i] + QStringLiteral("  ->  ") + restarted[i];
        require(false, "a restart shows every control as it was saved", differences.join(u'\n'));
    }

    // The same document opened by command into a running window, either scope.
    const QString opened = QStringLiteral("/fuzz/opened.ini");
    disk.files.insert(opened, document);
    (void)readSettingsDocument(second.form, opened, size % 2 ? FullScope : MainScope);
    try {
        applyLaneCount(second.form);
    } catch (const ConversionError &error) {
        require(false, "the lane count and the keys convert after any load", error.message());
    }
    const DocumentStatus saved = writeSettingsDocument(second.form, QStringLiteral("/fuzz/saved.ini"), FullScope,
                                                       {ConfigKeyOrder::Document, true});
    require(bool(saved), "a save succeeds after any load", saved.reason);
    return 0;
}
