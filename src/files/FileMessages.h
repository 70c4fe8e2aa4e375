#pragma once
// The message boxes of the settings files. The first line of each failure is
// the tool's own fixed text; the lines after it name the file and the reason,
// so that the operator knows what to fix.
#include <QList>

#include "files/SettingsDocument.h"
#include "form/Effects.h"

namespace ld {

// A settings document that could not be read (a value that did not convert, or
// a file we may not open) or written (a value that did not convert, or the
// disk refused): the tool's one text for each, whichever document it was.
MessageBoxRequest readFailureMessage(const QString &path, const QString &reason);
MessageBoxRequest writeFailureMessage(const QString &path, const QString &reason);
// The offline settings file, which is no settings document.
MessageBoxRequest offlineFileWriteFailureMessage(const QString &path, const QString &reason);
MessageBoxRequest writeSuccessMessage();
// For the status line: the lane counts and remote keys of a document whose
// stored position named no entry, and what they kept.
QString keptValuesText(const QString &path, const QList<KeptValue> &kept);

} // namespace ld
