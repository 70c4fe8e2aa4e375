#pragma once
// Settings documents as the window saves them ("保存设置文件", every section),
// from a started window whose settings encode, with a change of the test's own.
#include <functional>

#include "PlainSettings.h"
#include "StartedForm.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "prize/LaneCount.h"

namespace ld {

inline QByteArray savedDocument(int model, const std::function<void(MainForm &)> &change = {})
{
    StartedForm s;
    setSettingsFor(s.form, model);
    applyLaneCount(s.form);
    // Remote keys on lanes of the list, as an operator picks them.
    for (ComboBoxState &key : s.form.remoteKeys)
        key.select(0);
    if (s.form.remoteKeys[11].items.size() > 6)
        s.form.remoteKeys[11].select(6);
    s.form.prize.releaseStart[3] = 10; // a byte that reads as a line feed
    if (change)
        change(s.form);
    ProfileFile document;
    if (!storeSettingsDocument(s.form, document, FullScope))
        return {};
    return document.toBytes();
}

// The same document with some values changed or taken out (value nullopt).
inline QByteArray withValues(const QByteArray &document,
                             const QList<std::tuple<QString, QString, std::optional<QString>>> &values)
{
    QByteArray text = document;
    for (const auto &[section, key, value] : values) {
        if (value) {
            ProfileFile file(text);
            file.setValue(section, key, *value);
            text = file.toBytes();
            continue;
        }
        // Keys of "Config" and "ConfigChaiPiao" are unique in the file.
        QList<QByteArray> lines = text.split('\n');
        lines.removeIf([&](const QByteArray &line) { return line.startsWith(key.toUtf8() + '='); });
        text = lines.join('\n');
    }
    return text;
}

} // namespace ld
