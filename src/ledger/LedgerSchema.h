#pragma once
// The ledger's tables, as a list of migrations: step n brings a database of
// version n - 1 to version n. A new version appends a step and never edits an
// old one, since ledgers of every earlier version are out there.
#include <QStringList>

namespace ld {

// `PRAGMA application_id` of a ledger: "LDLG". Another program's SQLite file
// carries its own number or none.
constexpr int LedgerApplicationId = 0x4C444C47;

// The statements of each step, in order; the version a database reaches after
// the last step is the list's size.
const QList<QStringList> &ledgerMigrations();
int ledgerSchemaVersion();
// The tables a ledger of the current version holds; any other makes a file no ledger.
QStringList ledgerTables();

} // namespace ld
