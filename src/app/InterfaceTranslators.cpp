/*
 * Loads one translator for the chosen language and installs it if it holds anything; the
 * destructor takes it off again.
 */
#include "app/InterfaceTranslators.h"

#include <QCoreApplication>

namespace ld {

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
    // At most one of the two was installed; removing one that was not does nothing but return
    // false.
    QCoreApplication::removeTranslator(&m_window);
    QCoreApplication::removeTranslator(&m_qt);
}

} // namespace ld
