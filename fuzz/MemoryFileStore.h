#pragma once
// Files kept in memory, so that a fuzz run touches no disk.
#include <QHash>

#include "form/FileStore.h"

namespace ld {

class MemoryFileStore : public FileStore {
public:
    QHash<QString, QByteArray> files;

    FileRead read(const QString &path) override
    {
        const auto it = files.constFind(path);
        if (it == files.cend())
            return {};
        if (it->size() > MaxFileBytes)
            return {FileRead::TooLarge, {}, QStringLiteral("too large")};
        return {FileRead::Read, *it, {}};
    }
    bool replace(const QString &path, const QByteArray &content, QString *) override
    {
        files.insert(path, content);
        return true;
    }
    bool canWrite(const QString &) override { return true; }
};

} // namespace ld
