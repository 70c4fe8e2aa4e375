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

// Parses the command's arguments (the words after the command's name) with
// the command's options, which it adds to the parser. Empty to go on; otherwise
// the exit status, help or the usage error having been shown (an unknown option
// with the one it looks like a slip for).
std::optional<int> parseCommand(QCommandLineParser &parser, const CommandInfo &info, const QStringList &arguments,
                                const QList<QCommandLineOption> &options);
QString commandHelp(QCommandLineParser &parser, const CommandInfo &info);

// Prints "lamp-draw-ctl <command>: <text>" on standard error.
void reportError(const QString &command, const QString &text);

// A whole number from minimum to maximum from an option; reports a usage error
// when it is not.
std::optional<int> wholeNumberOption(const QString &command, const QCommandLineParser &parser,
                                     const QCommandLineOption &option, int minimum,
                                     int maximum = std::numeric_limits<int>::max());

// Every file a command reads is read here, whole: one that is missing, cannot
// be read or is larger than any settings file is refused with exit status 3,
// named in the message. Empty when it was read into content.
std::optional<int> readNamedFile(const QString &command, const QString &path, QByteArray &content);

// A settings document named on the command line: read as above, then refused
// (exit status 3) when it is no settings document; each name in it that is
// never read is a warning on standard error. Empty when it was read.
std::optional<int> readDocument(const QString &command, const QString &path, QByteArray &content);

// Starts the window on the document as its Config.ini, as the window started
// in a folder holding that file would be (the model's rules applied after the
// load), then picks the model when one is named, as the operator would. Empty
// when it worked; else the exit status, with the file named in the message.
std::optional<int> startOnDocument(const QString &command, HeadlessHost &window, const QString &path,
                                   const QByteArray &content, const QString &modelName = QString());

// readDocument, then startOnDocument.
std::optional<int> loadDocument(const QString &command, HeadlessHost &window, const QString &path,
                                const QString &modelName = QString());

} // namespace ld
