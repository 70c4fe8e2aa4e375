#pragma once
// Whether a file is a settings document at all, and which of its section and
// key names the tool never reads. The names known are those of the document's
// one key table (settingsDocumentKeys), so a key added there is known here.
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

#include "cli/DocumentCheck.h"

namespace ld {

class ProfileFile;

// Why the content is no settings document (empty; bytes that are no text, as
// in the offline file; not one value of a known section and key), or nothing
// when it is one. Such a file would be read as the first-run defaults.
std::optional<QString> whyNotASettingsDocument(const QByteArray &content);

// A warning for each name in the document that is never read: a key unknown
// in its section (naming the known key it looks like a slip for), a section
// or key seen again after the first of its name, a section named like a
// known one. Other sections are the document's own business and kept as they
// are, so they pass unremarked.
QList<CheckFinding> unreadNames(const ProfileFile &document);

} // namespace ld
