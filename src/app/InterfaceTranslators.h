#pragma once
// The translators of one language, installed on the application for as long as
// this object lives: the window's own texts (Chinese is their source, so only
// English needs a file) and Qt's own (the buttons of message boxes, the file
// dialogs), which are English unless a translation says otherwise.
#include <QTranslator>

#include "form/InterfaceLanguage.h"

namespace ld {

class InterfaceTranslators {
public:
    explicit InterfaceTranslators(InterfaceLanguage language);
    ~InterfaceTranslators();
    InterfaceTranslators(const InterfaceTranslators &) = delete;
    InterfaceTranslators &operator=(const InterfaceTranslators &) = delete;

    // False when a translation the language needs was not found; the texts it
    // covers then stay in their source language.
    bool complete() const { return m_complete; }

private:
    QTranslator m_window;
    QTranslator m_qt;
    bool m_complete = true;
};

} // namespace ld
