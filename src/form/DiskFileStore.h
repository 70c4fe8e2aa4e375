#pragma once
#include "form/FileStore.h"

#include <functional>
#include <optional>

namespace ld {

// The real disk: QFile to read, QSaveFile to write.
//
// A file written in place (its folder takes no new file) goes through a copy
// of its new content in the per-user folder: written there first, removed
// once the file holds exactly the new bytes. A kill or a power cut in between
// leaves the copy, and the next read of the file completes the write; the
// file is then old or new, never the new bytes followed by the old tail.
class DiskFileStore : public FileStore {
public:
    // The pending copies go to pendingFolder; by default a folder of the
    // per-user data folder.
    explicit DiskFileStore(QString pendingFolder = QString());

    FileRead read(const QString &path) override;
    bool replace(const QString &path, const QByteArray &content, QString *error) override;
    bool canWrite(const QString &path) override;

    // The steps of a write in place, each reported when it is done: a test
    // ends the process there.
    enum class InPlaceStep {
        CopyKept,
        NewBytesWritten,
        CutToLength
    };
    std::function<void(InPlaceStep)> afterInPlaceStep;

private:
    QString pendingCopyPath(const QString &path) const;
    bool replaceInPlace(const QString &path, const QByteArray &content, QString *error);
    // A write in place that a kill interrupted: completed, and its copy removed.
    // The new content, or nothing when no write of this file is pending.
    std::optional<QByteArray> completePending(const QString &path);

    QString m_pendingFolder;
};

} // namespace ld
