/*
 * Turns the state of one port's upload into an exit status and into words. Both functions ask
 * end() first: without an end the port is either interrupted or still running, and otherwise a
 * switch picks the answer for that end.
 */
#include "cli/UploadOutcome.h"
#include "cli/ToolText.h"

namespace ld {

std::optional<UploadEnd> UploadOutcome::end() const
{
    if (const UploadEnd *end = std::get_if<UploadEnd>(&m_value))
        return *end;
    // The variant holds one of the tool's own states here.
    return std::nullopt;
}

ExitCode exitCodeOf(const UploadOutcome &outcome)
{
    const std::optional<UploadEnd> end = outcome.end();
    if (!end)
        return outcome == UploadOutcome::Interrupted ? ExitInterrupted : ExitFailed;
    // There is no default, so a compiler can warn when an end is added and not handled. describe
    // has the same form and must be extended along with it.
    switch (*end) {
    case UploadEnd::Sent:
        return ExitOk;
    case UploadEnd::NotConverted:
        return ExitNotConverted;
    case UploadEnd::NoController:
    case UploadEnd::LineEchoes: // nothing but the tool's own bytes came back
        return ExitNoController;
    case UploadEnd::ModelMismatch:
        return ExitModelMismatch;
    // These two share one status, while describe keeps them apart in words.
    case UploadEnd::Refused:
    case UploadEnd::TimedOut:
        return ExitRefused;
    case UploadEnd::LinkLost:
        return ExitLinkLost;
    case UploadEnd::PortNotOpened:
        return ExitPortNotOpened;
    }
    return ExitFailed;
}

QString describe(const UploadOutcome &outcome)
{
    const std::optional<UploadEnd> end = outcome.end();
    if (!end)
        return outcome == UploadOutcome::Interrupted ? ToolText::tr("interrupted") : ToolText::tr("running");
    switch (*end) {
    case UploadEnd::Sent:
        return ToolText::tr("sent");
    case UploadEnd::NotConverted:
        return ToolText::tr("field does not convert");
    case UploadEnd::NoController:
        return ToolText::tr("no controller");
    case UploadEnd::LineEchoes:
        return ToolText::tr("line echoes");
    case UploadEnd::ModelMismatch:
        return ToolText::tr("model mismatch");
    case UploadEnd::Refused:
        return ToolText::tr("refused");
    case UploadEnd::TimedOut:
        return ToolText::tr("time-out");
    case UploadEnd::LinkLost:
        return ToolText::tr("link lost");
    case UploadEnd::PortNotOpened:
        return ToolText::tr("port not opened");
    }
    return ToolText::tr("failed");
}

} // namespace ld
