/*
 * Checks and changes the advanced password by way of a small text file that holds a salt, an
 * iteration count and a digest. check reads the file, lets readDigest validate it, derives a
 * digest from the candidate with the stored salt and count, and compares the two. change draws a
 * new salt, derives with the current count and writes the same format that readDigest parses, so
 * writer and parser have to be altered together. Both start by clearing m_error and leave the
 * reason for a failure there.
 */
#include "form/PasswordStore.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace ld {

namespace {

// Written by change and matched exactly by readDigest; with either text altered, existing files
// would count as damaged.
const QByteArray Section = "[AdvancedPassword]";
const QByteArray Algorithm = "PBKDF2-HMAC-SHA256";
// A damaged file must not be able to stall the check.
constexpr int MaxIterations = 1000000;

// Gathers the differences of all bytes instead of stopping at the first, so the time taken does
// not show where two digests part.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString PasswordStore::defaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/LampDrawConfig/AdvancedPassword.ini");
}

PasswordStore::PasswordStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString PasswordStore::filePath() const
{
    return m_filePath.isEmpty() ? defaultLocation() : m_filePath;
}

// PBKDF2 (RFC 8018) with HMAC-SHA256, one 32-byte block.
QByteArray PasswordStore::derive(const QString &password, const QByteArray &salt, int iterations)
{
    // The password is the HMAC key; the salt and later each round's result are the message.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    // The block number 1 as four big-endian bytes, which PBKDF2 appends to the salt in the first
    // round.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    // Starts at 1 because the first round is already done above; a count of 1 returns that round's
    // result unchanged.
    for (int i = 1; i < iterations; ++i) {
        // Clears the message but keeps the key.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype j = 0; j < t.size(); ++j)
            t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    return t;
}

std::optional<PasswordStore::Digest> PasswordStore::readDigest(const QByteArray &content) const
{
    const QString damaged = QCoreApplication::translate(
                                "ld::PasswordStore", "密码设置文件 %1 已损坏，无法核对密码；删除该文件可恢复默认密码。")
                                .arg(QDir::toNativeSeparators(filePath()));

    bool inSection = false;
    QByteArray algorithm, salt, hash;
    int iterations = 0;
    // Trimming also removes a carriage return, so files with Windows line ends parse too. If a key
    // occurs twice, the later value holds.
    for (QByteArray line : content.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            inSection = line == Section;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inSection || eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "Algorithm")
            algorithm = value;
        else if (key == "Iterations")
            iterations = value.toInt();
        else if (key == "Salt")
            salt = QByteArray::fromHex(value);
        else if (key == "Hash")
            hash = QByteArray::fromHex(value);
    }
    // A missing key leaves its variable empty or 0, and toInt gives 0 for text that is no number,
    // so this one test covers absent and malformed values alike.
    if (algorithm != Algorithm || iterations < 1 || iterations > MaxIterations || salt.isEmpty() || hash.size() != 32) {
        m_error = damaged;
        return std::nullopt;
    }
    return Digest{salt, iterations, hash};
}

PasswordStore::CheckResult PasswordStore::check(const QString &candidate) const
{
    m_error.clear();
    const QString path = filePath();
    const FileRead file = m_files->read(path);
    // Only a missing file selects the default password. One that exists but cannot be read or
    // parsed gives Unreadable instead.
    if (file.status == FileRead::Missing)
        return candidate == defaultPassword() ? CheckResult::Match : CheckResult::Mismatch;
    if (file.status != FileRead::Read) {
        m_error = QCoreApplication::translate("ld::PasswordStore", "无法读取密码设置文件 %1：%2")
                      .arg(QDir::toNativeSeparators(path), file.error);
        return CheckResult::Unreadable;
    }
    const auto digest = readDigest(file.content);
    if (!digest)
        return CheckResult::Unreadable;
    // Uses the count stored in the file, not the Iterations constant, so existing passwords still
    // match after that constant changes.
    return sameBytes(derive(candidate, digest->salt, digest->iterations), digest->hash) ? CheckResult::Match
                                                                                        : CheckResult::Mismatch;
}

bool PasswordStore::change(const QString &newPassword)
{
    m_error.clear();
    const QString path = filePath();

    // Left uninitialised because the loop fills each byte, with a value from 0 to 255.
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    for (char &c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = derive(newPassword, salt, Iterations);

    QByteArray content;
    // The leading semicolon makes readDigest skip this line.
    content += "; 高级设置密码：只保存加盐摘要，不保存密码本身。删除本文件即恢复默认密码。\n";
    content += Section + '\n';
    content += "Algorithm=" + Algorithm + '\n';
    content += "Iterations=" + QByteArray::number(Iterations) + '\n';
    content += "Salt=" + salt.toHex() + '\n';
    content += "Hash=" + hash.toHex() + '\n';

    const QString native = QDir::toNativeSeparators(path);
    // Has to come before the write, as the folder may not exist on first use; mkpath also succeeds
    // when it is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QCoreApplication::translate("ld::PasswordStore", "无法写入密码设置文件 %1：无法创建其所在的文件夹")
                      .arg(native);
        return false;
    }
    QString reason;
    if (!m_files->replace(path, content, &reason)) {
        m_error = QCoreApplication::translate("ld::PasswordStore", "无法写入密码设置文件 %1：%2").arg(native, reason);
        return false;
    }
    return true;
}

} // namespace ld
