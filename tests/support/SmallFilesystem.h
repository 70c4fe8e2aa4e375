#pragma once
// A tmpfs of a few pages mounted on a fresh folder, so that a save meets a
// really full disk and goes through the real disk code. Mounting needs Linux
// and the right to mount (root); elsewhere skipReason() says why there is none.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

class SmallFilesystem {
public:
    explicit SmallFilesystem(int kibibytes = 64)
    {
#ifdef Q_OS_LINUX
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            == 0)
            m_mounted = true;
        else
            m_skipReason = QStringLiteral("cannot mount a small tmpfs to fill (mounting needs root): %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
        Q_UNUSED(kibibytes);
        m_skipReason = QStringLiteral("a small file system to fill is mounted on Linux only");
#endif
    }
    ~SmallFilesystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
    }
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool mounted() const
    {
        return m_mounted;
    }
    QString skipReason() const
    {
        return m_skipReason;
    }
    QString path() const
    {
        return m_dir.path();
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    // Takes every free block but `leaveFree` bytes (whole pages) into a filler
    // file. False when the disk did not fill as asked.
    bool fill(qint64 leaveFree = 0)
    {
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) { }
        const qint64 full = filler.size();
        if (leaveFree > full)
            return false;
        filler.close();
        return leaveFree == 0 || filler.resize(full - leaveFree);
    }

    // Files in the folder other than the filler: what a failed save left.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};
