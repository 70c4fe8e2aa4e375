/*
 * Maps how an upload ended to the fixed, untranslated word that UploadEntry::end holds.
 */
#include "ledger/LedgerRecords.h"

namespace ld {

QString uploadEndWord(UploadEnd end)
{
    switch (end) {
    case UploadEnd::Sent:
        return QStringLiteral("Sent");
    case UploadEnd::Refused:
        return QStringLiteral("Refused");
    case UploadEnd::TimedOut:
        return QStringLiteral("TimedOut");
    case UploadEnd::NoController:
        return QStringLiteral("NoController");
    case UploadEnd::ModelMismatch:
        return QStringLiteral("ModelMismatch");
    case UploadEnd::LinkLost:
        return QStringLiteral("LinkLost");
    case UploadEnd::PortNotOpened:
        return QStringLiteral("PortNotOpened");
    case UploadEnd::NotConverted:
        return QStringLiteral("NotConverted");
    case UploadEnd::LineEchoes:
        return QStringLiteral("LineEchoes");
    }
    // With no default label above, a compiler can warn of an enumerator left without a word; a
    // value matching no case gives a null string.
    return {};
}

} // namespace ld
