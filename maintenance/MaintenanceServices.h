#pragma once

#include <QString>

class QWidget;

// What the settings and maintenance subsystem lends the application core; the program's
// entry point calls RegisterMaintenance once at start-up.
namespace maintenance {

// Installs the database upgrade of the start-up version check (core::UpgradeHook.h) and
// the main menu's backup window, program configuration, company data, extra-field names and the
// Excel import.
void RegisterMaintenance();

// The start-up upgrade: refuses while other copies of the program run on the database
// and asks about users marked as logged in (MayChangeWholeDatabase); packs "db/maszyny.mdb"
// into "maszyny_kopia.mdb" in the backup folder, upgrades the database from fromVersion to
// toVersion and, when the upgrade fails after it committed a version, puts the copy back into
// the database file whatever version the copy holds (one that committed none left the file as
// it was: nothing is put back). When the copy cannot be made, the upgrade does not run (so no
// older copy is ever put back): an error box and false. Answers whether the database is at
// toVersion; reports its failures.
bool UpgradeWithSafetyCopy(const QString& fromVersion, const QString& toVersion);

// The start-up step of a database whose schema still declares the Polish collation as
// NOCASE (written by an earlier build, or an old backup restored since), before anything
// reads it: under the upgrade's guard against other copies and with the database packed
// into "maszyny_kopia_indeksy.mdb" in the backup folder, the schema names the collation by
// its own name and every index is rebuilt, in one transaction (see
// platform/db/SchemaCollation.h). Nothing is done for a moved file or one that takes no
// writes. When the guard, the copy or the move refuses (reported), the file stays as it is
// and the program reads it as before; the next start tries again. Answers whether the file
// was moved now.
bool MovePolishCollation();

// "Kopie zapasowe": the backup window, shown modally over owner.
void ShowBackupWindow(QWidget* owner);

}  // namespace maintenance
