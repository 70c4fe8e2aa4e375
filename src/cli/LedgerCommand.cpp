/*
 * Runs the ledger command: it lists machines, downloads or uploads as a table, JSON or CSV, or
 * merges another ledger into this one. ledgerCommand() checks the words and options, turns the
 * time options into a LedgerFilter and opens the ledger; the list functions then turn the records
 * it returns into one finished text, which goes to standard output in a single call. The helpers
 * above them format times, table columns and CSV fields, so that the listings agree in form. Usage
 * errors that show in the arguments alone are reported before a ledger is opened.
 */
#include "cli/Commands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/LedgerChoice.h"
#include "cli/NearestName.h"
#include "cli/TextWidth.h"
#include "cli/ToolText.h"
#include "link/MonitoringPanel.h"
#include "link/StatisticsCsv.h"

namespace ld {

namespace {

const QString Name = QStringLiteral("ledger");

// A day alone is the whole day: from its first millisecond, or to its last.
std::optional<QDateTime> timeOption(const QString &text, bool endOfDay)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (day.match(text).hasMatch()) {
        // A text of the right shape can still be no date: 2026-02-30 passes the pattern, fails
        // here and is refused without trying the general parse below.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // For 2026-03-01 this gives 23:59:59.999 as an end and 00:00 as a start, so the same day
        // given to --since and --until covers that whole day.
        return endOfDay ? QDateTime(date, QTime(23, 59, 59, 999)) : QDateTime(date, QTime(0, 0));
    }
    // A text with a time of day is taken as written and endOfDay plays no part: --until
    // 2026-03-01T14:05 means 14:05:00, not the end of that minute.
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QString table(const QList<QStringList> &rows)
{
    // The first row sets the number of columns, so there must be at least one row and no later row
    // may be longer. The callers meet this by starting with their headings and giving each row as
    // many cells.
    QList<int> width(rows.constFirst().size(), 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            width[c] = qMax(width[c], textWidth(row.at(c)));
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        // Each cell is filled up to its column's widest one, plus two spaces: under a widest cell
        // of "COM12", "PORT" gets one space of padding and the gap of two. trimmed() then removes
        // what trails the last column.
        for (qsizetype c = 0; c < row.size(); ++c)
            line += padded(row.at(c), width[c]) + QStringLiteral("  ");
        text += line.trimmed() + u'\n';
    }
    return text;
}

QString csvField(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(special))
        return text;
    // A field with a comma, quote or line break is put in quotes and its own quotes are doubled: A
    // "left", 2 becomes "A ""left"", 2". Without this a machine's name could shift the columns
    // after it.
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString timeText(const std::optional<QDateTime> &time)
{
    return time ? takenAtText(*time) : QStringLiteral("-");
}

QJsonValue jsonTime(const std::optional<QDateTime> &time)
{
    // A time that is not there becomes a JSON null, so the key stays in the object and a script
    // need not test for it.
    return time ? QJsonValue(takenAtText(*time)) : QJsonValue();
}

// A machine has one identity, which bySerialNumber marks as a USB serial number or a port name.
// The JSON spreads it over two keys of which at most one is filled, and both are null for a
// machine without a connection; the table puts it in one column, with a dash in that case.
QString listMachines(const QList<LedgerMachine> &machines, bool json)
{
    if (json) {
        QJsonArray list;
        for (const LedgerMachine &m : machines)
            list << QJsonObject{
                {QStringLiteral("name"), m.name},
                {QStringLiteral("serialNumber"), m.bySerialNumber ? QJsonValue(m.identity) : QJsonValue()},
                {QStringLiteral("port"),
                 !m.bySerialNumber && !m.identity.isEmpty() ? QJsonValue(m.identity) : QJsonValue()},
                {QStringLiteral("downloads"), m.downloads},
                {QStringLiteral("lastDownload"), jsonTime(m.lastDownload)},
                {QStringLiteral("lastUpload"), jsonTime(m.lastUpload)},
                {QStringLiteral("lastUploadResult"), m.lastUpload ? QJsonValue(m.lastUploadEnd) : QJsonValue()}};
        return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    }
    QList<QStringList> rows{{ToolText::tr("MACHINE"), ToolText::tr("CONNECTION"), ToolText::tr("DOWNLOADS"),
                             ToolText::tr("LAST DOWNLOAD"), ToolText::tr("LAST UPLOAD")}};
    for (const LedgerMachine &m : machines) {
        const QString connection = m.identity.isEmpty() ? QStringLiteral("-")
            : m.bySerialNumber                          ? ToolText::tr("USB serial %1").arg(m.identity)
                                                        : ToolText::tr("port %1").arg(m.identity);
        // lastUploadEnd is used only when there is a last upload, here as in the JSON, so a
        // machine that was never sent settings shows a dash and no result.
        const QString upload = m.lastUpload ? QStringLiteral("%1 (%2)").arg(takenAtText(*m.lastUpload), m.lastUploadEnd)
                                            : QStringLiteral("-");
        rows << QStringList{m.name, connection, QString::number(m.downloads), timeText(m.lastDownload), upload};
    }
    return table(rows);
}

QString listDownloads(const QList<LedgerDownload> &downloads, bool json, bool csv)
{
    if (csv) {
        QString text = statisticsCsvHeader();
        // The header ends in a line break, and inserting at size - 1 puts the extra column in
        // front of it: "a,b\n" becomes "a,b,机器\n". If the header ever lost that final line break,
        // the insertion would land inside the last column's name.
        text.insert(text.size() - 1, QStringLiteral(",机器"));
        for (const LedgerDownload &d : downloads) {
            // What the lanes of one download share is built once: time and port go before the
            // values, state and machine after them. This order has to match the header's. The
            // state words are not translated, so the file reads the same in every language. A
            // download without rows adds no line.
            const QString lead = csvField(takenAtText(d.time)) + u',' + csvField(d.port);
            const QString tail = u',' + (d.complete ? QStringLiteral("完整") : QStringLiteral("不完整")) + u','
                + csvField(d.machine) + u'\n';
            for (const StatisticsRow &row : d.rows) {
                text += lead;
                for (qint64 value : row.values)
                    text += u',' + QString::number(value);
                text += tail;
            }
        }
        return text;
    }
    if (json) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        // The column names come from splitting the download's heading at its blanks; dropping
        // empty parts keeps blanks at either end from making nameless columns. They belong to the
        // numbers in each row by position.
        const QJsonArray columns = QJsonArray::fromStringList(DownloadHeader().split(blanks, Qt::SkipEmptyParts));
        QJsonArray list;
        for (const LedgerDownload &d : downloads) {
            QJsonArray rows;
            for (const StatisticsRow &row : d.rows) {
                QJsonArray values;
                for (qint64 value : row.values)
                    values << value;
                rows << values;
            }
            // Every download carries its own columns, so one object can be read without the rest.
            // Here laneCount is the recorded figure, while rows holds the lanes that were kept,
            // which can be fewer when the download is incomplete.
            list << QJsonObject{{QStringLiteral("time"), takenAtText(d.time)},
                                {QStringLiteral("machine"), d.machine},
                                {QStringLiteral("port"), d.port},
                                {QStringLiteral("serialNumber"), d.serialNumber},
                                {QStringLiteral("model"), d.model},
                                {QStringLiteral("laneCount"), d.laneCount},
                                {QStringLiteral("complete"), d.complete},
                                {QStringLiteral("problems"), QJsonArray::fromStringList(d.problems)},
                                {QStringLiteral("columns"), columns},
                                {QStringLiteral("rows"), rows}};
        }
        return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    }
    QList<QStringList> rows{{ToolText::tr("TIME"), ToolText::tr("MACHINE"), ToolText::tr("PORT"), ToolText::tr("MODEL"),
                             ToolText::tr("LANES"), ToolText::tr("STATE")}};
    // LANES counts the rows kept and not the recorded laneCount, so the figure tells how many
    // lanes the other formats will print for this download.
    for (const LedgerDownload &d : downloads)
        rows << QStringList{takenAtText(d.time),
                            d.machine,
                            d.port,
                            d.model.isEmpty() ? QStringLiteral("-") : d.model,
                            QString::number(d.rows.size()),
                            d.complete ? ToolText::tr("complete") : ToolText::tr("incomplete")};
    return table(rows);
}

QString listUploads(const QList<LedgerUpload> &uploads, bool json)
{
    if (json) {
        QJsonArray list;
        // JSON has no type for raw bytes, so the document is given in Base64 and the frame in hex:
        // the bytes A5 0F become "a50f". Both encodings are pure ASCII, so fromLatin1() loses
        // nothing. The table gives the frame's size instead.
        for (const LedgerUpload &u : uploads)
            list << QJsonObject{{QStringLiteral("time"), takenAtText(u.entry.time)},
                                {QStringLiteral("machine"), u.machine},
                                {QStringLiteral("port"), u.port},
                                {QStringLiteral("serialNumber"), u.serialNumber},
                                {QStringLiteral("model"), u.entry.model},
                                {QStringLiteral("result"), u.entry.end},
                                {QStringLiteral("detail"), u.entry.detail},
                                {QStringLiteral("document"), QString::fromLatin1(u.entry.document.toBase64())},
                                {QStringLiteral("frame"), QString::fromLatin1(u.entry.frame.toHex())}};
        return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    }
    QList<QStringList> rows{{ToolText::tr("TIME"), ToolText::tr("MACHINE"), ToolText::tr("PORT"), ToolText::tr("MODEL"),
                             ToolText::tr("RESULT"), ToolText::tr("FRAME BYTES")}};
    for (const LedgerUpload &u : uploads)
        rows << QStringList{takenAtText(u.entry.time),
                            u.machine,
                            u.port,
                            u.entry.model.isEmpty() ? QStringLiteral("-") : u.entry.model,
                            u.entry.end,
                            QString::number(u.entry.frame.size())};
    return table(rows);
}

} // namespace

// The order of the steps matters: words and options are checked first, then the times, then the
// files are opened, and last comes the merge or the listing. A mistake in the arguments thus ends
// with status 2 before the disk is touched. The exception is an unknown machine name, which can be
// told only from the open ledger.
int ledgerCommand(const QStringList &arguments)
{
    const CommandInfo info{
        Name,
        QStringLiteral("[machines | downloads | uploads | merge OTHER] [--ledger PATH] [--machine NAME] "
                       "[--since TIME] [--until TIME] [--json | --csv]"),
        ToolText::tr(
            "Lists what the ledger keeps: its machines (the default), with the connection each stands for, their "
            "downloads and when each was last sent settings; its downloads (--csv: the statistics CSV's columns "
            "and the machine); its uploads. --machine lists one machine's, --since and --until a time range, "
            "each inclusive (a day such as 2026-03-01, or a date and time such as 2026-03-01T14:05, local unless "
            "it carries an offset). merge OTHER brings another PC's ledger in: every record it holds that this "
            "ledger does not, each once, all or nothing; OTHER is only read."),
        0, 2};
    QCommandLineParser parser;
    // Of these shared options only the path is registered. --machine gets an option of its own,
    // because here it selects records, whereas for a recording command it names the port's
    // machine.
    const LedgerOptions ledgerChoice = ledgerOptions();
    const QCommandLineOption machine(QStringLiteral("machine"), ToolText::tr("Lists one machine's records."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption since(QStringLiteral("since"), ToolText::tr("Lists records from this time on."),
                                   QStringLiteral("TIME"));
    const QCommandLineOption until(QStringLiteral("until"), ToolText::tr("Lists records up to this time."),
                                   QStringLiteral("TIME"));
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints the list as JSON."));
    const QCommandLineOption csv(QStringLiteral("csv"), ToolText::tr("Prints the downloads as CSV, a row per lane."));
    parser.addPositionalArgument(QStringLiteral("WHAT"), ToolText::tr("machines, downloads, uploads or merge."));
    if (const auto status
        = parseCommand(parser, info, arguments, {ledgerChoice.path, machine, since, until, json, csv}))
        return *status;

    const QStringList words = parser.positionalArguments();
    // Without a word the command lists the machines. The default is filled in here, so the checks
    // below need no case for an empty command line.
    const QString what = words.value(0, QStringLiteral("machines"));
    const QStringList whats{QStringLiteral("machines"), QStringLiteral("downloads"), QStringLiteral("uploads"),
                            QStringLiteral("merge")};
    if (!whats.contains(what)) {
        const QString near = nearestName(what, whats);
        reportError(Name,
                    near.isEmpty() ? ToolText::tr("%1: lists machines, downloads or uploads, or merges").arg(what)
                                   : ToolText::tr("%1: did you mean %2?").arg(what, near));
        return ExitUsage;
    }
    const bool merging = what == QLatin1String("merge");
    // Two words are right for merge and wrong for everything else, so one comparison finds both
    // mistakes: "merge" alone gives true != false, "downloads x" gives false != true. It also
    // guarantees that words.at(1) exists when the merge reads it.
    if (merging != (words.size() == 2)) {
        reportError(Name,
                    merging ? ToolText::tr("merge takes the ledger to bring in")
                            : ToolText::tr("%1 takes no file").arg(what));
        return ExitUsage;
    }
    if (parser.isSet(csv) && parser.isSet(json)) {
        reportError(Name, ToolText::tr("--csv and --json exclude each other"));
        return ExitUsage;
    }
    if (parser.isSet(csv) && what != QLatin1String("downloads")) {
        reportError(Name, ToolText::tr("--csv lists downloads only"));
        return ExitUsage;
    }
    // These options are refused and not ignored, since a user who gave them would expect a partial
    // merge.
    if (merging && (parser.isSet(since) || parser.isSet(until) || parser.isSet(machine))) {
        reportError(Name, ToolText::tr("merge brings every record in: it takes no --machine, --since or --until"));
        return ExitUsage;
    }
    if (what == QLatin1String("machines") && (parser.isSet(since) || parser.isSet(until))) {
        reportError(Name, ToolText::tr("--since and --until choose downloads and uploads"));
        return ExitUsage;
    }
    LedgerFilter filter;
    // An option that was not given has an empty value, and an empty name stands for all machines.
    filter.machine = parser.value(machine);
    // The flag in each pair does two jobs: it tells timeOption() which end of a bare day to take,
    // and it chooses the filter field that receives the result. A bound that is not given stays
    // empty.
    for (const auto &[option, endOfDay] : {std::pair{&since, false}, std::pair{&until, true}}) {
        if (!parser.isSet(*option))
            continue;
        const auto time = timeOption(parser.value(*option), endOfDay);
        if (!time) {
            reportError(Name,
                        ToolText::tr("--%1 takes a day (2026-03-01) or a date and time (2026-03-01T14:05), not %2")
                            .arg(option->names().constFirst(), parser.value(*option)));
            return ExitUsage;
        }
        (endOfDay ? filter.until : filter.since) = time;
    }

    // An empty path passes the existence test below, because openLedger() has the message for it.
    // A merge passes too: it may start a ledger that does not exist yet.
    const QString path = ledgerPath(parser, ledgerChoice);
    // A listing makes no ledger where there is none.
    if (!merging && !path.isEmpty() && !QFileInfo::exists(path)) {
        reportError(Name, ToolText::tr("%1: there is no ledger here yet").arg(QDir::toNativeSeparators(path)));
        return ExitFileError;
    }
    // The ledger to bring in first: one that is refused leaves no new ledger behind.
    Ledger other;
    if (merging) {
        if (const auto status = openLedger(Name, other, words.at(1), true))
            return *status;
    }
    // Listings also open the ledger without forReading, which is why the existence test above has
    // to come first.
    Ledger ledger;
    if (const auto status = openLedger(Name, ledger, path))
        return *status;

    if (merging) {
        // An empty result means that the merge failed as a whole; the reason is then in this
        // ledger's errorString(), not in the other's.
        const auto merged = ledger.merge(other);
        if (!merged) {
            reportError(
                Name,
                ToolText::tr("%1: nothing was merged: %2").arg(QDir::toNativeSeparators(path), ledger.errorString()));
            return ExitFileError;
        }
        // Compact JSON comes without a final line break, so one is added here. The indented form
        // that the listings use ends with its own.
        Console::out(
            parser.isSet(json)
                ? QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("added"), merged->added},
                                                              {QStringLiteral("present"), merged->present}})
                                        .toJson(QJsonDocument::Compact))
                    + u'\n'
                : ToolText::tr("%1 records added, %2 already present\n").arg(merged->added).arg(merged->present));
        return ExitOk;
    }

    // The machines are fetched for every kind of listing, since the name given with --machine is
    // checked against them.
    QList<LedgerMachine> machines = ledger.machines();
    if (!filter.machine.isEmpty()) {
        QStringList names;
        for (const LedgerMachine &m : std::as_const(machines))
            names << m.name;
        // The name must match exactly, letter case included. An unknown one is a usage error and
        // not an empty list, so that a typing mistake is not read as a machine without records.
        if (!names.contains(filter.machine)) {
            const QString near = nearestName(filter.machine, names);
            reportError(Name,
                        near.isEmpty()
                            ? ToolText::tr("no machine is named %1").arg(filter.machine)
                            : ToolText::tr("no machine is named %1; did you mean %2?").arg(filter.machine, near));
            return ExitUsage;
        }
        // This narrows the machines listing alone; downloads and uploads are narrowed by the
        // filter handed to the ledger.
        machines.removeIf([&](const LedgerMachine &m) { return m.name != filter.machine; });
    }
    // The last branch can only be uploads: other words were refused above, and a merge has already
    // returned. A list with no records still prints its headings, or an empty JSON array, and
    // counts as success.
    if (what == QLatin1String("machines"))
        Console::out(listMachines(machines, parser.isSet(json)));
    else if (what == QLatin1String("downloads"))
        Console::out(listDownloads(ledger.downloads(filter), parser.isSet(json), parser.isSet(csv)));
    else
        Console::out(listUploads(ledger.uploads(filter), parser.isSet(json)));
    return ExitOk;
}

} // namespace ld
