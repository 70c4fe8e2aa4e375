#include "runtime/FileLock.h"

#include <QFileInfo>

namespace ld {

FileLock::FileLock(const QString &path)
    : m_lock(lockFileOf(path))
{
    // Held for a window's whole life: only an ended holder makes it stale,
    // never its age.
    m_lock.setStaleLockTime(0);
}

FileLock::Outcome FileLock::take()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return Taken;
    return m_lock.error() == QLockFile::LockFailedError ? HeldElsewhere : NotPossible;
}

qint64 FileLock::holder() const
{
    qint64 pid = 0;
    QString hostName, appName;
    return m_lock.getLockInfo(&pid, &hostName, &appName) ? pid : 0;
}

QString FileLock::lockFileOf(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

} // namespace ld
