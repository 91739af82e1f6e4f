/*
 * Checks that a row still exists before an action touches it. ConfirmRowOnFile asks first and
 * looks afterwards, because the row may disappear while the question is open.
 */
#include "core/RowsOnFile.h"

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"

namespace core {

const QString RowGoneText = QStringLiteral("Rekord usunięto na innym stanowisku.");

int RowOnFile(const QString& table, const QStringList& keyColumns, const QStringList& keys) {
    // Without a table or with unpaired keys no sound condition can be built; this returns -1
    // without telling anything.
    if (table.trimmed().isEmpty() || keyColumns.isEmpty() || keyColumns.size() != keys.size())
        return -1;
    QStringList conditions;
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        // SqlId gives an empty text for a key that is no whole number, which is then compared as a
        // text: 15 stays 15, A7 becomes 'A7'.
        const QString number = SqlId(keys[i]);
        conditions << keyColumns[i] + QStringLiteral(" = ") +
                          (number.isEmpty() ? TextLiteral(keys[i]) : number);
    }
    try {
        const TStringMap row =
            ReadFirstRow(QStringLiteral(" select count(*) as ILE from ") + table +
                         QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
        return PeekMapValue(&row, QStringLiteral("ILE")).toInt() > 0 ? 1 : 0;
    } catch (const platform::db::DbError& e) {
        ShowReadFailure(e);
        NoteFailureTold();
        return -1;
    }
}

void TellRowGone() {
    ShowAlert(AlertWarning, RowGoneText);
}

bool ConfirmRowOnFile(const QString& question, const QString& table, const QString& keyColumn,
                      const QString& key) {
    if (ShowAlert(AlertQuestion, question) != AlertYes)
        return false;
    const int onFile = RowOnFile(table, {keyColumn}, {key});
    if (onFile == 0)
        TellRowGone();
    // After -1 the answer is also false, but RowOnFile has already told the failure.
    return onFile == 1;
}

}  // namespace core
