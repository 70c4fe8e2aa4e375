#include "cli/UploadOutcome.h"
#include "cli/ToolText.h"

namespace ld {

UploadOutcome outcomeOf(UploadEnd end)
{
    switch (end) {
    case UploadEnd::Sent:
        return UploadOutcome::Sent;
    case UploadEnd::Refused:
        return UploadOutcome::Refused;
    case UploadEnd::TimedOut:
        return UploadOutcome::TimedOut;
    case UploadEnd::NoController:
        return UploadOutcome::NoController;
    case UploadEnd::ModelMismatch:
        return UploadOutcome::ModelMismatch;
    case UploadEnd::LinkLost:
        return UploadOutcome::LinkLost;
    case UploadEnd::PortNotOpened:
        return UploadOutcome::PortNotOpened;
    case UploadEnd::NotConverted:
        return UploadOutcome::NotConverted;
    case UploadEnd::LineEchoes:
        return UploadOutcome::LineEchoes;
    }
    return UploadOutcome::Running;
}

ExitCode exitCodeOf(UploadOutcome outcome)
{
    switch (outcome) {
    case UploadOutcome::Sent:
        return ExitOk;
    case UploadOutcome::NotConverted:
        return ExitNotConverted;
    case UploadOutcome::NoController:
    case UploadOutcome::LineEchoes: // nothing but the tool's own bytes came back
        return ExitNoController;
    case UploadOutcome::ModelMismatch:
        return ExitModelMismatch;
    case UploadOutcome::Refused:
    case UploadOutcome::TimedOut:
        return ExitRefused;
    case UploadOutcome::LinkLost:
        return ExitLinkLost;
    case UploadOutcome::PortNotOpened:
        return ExitPortNotOpened;
    case UploadOutcome::Interrupted:
        return ExitInterrupted;
    case UploadOutcome::Running:
        break;
    }
    return ExitFailed;
}

QString describe(UploadOutcome outcome)
{
    switch (outcome) {
    case UploadOutcome::Running:
        return ToolText::tr("running");
    case UploadOutcome::Sent:
        return ToolText::tr("sent");
    case UploadOutcome::NotConverted:
        return ToolText::tr("field does not convert");
    case UploadOutcome::NoController:
        return ToolText::tr("no controller");
    case UploadOutcome::LineEchoes:
        return ToolText::tr("line echoes");
    case UploadOutcome::ModelMismatch:
        return ToolText::tr("model mismatch");
    case UploadOutcome::Refused:
        return ToolText::tr("refused");
    case UploadOutcome::TimedOut:
        return ToolText::tr("time-out");
    case UploadOutcome::LinkLost:
        return ToolText::tr("link lost");
    case UploadOutcome::PortNotOpened:
        return ToolText::tr("port not opened");
    case UploadOutcome::Interrupted:
        return ToolText::tr("interrupted");
    }
    return ToolText::tr("failed");
}

} // namespace ld
