/*
 * Takes a command from its ledger options to an open ledger. A command registers the options from
 * ledgerOptions(), parses, lets checkLedgerOptions() reject contradictions, picks the file with
 * ledgerPath() and opens it with openLedger(). The two functions that can stop a command return an
 * empty optional to go on; otherwise the message is already out and the value is the status to
 * exit with. The remaining functions word what is recorded, or the failure to record it.
 */
#include "cli/LedgerChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "cli/CommandLine.h"
#include "cli/ExitCode.h"
#include "cli/ToolText.h"

namespace ld {

LedgerOptions ledgerOptions()
{
    // The values fill LedgerOptions in the order of its fields: path, off, machine. All three have
    // the same type, so a swapped pair would still compile.
    return {QCommandLineOption(QStringLiteral("ledger"),
                               ToolText::tr("The ledger file (default: ledger.sqlite in the per-user folder)."),
                               QStringLiteral("PATH")),
            QCommandLineOption(QStringLiteral("no-ledger"), ToolText::tr("Records nothing in the ledger.")),
            QCommandLineOption(QStringLiteral("machine"),
                               ToolText::tr("The machine's name in the ledger; the port stands for it from now on."),
                               QStringLiteral("NAME"))};
}

QString ledgerPath(const QCommandLineParser &parser, const LedgerOptions &options)
{
    return parser.isSet(options.path) ? parser.value(options.path) : Ledger::defaultPath();
}

std::optional<int> checkLedgerOptions(const QString &command, const QCommandLineParser &parser,
                                      const LedgerOptions &options)
{
    if (parser.isSet(options.off) && (parser.isSet(options.path) || parser.isSet(options.machine))) {
        reportError(command, ToolText::tr("--no-ledger excludes --ledger and --machine"));
        return ExitUsage;
    }
    // Trimming serves the test alone: a name of nothing but blanks is refused, while blanks around
    // a real name stay in the parser's value.
    if (parser.isSet(options.machine) && parser.value(options.machine).trimmed().isEmpty()) {
        reportError(command, ToolText::tr("--machine takes a name"));
        return ExitUsage;
    }
    return std::nullopt;
}

std::optional<int> openLedger(const QString &command, Ledger &ledger, const QString &path, bool forReading)
{
    if (path.isEmpty()) {
        reportError(command,
                    ToolText::tr("the system names no per-user folder for the ledger: name one with --ledger"));
        return ExitFileError;
    }
    // The per-user folder is made on first use; a folder named with --ledger must exist.
    if (!forReading && path == Ledger::defaultPath())
        QDir().mkpath(QFileInfo(path).absolutePath());
    const LedgerStatus status = forReading ? ledger.openForReading(path) : ledger.open(path);
    const QString file = QDir::toNativeSeparators(path);
    QString why;
    // There is no default case, so a compiler can warn when LedgerStatus gains a value that has no
    // message here.
    switch (status) {
    case LedgerStatus::Open:
        return std::nullopt;
    case LedgerStatus::Closed:
    case LedgerStatus::CannotOpen:
        why = ToolText::tr("cannot open the ledger: %1").arg(ledger.errorString());
        break;
    case LedgerStatus::NotSqlite:
        why = ToolText::tr("not a ledger: the file is no SQLite database");
        break;
    case LedgerStatus::NotALedger:
        why = ToolText::tr("not a ledger: the file holds another program's database");
        break;
    case LedgerStatus::Damaged:
        why = ToolText::tr("the ledger is damaged: %1").arg(ledger.errorString());
        break;
    case LedgerStatus::NewerVersion:
        why = ToolText::tr(
                  "the ledger comes from a newer version of this tool (its version %1; this one reads up to %2)")
                  .arg(ledger.foundVersion())
                  .arg(Ledger::schemaVersion());
        break;
    }
    // The assurance is added where the file's content was the reason for refusal, not where
    // opening it failed.
    if (status != LedgerStatus::CannotOpen && status != LedgerStatus::Closed)
        why += ToolText::tr("; it was left as it was");
    // Both values go in with one arg() call, so a file name that contains "%2" is not taken for a
    // placeholder.
    reportError(command, QStringLiteral("%1: %2").arg(file, why));
    return ExitFileError;
}

QString ledgerWriteFailure(const Ledger &ledger)
{
    // tr() replaces %n with the pending count and picks the plural form; path and reason then go
    // in together, so percent signs in the path stay as they are.
    return ToolText::tr("%1: the record could not be written to the ledger (%2); %n record(s) wait in memory", nullptr,
                        ledger.pendingCount())
        .arg(QDir::toNativeSeparators(ledger.path()), ledger.errorString());
}

Connection connectionOf(const QString &port)
{
    // The info is null when the system knows no port of this name. The serial number is then left
    // empty, as it is for an adapter that reports none, and the port's name is what remains to
    // identify the connection.
    const QSerialPortInfo info(port);
    return {port, info.isNull() ? QString() : info.serialNumber()};
}

QString uploadEndWord(UploadOutcome outcome)
{
    // An outcome that has an UploadEnd takes its word from the overload for that type. Of those
    // without one, Interrupted has its own word and whatever is left counts as Running.
    if (const std::optional<UploadEnd> end = outcome.end())
        return uploadEndWord(*end);
    return outcome == UploadOutcome::Interrupted ? QStringLiteral("Interrupted") : QStringLiteral("Running");
}

} // namespace ld
