#pragma once
// The translators of the tool's language, installed on the application for as
// long as this object lives.
#include <QTranslator>

#include "cli/ToolLanguage.h"

namespace ld {

class ToolTranslators {
public:
    explicit ToolTranslators(ToolLanguage language);
    ~ToolTranslators();
    ToolTranslators(const ToolTranslators &) = delete;
    ToolTranslators &operator=(const ToolTranslators &) = delete;

private:
    QTranslator m_texts; // the tool's Chinese, or the core's English
    QTranslator m_qt;    // Qt's own Chinese (the command-line parser's errors)
};

} // namespace ld
