/*
 * Holds two steps that line groups share: deleting a group with its members, and preparing a new
 * group from a request. Deletion reads the member ids first, then runs the caller's member delete
 * and closing statements inside one transaction, which is committed when nothing was refused.
 * Preparation writes nothing to the database and fills a map for the editor.
 */
#include "production/LineGroups.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"

namespace production {

int DeleteLineGroup(int id, const QString& membersSql,
                    const std::function<int(const QString& memberId)>& deleteMember,
                    const QStringList& statements) {
    if (id <= 0 || !core::DMMaszyny)
        return -1;
    QStringList members;
    if (core::SelectToVector(members, membersSql) != 0)
        return -1;
    const core::DatabaseFailureMark failures;
    try {
        // The members' own warnings wait until this transaction has ended.
        core::WriteTransaction transaction(core::ThrowFailures);
        bool refused = false;
        for (const QString& member : members) {
            // An answer of 0 or more lets the loop go on. The flag also keeps the statements below
            // from running after a refused member.
            if (deleteMember(member) < 0) {
                refused = true;
                break;
            }
        }
        for (const QString& statement : statements) {
            if (refused)
                break;
            refused = core::RunSql(statement) != 1;
        }
        if (!refused) {
            transaction.commit();
            return id;
        }
    } catch (const platform::db::DbError& e) {
        // The transaction object is already destroyed when control arrives here, so no message box
        // holds it open. The plain alert covers an error that ShowDatabaseError reports as not
        // shown.
        if (!core::ShowDatabaseError(e))
            core::ShowAlert(core::AlertError, e.message());
    }
    // Rolled back: a statement the database refused is told by its cause (once, when a member
    // told it).
    failures.tell();
    return -1;
}

int LineGroupRequestPresets(int existing, int requestId, const QString& lineField,
                            const QString& requestField, core::TStringMap* presets) {
    // Both 57 (a group exists) and -1 (its look-up failed) stop here, so a failed look-up cannot
    // lead to a second group.
    if (existing != 0)
        return -1;
    core::TStringMap request;
    if (core::SelectToMap(&request, QStringLiteral(" select * from zgloszenie where id_zgl = ") +
                                        QString::number(requestId)) != 1)
        return -2;
    const QString prefix = QStringLiteral("_@VAL#");
    (*presets)[prefix + lineField] =
        core::SqlId(core::PeekMapValue(&request, QStringLiteral("ID_MAS_ZGL")));
    (*presets)[prefix + requestField] = QString::number(requestId);
    return 1;
}

}  // namespace production
