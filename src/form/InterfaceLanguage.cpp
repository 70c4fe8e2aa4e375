/*
 * Settles the window's language from a one-line file with the operator's choice, or from the
 * system's UI languages when that file gives none. choose() writes the tag that chosen() later
 * matches, both through tagOf(), so changing a tag there turns files already written into no
 * choice.
 */
#include "form/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "form/PasswordStore.h"

namespace ld {

namespace {

// The file's one line: the language's BCP 47 tag.
QByteArray tagOf(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QByteArrayLiteral("en") : QByteArrayLiteral("zh");
}

} // namespace

bool loadQtTranslation(QTranslator &translator, const QString &name)
{
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        // Loading alone changes no text: the translator takes effect once it is installed in the
        // application.
        if (translator.load(name, folder))
            return true;
    }
    return false;
}

InterfaceLanguage systemLanguage(const QStringList &uiLanguages)
{
    if (uiLanguages.isEmpty())
        return InterfaceLanguage::Chinese;
    // Only the first entry counts: "de" followed by "zh-CN" gives English.
    const QString first = uiLanguages.first();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX"))
        return InterfaceLanguage::Chinese;
    // "zh", "zh-CN", "zh-Hans-CN", "zh_TW": the primary subtag decides.
    const QString primary = first.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    // "zh_TW" has no hyphen, so the first cut leaves it whole and the second yields "zh"; "ZH"
    // matches as well.
    return primary.compare(QLatin1String("zh"), Qt::CaseInsensitive) == 0 ? InterfaceLanguage::Chinese
                                                                          : InterfaceLanguage::English;
}

QString LanguageChoice::defaultLocation()
{
    return QFileInfo(PasswordStore::defaultLocation()).path() + QStringLiteral("/LanguageChoice.ini");
}

LanguageChoice::LanguageChoice(FileStore &files, QString filePath)
    : m_files(files)
    , m_filePath(std::move(filePath))
{
}

std::optional<InterfaceLanguage> LanguageChoice::chosen() const
{
    const FileRead file = m_files.read(m_filePath);
    if (file.status != FileRead::Read)
        return std::nullopt;
    // Trimming removes the newline choose() adds. The comparison is exact, so "EN" or "zh-CN"
    // counts as no choice.
    const QByteArray tag = file.content.trimmed();
    for (InterfaceLanguage language : {InterfaceLanguage::Chinese, InterfaceLanguage::English}) {
        if (tag == tagOf(language))
            return language;
    }
    return std::nullopt;
}

bool LanguageChoice::choose(InterfaceLanguage language, QString *error)
{
    // The folder is the advanced password's, which may not exist before its first change.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Where the folder could not be made, the write fails too, and its reason reaches the caller
    // through error.
    return m_files.replace(m_filePath, tagOf(language) + '\n', error);
}

} // namespace ld
