#pragma once
// The message boxes of the settings files. The first line of each failure is
// the tool's own fixed text; the lines after it name the file and the reason,
// so that the operator knows what to fix.
#include "../settings/Effects.h"

MessageBoxRequest readFailureMessage(const QString &path, const QString &reason);        // a value did not convert
MessageBoxRequest workingStateWriteFailureMessage(const QString &path, const QString &reason); // before the exit at close
MessageBoxRequest fileWriteFailureMessage(const QString &path, const QString &reason);   // an operator's save
MessageBoxRequest fileReadFailureMessage(const QString &path, const QString &reason);    // an operator's load
MessageBoxRequest writeSuccessMessage();
