#pragma once
// What every command shares: parsing with QCommandLineParser's conventions
// (help and usage errors handled alike), reading the settings document the
// way the window does, and naming files and ports in messages.
#include <limits>
#include <optional>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace ld {

class HeadlessHost;

struct CommandInfo {
    QString name;        // "check"
    QString synopsis;    // "FILE [--json]"
    QString description; // a paragraph for --help
    int minPositional = 0;
    int maxPositional = 0;
};

// Parses the command's arguments (the words after the command's name). Empty
// to go on; otherwise the exit status, help or the usage error having been shown.
std::optional<int> parseCommand(QCommandLineParser &parser, const CommandInfo &info, const QStringList &arguments);
QString commandHelp(QCommandLineParser &parser, const CommandInfo &info);

// Prints "lamp-draw-ctl <command>: <text>" on standard error.
void reportError(const QString &command, const QString &text);

// A whole number from minimum to maximum from an option; reports a usage error
// when it is not.
std::optional<int> wholeNumberOption(const QString &command, const QCommandLineParser &parser,
                                     const QCommandLineOption &option, int minimum,
                                     int maximum = std::numeric_limits<int>::max());

// Reads the document into a started form, as the ticket panel's load does, then picks
// the model when one is named. Empty when it worked; else the exit status,
// with the file named in the message.
std::optional<int> loadDocument(const QString &command, HeadlessHost &form, const QString &path,
                                const QString &modelName = QString());

} // namespace ld
