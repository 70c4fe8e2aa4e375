#pragma once
// How an upload on one port ended, told from what the window showed at its end.
#include <QList>
#include <QString>

#include "cli/ExitCode.h"
#include "form/Effects.h"

class MainForm;

enum class UploadOutcome {
    Running,
    Sent,
    NotConverted,
    NoController,
    ModelMismatch,
    Refused,
    TimedOut,
    LinkLost,
    PortNotOpened,
    Interrupted,
    Unknown, // an end the table below does not know
};

// The ended exchange's outcome, from the status line and the messages shown.
UploadOutcome uploadOutcome(const MainForm &form, const QList<MessageBoxRequest> &messages);
ExitCode exitCodeOf(UploadOutcome outcome);
QString describe(UploadOutcome outcome); // for the summary's result column
