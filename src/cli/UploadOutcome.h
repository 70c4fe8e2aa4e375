#pragma once
// How an upload on one port ended, as the command line reports it.
#include <QString>

#include "cli/ExitCode.h"
#include "form/UploadState.h"

namespace ld {

enum class UploadOutcome {
    Running,
    Sent,
    NotConverted,
    NoController,
    LineEchoes,
    ModelMismatch,
    Refused,
    TimedOut,
    LinkLost,
    PortNotOpened,
    Interrupted,
};

UploadOutcome outcomeOf(UploadEnd end);
ExitCode exitCodeOf(UploadOutcome outcome);
QString describe(UploadOutcome outcome); // for the summary's result column

} // namespace ld
