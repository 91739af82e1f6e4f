#pragma once

#include <QString>
#include <functional>

// The start-up version check hands an older database to the settings and maintenance
// subsystem through this hook, so that the core does not depend on it: the program's
// entry point installs the upgrade, tests install their own.
namespace core {

// Brings the database from fromVersion to toVersion: the safety copy, the upgrade, and
// putting the copy back when the upgrade fails. Reports its own failures; answers true
// when the database is at toVersion.
using DatabaseUpgradeHook =
    std::function<bool(const QString& fromVersion, const QString& toVersion)>;

void SetDatabaseUpgradeHook(DatabaseUpgradeHook hook);

// The version check after OPCJE.db_wersja was read: true at once when the stored text,
// surrounding blanks removed, is DatabaseVersion; otherwise the hook runs from the stored
// text as it stands ("1.0" is passed as "1") to DatabaseVersion, and its answer is the
// result. Without a hook the database cannot be brought to the version: an error box and
// false.
bool UpgradeStoredVersion(const QString& storedVersion);

}  // namespace core
