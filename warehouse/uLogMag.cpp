/*
 * Numbers, creates and fills warehouse documents, and keeps lot and part stock in step with them.
 * The routines that write documents take a WarehouseWriteLock first, read what they depend on
 * under it and commit last, so that a number or stock sum still holds when it is used. Issues draw
 * on lots in order of receipt, and a transfer issue is turned into a receipt built from its items.
 * Results are mostly codes: a positive value for success, zero or a negative one for nothing made.
 * The remaining functions are lookups and an SQL builder that change nothing.
 */
#include "warehouse/uLogMag.h"

#include <functional>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

// Takes the highest stored number of the period plus one. Orders (ZAM) count per year, the other
// kinds per year, month and type. With 7 as the highest, June 2024 gives "PZ 8/6/2024", and an
// order "ZAM 8/2024". Returns -1 when the number could not be read and 1 otherwise. An unknown
// prefix also gives 1, with number and sequence empty, so an empty sequence is the sign of no
// number. Nothing is reserved: the caller holds the write lock until the number is stored.
int GetNextDocumentNumber(QString& number, QString& sequence, const QString& prefix,
                          const QString& editedId, const QDateTime& date) {
    const QString year = QString::number(date.date().year());
    const QString month = QString::number(date.date().month());
    // Anything but a positive id means a new document, for which no row is left out of the count.
    const bool edited = core::IsPositiveId(editedId.trimmed()) == 1;
    // The iif covers a period without documents, where max is null: numbering then starts at 1.
    const QString head =
        QStringLiteral(" select iif(max(numer) is null,1,max(numer) + 1 ) as NOWY_NUMER ");
    QString sql;
    // Leaves the edited document out of the maximum. If it holds 5 and is the last one, it gets 5
    // again instead of moving on to 6.
    auto excluding = [&](const QString& key) {
        return edited ? QStringLiteral(" and ") + key + QStringLiteral(" <> ") + editedId.trimmed()
                      : QStringLiteral(" ");
    };
    if (prefix == QLatin1String("ZAM")) {
        sql = head + QStringLiteral(" from zamowienia where year( data_zam ) = ") + year +
              QStringLiteral(" ") + excluding(QStringLiteral("id_zam"));
    } else if (prefix == QLatin1String("PZ") || prefix == QLatin1String("MM+")) {
        // Both kinds live in one table but are numbered apart, which is why the type is part of
        // the condition. The same holds for the three issue kinds below.
        sql = head + QStringLiteral(" from pz where year( data_pz ) = ") + year +
              QStringLiteral("  and month( data_pz  ) = ") + month +
              QStringLiteral("  and TYP_PZ = ") + core::TextLiteral(prefix) + QStringLiteral(" ") +
              excluding(QStringLiteral("id_pz"));
    } else if (prefix == QLatin1String("RW") || prefix == QLatin1String("WZ") ||
               prefix == QLatin1String("MM-")) {
        sql = head + QStringLiteral(" from wz where year( data_wz ) = ") + year +
              QStringLiteral("  and month( data_wz  ) = ") + month +
              QStringLiteral("  and TYP_WZ = ") + core::TextLiteral(prefix) + QStringLiteral(" ") +
              excluding(QStringLiteral("id_wz"));
    } else {
        core::ShowSimpleMessage(QStringLiteral("Nieznany prefix ") + prefix);
        number.clear();
        sequence.clear();
        return 1;
    }
    core::TStringMap row;
    // A number not read (told by SelectToMap) is no number: never a blank one to save.
    if (core::SelectToMap(&row, sql) != 1) {
        number.clear();
        sequence.clear();
        return -1;
    }
    sequence = core::PeekMapValue(&row, QStringLiteral("NOWY_NUMER"));
    // The next number after one stored in any numeric form is that number's next whole one.
    if (qlonglong next = 0; core::ReadStoredCounter(sequence, next))
        sequence = QString::number(next);
    // The month is written without a leading zero, and orders leave it out because their numbers
    // run through the whole year.
    number = prefix + QLatin1Char(' ') + sequence + QLatin1Char('/');
    if (prefix != QLatin1String("ZAM"))
        number += month + QLatin1Char('/');
    number += year;
    return 1;
}

namespace {

// Tells why a new document's header row was not made: the routine's own box (texts->header)
// or, without texts, its plain message; then the sentence of the database's cause (read-only,
// damaged, disk full, ...), which the box does not name. Another workstation's lock is what
// the box says already: the box alone then, or the busy sentence without texts.
void tellHeaderRefused(const core::DatabaseFailureMark& failures, bool busy,
                       const NewDocumentTexts* texts, const QString& plain) {
    if (texts) {
        core::ShowAlert(core::AlertError, texts->header);
    } else if (busy) {
        core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return;
    } else {
        core::ShowSimpleMessage(plain);
    }
    if (!busy)
        failures.tell();
}

}  // namespace

// Makes an empty RW dated today and returns its id. -1 means the header row was not made, -2 that
// the row was inserted but its number could not be read, stored or committed. The row goes in
// first and gets its number, type and target warehouse from the update after it.
int CreateRwDocument(const QString& warehouseId, const NewDocumentTexts* texts) {
    const core::DatabaseFailureMark failures;
    WarehouseWriteLock lock;
    // A lock held elsewhere ends the call before a key is taken. A lock not acquired for another
    // reason goes on with an empty id and is told below together with a failed insert.
    if (lock.busy()) {
        tellHeaderRefused(failures, true, texts, QString());
        return -1;
    }
    const QString id = lock.acquired()
                           ? core::GetNextNumber(QStringLiteral("id_wz"), QStringLiteral("WZ"))
                           : QString();
    // The empty id is tested first, so no insert is tried without a key.
    if (id.isEmpty() ||
        core::DMMaszyny->auZELM.InsertRec(
            QStringLiteral("id_wz"), QStringLiteral("id_wz, data_wz, id_mgz_wz "),
            QStringLiteral("WZ"),
            IdLiteral(id) + QStringLiteral(", ") + core::DateLiteral(platform::clock::Today()) +
                QStringLiteral(", ") + IdLiteral(warehouseId)) < 0) {
        tellHeaderRefused(failures, failures.busy(), texts,
                          QStringLiteral("Błąd przy tworzeniu nowego   WZ"));
        return -1;
    }
    QString number, sequence;
    // The result is not looked at because the empty sequence tested next covers a number that was
    // not read.
    GetNextDocumentNumber(number, sequence, QStringLiteral("RW"), QString(),
                          platform::clock::Now());
    // The order of the conditions matters: the update needs a sequence, and the commit is reached
    // only after the update succeeded. The update also copies id_mgz_wz into id_mgzdoc_wz, so a
    // new RW starts with its own warehouse as the target.
    if (sequence.isEmpty() ||
        !ExecQuery(QStringLiteral("update WZ set numer_wz = ") + core::TextLiteral(number) +
                   QStringLiteral(", numer =") + IdLiteral(sequence) +
                   QStringLiteral(", typ_wz = 'RW', id_mgzdoc_wz = id_mgz_wz where id_wz = ") +
                   IdLiteral(id) + QLatin1Char(' ')) ||
        !lock.commitMarked(QStringLiteral("WZ"), id)) {
        if (texts)
            core::ShowSimpleMessage(texts->number);
        else
            core::ShowAlert(core::AlertError, core::DocumentNumberBusyMessage);
        return -2;
    }
    return id.toInt();
}

// Makes an empty receipt of the given kind, dated today, and returns its id. Unlike the RW above,
// the number is read before the insert and goes in with the row. -1 means no header was made, -2
// that the final update or the commit failed.
int CreateReceiptDocument(const QString& warehouseId, const QString& prefix, const QString& remarks,
                          const NewDocumentTexts* texts) {
    const core::DatabaseFailureMark failures;
    WarehouseWriteLock lock;
    if (lock.busy()) {
        tellHeaderRefused(failures, true, texts, QString());
        return -1;
    }
    const QString id = lock.acquired()
                           ? core::GetNextNumber(QStringLiteral("id_pz"), QStringLiteral("PZ"))
                           : QString();
    QString number, sequence;
    // A number not read (told) makes no header with a blank number.
    if (!id.isEmpty() &&
        GetNextDocumentNumber(number, sequence, prefix, QString(), platform::clock::Now()) != 1) {
        tellHeaderRefused(failures, failures.busy(), texts,
                          QStringLiteral("Błąd przy tworzeniu nowego PZ"));
        return -1;
    }
    // Columns and values are matched by position, so a change to one list needs the same change in
    // the other. Prices start at 0 and the VAT rate at 23; a transfer receipt replaces them with
    // totals once its items are in.
    if (id.isEmpty() ||
        core::DMMaszyny->auZELM.InsertRec(
            QStringLiteral("id_pz"),
            QStringLiteral(" id_pz, data_pz, cena_netto_pz, kwota_vat_pz, stawka_vat_pz, "
                           "cena_brutto_pz, uwagi_pz, id_mgz_pz, numer_pz, numer, typ_pz "),
            QStringLiteral("PZ"),
            IdLiteral(id) + QStringLiteral(", ") + core::DateLiteral(platform::clock::Today()) +
                QStringLiteral(", '0', '0', '23', '0', ") + core::TextLiteral(remarks) +
                QStringLiteral(", ") + IdLiteral(warehouseId) + QStringLiteral(", ") +
                core::TextLiteral(number) + QStringLiteral(", ") + IdLiteral(sequence) +
                QStringLiteral(", ") + core::TextLiteral(prefix)) < 0) {
        tellHeaderRefused(failures, failures.busy(), texts,
                          QStringLiteral("Błąd przy tworzeniu nowego PZ"));
        return -1;
    }
    // The commit is tried only when the update went through, and either failure ends in the same
    // message and -2.
    if (!ExecQuery(QStringLiteral("update PZ set numer_pz = ") + core::TextLiteral(number) +
                   QStringLiteral("where id_pz = ") + IdLiteral(id) + QLatin1Char(' ')) ||
        !lock.commitMarked(QStringLiteral("PZ"), id)) {
        core::ShowSimpleMessage(texts ? texts->number
                                      : QStringLiteral("Błąd przy tworzeniu ID nowego PZ"));
        return -2;
    }
    return id.toInt();
}

// Gives the column's largest value plus one, so 1 for an empty table, and "-1" when it could not
// be read. Table and column go into the statement as they are and must be plain identifiers. No
// lock is taken here and the value is not reserved.
QString GetNextFieldValue(const QString& table, const QString& column) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select iif( max( ") + column +
                                 QStringLiteral(" ) is null, 0, max( ") + column +
                                 QStringLiteral(" ) ) + 1 AS MAXID from ") + table +
                                 QLatin1Char(' ')) != 1)
        return QStringLiteral("-1");
    // A largest value stored in any numeric form goes on from its next whole number.
    const QString next = core::PeekMapValue(&row, QStringLiteral("MAXID"));
    // A value that cannot be read as a counter is handed back as the text the database gave.
    qlonglong number = 0;
    return core::ReadStoredCounter(next, number) ? QString::number(number) : next;
}

// Takes the largest numeric part code plus one, padded to four digits: 41 gives "0042", 12345
// gives "12346", no such code gives "0001". Codes of ten or more characters are passed over, which
// keeps CLng within its 32-bit range. An empty result means the query failed.
QString GetNextPartCode() {
    core::TStringMap row;
    if (SelectRowSilent(
            row, QStringLiteral(
                     " SELECT  iif( ISNULL (MAX( CLng ( left ( czesci.kod_cze,9 )  ))),0,MAX( CLng "
                     "(left ( czesci.kod_cze,9 )))  ) + 1 as NEXTVAL "
                     " FROM czesci "
                     " WHERE  ((IsNumeric(kod_cze))=True) and len( kod_cze ) < 10 and "
                     " iif (IsNumeric(kod_cze), CLng (left ( czesci.kod_cze,9 )) ,0) > 0 ")) != 1)
        return QString();
    return core::PeekMapValue(&row, QStringLiteral("NEXTVAL")).rightJustified(4, QLatin1Char('0'));
}

// Spaces around the code are ignored on both sides of the comparison. An unknown barcode and a
// failed query both give an empty string.
QString FindPartByBarcode(const QString& code) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select * from czesci where Trim( kod_kreskowy )= "
                                            "Trim( ") +
                                 core::TextLiteral(code) + QStringLiteral(" ) ")) < 1)
        return QString();
    return core::PeekMapValue(&row, QStringLiteral("ID_CZE"));
}

// The first is the one with the lowest id. 0 stands both for no active warehouse and for a failed
// query.
int FindFirstActiveWarehouseId() {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select top 1 id_mgz from magazyny where "
                                            "aktywny_mgz = true order by id_mgz ")) < 1)
        return 0;
    return core::PeekMapValue(&row, QStringLiteral("ID_MGZ")).toInt();
}

// Issues one line from the oldest lots on, with one POZYCJE_WZ row per lot used. Returns 1 when
// done, -1 when the lock, document or stock sum was not obtained, -5 when there is too little
// stock, -3 when the lots could not be listed, and -4 when an insert or the commit failed. The
// line is a copy, so the lookups here leave the caller's map alone.
int AddIssueItem(const QString& documentId, core::TStringMap line) {
    WarehouseWriteLock lock;
    if (!lock.acquired())
        return -1;
    core::TStringMap document;
    if (core::SelectToMap(&document, QStringLiteral(" select * from wz where id_wz = ") +
                                         IdLiteral(documentId) + QLatin1Char(' ')) != 1)
        return -1;
    // The warehouse comes from the document, not from the line, so stock is drawn from where the
    // document issues.
    const QString warehouse = IdLiteral(core::PeekMapValue(&document, QStringLiteral("ID_MGZ_WZ")));
    const QString part = IdLiteral(line[QStringLiteral("ID_CZE_PWZ")]);
    // The sum and the lot list share this condition, so the check below counts the same lots that
    // the loop then draws on.
    const QString lots =
        QStringLiteral(" from qPozPzPozostalo where pozostalo > 0 and id_mgz_pz = ") + warehouse +
        QStringLiteral(" and id_cze_ppz = ") + part;
    core::TStringMap stock;
    if (core::SelectToMap(&stock, QStringLiteral(" select iif ( sum ( pozostalo ) is null , 0 , "
                                                 "sum ( pozostalo ) ) as POZ ") +
                                      lots) != 1)
        return -1;
    // Decimal sums can fall just short: eight lots of 0.1 add up to 0.7999999999999999, which must
    // still cover a wanted 0.8.
    double wanted = ToNumber(line[QStringLiteral("SZTUK_PWZ")]);
    // Refused as a whole rather than issued in part: the callers take any result below 1
    // as a failure. A small tolerance keeps sums of decimal quantities from refusing.
    if (ToNumber(core::PeekMapValue(&stock, QStringLiteral("POZ"))) + 1e-9 < wanted)
        return -5;

    // The lots on a query of their own: the refresh of each lot runs on the shared ones.
    const std::unique_ptr<platform::db::Query> lotList =
        core::OpenNewQuery(QStringLiteral(" select pozostalo as POZ, ID_PPZ") + lots +
                           QStringLiteral("  order by data_pz, id_ppz "));
    if (!lotList)
        return -3;

    // One map serves all the lots: the fields set here are the same in each row, and the loop
    // overwrites just the lot id and the quantity.
    core::TStringMap item;
    item[QStringLiteral("ID_WZ_PWZ")] = IdLiteral(documentId);
    for (const char* key : {"SERIA_PWZ", "CZE_NAZWA_PWZ", "CZE_KOD_PWZ", "TYP_NAP_PWZ"})
        item[QLatin1String(key)] = core::TextLiteral(line[QLatin1String(key)]);
    for (const char* key : {"ID_MAS_PWZ", "ID_CZE_PWZ", "ID_NAPPRZ_PWZ"})
        item[QLatin1String(key)] = IdLiteral(line[QLatin1String(key)]);
    // The reservation and DOLICZ are added only when given, so that a blank one is left out of the
    // insert.
    const QString reservation = core::PeekMapValue(&line, QStringLiteral("ID_REZ_PWZ")).trimmed();
    if (!reservation.isEmpty())
        item[QStringLiteral("ID_REZ_PWZ")] = IdLiteral(reservation);
    const QString counts = core::PeekMapValue(&line, QStringLiteral("DOLICZ")).trimmed();
    if (!counts.isEmpty())
        item[QStringLiteral("DOLICZ")] = core::QuoteByType(counts, core::TD_LOGICZNY);

    bool issued = false;
    // With 5 wanted and lots of 3 and 4, the first pass takes 3 and leaves 2, the second takes 2
    // of the 4 and ends the loop.
    for (; !lotList->eof(); lotList->next()) {
        const double left = lotList->fieldByName(QStringLiteral("POZ")).asFloat();
        const double taken = wanted > left ? left : wanted;
        wanted -= taken;
        const QString lot = lotList->fieldByName(QStringLiteral("ID_PPZ")).asString();
        item[QStringLiteral("ID_PPZ_PWZ")] = IdLiteral(lot);
        item[QStringLiteral("SZTUK_PWZ")] = core::NumberLiteral(taken);
        // Leaves without the commit, so rows already inserted for earlier lots are not confirmed
        // here.
        if (core::InsertMap(item, QStringLiteral("POZYCJE_WZ")) != 0)
            return -4;
        // Comes after the insert, so that the recount can take in the row just written.
        UpdateReceiptItemIssued(lot);
        issued = true;
        if (wanted <= 0)
            break;
    }
    // Every lot is of the same part, whose stock only falls here: its stock data is
    // rewritten once, from the final state, as a refresh after each lot would leave it.
    if (issued)
        UpdatePartStockInfo(core::PeekMapValue(&line, QStringLiteral("ID_CZE_PWZ")));
    // A failed commit gives the same code as a failed insert: in both cases the line does not
    // count as issued.
    return lock.commit() ? 1 : -4;
}

// Recounts what was issued from one lot. A missing data module and a database error both come back
// as false without a message, so telling the user is left to the caller.
bool UpdateReceiptItemIssued(const QString& receiptItemId) {
    if (!core::DMMaszyny)
        return false;
    try {
        return RecomputeLotIssued(core::DMMaszyny->ADOConnection, receiptItemId);
    } catch (const platform::db::DbError&) {
        return false;
    }
}

// Refreshes the lot first and its part second, as the part's stock data rests on its lots. Only a
// failed lookup of the part gives false; the result of the lot's own refresh is not passed on.
bool RefreshReceiptItemStock(const QString& receiptItemId) {
    UpdateReceiptItemIssued(receiptItemId);
    core::TStringMap row;
    // The lot's part not read is no part: the caller stops.
    if (SelectRowSilent(row, QStringLiteral(" SELECT ID_CZE_PPZ FROM POZYCJE_PZ WHERE ID_PPZ =  ") +
                                 IdLiteral(receiptItemId) + QLatin1Char(' ')) < 0)
        return false;
    UpdatePartStockInfo(core::PeekMapValue(&row, QStringLiteral("ID_CZE_PPZ")));
    return true;
}

// Stops at the first lot that fails, with one message. Lots before it stay refreshed and those
// after it are not touched. An empty list counts as success.
bool UpdateReceiptItemsIssued(const QStringList& receiptItemIds) {
    for (const QString& id : receiptItemIds) {
        if (!UpdateReceiptItemIssued(id)) {
            core::ShowSimpleMessage(QStringLiteral("Uaktualnianie stanu czesci sie nie powiodło!"));
            return false;
        }
    }
    return true;
}

// 0 means either that nothing was issued or that the quantity could not be read; the caller cannot
// tell which.
double GetReceiptItemIssuedQuantity(int receiptItemId) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" SELECT WYDANO from  qWydanoPwz where id_ppz_pwz = ") +
                                 QString::number(receiptItemId) + QLatin1Char(' ')) < 1)
        return 0;
    return ToNumber(core::PeekMapValue(&row, QStringLiteral("WYDANO")));
}

// Gives how much is needed to reach the part's minimum and is never negative: a minimum of 10 with
// 4 in stock gives 6, with 12 in stock 0.
double GetShortageBelowMinimum(const QString& partId) {
    core::TStringMap row;
    SelectRowSilent(row,
                    QStringLiteral("select * from qMagazynGr where id_cze = ") + IdLiteral(partId));
    const double stock = ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN")));
    const double minimum = ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN_MIN_CZE")));
    return minimum > stock ? minimum - stock : 0.0;
}

namespace {

// Writes the assignments into the issue document's header under the write lock (its number
// read there first by number, when given); 1 written, -1 not (told).
int storeIssueHeader(const QString& documentId, const std::function<QString()>& assignments) {
    // Set before the lock is taken, so that it stands ahead of the database steps whose failure it
    // may have to tell.
    const core::DatabaseFailureMark failures;
    WarehouseWriteLock lock;
    if (!lock.acquiredOrCauseShown())
        return -1;
    // Called only once the lock is held. A number worked out inside it therefore cannot be taken
    // by another save before the update.
    const QString set = assignments();
    // A number not read was told already.
    if (set.isEmpty())
        return -1;
    if (!ExecQuery(QStringLiteral("update WZ set ") + set + QStringLiteral(" where id_wz = ") +
                   IdLiteral(documentId))) {
        // The general message appears only when no database cause was shown, so the user gets one
        // message, not two.
        if (!failures.tell())
            core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać WZ!"));
        return -1;
    }
    return lock.commit() ? 1 : -1;
}

}  // namespace

// Changes kind, date and target in a single update, together with a number that fits the new kind
// and month. The document's own id is passed on so that it does not count itself. number and
// sequence are set before the update runs, so they hold a new number even when the result is -1.
int StoreIssueKind(const QString& documentId, const QString& kind, const QDate& date,
                   const QString& targetId, QString& number, QString& sequence) {
    return storeIssueHeader(documentId, [&]() -> QString {
        // The time is left empty because the numbering looks at the year and month alone.
        if (GetNextDocumentNumber(number, sequence, kind, documentId, QDateTime(date, QTime())) !=
                1 ||
            sequence.isEmpty())
            return QString();
        // All five values go in through one arg call, which fills the places in a single pass. A
        // "%1" inside a text value is then not taken for a place to fill, as it could be with
        // chained calls.
        return QStringLiteral(
                   "typ_wz = %1, numer_wz = %2, numer = %3, data_wz = %4, "
                   "id_mgzdoc_wz = %5")
            .arg(core::TextLiteral(kind), core::TextLiteral(number), IdLiteral(sequence),
                 core::DateLiteral(date), IdLiteral(targetId));
    });
}

// Writes the target warehouse alone; kind, number and date stay as they are.
int StoreIssueTarget(const QString& documentId, const QString& targetId) {
    return storeIssueHeader(
        documentId, [&] { return QStringLiteral("id_mgzdoc_wz = ") + IdLiteral(targetId); });
}

// Goes the same way as the target: one column under the lock, with 1 for written and -1 for not.
int StoreIssueIssuer(const QString& documentId, const QString& issuer) {
    return storeIssueHeader(
        documentId, [&] { return QStringLiteral("wystawil_wz = ") + core::TextLiteral(issuer); });
}

// Makes the MM+ receipt that answers an MM- issue and returns its id. 0 means there is nothing to
// do: the document is missing, is not an MM-, or already has its MM+. -1 means a read, the lock or
// the new header failed, -2 that the items could not be listed, -3 that a lot was not inserted,
// and -4 that the header update or the commit failed.
int CreateTransferReceipt(const QString& issueDocumentId) {
    const QString id = IdLiteral(issueDocumentId);
    // A document or MM+ not read (the cause told) is neither "no MM-" nor "made already".
    core::TStringMap document;
    const int found = SelectRowSilent(
        document, QStringLiteral("select * from WZ where id_wz = ") + id + QLatin1Char(' '));
    if (found < 0)
        return -1;
    if (found != 1 ||
        core::PeekMapValue(&document, QStringLiteral("TYP_WZ")) != QLatin1String("MM-"))
        return 0;
    // Under the lock, so that two saves of one MM- cannot both find no MM+.
    WarehouseWriteLock lock;
    if (!lock.acquired())
        return -1;
    core::TStringMap existing;
    const int made = SelectRowSilent(
        existing, QStringLiteral(" select * from PZ where id_wzmm_pz = ") + id + QLatin1Char(' '));
    if (made < 0)
        return -1;
    if (made != 0)
        return 0;
    // The receipt goes to the warehouse the issue names as its target. This call takes a
    // WarehouseWriteLock of its own while the one above is held, so the lock has to allow nesting.
    const int receipt = CreateReceiptDocument(
        core::PeekMapValue(&document, QStringLiteral("ID_MGZDOC_WZ")), QStringLiteral("MM+"));
    if (receipt < 0)
        return -1;
    const QString receiptId = QString::number(receipt);
    // Joins each issued item with the lot it came from: the item gives the quantity, the lot gives
    // prices, VAT, names and the part.
    const std::unique_ptr<platform::db::Query> items = core::OpenNewQuery(
        QStringLiteral(" select * from POZYCJE_WZ, POZYCJE_PZ where id_wz_pwz = ") + id +
        QStringLiteral(" and id_ppz_pwz = id_ppz "));
    if (!items)
        return -2;
    for (; !items->eof(); items->next()) {
        core::TStringMap source;
        core::RecordToMap(*items, &source);
        core::TStringMap lot;
        lot[QStringLiteral("ID_PZ_PPZ")] = receiptId;
        // The new lot holds what was moved, not what the old lot once held: 2 pieces issued from a
        // lot of 10 make a lot of 2.
        lot[QStringLiteral("SZTUK_PPZ")] =
            core::QuoteByType(source[QStringLiteral("SZTUK_PWZ")], core::TD_ILOSC);
        // Amounts, texts and ids are copied in separate groups because each needs its own quoting
        // in the insert.
        for (const char* key : {"CENA_NETTO_PPZ", "KWOTA_VAT_PPZ", "CENA_BRUTTO_PPZ"})
            lot[QLatin1String(key)] = core::QuoteByType(source[QLatin1String(key)], core::TD_KWOTA);
        for (const char* key : {"STAWKA_VAT_PPZ", "CZE_KOD_PPZ", "CZE_NAZWA_PPZ", "CZE_NR_KAT_PPZ",
                                "PRO_NAZWA_PPZ", "PRO_ADRES_PPZ", "PRO_KOD_PPZ", "JEDNOSTKA_PPZ"})
            lot[QLatin1String(key)] = core::TextLiteral(source[QLatin1String(key)]);
        lot[QStringLiteral("ID_CZE_PPZ")] = IdLiteral(source[QStringLiteral("ID_CZE_PPZ")]);
        if (core::InsertMap(lot, QStringLiteral("pozycje_pz")) != 0)
            return -3;
    }
    // These go into DocumentTotals as column names and come out holding the totals, which the
    // header below then stores. They must be set afresh before another call.
    QString net = QStringLiteral("CENA_NETTO_PPZ"), vat = QStringLiteral("KWOTA_VAT_PPZ"),
            rate = QStringLiteral("STAWKA_VAT_PPZ"), gross = QStringLiteral("CENA_BRUTTO_PPZ");
    core::DocumentTotals(net, vat, rate, gross, QStringLiteral("SZTUK_PPZ"), receiptId,
                         QStringLiteral("ID_PZ_PPZ"), QStringLiteral("POZYCJE_PZ"));
    // Replaces the zero prices and the default VAT rate that the header was created with, so it
    // has to wait until the items are in.
    core::TStringMap header;
    header[QStringLiteral("CENA_NETTO_PZ")] = core::QuoteByType(net, core::TD_KWOTA);
    header[QStringLiteral("CENA_BRUTTO_PZ")] = core::QuoteByType(gross, core::TD_KWOTA);
    header[QStringLiteral("KWOTA_VAT_PZ")] = core::QuoteByType(vat, core::TD_KWOTA);
    header[QStringLiteral("STAWKA_VAT_PZ")] = core::TextLiteral(rate);
    header[QStringLiteral("PRZYJAL_PZ")] =
        core::TextLiteral(core::PeekMapValue(&document, QStringLiteral("ODEBRAL_WZ")));
    header[QStringLiteral("UWAGI_PZ")] = core::TextLiteral(QString());
    header[QStringLiteral("DOK_ZR_PZ")] = core::TextLiteral(
        QStringLiteral("MM- nr. ") + core::PeekMapValue(&document, QStringLiteral("NUMER_WZ")));
    header[QStringLiteral("TYP_PZ")] = core::TextLiteral(QStringLiteral("MM+"));
    // This link is what the search for an existing MM+ looks for. Without it, the next save of the
    // same MM- would make a second receipt.
    header[QStringLiteral("ID_WZMM_PZ")] = id;
    if (core::UpdateMap(header, QStringLiteral("PZ"),
                        QStringLiteral(" WHERE ID_PZ = ") + receiptId + QLatin1Char(' ')) != 0 ||
        !lock.commit())
        return -4;
    return receipt;
}

// Builds a bracketed subselect giving quantity and value per part and warehouse at the end of the
// day. Take a lot of 10 at price 2, received on 1 June, with 4 issued on 20 June. Asked for 10
// June, it adds the 6 still held to the 4 issued later, so 10 pieces worth 12 + 8 = 20. A further
// lot from 15 June changes nothing: the sum then runs over lots received up to the day.
QString StockValueOnDaySql(const QDate& day) {
    // The spaces on both sides keep the date apart from its neighbours when the pieces are joined.
    const QString d = QStringLiteral(" CDATE(") + core::DateLiteral(day) + QStringLiteral(") ");
    // Each part and warehouse with a lot received up to the day: what its lots hold now
    // (WARTOSCI_MAGAZYNOWE), or where some lot came after the day, the sums of those up to
    // it (STANY_PARTII through its covering index), plus what the issues dated after the
    // day took from them. The parts' key stands in for a missing part id, so that such lots
    // still meet their issues. The names are joined to the rows.
    const QString lots =
        QStringLiteral(
            " FROM STANY_PARTII p WHERE p.ID_CZE IS c.ID_CZE AND p.ID_MGZ = c.ID_MGZ "
            "AND p.DATA_PZ <= ") +
        d + QStringLiteral(" ) END ");
    // Later issues count only for lots received up to the day, since other lots are not in the sum
    // either. A part without later issues has no row in w, hence the coalesce to 0. The last
    // condition drops parts whose first lot came after the day. CZESCI is joined with LEFT, so
    // stock whose part is missing stays in the result without a code or name.
    return QStringLiteral(
               " ( select c.ID_CZE as id_cze_ppz, MAGAZYNY.NAZWA_MGZ, c.ID_MGZ as ID_MGZ_PZ, "
               "CZESCI.kod_cze, CZESCI.nazwa_cze, CASE WHEN c.OSTATNIA_PZ <= ") +
           d + QStringLiteral(" THEN c.POZOSTALO ELSE ( select sum ( p.POZOSTALO ) ") + lots +
           QStringLiteral("+ coalesce ( w.ilosc, 0 ) as ilosc, CASE WHEN c.OSTATNIA_PZ <= ") + d +
           QStringLiteral(" THEN c.WARTOSC ELSE ( select sum ( p.POZOSTALO * p.CENA ) ") + lots +
           QStringLiteral(
               "+ coalesce ( w.wartosc, 0 ) as wartosc FROM (( WARTOSCI_MAGAZYNOWE c LEFT JOIN ( "
               "select coalesce ( sp.ID_CZE, -1 ) as klucz_cze, sp.ID_MGZ, sum ( pwz.SZTUK_PWZ ) "
               "as ilosc, sum ( pwz.SZTUK_PWZ * sp.CENA ) as wartosc FROM ( WZ INNER JOIN "
               "POZYCJE_WZ pwz ON pwz.ID_WZ_PWZ = WZ.ID_WZ ) INNER JOIN STANY_PARTII sp ON "
               "sp.ID_PPZ = pwz.ID_PPZ_PWZ WHERE WZ.DATA_WZ > ") +
           d + QStringLiteral(" AND sp.DATA_PZ <= ") + d +
           QStringLiteral(
               " AND sp.POZOSTALO IS NOT NULL GROUP BY sp.ID_CZE, sp.ID_MGZ ) AS w ON "
               "w.klucz_cze = coalesce ( c.ID_CZE, -1 ) AND w.ID_MGZ = c.ID_MGZ ) INNER JOIN "
               "MAGAZYNY ON c.ID_MGZ = MAGAZYNY.ID_MGZ ) LEFT JOIN CZESCI ON c.ID_CZE = "
               "CZESCI.id_cze WHERE c.PIERWSZA_PZ <= ") +
           d + QStringLiteral(" ) ");
}

}  // namespace warehouse
