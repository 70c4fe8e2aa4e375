/*
 * Builds the table of exit statuses that --help prints, as one translated string. Its numbers are
 * typed out here and not taken from the ExitCode enum, so a status added or changed there has to
 * be entered here by hand.
 */
#include "cli/ExitCode.h"
#include "cli/ToolText.h"

namespace ld {

// The adjacent literals join into a single source text, and Qt looks translations up by that text:
// changing one character, even an alignment space, leaves an existing translation unmatched until
// it is updated too. The three signal statuses are 128 plus the signal's number: 2 gives 130, 15
// gives 143, 1 gives 129.
QString exitCodeHelp()
{
    return ToolText::tr("Exit status:\n"
                        "    0  success (upload: every port took the settings)\n"
                        "    1  check: the document is not usable; simulate: a run failed\n"
                        "    2  usage error: unknown command or option, missing argument\n"
                        "    3  a file could not be read or written (standard output too), or is no settings document\n"
                        "       or a ledger is refused, not there yet (ledger) or could not be merged\n"
                        "    4  a field does not convert to a whole number\n"
                        "    5  no controller answered (or the line only echoes what is sent)\n"
                        "    6  the controller is of another model\n"
                        "    7  the controller refused the settings, or fell silent (time-out)\n"
                        "    8  the serial connection was lost\n"
                        "    9  the serial port could not be opened\n"
                        "   10  stats: the download was incomplete (a line not read, a lane missing,\n"
                        "       repeated or impossible, or an answer cut short)\n"
                        "  130  interrupted (Ctrl-C); every port is closed and the summary printed first\n"
                        "  143  ended by SIGTERM (on Windows: logoff, shutdown), as Ctrl-C\n"
                        "  129  ended by SIGHUP (on Windows: the console closed), as Ctrl-C\n"
                        "With several ports, the status is that of the first port (in the order given)\n"
                        "that did not succeed.\n");
}

} // namespace ld
