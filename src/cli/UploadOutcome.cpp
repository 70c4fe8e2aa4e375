#include "cli/UploadOutcome.h"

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
        return QStringLiteral("running");
    case UploadOutcome::Sent:
        return QStringLiteral("sent");
    case UploadOutcome::NotConverted:
        return QStringLiteral("field does not convert");
    case UploadOutcome::NoController:
        return QStringLiteral("no controller");
    case UploadOutcome::LineEchoes:
        return QStringLiteral("line echoes");
    case UploadOutcome::ModelMismatch:
        return QStringLiteral("model mismatch");
    case UploadOutcome::Refused:
        return QStringLiteral("refused");
    case UploadOutcome::TimedOut:
        return QStringLiteral("time-out");
    case UploadOutcome::LinkLost:
        return QStringLiteral("link lost");
    case UploadOutcome::PortNotOpened:
        return QStringLiteral("port not opened");
    case UploadOutcome::Interrupted:
        return QStringLiteral("interrupted");
    }
    return QStringLiteral("failed");
}

} // namespace ld
