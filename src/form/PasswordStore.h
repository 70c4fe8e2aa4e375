#pragma once
// The advanced-settings password. Never kept in the clear: the tool's own
// settings file holds only a random salt and a PBKDF2-HMAC-SHA256 digest of it.
// With no file the password is the factory default.
#include <optional>
#include <QByteArray>
#include <QString>

#include "form/DiskFileStore.h"

namespace ld {

class PasswordStore {
public:
    static QString defaultPassword() { return QStringLiteral("241753"); }
    // The tool's own settings file, in the per-user configuration folder.
    static QString defaultLocation();

    // An empty path stands for defaultLocation(), resolved when first used.
    explicit PasswordStore(QString filePath = {});
    PasswordStore(const PasswordStore &) = delete;
    PasswordStore &operator=(const PasswordStore &) = delete;

    QString filePath() const;
    void setFilePath(const QString &filePath) { m_filePath = filePath; }
    // The file goes through the same checked store as the settings files; a
    // test may point it at a double.
    void setFileStore(FileStore *store) { m_files = store ? store : &m_diskFiles; }

    enum class CheckResult {
        Match,
        Mismatch,
        Unreadable
    };
    // Exact, character for character. Unreadable: the file exists but cannot be
    // read or is damaged; errorString() says why.
    CheckResult check(const QString &candidate) const;

    // Stores a new password, replacing the file whole; the old file stays when
    // this fails (false; errorString() says why).
    bool change(const QString &newPassword);

    QString errorString() const { return m_error; }

    // The stored form, exposed for tests of the file format.
    struct Digest {
        QByteArray salt;
        int iterations = 0;
        QByteArray hash;
    };
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);

    static constexpr int Iterations = 20000;
    static constexpr int SaltBytes = 16;

private:
    std::optional<Digest> readDigest(const QByteArray &content) const; // nullopt with m_error on failure
    QString m_filePath;
    DiskFileStore m_diskFiles;
    FileStore *m_files = &m_diskFiles;
    mutable QString m_error;
};

} // namespace ld
