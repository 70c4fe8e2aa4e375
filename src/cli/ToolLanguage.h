#pragma once
// Which texts lamp-draw-ctl prints. Scripts on the production line read it, so
// it says what it has always said unless the system speaks another language;
// machine-readable output never changes.
#include <QStringList>

namespace ld {

enum class ToolLanguage {
    // The C or POSIX locale, or a run with --json: every text as written (the
    // tool's own in English, the core's in Chinese).
    AsWritten,
    // Any language but Chinese: the tool's own texts as written, the core's in
    // their English (the window's English catalogue).
    English,
    // A first UI language with primary subtag zh: the tool's texts in Chinese,
    // the core's as written.
    Chinese
};

// uiLanguages as QLocale::system() gives them; arguments are the tool's words.
ToolLanguage toolLanguage(const QStringList &uiLanguages, const QStringList &arguments);

// The system's UI languages. Windows has no C locale: there, LC_ALL or LANG set
// to C or POSIX (C.UTF-8 too) asks for the texts as written all the same, so
// that a script on an English Windows reads what it reads everywhere.
QStringList systemUiLanguages();

} // namespace ld
