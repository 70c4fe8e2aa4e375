#include "app/InterfaceTranslators.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ld {

namespace {

// Qt's translation of its own texts: where this Qt keeps them (a Linux system's
// Qt), else beside the program, where the Windows package puts them.
bool loadQtTranslation(QTranslator &translator, const QString &name)
{
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (translator.load(name, folder))
            return true;
    }
    return false;
}

} // namespace

InterfaceTranslators::InterfaceTranslators(InterfaceLanguage language)
{
    switch (language) {
    case InterfaceLanguage::Chinese:
        m_complete = loadQtTranslation(m_qt, QStringLiteral("qtbase_zh_CN"));
        break;
    case InterfaceLanguage::English:
        m_complete = m_window.load(QStringLiteral(":/i18n/lamp-draw-config_en.qm"));
        break;
    }
    if (!m_qt.isEmpty())
        QCoreApplication::installTranslator(&m_qt);
    if (!m_window.isEmpty())
        QCoreApplication::installTranslator(&m_window);
}

InterfaceTranslators::~InterfaceTranslators()
{
    QCoreApplication::removeTranslator(&m_window);
    QCoreApplication::removeTranslator(&m_qt);
}

} // namespace ld
