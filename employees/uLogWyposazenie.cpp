/*
 * Keeps an equipment item's expiry reminder up to date and deletes an item together with that
 * reminder. Both methods turn the item id into a plain number and find the reminder through
 * findReminder, by the item and the equipment notification type. SyncEquipmentReminder opens no
 * transaction itself and answers with 1 or -1, whereas DeleteEquipmentItem does its look-ups and
 * deletes in one transaction and rolls back at the first failure.
 */
#include "employees/uLogWyposazenie.h"

#include <exception>

#include "calendar/uPowiadomienia.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"

namespace employees {

namespace {

using core::TStringMap;

// The integer of text as SQL, else fallback.
QString numberOr(const QString& text, const QString& fallback) {
    // Keeps the SQL well formed when an id column is blank: " 12 " gives 12, while an empty text
    // gives the fallback, which is 0 for an item without a holder.
    return core::IsPositiveId(text.trimmed()) == 1 ? QString::number(text.trimmed().toLongLong())
                                                   : fallback;
}

// The id of the item's notification, empty when there is none; false when the look-up
// failed.
bool findReminder(const QString& item, const QString& type, QString& reminderId) {
    TStringMap existing;
    // The two column names are easily swapped: ID_TYP_POW holds the item's id and ID_TPO_POW the
    // notification type.
    const int rows = core::SelectToMap(
        &existing, QStringLiteral("select * from powiadomienia where ID_TYP_POW = ") + item +
                       QStringLiteral(" AND ID_TPO_POW = ") + type);
    // A failed look-up must not look like a missing reminder, or SyncEquipmentReminder would
    // insert a second one for the same item.
    if (rows < 0)
        return false;
    reminderId = rows > 0 ? core::PeekMapValue(&existing, QStringLiteral("ID_POW")) : QString();
    return true;
}

}  // namespace

int SyncEquipmentReminder(const QString& itemId, const QDate& today) {
    if (core::IsPositiveId(itemId.trimmed()) != 1)
        return -1;
    const QString item = QString::number(itemId.trimmed().toLongLong());
    const QString type = calendar::GetNotificationTypeId(core::KindEquipment);
    if (type.isEmpty())
        return -1;
    TStringMap row;
    if (core::SelectToMap(&row,
                          QStringLiteral("SELECT * FROM WYPOSAZENIE2 WHERE ID_WPS = ") + item) != 1)
        return -1;
    QString reminderId;
    if (!findReminder(item, type, reminderId))
        return -1;
    const QString days =
        core::PeekMapValue(&row, QStringLiteral("PRZYPOMNIENIE_DNI_WPS")).trimmed();
    // Blank days mean there is no reminder to write, which counts as success. A reminder already
    // stored is left as it is.
    if (days.isEmpty())
        return 1;
    const QString holder = core::PeekMapValue(&row, QStringLiteral("ID_PRA_WPS"));
    // The holder's name and the product's code not read (told) are not written as blanks.
    const core::DatabaseFailureMark failures;
    TStringMap person;
    core::SelectToMap(&person, QStringLiteral("SELECT IMIE_PRA & ' ' & NAZWISKO_PRA AS PRACUS FROM "
                                              "PRACOWNICY WHERE ID_PRA = ") +
                                   numberOr(holder, QStringLiteral("0")));
    const QString code = core::SelectField(QStringLiteral("PRODUKTY"), QStringLiteral("ID"),
                                           core::PeekMapValue(&row, QStringLiteral("ID_PROD_WPS")),
                                           QStringLiteral("KOD"));
    // The results of the two reads above are not tested themselves, so the mark is what catches a
    // failure. A holder that was read but does not exist passes, and his name stays blank in the
    // description.
    if (failures.failed())
        return -1;
    // The first ten characters drop a time of day: "2030-06-15 00:00:00" is read as 2030-06-15. An
    // item without a readable date gets no reminder and gives -1.
    const QDate usableUntil = QDate::fromString(
        core::PeekMapValue(&row, QStringLiteral("DATA_UZYWALNOSCI_WPS")).left(10), Qt::ISODate);
    if (!usableUntil.isValid())
        return -1;
    // This map serves both the update and the insert, so a column put here is overwritten at each
    // sync that gets this far. Days that are not a number count as 0 in toLongLong.
    TStringMap values{
        {QStringLiteral("OPIS_POW"),
         core::TextLiteral(QStringLiteral("Upływa termin używalności wyposażenia ") + code +
                           QStringLiteral(" dla pracownika: ") +
                           core::PeekMapValue(&person, QStringLiteral("PRACUS")) +
                           QStringLiteral("."))},
        {QStringLiteral("DATA_DODANIA_POW"), core::DateLiteral(today)},
        {QStringLiteral("DATA_ZDARZENIA_POW"), core::DateLiteral(usableUntil)},
        {QStringLiteral("DATA_START_POW"),
         core::DateLiteral(core::DaysBefore(usableUntil, days.toLongLong()))},
        {QStringLiteral("ID_TPO_POW"), type},
        {QStringLiteral("ID_TYP_POW"), item},
        {QStringLiteral("CZESTOTLIWOSC_POW"), QStringLiteral("'1'")},
        {QStringLiteral("ID_CPO_POW"), QStringLiteral("1")},
        {QStringLiteral("ZAWSZE_POW"), QStringLiteral("1")},
        {QStringLiteral("DATA_ZAZNACZENIA_POW"), core::DateLiteral(today.addDays(-1))},
        {QStringLiteral("ID_WPS_POW"), item}};
    // UpdateMap signals success with 0, unlike InsertMapGetId further down, where success is a
    // positive id.
    if (!reminderId.isEmpty()) {
        // Its state and its employee link stay as they are.
        return core::UpdateMap(values, QStringLiteral("POWIADOMIENIA"),
                               QStringLiteral(" WHERE ID_POW = ") + reminderId) == 0
                   ? 1
                   : -1;
    }
    // Added after the update branch has returned, so a new reminder gets a starting state and an
    // existing one does not lose its own.
    values[QStringLiteral("ID_SPO_POW")] = QStringLiteral("'1'");
    const int id =
        core::InsertMapGetId(values, QStringLiteral("POWIADOMIENIA"), QStringLiteral("ID_POW"));
    if (id <= 0)
        return -1;
    const QString owner =
        core::SelectField(QStringLiteral("WYPOSAZENIE2"), QStringLiteral("ID_WPS"), item,
                          QStringLiteral("ID_PRA_WPS"));
    // The mark set earlier still covers this read. Without the test, an owner that could not be
    // read would be linked as employee 0.
    if (failures.failed())
        return -1;
    const TStringMap link{{QStringLiteral("ID_PRA_P2P"), numberOr(owner, QStringLiteral("0"))},
                          {QStringLiteral("ID_POW_P2P"), QString::number(id)}};
    return core::InsertMapGetId(link, QStringLiteral("PRA2POW"), QStringLiteral("ID_P2P")) > 0 ? 1
                                                                                               : -1;
}

int DeleteEquipmentItem(const QString& itemId) {
    const QString failed = QStringLiteral("Nie można usunąć wyposażenia!");
    if (core::IsPositiveId(itemId.trimmed()) != 1)
        return -1;
    const QString item = QString::number(itemId.trimmed().toLongLong());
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
        const QString type = calendar::GetNotificationTypeId(core::KindEquipment);
        QString reminderId;
        // Without the type the reminder cannot be looked up, so the delete is refused rather than
        // leaving a reminder behind for an item that is gone.
        if (type.isEmpty() || !findReminder(item, type, reminderId))
            return rollBack();
        // The employee links go first, as they refer to the reminder by its id. An item that has
        // no reminder skips both deletes and goes straight to its own row.
        if (!reminderId.isEmpty() &&
            !dm.DoDelete(QStringLiteral(" DELETE FROM pra2pow WHERE id_pow_p2p = ") + reminderId))
            return rollBack();
        if (!reminderId.isEmpty() &&
            !dm.DoDelete(QStringLiteral(" DELETE FROM powiadomienia WHERE id_pow = ") + reminderId))
            return rollBack();
        if (!dm.DoDelete(QStringLiteral(" DELETE FROM wyposazenie2 WHERE id_wps = ") + item))
            return rollBack();
        if (!transaction.commit())
            return -1;
    } catch (const std::exception&) {
        return rollBack();
    }
    return 1;
}

}  // namespace employees
