#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "platform/db/Connection.h"
#include "tests/support/MessageRecorder.h"

namespace zelmtest {

// A record kind whose editor saves through a core::SaveCheck: how to add one, load it as
// the editor does and save the editor's own value over it.
struct CheckedRecord {
    std::function<QString()> add;  // a new record; its key
    std::function<void(const QString& id, core::SaveCheck& check)> load;
    // Saves this workstation's value; above 0 when saved.
    std::function<int(const QString& id, core::SaveCheck& check)> save;
    QString valueSql;     // the value both workstations write (%1: the key)
    QString otherUpdate;  // the other workstation writes its value (%1: the key)
    QString otherDelete;  // the other workstation deletes the record (%1: the key)
    QString mine;         // the value of this workstation's save
    QString theirs;       // the value of the other workstation's
};

// Two workstations on one record: after this one loaded it, the other saves (or deletes
// it); this one's save then asks after the rollback. "Nie" keeps the other's value, "Tak"
// writes this one's; a deleted record is reported; untouched, the save asks nothing.
inline void ExpectSaveAsksOverAnotherWorkstation(MessageRecorder& recorder,
                                                 platform::db::Connection& db,
                                                 const QString& databasePath,
                                                 const CheckedRecord& r) {
    struct Case {
        const char* what;
        QString otherSql;
        int answer;
        bool saved;
        QString value;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"untouched", QString(), core::AlertNo, true, r.mine, {}},
        {"Nie", r.otherUpdate, core::AlertNo, false, r.theirs, {core::SaveConflictText}},
        {"Tak", r.otherUpdate, core::AlertYes, true, r.mine, {core::SaveConflictText}},
        {"deleted",
         r.otherDelete,
         core::AlertYes,
         false,
         QStringLiteral("<no row>"),
         {core::SaveRowDeletedText}},
    };
    for (const Case& c : cases) {
        const QString id = r.add();
        core::SaveCheck check;
        r.load(id, check);
        if (!c.otherSql.isEmpty()) {
            platform::db::Connection other;
            other.open(databasePath);
            other.execute(c.otherSql.arg(id));
        }
        recorder.alerts.clear();
        recorder.answers = {c.answer};
        const int result = r.save(id, check);
        EXPECT_EQ(result > 0, c.saved) << c.what;
        const auto rows = db.select(r.valueSql.arg(id)).rows;
        EXPECT_EQ(rows.empty() ? QStringLiteral("<no row>") : rows[0][0].toString(), c.value)
            << c.what;
        EXPECT_EQ(recorder.alertTexts(), c.shown) << c.what;
        for (const auto& alert : recorder.alerts)
            EXPECT_EQ(alert.transactionLevel, 0) << c.what;
        recorder.answers.clear();
    }
}

}  // namespace zelmtest
