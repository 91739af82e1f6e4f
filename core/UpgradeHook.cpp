/*
 * Compares the stored database version with the program's and, where they differ, lets the one
 * installed hook do the upgrade and decide the result.
 */
#include "core/UpgradeHook.h"

#include "core/MessageHooks.h"
#include "core/uConst.h"

namespace core {

namespace {
DatabaseUpgradeHook g_upgrade;
}  // namespace

void SetDatabaseUpgradeHook(DatabaseUpgradeHook hook) {
    g_upgrade = std::move(hook);
}

bool UpgradeStoredVersion(const QString& storedVersion) {
    // The texts are tested for equality, not order, so a newer stored version goes to the hook as
    // well.
    if (storedVersion.trimmed() == DatabaseVersion)
        return true;
    if (!g_upgrade) {
        ShowAlert(AlertError, QStringLiteral("Nie można dokonać konwersji bazy!"),
                  QStringLiteral("Baza danych ma wersję %1, program wymaga wersji %2.")
                      .arg(storedVersion, DatabaseVersion));
        return false;
    }
    const QString from =
        storedVersion == QLatin1String("1.0") ? QStringLiteral("1") : storedVersion;
    return g_upgrade(from, DatabaseVersion);
}

}  // namespace core
