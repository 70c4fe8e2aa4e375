#include "cli/ToolTranslators.h"

#include <QCoreApplication>

#include "form/InterfaceLanguage.h"

namespace ld {

ToolTranslators::ToolTranslators(ToolLanguage language)
{
    switch (language) {
    case ToolLanguage::AsWritten:
        return;
    case ToolLanguage::English:
        // The core's texts (labels, status texts, the simulation's report) as
        // the English window shows them.
        (void)m_texts.load(QStringLiteral(":/i18n/lamp-draw-config_en.qm"));
        break;
    case ToolLanguage::Chinese:
        (void)m_texts.load(QStringLiteral(":/i18n/lamp-draw-ctl_zh_CN.qm"));
        (void)loadQtTranslation(m_qt, QStringLiteral("qtbase_zh_CN"));
        break;
    }
    // A translation that is missing leaves its texts as written.
    if (!m_qt.isEmpty())
        QCoreApplication::installTranslator(&m_qt);
    if (!m_texts.isEmpty())
        QCoreApplication::installTranslator(&m_texts);
}

ToolTranslators::~ToolTranslators()
{
    QCoreApplication::removeTranslator(&m_texts);
    QCoreApplication::removeTranslator(&m_qt);
}

} // namespace ld
