#pragma once
// Which file the window keeps its ledger in: Ledger::defaultPath() unless the
// operator chose another. The choice is the operator's, kept in its own file
// in the per-user configuration folder beside the language choice, never in
// Config.ini, whose entries other tools read.
#include <optional>
#include <QString>

#include "form/FileStore.h"

namespace ld {

class LedgerFileChoice {
public:
    // LedgerFile.ini in the folder of the language choice.
    static QString defaultLocation();

    explicit LedgerFileChoice(FileStore &files, QString filePath = defaultLocation());

    // The file chosen; none when never chosen or the choice cannot be read.
    std::optional<QString> chosen() const;
    QString effective() const;
    bool choose(const QString &ledgerPath, QString *error);

private:
    FileStore &m_files;
    QString m_filePath;
};

} // namespace ld
