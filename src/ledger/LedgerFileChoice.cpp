/*
 * Keeps the chosen ledger path as one line of text in a small file, read afresh on each call, so
 * effective() follows a choose() at once.
 */
#include "ledger/LedgerFileChoice.h"

#include <QDir>
#include <QFileInfo>

#include "form/InterfaceLanguage.h"
#include "ledger/Ledger.h"

namespace ld {

QString LedgerFileChoice::defaultLocation()
{
    return QFileInfo(LanguageChoice::defaultLocation()).path() + QStringLiteral("/LedgerFile.ini");
}

LedgerFileChoice::LedgerFileChoice(FileStore &files, QString filePath)
    : m_files(files)
    , m_filePath(std::move(filePath))
{
}

// The file's one line: the ledger's absolute path in UTF-8.
std::optional<QString> LedgerFileChoice::chosen() const
{
    const FileRead file = m_files.read(m_filePath);
    if (file.status != FileRead::Read)
        return std::nullopt;
    // Drops the newline choose() appends; a file of blanks alone then counts as no choice.
    const QString path = QString::fromUtf8(file.content).trimmed();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

QString LedgerFileChoice::effective() const
{
    return chosen().value_or(Ledger::defaultPath());
}

bool LedgerFileChoice::choose(const QString &ledgerPath, QString *error)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Made absolute now, so a later start from another working directory still finds the same
    // ledger.
    return m_files.replace(m_filePath, QFileInfo(ledgerPath).absoluteFilePath().toUtf8() + '\n', error);
}

} // namespace ld
