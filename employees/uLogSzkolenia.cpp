/*
 * Deletes a training inside one write transaction, going from what points to it towards the
 * training itself: its machine and employee bindings, then its calendar event, then the szkolenia
 * row. The first refused delete or an exception leads to the shared rollBack lambda.
 */
#include "employees/uLogSzkolenia.h"

#include <exception>

#include "calendar/uKalendarzSync.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"

namespace employees {

int DeleteTraining(const QString& trainingId) {
    const QString failed = QStringLiteral("Nie mogę usunąć wskazanego Szkolenia!");
    if (core::IsPositiveId(trainingId.trimmed()) != 1) {
        core::ShowAlert(core::AlertError, failed);
        return -1;
    }
    // The id is rebuilt from its number, so the text joined into the statements below is plain
    // digits without the surrounding spaces.
    const QString id = QString::number(trainingId.trimmed().toLongLong());
    core::TDMMaszyny& dm = *core::DMMaszyny;
    // The text, with the database's cause when the database refused the write.
    core::WriteTransaction transaction(failed);
    if (!transaction.isOpen())
        return -1;
    const auto rollBack = [&transaction] {
        transaction.fail();
        return -1;
    };
    try {
        if (!dm.DoDelete(QStringLiteral(" DELETE FROM mas2szk WHERE id_szk_m2s = ") + id +
                         QStringLiteral(" ")) ||
            !dm.DoDelete(QStringLiteral(" DELETE FROM pra2szk WHERE id_szk_p2s = ") + id +
                         QStringLiteral(" ")))
            return rollBack();
        // A training without its event is deleted all the same.
        calendar::DeleteTrainingEvent(id);
        if (!dm.DoDelete(QStringLiteral(" DELETE FROM szkolenia WHERE id_szk = ") + id +
                         QStringLiteral(" ")))
            return rollBack();
        if (!transaction.commit())
            return -1;
    } catch (const std::exception&) {
        // Covers a throw from the calendar call as well as from the deletes, so both kinds of
        // failure end in the same roll-back.
        return rollBack();
    }
    return 1;
}

}  // namespace employees
