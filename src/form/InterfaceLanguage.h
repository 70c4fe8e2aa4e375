#pragma once
// The language the window speaks: the system's, unless the operator chose one.
// The choice is the operator's, not the settings': it lives in its own file in the
// per-user configuration folder, beside the advanced password, never in Config.ini.
#include <optional>
#include <QString>
#include <QStringList>

#include "form/FileStore.h"

class QTranslator;

namespace ld {

enum class InterfaceLanguage {
    Chinese, // the source language: the texts as written in the code
    English
};

// Chinese when the first UI language is Chinese or there is none (the C or
// POSIX locale); English for any other.
InterfaceLanguage systemLanguage(const QStringList &uiLanguages);

// Loads Qt's translation of its own texts (e.g. "qtbase_zh_CN") where this Qt
// keeps them, else from "translations" beside the program, where the Windows
// package puts them. False when neither has it.
bool loadQtTranslation(QTranslator &translator, const QString &name);

class LanguageChoice {
public:
    // LanguageChoice.ini in the folder of the advanced password's file.
    static QString defaultLocation();

    explicit LanguageChoice(FileStore &files, QString filePath = defaultLocation());

    // The operator's choice; none when never chosen, or the file is unreadable
    // or names no language we have.
    std::optional<InterfaceLanguage> chosen() const;
    // The choice overrides the system's language from the next start on.
    bool choose(InterfaceLanguage language, QString *error);

    InterfaceLanguage effective(const QStringList &uiLanguages) const
    {
        return chosen().value_or(systemLanguage(uiLanguages));
    }

private:
    FileStore &m_files;
    QString m_filePath;
};

} // namespace ld
