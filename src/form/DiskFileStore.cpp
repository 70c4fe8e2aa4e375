#include "form/DiskFileStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace ld {

namespace {

QString tooLargeReason(qint64 size)
{
    return QStringLiteral("The file is %1 bytes long; a settings file may have at most %2 bytes")
        .arg(size)
        .arg(FileStore::MaxFileBytes);
}

// The bytes from the start of the file, over the old ones; the file is not cut.
bool writeFromStart(QFile &file, const QByteArray &bytes)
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
    return true;
}

// What was written reaches the disk before the pending copy goes.
bool syncToDisk(QFile &file)
{
#if defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return true;
#endif
}

bool overwriteFromStart(QFile &file, const QByteArray &bytes)
{
    return writeFromStart(file, bytes) && file.resize(bytes.size()) && syncToDisk(file);
}

// How long a write waits for another one to the same file before it goes
// ahead, leaving any temporary files alone.
constexpr int LockWaitMs = 5000;

// A pending copy begins with this line and the path of the file it is for.
const QByteArray PendingMark = QByteArrayLiteral("lamp-draw-config pending write\n");

QString identityPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The temporary files a write beside path makes ("name.XXXXXX"), which a
// kill leaves: regular files of this user only.
void removeTemporariesBeside(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(target.fileName())
                                       + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir folder = target.absoluteDir();
    for (const QFileInfo &file :
         folder.entryInfoList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        if (file.isSymLink() || !temporary.match(file.fileName()).hasMatch())
            continue;
#ifdef Q_OS_UNIX
        if (file.ownerId() != ::getuid())
            continue;
#endif
        QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

DiskFileStore::DiskFileStore(QString pendingFolder)
    : m_pendingFolder(std::move(pendingFolder))
{
    if (m_pendingFolder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!base.isEmpty())
            m_pendingFolder = base + QStringLiteral("/LampDrawConfig/pending");
    }
}

QString DiskFileStore::pendingCopyPath(const QString &path) const
{
    if (m_pendingFolder.isEmpty())
        return {};
    const QByteArray key = QCryptographicHash::hash(identityPath(path).toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_pendingFolder + u'/' + QString::fromLatin1(key) + QStringLiteral(".pending");
}

std::optional<QByteArray> DiskFileStore::completePending(const QString &path)
{
    const QString copyPath = pendingCopyPath(path);
    if (copyPath.isEmpty() || !QFileInfo::exists(copyPath))
        return std::nullopt;
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly) || copy.size() > MaxFileBytes + 4096)
        return std::nullopt;
    const QByteArray stored = copy.readAll();
    copy.close();
    const QByteArray header = PendingMark + identityPath(path).toUtf8() + '\n';
    if (!stored.startsWith(header))
        return std::nullopt; // no copy of ours for this file
    if (!QFileInfo(path).isFile()) {
        // The file went since: nothing to complete.
        QFile::remove(copyPath);
        return std::nullopt;
    }
    const QByteArray content = stored.sliced(header.size());
    QFile file(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && overwriteFromStart(file, content))
        QFile::remove(copyPath);
    // Whole even where the file could not be completed now.
    return content;
}

// Over the old bytes, which are kept in memory until the new ones are all
// written: a write that fails half way (a full disk, a quota, a file-size
// limit) puts them back. Nothing is cut off before the new text is in, so
// the old bytes go back into room the file already had.
bool DiskFileStore::replaceInPlace(const QString &path, const QByteArray &content, QString *error)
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
    // Without a per-user folder the write is still made, as it always was;
    // only a kill in the middle could then tear it.
    const QString copyPath = pendingCopyPath(path);
    bool copyKept = false;
    if (!copyPath.isEmpty() && QDir().mkpath(m_pendingFolder)) {
        QSaveFile copy(copyPath);
        copyKept = copy.open(QIODevice::WriteOnly) && copy.write(PendingMark + identityPath(path).toUtf8() + '\n') >= 0
            && copy.write(content) == content.size() && copy.commit();
    }
    auto step = [this](InPlaceStep s) {
        if (afterInPlaceStep)
            afterInPlaceStep(s);
    };
    step(InPlaceStep::CopyKept);
    if (writeFromStart(file, content)) {
        step(InPlaceStep::NewBytesWritten);
        if (file.resize(content.size()) && syncToDisk(file)) {
            step(InPlaceStep::CutToLength);
            if (copyKept)
                QFile::remove(copyPath);
            return true;
        }
    }
    QString reason = file.errorString();
    if (overwriteFromStart(file, old)) {
        if (copyKept)
            QFile::remove(copyPath);
    } else {
        // The copy stays: the next read completes the new content.
        reason += QStringLiteral("; the old content could not be put back: %1").arg(file.errorString());
    }
    if (error)
        *error = reason;
    return false;
}

FileRead DiskFileStore::read(const QString &path)
{
    if (auto pending = completePending(path))
        return {FileRead::Read, *pending, {}};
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

    // Writes of ours to this file, in this or another process, take turns; the
    // one whose turn it is knows that a temporary file beside it is left over.
    std::optional<QLockFile> turn;
    if (const QString copyPath = pendingCopyPath(path); !copyPath.isEmpty() && QDir().mkpath(m_pendingFolder)) {
        turn.emplace(copyPath.chopped(int(qstrlen(".pending"))) + QStringLiteral(".lock"));
        if (turn->tryLock(LockWaitMs))
            removeTemporariesBeside(path);
    }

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
    // An older write in place still pending would undo this one at the next read.
    if (const QString copyPath = pendingCopyPath(path); !copyPath.isEmpty() && QFileInfo::exists(copyPath))
        QFile::remove(copyPath);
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
