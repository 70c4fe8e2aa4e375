/*
 * Keeps downloads, uploads and machine names in an SQLite file and reads them back by filter.
 * Opening for writing inspects an existing file read-only, connects, migrates the schema and
 * merges in files set aside earlier. A new record is queued in m_pending and leaves the queue only
 * after its transaction has committed, so a failed write is tried again with the next record, or
 * keepPendingAside saves the queue to a separate file. The insert helpers expect their caller to
 * have called begin and to end with commit or rollback; m_error carries the reason of a failure.
 */
#include "ledger/Ledger.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

#include "ledger/LedgerSchema.h"

namespace ld {

namespace {

// SQLite's result codes for a malformed file and for a file that is no database; inspect and
// connect turn them into Damaged and NotSqlite.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// SQLite's primary result code of a failure.
int sqliteCode(const QSqlError &error)
{
    // An extended code carries its detail above the low byte: 267 & 0xff is 11, a corrupt file.
    return error.nativeErrorCode().toInt() & 0xff;
}

QString reasonOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

// Qt writes a zero offset as "Z", which would hide that the time was local.
QString takenAtText(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    // The sign is taken off first and written separately: an offset of -12600 seconds gives 210
    // minutes and the text "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

namespace {

QDateTime timeOf(qint64 ms, int offsetSeconds)
{
    // The milliseconds fix the instant; the offset only decides how it reads, so a record shows
    // the local time at which it was taken.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offsetSeconds);
}

LedgerDownload downloadOf(const Connection &connection, const StatisticsSnapshot &s)
{
    LedgerDownload d;
    // Pins the time to its offset from UTC, so that it no longer depends on this computer's time
    // zone rules.
    d.time = s.time.toOffsetFromUtc(s.time.offsetFromUtc());
    d.port = connection.port;
    d.serialNumber = connection.serialNumber;
    d.model = s.model ? modelInfo(*s.model).name : QString();
    d.laneCount = s.laneCount;
    d.complete = s.complete();
    d.problems = s.problems();
    d.rows = s.rows;
    // Rows go in by lane, each lane once: the reader already set repeats aside.
    return d;
}

// The filter's conditions, as fixed text with placeholders, and their values.
struct Where {
    QString text;
    QVariantList values;
};

// Builds the WHERE clause for a query that names the machines table m. The table argument is an
// alias pasted into the text, so it must be a fixed name from the code; the filter's values are
// bound instead. Values are added in the order of their placeholders. A machine and a start on
// alias d give " WHERE m.name = ? AND d.taken_ms >= ?"; an empty filter gives an empty text.
Where whereOf(const LedgerFilter &filter, const QString &table)
{
    QStringList terms;
    Where w;
    if (!filter.machine.isEmpty()) {
        terms << QStringLiteral("m.name = ?");
        w.values << filter.machine;
    }
    if (filter.since) {
        terms << table + QStringLiteral(".taken_ms >= ?");
        w.values << filter.since->toMSecsSinceEpoch();
    }
    if (filter.until) {
        terms << table + QStringLiteral(".taken_ms <= ?");
        w.values << filter.until->toMSecsSinceEpoch();
    }
    if (!terms.isEmpty())
        w.text = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return w;
}

// Qt binds a null string or byte array as NULL; the ledger's columns take an empty one.
QVariant notNull(const QVariant &value)
{
    // A QVariant that holds nothing has neither of these types, so it passes through and is still
    // bound as NULL; insertMachine relies on that for a missing identity.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())
        return QByteArray("");
    return value;
}

// Binds by position to a query that is already prepared. The same query can be run again with
// other values, as the lane inserts do.
bool run(QSqlQuery &query, const QVariantList &values = {})
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), notNull(values.at(i)));
    return query.exec();
}

} // namespace

// The random part gives each ledger its own Qt connection, so that two can be open at once, as
// merge needs; adding a second connection under the same name would replace the first.
Ledger::Ledger()
    : m_connection(QStringLiteral("ld-ledger-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Ledger::~Ledger()
{
    // Qt keeps named connections in a global list, where this one would outlive the object.
    close();
}

int Ledger::schemaVersion()
{
    return ledgerSchemaVersion();
}

QString Ledger::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/LampDrawConfig/ledger.sqlite");
}

QSqlDatabase Ledger::database() const
{
    // The false keeps Qt from opening a closed connection as a side effect of the lookup.
    return QSqlDatabase::database(m_connection, false);
}

// Returns false so that a caller can store the reason and fail in one expression.
bool Ledger::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

// Drops the connection, which must have no query or database object left using it, since Qt would
// leave those unusable. m_error and m_pending stay as they are, so queued records outlast a close
// and a new open.
void Ledger::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        database().close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_status = LedgerStatus::Closed;
}

// Opens a ledger for writing and makes the file if there is none. An existing file is inspected
// first, so that a foreign, damaged or newer one is turned away before the journal mode or the
// schema could be written to it. The status returned is also left in m_status.
LedgerStatus Ledger::open(const QString &path, LedgerCheck check)
{
    close();
    m_path = path;
    m_error.clear();
    m_foundVersion = 0;
    if (QFileInfo::exists(path)) {
        const LedgerStatus found = inspect(path, check);
        if (found != LedgerStatus::Open)
            return m_status = found;
    }
    m_status = connect(path, false);
    if (m_status == LedgerStatus::Open && !migrate()) {
        const QString reason = m_error;
        // migrate reads the version again under the write lock, so a ledger that another program
        // has upgraded since the inspection is still reported as newer.
        const LedgerStatus why
            = m_foundVersion > ledgerSchemaVersion() ? LedgerStatus::NewerVersion : LedgerStatus::CannotOpen;
        close();
        m_error = reason;
        // Set after close(), which would reset it to Closed.
        m_status = why;
    }
    // This has to wait until the schema is current and the status is Open, because merge refuses a
    // ledger that is not open and inserts into the current tables.
    if (m_status == LedgerStatus::Open)
        takeInRecordsKeptAside();
    return m_status;
}

// Opens an existing ledger for reading only, whether for display or as the source of a merge. It
// neither creates nor migrates, so only a file at exactly the current schema version is accepted.
LedgerStatus Ledger::openForReading(const QString &path)
{
    close();
    m_path = path;
    m_error.clear();
    m_foundVersion = 0;
    // A missing or unreadable file ends here with the system's own reason. The probe is closed
    // again when the if statement ends.
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        m_error = probe.errorString();
        return m_status = LedgerStatus::CannotOpen;
    }
    const LedgerStatus found = inspect(path, LedgerCheck::Whole);
    if (found != LedgerStatus::Open)
        return m_status = found;
    // An empty file, or one that holds no ledger's tables yet, has nothing to read.
    if (m_foundVersion != ledgerSchemaVersion()) {
        m_error.clear();
        return m_status = LedgerStatus::NotALedger;
    }
    return m_status = connect(path, true);
}

// Looks at a file that exists without writing to it: what it is, which
// version, whether it is whole.
LedgerStatus Ledger::inspect(const QString &path, LedgerCheck check)
{
    // Open as a result means only that the file may be opened: the connection used for the look is
    // closed again before the return. The version found stays in m_foundVersion for the callers.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return LedgerStatus::CannotOpen;
    }
    const QByteArray head = file.read(16);
    file.close();
    if (head.isEmpty())
        return LedgerStatus::Open; // SQLite takes an empty file as an empty database
    // The header is 16 bytes: 15 visible characters and a zero byte, which the length 16 takes
    // from the end of the literal.
    if (head != QByteArray("SQLite format 3", 16))
        return LedgerStatus::NotSqlite;

    const LedgerStatus connected = connect(path, true);
    if (connected != LedgerStatus::Open)
        return connected;
    // The connection goes once every query on it is gone.
    const LedgerStatus found = [&] {
        // Turns a failed query into a status. Codes other than these two, such as that of a locked
        // file, say nothing about the contents and count as CannotOpen.
        const auto classify = [&](const QSqlError &error) {
            m_error = reasonOf(error);
            const int code = sqliteCode(error);
            return code == SqliteNotADatabase ? LedgerStatus::NotSqlite
                : code == SqliteCorrupt       ? LedgerStatus::Damaged
                                              : LedgerStatus::CannotOpen;
        };
        QSqlQuery query(database());
        if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
            return classify(query.lastError());
        const int applicationId = query.value(0).toInt();
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return classify(query.lastError());
        m_foundVersion = query.value(0).toInt();
        QStringList tables;
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            return classify(query.lastError());
        while (query.next()) {
            // Names starting with sqlite_ belong to SQLite's internal tables, such as
            // sqlite_sequence, and must not make a ledger look foreign.
            if (const QString name = query.value(0).toString(); !name.startsWith(QLatin1String("sqlite_")))
                tables << name;
        }
        const QStringList ours = ledgerTables();
        // A file without the ledger's application id passes only if its id is 0 and it has no
        // tables, as a new empty database does. With the ledger's id, each table must be one that
        // ledgerTables() lists; a single unknown table makes the file foreign.
        const bool foreign = applicationId != LedgerApplicationId
            ? applicationId != 0 || !tables.isEmpty()
            : std::any_of(tables.cbegin(), tables.cend(), [&](const QString &t) { return !ours.contains(t); });
        if (foreign)
            return LedgerStatus::NotALedger;
        if (m_foundVersion > ledgerSchemaVersion()) {
            // The text here is just the version number found, not a sentence.
            m_error = QString::number(m_foundVersion);
            return LedgerStatus::NewerVersion;
        }
        // The whole file's check reads every page: a year of a venue's downloads
        // takes a third of a second. A look at the schema and the machines
        // reads a few pages.
        if (!query.exec(check == LedgerCheck::Whole ? QStringLiteral("PRAGMA integrity_check")
                                                    : QStringLiteral("PRAGMA quick_check(machines)")))
            return classify(query.lastError());
        // Either check answers with one row "ok" for a sound file, or else with rows that describe
        // faults, of which the first is reported.
        QStringList faults;
        while (query.next()) {
            if (const QString line = query.value(0).toString(); line != QLatin1String("ok"))
                faults << line;
        }
        if (!faults.isEmpty()) {
            m_error = faults.constFirst();
            return LedgerStatus::Damaged;
        }
        return LedgerStatus::Open;
    }();
    close();
    return found;
}

LedgerStatus Ledger::connect(const QString &path, bool readOnly)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("Qt's SQLite driver (QSQLITE) is not installed");
        return LedgerStatus::CannotOpen;
    }
    // The lambda confines db and query, so both are destroyed before close() removes the
    // connection.
    const LedgerStatus connected = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // SQLite waits this long for another program's lock before a statement fails as busy.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            m_error = reasonOf(db.lastError());
            return LedgerStatus::CannotOpen;
        }
        if (readOnly)
            return LedgerStatus::Open;
        // WAL lets the window and lamp-draw-ctl read while the other writes;
        // FULL makes a committed record survive a power cut too.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && query.next()
            && query.value(0).toString() == QLatin1String("wal")
            && query.exec(QStringLiteral("PRAGMA synchronous = FULL"))
            && query.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
            return LedgerStatus::Open;
        // No statement failed, but the answer was a mode other than wal.
        if (!query.lastError().isValid()) {
            m_error = QStringLiteral("the file takes no write-ahead log");
            return LedgerStatus::CannotOpen;
        }
        m_error = reasonOf(query.lastError());
        const int code = sqliteCode(query.lastError());
        return code == SqliteNotADatabase ? LedgerStatus::NotSqlite
            : code == SqliteCorrupt       ? LedgerStatus::Damaged
                                          : LedgerStatus::CannotOpen;
    }();
    if (connected != LedgerStatus::Open)
        close();
    return connected;
}

bool Ledger::begin()
{
    // IMMEDIATE takes the write lock at once, so a writer waits out another's
    // write (the busy time-out) instead of failing half way.
    QSqlQuery query(database());
    return query.exec(QStringLiteral("BEGIN IMMEDIATE")) || fail(reasonOf(query.lastError()));
}

bool Ledger::commit()
{
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail inside
    // it.
    fail(reasonOf(query.lastError()));
    rollback();
    return false;
}

void Ledger::rollback()
{
    QSqlQuery query(database());
    // The result is not looked at, so m_error keeps the reason the caller has stored.
    query.exec(QStringLiteral("ROLLBACK"));
}

// Brings the schema up to date in one transaction, so that the missing steps and the new version
// number arrive together or not at all. Entry n of the migrations leads from version n to n + 1:
// with three entries and a ledger at version 1, entries 1 and 2 run and the version becomes 3.
bool Ledger::migrate()
{
    if (!begin())
        return false;
    QSqlQuery query(database());
    // Read again inside the transaction: another program may have made the
    // ledger since the file was looked at.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        fail(reasonOf(query.lastError()));
        rollback();
        return false;
    }
    m_foundVersion = query.value(0).toInt();
    const QList<QStringList> &steps = ledgerMigrations();
    if (m_foundVersion > steps.size()) {
        m_error = QString::number(m_foundVersion);
        rollback();
        return false;
    }
    if (m_foundVersion == steps.size()) {
        // Nothing has been changed; the rollback just ends the transaction and releases the write
        // lock.
        rollback();
        return true;
    }
    for (qsizetype step = m_foundVersion; step < steps.size(); ++step) {
        for (const QString &statement : steps.at(step)) {
            if (!query.exec(statement)) {
                fail(reasonOf(query.lastError()));
                rollback();
                return false;
            }
        }
    }
    // Pragmas take no bound values; these numbers are the program's own.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(steps.size()))
        || !query.exec(QStringLiteral("PRAGMA application_id = %1").arg(LedgerApplicationId))) {
        fail(reasonOf(query.lastError()));
        rollback();
        return false;
    }
    return commit();
}

// Returns the wanted name if no machine has it, else the first free numbered one: with "COM3" and
// "COM3 (2)" taken, "COM3" becomes "COM3 (3)". It has to run inside the write transaction, or
// another program could take the name before the insert.
QString Ledger::freeMachineName(const QString &wanted) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT 1 FROM machines WHERE name = ?"));
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? wanted : QStringLiteral("%1 (%2)").arg(wanted).arg(n);
        // A failing query ends the search too; going on to higher numbers might never stop.
        if (!run(query, {name}) || !query.next())
            return name;
    }
}

// Adds a machine and returns its id, or nothing with m_error set. An empty identity is stored as
// NULL, which stands for a machine tied to no connection.
std::optional<qint64> Ledger::insertMachine(const QString &name, const QString &identity, bool bySerialNumber)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO machines (name, identity, by_serial_number) VALUES (?, ?, ?)"));
    if (!run(query, {name, identity.isEmpty() ? QVariant() : QVariant(identity), int(bySerialNumber)})) {
        fail(reasonOf(query.lastError()));
        return std::nullopt;
    }
    return query.lastInsertId().toLongLong();
}

// Finds or makes the machine a record belongs to, inside the caller's transaction. Without a name
// the connection's identity decides, and a new machine is called after its port. With a name the
// name decides, and the identity moves to that machine, so that later unnamed records on this
// connection go there as well.
std::optional<qint64> Ledger::machineFor(const Connection &connection, const QString &name)
{
    const QString identity = connection.identity();
    const int bySerial = int(connection.bySerialNumber());
    QSqlQuery query(database());
    if (name.isEmpty()) {
        query.prepare(QStringLiteral("SELECT id FROM machines WHERE by_serial_number = ? AND identity = ?"));
        // The comma operator stores the reason first and then returns an empty optional.
        if (!run(query, {bySerial, identity}))
            return fail(reasonOf(query.lastError())), std::nullopt;
        if (query.next())
            return query.value(0).toLongLong();
        return insertMachine(freeMachineName(connection.port.isEmpty() ? identity : connection.port), identity,
                             bySerial);
    }
    // The operator named the machine on this connection: the connection
    // stands for it from now on, and for no other.
    query.prepare(QStringLiteral("SELECT id FROM machines WHERE name = ?"));
    if (!run(query, {name}))
        return fail(reasonOf(query.lastError())), std::nullopt;
    const std::optional<qint64> named = query.next() ? std::optional(query.value(0).toLongLong()) : std::nullopt;
    // The identity is taken off any other machine before the named one receives it, so that two
    // machines do not hold the same connection, even for a moment.
    QSqlQuery release(database());
    release.prepare(QStringLiteral(
        "UPDATE machines SET identity = NULL WHERE by_serial_number = ? AND identity = ? AND id IS NOT ?"));
    // For a new name the last value is NULL. "id IS NOT NULL" holds for each stored machine,
    // whereas a comparison with <> would match none and release nothing.
    if (!run(release, {bySerial, identity, named ? QVariant(*named) : QVariant()}))
        return fail(reasonOf(release.lastError())), std::nullopt;
    if (!named)
        return insertMachine(name, identity, bySerial);
    QSqlQuery claim(database());
    claim.prepare(QStringLiteral("UPDATE machines SET identity = ?, by_serial_number = ? WHERE id = ?"));
    // This overwrites the connection the machine had before; a machine stands for one connection
    // at a time.
    if (!run(claim, {identity, bySerial, *named}))
        return fail(reasonOf(claim.lastError())), std::nullopt;
    return named;
}

// Returns 1 for a download added, 0 for one already stored and -1 for a failure with m_error set.
// Two downloads are the same when time in milliseconds, port and serial number agree, whichever
// machine they are under. The caller's rollback is what removes the download again if one of its
// lanes fails.
int Ledger::insertDownload(qint64 machineId, const LedgerDownload &d)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "INSERT INTO downloads (machine_id, taken_ms, utc_offset_s, taken_at, port, serial_number, model, lane_count,"
        " complete, problems) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (taken_ms, port, serial_number) DO NOTHING"));
    // The problems are joined with line breaks, and downloads() splits them there again, so a
    // single problem must not contain one.
    if (!run(query,
             {machineId, d.time.toMSecsSinceEpoch(), d.time.offsetFromUtc(), takenAtText(d.time), d.port,
              d.serialNumber, d.model, d.laneCount, int(d.complete), d.problems.join(u'\n')}))
        return fail(reasonOf(query.lastError())), -1;
    // This has to come before lastInsertId(), which names no row of this statement when the
    // conflict rule skipped the insert. The lanes already stored stay as they are.
    if (query.numRowsAffected() == 0)
        return 0;
    const qint64 id = query.lastInsertId().toLongLong();
    QSqlQuery lane(database());
    lane.prepare(QStringLiteral("INSERT INTO download_lanes (download_id, lane, wins, win_interval, set_wins,"
                                " released, release_interval) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const StatisticsRow &row : d.rows) {
        const auto &v = row.values;
        if (!run(lane, {id, v[0], v[1], v[2], v[3], v[4], v[5]}))
            return fail(reasonOf(lane.lastError())), -1;
    }
    return 1;
}

// Same return values and same rule for duplicates as insertDownload; an upload has no second table
// to fill.
int Ledger::insertUpload(qint64 machineId, const LedgerUpload &u)
{
    const UploadEntry &e = u.entry;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "INSERT INTO uploads (machine_id, taken_ms, utc_offset_s, taken_at, port, serial_number, model, outcome,"
        " detail, document, frame) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (taken_ms, port, serial_number) DO NOTHING"));
    if (!run(query,
             {machineId, e.time.toMSecsSinceEpoch(), e.time.offsetFromUtc(), takenAtText(e.time), u.port,
              u.serialNumber, e.model, e.end, e.detail, e.document, e.frame}))
        return fail(reasonOf(query.lastError())), -1;
    return query.numRowsAffected() == 0 ? 0 : 1;
}

// Stores one queued record together with its machine in a transaction of its own. After false
// nothing of it is in the file, and the record is still in the queue it came from.
bool Ledger::write(const Pending &record)
{
    // A reason left by an earlier failure, such as that of the open, tells more than the general
    // text and is kept.
    if (!isOpen())
        return fail(m_error.isEmpty() ? QStringLiteral("the ledger is not open") : m_error);
    if (!begin())
        return false;
    const std::optional<qint64> machine = machineFor(record.connection, record.machineName);
    // Stays at -1 when no machine was found or made, so that case ends in the rollback as well.
    int added = -1;
    if (machine && record.download) {
        added = insertDownload(*machine, downloadOf(record.connection, *record.download));
    } else if (machine && record.upload) {
        LedgerUpload u;
        u.port = record.connection.port;
        u.serialNumber = record.connection.serialNumber;
        u.entry = *record.upload;
        // Pinned to its offset, as downloadOf does for a download.
        u.entry.time = u.entry.time.toOffsetFromUtc(u.entry.time.offsetFromUtc());
        added = insertUpload(*machine, u);
    } else if (machine) {
        added = 1; // a name alone
    }
    // A count of 0, for a record already stored, is committed too, since machineFor may have made
    // a machine or moved the connection.
    if (added < 0) {
        rollback();
        return false;
    }
    return commit();
}

bool Ledger::writePending()
{
    return writePendingInto(*this);
}

// Writes the queue, oldest first, into the given ledger: this one or a file set aside. The first
// failure stops it, so the order is kept: with three records queued and the second failing, the
// second and third stay. The target's reason is copied, as callers look at this ledger's m_error.
bool Ledger::writePendingInto(Ledger &ledger)
{
    while (!m_pending.isEmpty()) {
        if (!ledger.write(m_pending.constFirst())) {
            m_error = ledger.m_error;
            return false;
        }
        m_pending.removeFirst();
    }
    return true;
}

// ledger.sqlite keeps its records set aside in ledger.aside-<time>.sqlite.
QString Ledger::asideFilePrefix(const QString &ledgerPath)
{
    // completeBaseName() takes off only the last suffix: "hall.2.sqlite" gives "hall.2.aside-".
    const QFileInfo ledger(ledgerPath);
    return ledger.dir().filePath(ledger.completeBaseName() + QStringLiteral(".aside-"));
}

// Saves the queue to a new ledger file next to this one, to be taken in at a later open. If a
// write fails part way, the records already written have left the queue and the others remain in
// it.
bool Ledger::keepPendingAside()
{
    if (m_pending.isEmpty())
        return true;
    const QString stem
        = asideFilePrefix(m_path) + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    // Should the time-stamped name exist already, "-2", "-3" and so on are tried, so no earlier
    // file is written to.
    QString path = stem + QStringLiteral(".sqlite");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".sqlite");
    Ledger aside;
    // This open does not swallow the other files set aside: its own prefix would be
    // "ledger.aside-<time>.aside-", with which their names do not begin.
    if (aside.open(path, LedgerCheck::Structure) != LedgerStatus::Open) {
        m_error = aside.errorString();
        return false;
    }
    return writePendingInto(aside);
}

// A file that cannot be taken in now (another program holds this ledger)
// stays for the next open.
void Ledger::takeInRecordsKeptAside()
{
    const QString prefix = asideFilePrefix(m_path);
    // The prefix names no real file; it serves to find the folder.
    const QFileInfo first(prefix);
    // The UTC time leads in the names, so sorting by name merges the oldest file first.
    const QStringList names = first.dir().entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = first.dir().filePath(name);
        // The folder's listing also holds the ledger itself and possibly other databases, which do
        // not start with the prefix.
        if (!path.startsWith(prefix))
            continue;
        Ledger aside;
        if (aside.openForReading(path) != LedgerStatus::Open || !merge(aside))
            continue;
        // merge has committed by now, so the file is no longer needed. It is closed first because
        // Windows does not delete a file that is open. Should the removal fail, the next open
        // merges it again and finds its records present.
        aside.close();
        QFile::remove(path);
    }
    // Reasons from files left for later do not concern this ledger, which has opened.
    m_error.clear();
}

// Queues the download and then writes the whole queue. False means that it is still queued, even
// if an older record was the one that failed. An empty machine name leaves the choice of machine
// to the connection.
bool Ledger::recordDownload(const Connection &connection, const QString &machineName,
                            const StatisticsSnapshot &download)
{
    m_pending.append({connection, machineName, download, std::nullopt});
    return writePending();
}

bool Ledger::recordUpload(const Connection &connection, const QString &machineName, const UploadEntry &upload)
{
    m_pending.append({connection, machineName, std::nullopt, upload});
    return writePending();
}

// Queues a record with neither download nor upload; for it, write does no more than let machineFor
// tie the connection to the name.
bool Ledger::nameMachine(const Connection &connection, const QString &machineName)
{
    m_pending.append({connection, machineName, std::nullopt, std::nullopt});
    return writePending();
}

// Only looks the machine up, where machineFor would also make one. Both parts must agree, since
// the same text can be a serial number for one machine and another kind of identity for the next.
std::optional<LedgerMachine> Ledger::machineOf(const Connection &connection) const
{
    for (const LedgerMachine &m : machines()) {
        if (m.bySerialNumber == connection.bySerialNumber() && m.identity == connection.identity())
            return m;
    }
    return std::nullopt;
}

QList<LedgerMachine> Ledger::machines() const
{
    QList<LedgerMachine> out;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT id, name, identity, by_serial_number,"
                                   " (SELECT count(*) FROM downloads d WHERE d.machine_id = m.id)"
                                   " FROM machines m ORDER BY name")))
        return out;
    // Prepared once and run again for each machine in the loop below.
    QSqlQuery lastDownload(database()), lastUpload(database());
    lastDownload.prepare(QStringLiteral(
        "SELECT taken_ms, utc_offset_s FROM downloads WHERE machine_id = ? ORDER BY taken_ms DESC LIMIT 1"));
    lastUpload.prepare(QStringLiteral("SELECT taken_ms, utc_offset_s, outcome FROM uploads WHERE machine_id = ?"
                                      " ORDER BY taken_ms DESC LIMIT 1"));
    while (query.next()) {
        LedgerMachine m;
        m.id = query.value(0).toLongLong();
        m.name = query.value(1).toString();
        // A NULL identity reads back as an empty string, which merge treats as having no
        // connection.
        m.identity = query.value(2).toString();
        m.bySerialNumber = query.value(3).toInt() != 0;
        m.downloads = query.value(4).toInt();
        if (run(lastDownload, {m.id}) && lastDownload.next())
            m.lastDownload = timeOf(lastDownload.value(0).toLongLong(), lastDownload.value(1).toInt());
        if (run(lastUpload, {m.id}) && lastUpload.next()) {
            m.lastUpload = timeOf(lastUpload.value(0).toLongLong(), lastUpload.value(1).toInt());
            m.lastUploadEnd = lastUpload.value(2).toString();
        }
        out << m;
    }
    return out;
}

// Reads in two passes with the same filter: first the downloads with their machine's name, then
// the lanes of all of them. The index leads from a download's id to its place in the result, which
// spares one lane query per download. Downloads come oldest first, their lanes in ascending order.
QList<LedgerDownload> Ledger::downloads(const LedgerFilter &filter) const
{
    QList<LedgerDownload> out;
    const Where where = whereOf(filter, QStringLiteral("d"));
    const QString from = QStringLiteral(" FROM downloads d JOIN machines m ON m.id = d.machine_id") + where.text;
    QSqlQuery query(database());
    // Lets Qt drop rows already passed instead of caching them.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT d.id, d.taken_ms, d.utc_offset_s, m.name, d.port, d.serial_number,"
                                 " d.model, d.lane_count, d.complete, d.problems")
                  + from + QStringLiteral(" ORDER BY d.taken_ms, d.id"));
    if (!run(query, where.values))
        return out;
    QHash<qint64, qsizetype> index;
    while (query.next()) {
        LedgerDownload d;
        d.id = query.value(0).toLongLong();
        d.time = timeOf(query.value(1).toLongLong(), query.value(2).toInt());
        d.machine = query.value(3).toString();
        d.port = query.value(4).toString();
        d.serialNumber = query.value(5).toString();
        d.model = query.value(6).toString();
        d.laneCount = query.value(7).toInt();
        d.complete = query.value(8).toInt() != 0;
        // Splitting an empty text would give a list with one empty problem.
        if (const QString problems = query.value(9).toString(); !problems.isEmpty())
            d.problems = problems.split(u'\n');
        // The size before the append is the position the download is about to get.
        index.insert(d.id, out.size());
        out << d;
    }
    QSqlQuery lanes(database());
    lanes.setForwardOnly(true);
    lanes.prepare(QStringLiteral("SELECT l.download_id, l.lane, l.wins, l.win_interval, l.set_wins, l.released,"
                                 " l.release_interval FROM download_lanes l WHERE l.download_id IN (SELECT d.id")
                  + from + QStringLiteral(") ORDER BY l.download_id, l.lane"));
    // The shared clause, with its placeholders, occurs once in this statement too, so the same
    // values fit.
    if (!run(lanes, where.values))
        return out;
    while (lanes.next()) {
        const auto at = index.constFind(lanes.value(0).toLongLong());
        // The two queries are separate reads, so another program can add a download between them;
        // its lanes have no place here.
        if (at == index.cend())
            continue;
        StatisticsRow row;
        // Column 0 is the download's id, so value i comes from column i + 1, beginning with the
        // lane number.
        for (int i = 0; i < 6; ++i)
            row.values[size_t(i)] = lanes.value(i + 1).toLongLong();
        out[*at].rows << row;
    }
    return out;
}

// Needs a single pass, since an upload's document and frame lie in its own row. The order is
// oldest first, with the id deciding between equal times.
QList<LedgerUpload> Ledger::uploads(const LedgerFilter &filter) const
{
    QList<LedgerUpload> out;
    const Where where = whereOf(filter, QStringLiteral("u"));
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT u.id, u.taken_ms, u.utc_offset_s, m.name, u.port, u.serial_number, u.model,"
                                 " u.outcome, u.detail, u.document, u.frame"
                                 " FROM uploads u JOIN machines m ON m.id = u.machine_id")
                  + where.text + QStringLiteral(" ORDER BY u.taken_ms, u.id"));
    if (!run(query, where.values))
        return out;
    while (query.next()) {
        LedgerUpload u;
        u.id = query.value(0).toLongLong();
        u.entry.time = timeOf(query.value(1).toLongLong(), query.value(2).toInt());
        u.machine = query.value(3).toString();
        u.port = query.value(4).toString();
        u.serialNumber = query.value(5).toString();
        u.entry.model = query.value(6).toString();
        u.entry.end = query.value(7).toString();
        u.entry.detail = query.value(8).toString();
        u.entry.document = query.value(9).toByteArray();
        u.entry.frame = query.value(10).toByteArray();
        out << u;
    }
    return out;
}

// Copies the other ledger's machines, downloads and uploads into this one in a single transaction,
// and counts the records added and those already present. The other ledger is only read. On
// failure the result is empty and nothing has been taken in. Merging the same ledger a second time
// counts its records as present.
std::optional<LedgerMerge> Ledger::merge(const Ledger &other)
{
    if (!isOpen() || !other.isOpen()) {
        fail(QStringLiteral("the ledger is not open"));
        return std::nullopt;
    }
    // Everything is read before begin(), so the write lock is held for the inserts alone.
    QHash<QString, LedgerMachine> theirs;
    for (const LedgerMachine &m : other.machines())
        theirs.insert(m.name, m);
    const QList<LedgerDownload> downloads = other.downloads();
    const QList<LedgerUpload> uploads = other.uploads();
    if (!begin())
        return std::nullopt;
    QHash<QString, qint64> ours; // their machine's name -> our machine
    // Their machine is ours when it has our machine's connection, else when it
    // has our machine's name; else it comes in, under a name still free.
    const auto machineOfTheirs = [&](const QString &name) -> std::optional<qint64> {
        // A name is looked up in the database once; later records of that machine reuse the
        // answer.
        if (const auto known = ours.constFind(name); known != ours.cend())
            return *known;
        const LedgerMachine m = theirs.value(name);
        QSqlQuery query(database());
        if (!m.identity.isEmpty()) {
            query.prepare(QStringLiteral("SELECT id FROM machines WHERE by_serial_number = ? AND identity = ?"));
            if (!run(query, {int(m.bySerialNumber), m.identity}))
                return fail(reasonOf(query.lastError())), std::nullopt;
            if (query.next())
                return ours[name] = query.value(0).toLongLong();
        }
        // Also reached when their machine has a connection that none of ours has. If the name then
        // matches, our machine keeps its own connection.
        query.prepare(QStringLiteral("SELECT id FROM machines WHERE name = ?"));
        if (!run(query, {name}))
            return fail(reasonOf(query.lastError())), std::nullopt;
        if (query.next())
            return ours[name] = query.value(0).toLongLong();
        // The query above has just found the name free, and the write lock keeps it so.
        const auto made = insertMachine(name, m.identity, m.bySerialNumber);
        if (made)
            ours[name] = *made;
        return made;
    };
    LedgerMerge result;
    // Takes the result of an insert: 1 counts as added, 0 as present, and -1 gives false, which
    // ends the merge.
    const auto count = [&](int added) {
        if (added < 0)
            return false;
        (added ? result.added : result.present) += 1;
        return true;
    };
    bool ok = true;
    // Resolving the machines first brings in those without a single record too.
    for (auto m = theirs.cbegin(); ok && m != theirs.cend(); ++m)
        ok = machineOfTheirs(m.key()).has_value();
    for (const LedgerDownload &d : downloads) {
        if (!ok)
            break;
        const auto machine = machineOfTheirs(d.machine);
        ok = machine && count(insertDownload(*machine, d));
    }
    for (qsizetype i = 0; ok && i < uploads.size(); ++i) {
        const auto machine = machineOfTheirs(uploads.at(i).machine);
        ok = machine && count(insertUpload(*machine, uploads.at(i)));
    }
    if (!ok) {
        // Removes the machines made above along with the records, so that a failed merge leaves no
        // trace.
        rollback();
        return std::nullopt;
    }
    if (!commit())
        return std::nullopt;
    return result;
}

} // namespace ld
