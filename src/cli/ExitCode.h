#pragma once
// The tool's exit statuses. Scripts on the production line branch on them, so
// the numbers never change; --help and the README list them.
#include <QString>

namespace ld {

enum ExitCode {
    ExitOk = 0,
    ExitFailed = 1,        // check: the document is not usable; simulate: a run failed
    ExitUsage = 2,         // unknown command or option, missing or malformed argument
    ExitFileError = 3,     // a file could not be read or written, or is no settings document
    ExitNotConverted = 4,  // a field does not convert to a whole number
    ExitNoController = 5,  // no controller answered
    ExitModelMismatch = 6, // the controller is of another model
    ExitRefused = 7,       // the controller refused the frame, or went silent mid-exchange
    ExitLinkLost = 8,      // the serial line failed while open
    ExitPortNotOpened = 9, // the port could not be opened
    ExitIncomplete = 10,   // stats: a download had lines or lanes that could not be read, or was cut short
    ExitInterrupted = 130, // Ctrl-C; SIGTERM and SIGHUP give 128 + their number (InterruptWatch)
};

// The table of exit statuses for --help.
QString exitCodeHelp();

} // namespace ld
