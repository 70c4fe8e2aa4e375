#pragma once
// How an upload on one port stands, as the command line reports it: how its
// exchange ended (UploadEnd, as the window has it), or one of the two states
// only the tool has: still running, or interrupted before the exchange ended.
#include <optional>
#include <variant>
#include <QString>

#include "cli/ExitCode.h"
#include "form/UploadState.h"

namespace ld {

class UploadOutcome {
public:
    enum Unended {
        Running,
        Interrupted, // a signal ended the tool first
    };

    constexpr UploadOutcome(Unended state = Running)
        : m_value(state)
    {
    }
    // An exchange's end is the port's outcome as it stands.
    constexpr UploadOutcome(UploadEnd end)
        : m_value(end)
    {
    }

    // How the exchange ended; none while it runs or once interrupted.
    std::optional<UploadEnd> end() const;
    friend bool operator==(const UploadOutcome &, const UploadOutcome &) = default;

private:
    std::variant<Unended, UploadEnd> m_value;
};

ExitCode exitCodeOf(const UploadOutcome &outcome);
QString describe(const UploadOutcome &outcome); // for the summary's result column

} // namespace ld
