#include "form/DiskFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileRead DiskFileStore::read(const QString &path)
{
    FileRead result;
    QFile file(path);
    if (!file.exists())
        return result;
    // A device or a pipe would read as an empty document, or never end.
    if (!QFileInfo(path).isFile()) {
        result.status = FileRead::Failed;
        result.error = QStringLiteral("Not a regular file");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = FileRead::Failed;
        result.error = file.errorString();
        return result;
    }
    result.content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = FileRead::Failed;
        result.error = file.errorString();
        result.content.clear();
        return result;
    }
    result.status = FileRead::Read;
    return result;
}

bool DiskFileStore::replace(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // A folder that allows no new file but holds a writable file still gets it
    // written, in place, as it always could be.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
