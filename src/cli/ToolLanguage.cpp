#include "cli/ToolLanguage.h"

#include <QLocale>

#include "form/InterfaceLanguage.h"

namespace ld {

ToolLanguage toolLanguage(const QStringList &uiLanguages, const QStringList &arguments)
{
    // The JSON carries texts (check's messages, the status line) that scripts
    // compare; its run prints the same bytes on every system, stderr included,
    // so that nothing about it depends on where it runs.
    if (arguments.contains(QLatin1String("--json")))
        return ToolLanguage::AsWritten;
    if (uiLanguages.isEmpty() || uiLanguages.constFirst() == QLatin1String("C")
        || uiLanguages.constFirst() == QLatin1String("POSIX"))
        return ToolLanguage::AsWritten;
    return systemLanguage(uiLanguages) == InterfaceLanguage::Chinese ? ToolLanguage::Chinese : ToolLanguage::English;
}

QStringList systemUiLanguages()
{
#ifdef Q_OS_WIN
    for (const char *name : {"LC_ALL", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        if (value == QLatin1String("C") || value == QLatin1String("POSIX") || value.startsWith(QLatin1String("C.")))
            return {QStringLiteral("C")};
        break;
    }
#endif
    return QLocale::system().uiLanguages();
}

} // namespace ld
