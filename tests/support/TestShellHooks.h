#pragma once
// Shell hooks for tests: no dialog ever opens (file dialogs cancel, exit is
// ignored) and message boxes go to the given handler instead of the screen.
#include <functional>
#include <optional>

#include "app/ShellEffects.h"

namespace ld {

inline ShellHooks testShellHooks(std::function<void(const MessageBoxRequest &)> onMessage)
{
    ShellHooks h;
    h.message = std::move(onMessage);
    h.confirm = [](const MessageBoxRequest &) { return true; };
    h.saveFileName = [](const FileDialogRequest &) { return std::optional<QString>(); };
    h.openFileName = [](const FileDialogRequest &) { return std::optional<QString>(); };
    h.exit = [](int) {};
    return h;
}

} // namespace ld
