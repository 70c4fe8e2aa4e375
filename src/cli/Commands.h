#pragma once
// The tool's commands. Each takes the words after its name and returns the
// process's exit status (cli/ExitCode.h).
#include <QStringList>

namespace ld {

int portsCommand(const QStringList &arguments);
int checkCommand(const QStringList &arguments);
int encodeCommand(const QStringList &arguments);
int uploadCommand(const QStringList &arguments);
int statsCommand(const QStringList &arguments);
int simulateCommand(const QStringList &arguments);
int ledgerCommand(const QStringList &arguments);

} // namespace ld
