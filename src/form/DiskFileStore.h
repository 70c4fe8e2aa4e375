#pragma once
#include "form/FileStore.h"

namespace ld {

// The real disk: QFile to read, QSaveFile to write.
class DiskFileStore : public FileStore {
public:
    FileRead read(const QString &path) override;
    bool replace(const QString &path, const QByteArray &content, QString *error) override;
    bool canWrite(const QString &path) override;
};

} // namespace ld
