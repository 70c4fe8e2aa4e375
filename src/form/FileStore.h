#pragma once
// How whole files reach the disk. Documents and the offline file are built
// complete in memory and handed over in one piece, so that no file is ever left
// half-written. The form holds one store; tests put a double in its place to
// make the disk fail or refuse on demand.
#include <QByteArray>
#include <QString>

namespace ld {

struct FileRead {
    enum Status {
        Read,
        Missing,
        Failed,   // the file could not be read; error says why
        TooLarge, // refused unread: larger than MaxFileBytes; error gives the size
    };
    Status status = Missing;
    QByteArray content;
    QString error; // the system's reason when Failed
};

class FileStore {
public:
    // Every file the tool reads is a few kilobytes; anything past this limit
    // is no file of ours, and reading it could exhaust memory.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    virtual ~FileStore() = default;
    virtual FileRead read(const QString &path) = 0;
    // Replaces the file's content as a whole: written beside it and renamed over
    // it, or written in place where the folder allows no new file. On failure
    // returns false with the system's reason, and the previous file is unchanged.
    // A target that exists and is no regular file (a pipe, a device, a folder)
    // is refused; a symbolic link to a regular file is followed and stays.
    virtual bool replace(const QString &path, const QByteArray &content, QString *error) = 0;
    // Whether replace() could write this file now: its folder takes a new file,
    // or the file exists and takes writes in place. Leaves nothing behind.
    virtual bool canWrite(const QString &path) = 0;
};

} // namespace ld
