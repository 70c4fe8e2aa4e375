#pragma once
// The ledger as the commands that use it choose it: --ledger PATH (else
// ledger.sqlite in the per-user folder), --no-ledger, --machine NAME; opening
// it with a message that names the file; the machine a port stands for.
#include <optional>
#include <QCommandLineOption>
#include <QCommandLineParser>

#include "cli/UploadOutcome.h"
#include "ledger/Ledger.h"

namespace ld {

struct LedgerOptions {
    QCommandLineOption path;
    QCommandLineOption off;
    QCommandLineOption machine;
};

// For a command that records: --ledger, --no-ledger and --machine.
LedgerOptions ledgerOptions();
// The file --ledger names, else the default.
QString ledgerPath(const QCommandLineParser &parser, const LedgerOptions &options);
// --no-ledger with --ledger or --machine is a usage error: empty when the
// options agree, else the exit status after the message.
std::optional<int> checkLedgerOptions(const QString &command, const QCommandLineParser &parser,
                                      const LedgerOptions &options);

// Opens the ledger (forReading: another PC's, never written). Empty when it is
// open; else exit status 3, the message naming the file and why it was refused.
std::optional<int> openLedger(const QString &command, Ledger &ledger, const QString &path, bool forReading = false);
// The ledger's failure to write a record, naming the file.
QString ledgerWriteFailure(const Ledger &ledger);

// What identifies the port's connection: its USB adapter's serial number
// where the system reports one, else its name.
Connection connectionOf(const QString &port);
// How an upload ended, as the ledger keeps it (a word, never translated).
QString uploadEndWord(UploadOutcome outcome);

} // namespace ld
