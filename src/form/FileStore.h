#pragma once
// How whole files reach the disk. Documents and the offline file are built
// complete in memory and handed over in one piece, so that no file is ever left
// half-written. The form holds one store; tests put a double in its place to
// make the disk fail or refuse on demand.
#include <QByteArray>
#include <QString>

struct FileRead {
    enum Status { Read, Missing, Failed };
    Status status = Missing;
    QByteArray content;
    QString error; // the system's reason when Failed
};

class FileStore {
public:
    virtual ~FileStore() = default;
    virtual FileRead read(const QString &path) = 0;
    // Replaces the file's content as a whole: written beside it and renamed over
    // it, or written in place where the folder allows no new file. On failure
    // returns false with the system's reason, and the previous file is unchanged.
    virtual bool replace(const QString &path, const QByteArray &content, QString *error) = 0;
};
