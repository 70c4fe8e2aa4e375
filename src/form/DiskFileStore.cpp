#include "form/DiskFileStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace ld {

namespace {

QString tooLargeReason(qint64 size)
{
    return QStringLiteral("The file is %1 bytes long; a settings file may have at most %2 bytes")
        .arg(size)
        .arg(FileStore::MaxFileBytes);
}

// The bytes from the start of the file, and the file cut to their length.
bool overwriteFromStart(QFile &file, const QByteArray &bytes)
{
    if (!file.seek(0))
        return false;
    for (qint64 written = 0; written < bytes.size();) {
        // A short write is followed by one that reports why.
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return file.resize(bytes.size());
}

// Over the old bytes, which are kept in memory until the new ones are all
// written: a write that fails half way (a full disk, a quota, a file-size
// limit) puts them back. Nothing is cut off before the new text is in, so
// the old bytes go back into room the file already had.
bool replaceInPlace(const QString &path, const QByteArray &content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (overwriteFromStart(file, content))
        return true;
    QString reason = file.errorString();
    if (!overwriteFromStart(file, old))
        reason += QStringLiteral("; the old content could not be put back: %1").arg(file.errorString());
    if (error)
        *error = reason;
    return false;
}

} // namespace

FileRead DiskFileStore::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    auto refused = [](FileRead::Status status, const QString &reason) { return FileRead{status, {}, reason}; };
    // A device or a pipe would read as an empty document, or never end.
    if (!QFileInfo(path).isFile())
        return refused(FileRead::Failed, QStringLiteral("Not a regular file"));
    if (!file.open(QIODevice::ReadOnly))
        return refused(FileRead::Failed, file.errorString());
    const qint64 size = file.size();
    if (size > MaxFileBytes)
        return refused(FileRead::TooLarge, tooLargeReason(size));

    // Into a buffer of the file's size: readAll() may hold twice that.
    QByteArray content(size, Qt::Uninitialized);
    const qint64 got = file.read(content.data(), size);
    if (got < 0)
        return refused(FileRead::Failed, file.errorString());
    content.truncate(got);
    // A file that grew while we read it: the rest too, within the limit.
    char chunk[4096];
    for (qint64 n; (n = file.read(chunk, sizeof chunk)) > 0;) {
        content.append(chunk, n);
        if (content.size() > MaxFileBytes)
            return refused(FileRead::TooLarge, tooLargeReason(content.size()));
    }
    if (file.error() != QFileDevice::NoError)
        return refused(FileRead::Failed, file.errorString());
    return {FileRead::Read, content, {}};
}

bool DiskFileStore::replace(const QString &path, const QByteArray &content, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The rename would put a regular file in the place of a pipe or a device.
    // QFileInfo follows symbolic links, and so does QSaveFile.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("Not a regular file"));

    QSaveFile file(path);
    // Unbuffered, so that every write meets the disk at once and reports its own
    // failure: a buffered write that fails only when flushed can still be
    // committed (Qt 6.4), renaming an empty or cut file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder that allows no new file but holds a writable file still gets
        // it written, in place, as it always could be.
        if (target.exists() && !QFileInfo(target.absolutePath()).isWritable())
            return replaceInPlace(path, content, error);
        return fail(file.errorString());
    }
    qint64 written = 0;
    while (written < content.size()) {
        // A short write is followed by one that reports why.
        const qint64 n = file.write(content.constData() + written, content.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return fail(reason);
        }
        written += n;
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

// Tried rather than read from the file modes: on Windows a folder such as
// Program Files reports itself writable and still refuses new files.
bool DiskFileStore::canWrite(const QString &path)
{
    const QFileInfo target(path);
    QTemporaryFile beside(target.absolutePath() + u'/' + target.fileName() + QStringLiteral(".XXXXXX"));
    if (beside.open())
        return true;
    QFile inPlace(path);
    return target.isFile() && inPlace.open(QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace ld
