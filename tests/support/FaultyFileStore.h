#pragma once
// The real disk, with failures on demand. Tests run as root, where file modes
// stop nothing, so a full disk or a folder that refuses new files is simulated
// here rather than set up on the file system.
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "form/DiskFileStore.h"

namespace ld {

class FaultyFileStore : public DiskFileStore {
public:
    // Every write fails as on a full disk; nothing reaches the file.
    bool failWrites = false;
    // The folder allows no new file: there is no room for a file beside the
    // target, so a write goes in place into an existing file and a missing file
    // cannot be made.
    bool folderRefusesNewFiles = false;
    // Reading fails as for a file we may not open.
    bool failReads = false;
    // Folders that take no write at all, new file or in place, as a
    // read-only folder does for anyone but root.
    QStringList readOnlyFolders;

    QStringList replacedPaths; // one per whole-file write handed to the store

    FileRead read(const QString &path) override
    {
        if (failReads && QFile::exists(path))
            return {FileRead::Failed, {}, QStringLiteral("Permission denied")};
        return DiskFileStore::read(path);
    }

    bool canWrite(const QString &path) override
    {
        if (inReadOnlyFolder(path))
            return false;
        if (folderRefusesNewFiles)
            return QFile::exists(path);
        return DiskFileStore::canWrite(path);
    }

    bool replace(const QString &path, const QByteArray &content, QString *error) override
    {
        replacedPaths << path;
        if (inReadOnlyFolder(path)) {
            *error = QStringLiteral("Permission denied");
            return false;
        }
        if (failWrites) {
            *error = QStringLiteral("No space left on device");
            return false;
        }
        if (folderRefusesNewFiles) {
            QFile file(path);
            if (!file.exists()) {
                *error = QStringLiteral("Permission denied");
                return false;
            }
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
                *error = file.errorString();
                return false;
            }
            return true;
        }
        return DiskFileStore::replace(path, content, error);
    }

private:
    bool inReadOnlyFolder(const QString &path) const
    {
        return readOnlyFolders.contains(QFileInfo(path).absolutePath());
    }
};

} // namespace ld
