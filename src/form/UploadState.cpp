/*
 * Gives each upload phase its name as plain text, and "?" for a value outside the enumeration.
 */
#include "form/UploadState.h"

namespace ld {

const char *phaseName(UploadPhase phase)
{
    // Without a default label, compilers can warn when a new phase has no name here.
    switch (phase) {
    case UploadPhase::Idle:
        return "Idle";
    case UploadPhase::Probing:
        return "Probing";
    case UploadPhase::AwaitingDeletion:
        return "AwaitingDeletion";
    case UploadPhase::SendingBlocks:
        return "SendingBlocks";
    case UploadPhase::AwaitingConfirmation:
        return "AwaitingConfirmation";
    }
    return "?";
}

} // namespace ld
