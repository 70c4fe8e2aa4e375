/*
 * Holds the SQL that builds the ledger's SQLite tables, grouped into steps whose count doubles as
 * the schema version. There is one step, so the version is 1: it creates machines first, then the
 * downloads and uploads that refer to a machine, with the lane rows hanging off a download.
 * Nothing here runs a statement; callers only get the lists. The table names are written out a
 * second time by hand, so a step that adds, renames or drops a table needs the same change in that
 * list.
 */
#include "ledger/LedgerSchema.h"

namespace ld {

const QList<QStringList> &ledgerMigrations()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs. Adjacent literals join into one statement, which is why the pieces carry
    // their own commas and leading blanks. SQLite counts NULLs as distinct in a UNIQUE constraint,
    // so several machines may have lost their identity at once. Its ON DELETE CASCADE acts only on
    // a connection with foreign key enforcement switched on.
    static const QList<QStringList> steps{
        // 1: machines, downloads with their lanes, uploads.
        {
            QStringLiteral("CREATE TABLE machines ("
                           " id INTEGER PRIMARY KEY,"
                           " name TEXT NOT NULL UNIQUE,"
                           " identity TEXT," // NULL once another machine took the connection
                           " by_serial_number INTEGER NOT NULL DEFAULT 0,"
                           " UNIQUE (by_serial_number, identity))"),
            // A download is the same record on every PC by when and on what
            // connection it was taken: merge keeps it once.
            QStringLiteral("CREATE TABLE downloads ("
                           " id INTEGER PRIMARY KEY,"
                           " machine_id INTEGER NOT NULL REFERENCES machines(id),"
                           " taken_ms INTEGER NOT NULL," // UTC, milliseconds since 1970
                           " utc_offset_s INTEGER NOT NULL,"
                           " taken_at TEXT NOT NULL," // ISO 8601 with the offset, for people reading the file
                           " port TEXT NOT NULL,"
                           " serial_number TEXT NOT NULL DEFAULT '',"
                           " model TEXT NOT NULL DEFAULT '',"
                           " lane_count INTEGER NOT NULL DEFAULT 0,"
                           " complete INTEGER NOT NULL,"
                           " problems TEXT NOT NULL DEFAULT '',"
                           " UNIQUE (taken_ms, port, serial_number))"),
            QStringLiteral("CREATE INDEX downloads_by_machine ON downloads (machine_id, taken_ms)"),
            QStringLiteral("CREATE TABLE download_lanes ("
                           " download_id INTEGER NOT NULL REFERENCES downloads(id) ON DELETE CASCADE,"
                           " lane INTEGER NOT NULL,"
                           " wins INTEGER NOT NULL,"
                           " win_interval INTEGER NOT NULL,"
                           " set_wins INTEGER NOT NULL,"
                           " released INTEGER NOT NULL,"
                           " release_interval INTEGER NOT NULL,"
                           " PRIMARY KEY (download_id, lane)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE uploads ("
                           " id INTEGER PRIMARY KEY,"
                           " machine_id INTEGER NOT NULL REFERENCES machines(id),"
                           " taken_ms INTEGER NOT NULL,"
                           " utc_offset_s INTEGER NOT NULL,"
                           " taken_at TEXT NOT NULL,"
                           " port TEXT NOT NULL,"
                           " serial_number TEXT NOT NULL DEFAULT '',"
                           " model TEXT NOT NULL DEFAULT '',"
                           " outcome TEXT NOT NULL,"
                           " detail TEXT NOT NULL DEFAULT '',"
                           " document BLOB NOT NULL,"
                           " frame BLOB NOT NULL,"
                           " UNIQUE (taken_ms, port, serial_number))"),
            QStringLiteral("CREATE INDEX uploads_by_machine ON uploads (machine_id, taken_ms)"),
        },
    };
    return steps;
}

int ledgerSchemaVersion()
{
    // Appending a second step makes this 2, with no separate constant to keep in line.
    return int(ledgerMigrations().size());
}

QStringList ledgerTables()
{
    // Tables only: the two indexes are not named here.
    return {QStringLiteral("machines"), QStringLiteral("downloads"), QStringLiteral("download_lanes"),
            QStringLiteral("uploads")};
}

} // namespace ld
