#pragma once
#include <QLockFile>
#include <QString>

namespace ld {

// Marks a file as in use by this process for as long as the object lives, by
// a lock file beside it (Config.ini.lock), so that a second window on the same
// Config.ini, or lamp-draw-ctl writing over it, can tell. A lock file left by
// a process that has ended (a crash, a power cut) is taken over.
class FileLock {
public:
    explicit FileLock(const QString &path);
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    enum Outcome {
        Taken,
        HeldElsewhere, // a running program holds it: holder() says which
        NotPossible,   // no lock file can be made there (a folder that takes no file)
    };
    Outcome take();
    // The process that holds the file, after HeldElsewhere; 0 when unknown.
    qint64 holder() const;

    // The lock file of a file: beside the file a symbolic link points to, so
    // that every name of one file shares one lock.
    static QString lockFileOf(const QString &path);

private:
    QLockFile m_lock;
};

} // namespace ld
