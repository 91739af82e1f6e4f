/*
 * Deletes receipts, issues and their single items while keeping the stock figures derived from
 * them in step, and lists the lots of a document and the issues that drew on them. Each delete
 * answers 1 only after the commit of its WarehouseWriteLock succeeded, and 0 for a refusal, a
 * missing row or a failure. The part or lot ids a delete affects are read before the rows go,
 * since those rows hold the only link to them, and the figures are refreshed afterwards. Deleting
 * an issue also runs the receipt delete for the MM+ receipt made from it.
 */
#include "warehouse/uLogMagPz.h"

#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

// Deletes one lot, provided no issue item draws on it, then recomputes the stock of its part.
// Answers 0 without a message when the id is empty after SqlId.
int DeleteReceiptItem(const QString& itemId) {
    const QString id = core::SqlId(itemId);
    if (id.isEmpty())
        return 0;
    // Taken before the test for linked issue items, so that no other workstation can draw on the
    // lot between the test and the delete.
    WarehouseWriteLock lock;
    if (!lock.acquiredOrCauseShown())
        return 0;
    core::TStringMap row;
    // Set before the first read, so that the later checks in this function cover every statement
    // from here on.
    const core::DatabaseFailureMark failures;
    // Below 0 the read failed, 0 means nobody draws on the lot, and anything above refuses the
    // delete.
    const int issued =
        SelectRowSilent(row, QStringLiteral(" select * from pozycje_wz where id_ppz_pwz = ") + id +
                                 QLatin1Char(' '));
    // Not read (the cause told) is not "linked to issues".
    if (issued < 0) {
        failures.tellIfFailed();
        return 0;
    }
    if (issued != 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć rekordu! Pozycja PZ "
                                                           "powiązana z dokumentami wydań."));
        return 0;
    }
    // The part has to be read now: once the lot is deleted, nothing here leads from the item id to
    // its part.
    const QString part = core::SelectField(QStringLiteral("POZYCJE_PZ"), QStringLiteral("ID_PPZ"),
                                           id, QStringLiteral("ID_CZE_PPZ"));
    // Not read is no part: its stock would not be refreshed.
    if (failures.tellIfFailed())
        return 0;
    if (!ExecQuery(QStringLiteral(" delete from pozycje_pz where id_ppz = ") + id +
                   QLatin1Char(' '))) {
        failures.tellOr(QStringLiteral(" Nie można usunąć pozycji PZ!"), core::AlertWarning);
        return 0;
    }
    // Runs after the delete so that the figures are computed without this lot. A failure leaves
    // before the commit, so the delete is not confirmed either.
    if (!UpdatePartStockInfo(part)) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Nie można zaktualizować stanu magazynu po usunięciu PZ!"));
        return 0;
    }
    return lock.commit() ? 1 : 0;
}

// Deletes one issue item and gives its quantity back to the lot it drew on. The quantity is not
// added anywhere: the lot's issued amount is recomputed from the items that remain.
int DeleteIssueItem(const QString& itemId) {
    const QString id = core::SqlId(itemId);
    if (id.isEmpty())
        return 0;
    core::TStringMap row;
    // Not read (the cause told) is no item gone meanwhile.
    const core::DatabaseFailureMark failures;
    const int found =
        SelectRowSilent(row, QStringLiteral(" select ID_PPZ_PWZ from pozycje_wz where id_pwz = ") +
                                 id + QLatin1Char(' '));
    if (found < 0)
        failures.tellIfFailed();
    // Covers both a failed read, already told above, and an item that no longer exists, which ends
    // without a message.
    if (found < 1)
        return 0;
    WarehouseWriteLock lock;
    if (!lock.acquiredOrCauseShown())
        return 0;
    // Comes from the row read before the delete; afterwards the item can no longer name its lot.
    const QString lot = core::SqlId(core::PeekMapValue(&row, QStringLiteral("ID_PPZ_PWZ")));
    // The order matters, and the first failure stops the chain: the item goes, the lot's issued
    // quantity is rewritten, then the part's stock. UpdateReceiptItemIssued is called by itself
    // although RefreshReceiptItemStock repeats it, because the latter answers false only for an
    // unreadable part and would hide a failed update of the lot.
    if (!ExecQuery(QStringLiteral(" delete from pozycje_wz where id_pwz = ") + id +
                   QLatin1Char(' ')) ||
        !UpdateReceiptItemIssued(lot) || !RefreshReceiptItemStock(lot)) {
        failures.tellOr(QStringLiteral(" Nie można usunąć pozycji WZ!"), core::AlertWarning);
        return 0;
    }
    return lock.commit() ? 1 : 0;
}

// Deletes a receipt with all its lots. An MM+ receipt is refused as long as the MM- issue it came
// from still exists, so such a pair is removed from the issue's side, through DeleteIssue.
int DeleteReceipt(const QString& documentId) {
    const QString id = core::SqlId(documentId);
    if (id.isEmpty())
        return 0;
    // A document or MM- link not read (the cause told) is no document without a link.
    const core::DatabaseFailureMark failures;
    core::TStringMap document;
    if (SelectRowSilent(document, QStringLiteral("select * from PZ where id_pz = ") + id +
                                      QLatin1Char(' ')) < 0) {
        failures.tellIfFailed();
        return 0;
    }
    const QString transfer =
        core::SqlId(core::PeekMapValue(&document, QStringLiteral("ID_WZMM_PZ")));
    core::TStringMap issue;
    // Only an MM+ with a stored issue id is looked up; any other receipt counts as 0, not linked.
    // An MM+ whose issue row is already gone also gives 0, and DeleteIssue relies on this when it
    // deletes the receipt after its own header.
    const int linked =
        core::PeekMapValue(&document, QStringLiteral("TYP_PZ")).trimmed() ==
                    QStringLiteral("MM+") &&
                !transfer.isEmpty()
            ? SelectRowSilent(issue, QStringLiteral(" select * from wz where id_wz = ") + transfer +
                                         QLatin1Char(' '))
            : 0;
    if (linked < 0) {
        failures.tellIfFailed();
        return 0;
    }
    if (linked > 0) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Nie można usunąć dokumentu, ponieważ jest powiązany z "
                                       "dokumentem MM- "));
        return 0;
    }
    // An abandoned mark is asked about before the lock; one still open refuses under it.
    if (core::ReleaseAbandonedDocument(QStringLiteral("PZ"), id) == core::DocumentRelease::Failed)
        return 0;
    WarehouseWriteLock lock;
    if (!lock.acquiredOrCauseShown() ||
        !core::CheckDocumentNotOpenElsewhere(QStringLiteral("PZ"), id))
        return 0;
    // The parts not read (told) would keep stock figures of deleted lots.
    QStringList parts;
    // Read before the lots are deleted, as the list comes from them. A part with three lots
    // appears three times and is simply refreshed three times.
    if (core::SelectToVector(parts, QStringLiteral("select id_cze_ppz from pozycje_pz where "
                                                   "id_pz_ppz = ") +
                                        id + QLatin1Char(' ')) < 0)
        return 0;
    if (!ExecQuery(QStringLiteral(" delete from pozycje_pz where id_pz_ppz = ") + id +
                   QLatin1Char(' '))) {
        failures.tellOr(QStringLiteral(" Nie można usunąć pozycji PZ"), core::AlertWarning);
        return 0;
    }
    if (!ExecQuery(QStringLiteral(" delete from pz where id_pz = ") + id + QLatin1Char(' '))) {
        failures.tellOr(QStringLiteral(" Nie można usunąć PZ!"), core::AlertWarning);
        return 0;
    }
    // Only after the lots are gone, so that the recomputed stock leaves them out.
    for (const QString& part : parts) {
        if (!UpdatePartStockInfo(part)) {
            core::ShowSimpleMessage(QStringLiteral("Uaktualnianie stanu czesci sie nie powiodło!"));
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral(" Nie można zauktualizować stanów magazynowych! Nie "
                                           "można usunąć PZ!"));
            return 0;
        }
    }
    return lock.commit() ? 1 : 0;
}

// The lots of a receipt in ascending id order. A failed read is not signalled by the result, which
// is then no different from that of a receipt without items.
QStringList GetReceiptItemIds(const QString& documentId) {
    QStringList ids;
    const QString id = core::SqlId(documentId);
    if (!id.isEmpty())
        core::SelectToVector(
            ids, QStringLiteral("select id_ppz from pozycje_pz where id_pz_ppz = ") + id +
                     QStringLiteral(" order by id_ppz"));
    return ids;
}

// The numbers of the issues that draw on the receipt's lots, oldest id first, ignoring the lots in
// exceptLots. An issue that draws on several of the lots is listed once, because the lots are
// matched in a subquery and not joined.
QStringList IssuesDrawingOnReceipt(const QString& documentId, const QStringList& exceptLots) {
    QStringList numbers;
    const QString id = core::SqlId(documentId);
    if (id.isEmpty())
        return numbers;
    QStringList kept;
    for (const QString& lot : exceptLots) {
        const QString key = core::SqlId(lot);
        if (!key.isEmpty())
            kept << key;
    }
    QString lots = QStringLiteral("select id_ppz from pozycje_pz where id_pz_ppz = ") + id;
    // With lots 7 and 9 excepted this adds " and id_ppz not in (7,9)". With none the clause is
    // left out, as standard SQL has no empty list.
    if (!kept.isEmpty())
        lots +=
            QStringLiteral(" and id_ppz not in (") + kept.join(QLatin1Char(',')) + QLatin1Char(')');
    core::SelectToVector(numbers,
                         QStringLiteral("select numer_wz from wz where id_wz in (select "
                                        "id_wz_pwz from pozycje_wz where id_ppz_pwz in (") +
                             lots + QStringLiteral(")) order by id_wz"));
    return numbers;
}

// The lots an issue draws on, each once even when several items share it. A caller that must tell
// a failed read from an issue without items needs a DatabaseFailureMark set beforehand, as
// DeleteIssue has.
QStringList GetIssueReceiptItemIds(const QString& documentId) {
    QStringList ids;
    const QString id = core::SqlId(documentId);
    if (!id.isEmpty())
        core::SelectToVector(ids, QStringLiteral("select distinct id_ppz_pwz from pozycje_wz where "
                                                 "id_wz_pwz = ") +
                                      id + QLatin1Char(' '));
    return ids;
}

// Deletes an issue with its items, its reservations and the MM+ receipt made from it, but only
// when it has the highest id of all issues. With 42 as the highest, a call for 41 is refused and
// the message names document 42.
int DeleteIssue(const QString& documentId) {
    const QString id = core::SqlId(documentId);
    if (id.isEmpty())
        return 0;
    const QString newestSql =
        QStringLiteral(" select * from wz where id_wz = ( select max(id_wz) from wz ) ");
    // Abandoned marks of the document and of the newest one are asked about before the
    // lock.
    core::TStringMap newest;
    // A first look without the lock, used only to know whose mark to ask about. The decision rests
    // on the second read under the lock, as the newest document may have changed by then.
    SelectRowSilent(newest, newestSql);
    const QString newestBefore = core::PeekMapValue(&newest, QStringLiteral("ID_WZ"));
    const core::DocumentRelease released = core::ReleaseAbandonedDocument(QStringLiteral("WZ"), id);
    if (released == core::DocumentRelease::Failed ||
        (released == core::DocumentRelease::Free && newestBefore != id &&
         core::ReleaseAbandonedDocument(QStringLiteral("WZ"), newestBefore) ==
             core::DocumentRelease::Failed))
        return 0;
    // The newest document is looked at under the lock, so that no workstation adds one
    // between the test and the delete. A document open on another workstation, this one or
    // the newest, stops the delete.
    WarehouseWriteLock lock;
    if (!lock.acquiredOrCauseShown())
        return 0;
    // The newest document not read (the cause told) is not another document.
    const core::DatabaseFailureMark failures;
    if (SelectRowSilent(newest, newestSql) < 0) {
        failures.tellIfFailed();
        return 0;
    }
    const QString newestId = core::PeekMapValue(&newest, QStringLiteral("ID_WZ"));
    if (!core::CheckDocumentNotOpenElsewhere(QStringLiteral("WZ"), id) ||
        (newestId != id && !core::CheckDocumentNotOpenElsewhere(QStringLiteral("WZ"), newestId)))
        return 0;
    if (newestId != id) {
        core::ShowAlert(
            core::AlertWarning,
            QStringLiteral(" Nie można usunąć dokumentu! Możliwe jest usunięcie tylko "
                           "ostatnio dodanego dokumentu (") +
                core::PeekMapValue(&newest, QStringLiteral("TYP_WZ")) + QLatin1Char(' ') +
                core::PeekMapValue(&newest, QStringLiteral("NUMER_WZ")) + QLatin1Char(')'));
        return 0;
    }
    // The lots not read would keep issued quantities of deleted items.
    const QStringList lots = GetIssueReceiptItemIds(id);
    if (failures.tellIfFailed())
        return 0;
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral(" delete from pozycje_wz where id_wz_pwz = "),
         QStringLiteral(" Nie można usunąć pozycji WZ")},
        {QStringLiteral(" delete from wz where id_wz = "), QStringLiteral(" Nie można usunąć WZ!")},
        // The reservations this document issued go with it; they are not returned.
        {QStringLiteral(" delete from rezerwacje where id_wz_rez = "),
         QStringLiteral(" Nie można usunąć powiazanych rezerwacji!")},
    };
    // The header has to be deleted before DeleteReceipt is called below, which would otherwise
    // find the MM- still there and refuse.
    for (const auto& [statement, failure] : steps) {
        if (!ExecQuery(statement + id + QLatin1Char(' '))) {
            failures.tellOr(failure, core::AlertWarning);
            return 0;
        }
    }
    // The receipt of a transfer not read (told) would stay without its issue.
    QStringList transfers;
    if (core::SelectToVector(transfers,
                             QStringLiteral(" select ID_PZ from PZ where ID_WZMM_PZ = ") + id +
                                 QLatin1Char(' ')) < 0)
        return 0;
    // No linked receipt is the normal case for an RW or WZ, and nothing is done then.
    if (transfers.size() == 1 && DeleteReceipt(transfers.first()) != 1) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć dokumentu!"));
        return 0;
    }
    // Runs once the items are gone, so that each lot's issued quantity is summed without them.
    if (!UpdateReceiptItemsIssued(lots)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można zauktualizować stanów "
                                                           "magazynowych! Nie można usunąć WZ!"));
        return 0;
    }
    return lock.commit() ? 1 : 0;
}

}  // namespace warehouse
