/*
 * Builds and runs the SQL that deletes machines and that reads, links and unlinks the rows around
 * them. Deleting a machine walks an ordered list of steps inside one write transaction; a failed
 * step leaves it uncommitted, and the failure is told once the transaction is gone. The other
 * functions run one or a few statements. Several turn their text ids into SQL ids with core::SqlId
 * and give up when that comes back empty; others join the caller's id into the statement as it
 * comes, so the caller must have converted it. Nothing is remembered between calls: what they
 * share is the database module core::DMMaszyny.
 */
#include "machines/MaszynyFrameServices.h"

#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/RowsOnFile.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"

namespace machines {

using core::TStringMap;

namespace {

// Used for each cascade step without a text of its own, for an unusable machine id and for
// anything thrown during the delete.
const QString kNotDeleted = QStringLiteral("Maszyna nie została poprawnie usunięta");

// One step of the machine delete cascade: a statement, or one of the two helpers, with the
// text shown when it fails.
struct CascadeStep {
    // Decides how runStep reads sql and which result it takes as success, because the two helpers
    // do not return the boolean that a plain delete does.
    enum class Kind { Delete, Reservations, AccidentPeople };
    Kind kind;
    // Its content depends on kind: a whole DELETE for Delete, the bare machine id for
    // Reservations, and for AccidentPeople a SELECT that yields the accident ids.
    QString sql;
    QString error;
};

// Lists the steps in the order they must run; n has to be an SQL id already. Rows found through
// another table go before that table: reservations are reached through naprawy and przeglady, the
// people of an accident through wypadki. Moved behind those deletes, such a step would find
// nothing and leave its rows behind. The row of maszyny goes last, after the rows that refer to
// it.
std::vector<CascadeStep> cascadeSteps(const QString& n) {
    using K = CascadeStep::Kind;
    const QString rentals =
        QStringLiteral("Maszyna nie została poprawnie usunięta ( wypożyczenia )");
    // Shorthand for the steps that report the general text; the rental and helper steps are
    // written out, as they differ in text or kind.
    auto del = [&](const QString& sql) { return CascadeStep{K::Delete, sql, kNotDeleted}; };
    return {
        del(QStringLiteral(" DELETE FROM mas2cze WHERE id_mas_m2c = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM zadania WHERE id_mas_zad = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM mas2szk WHERE id_mas_m2s = ") + n + QLatin1Char(' ')),
        {K::Reservations, n, QStringLiteral("Maszyna nie została poprawnie usunięta (rezerwacje)")},
        del(QStringLiteral(" DELETE FROM przeglady WHERE id_mas_prz = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM mas2gma WHERE id_mas_m2g = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM mas2pow WHERE id_mas_m2p = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM lokalizacje WHERE id_mas_lok = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM certyfikaty WHERE id_mas_cer = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM naprawy WHERE id_mas_nap = ") + n + QLatin1Char(' ')),
        {K::AccidentPeople,
         QStringLiteral(" SELECT id_wyp AS id FROM wypadki WHERE id_mas_wyp = ") + n +
             QLatin1Char(' '),
         kNotDeleted},
        del(QStringLiteral(" DELETE FROM wypadki WHERE id_mas_wyp = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM pra2mas WHERE id_mas_p2m = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM dokumenty WHERE id_mas_dok = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM zgloszenie WHERE id_mas_zgl = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM dzialania WHERE id_mas_dzi = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM rejestr WHERE id_mas_rej = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" delete from pomiary where id_mas_pom = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM mas2mas WHERE id_mas_m2m = ") + n +
            QStringLiteral(" or id_osp_m2m = ") + n + QLatin1Char(' ')),
        {K::Delete,
         QStringLiteral(" DELETE FROM wypozyczenia WHERE id_mas_wyp = ") + n +
             QStringLiteral(" and typ_wyp = 'Z' "),
         rentals},
        {K::Delete,
         QStringLiteral(" DELETE FROM wypozyczenia WHERE id_mas_wyp = ") + n +
             QStringLiteral(" and  typ_wyp = 'W'"),
         rentals},
        {K::Delete,
         QStringLiteral(" DELETE FROM wypozyczenia WHERE id_mas_wyp = ") + n +
             QStringLiteral(" and typ_wyp = 'R'"),
         rentals},
        del(QStringLiteral(" DELETE FROM media WHERE id_mas_med = ") + n + QLatin1Char(' ')),
        del(QStringLiteral(" DELETE FROM maszyny WHERE id_mas = ") + n + QLatin1Char(' ')),
    };
}

// Brings three result conventions down to one boolean, so that the cascade loop needs a single
// test.
bool runStep(const CascadeStep& step) {
    switch (step.kind) {
        case CascadeStep::Kind::Delete:
            return core::DMMaszyny->DoDelete(step.sql);
        case CascadeStep::Kind::Reservations:
            // Here 0 is success and -1 a failed statement, the reverse of what a plain truth test
            // would give.
            return DeleteMachineReservations(step.sql) == 0;
        case CascadeStep::Kind::AccidentPeople:
            // A machine without accidents gives 1 as well, so an empty id list does not stop the
            // cascade.
            return DeleteByIdList(step.sql,
                                  QStringLiteral(" DELETE FROM wyp2pra WHERE id_wyp_w2p IN ")) == 1;
    }
    // Reached only by a kind outside the enum; counting it as a failure makes the caller roll
    // back.
    return false;
}

}  // namespace

// Goes through three stages: check the id and read the row, run the cascade and write the history
// inside the transaction, then tell a failure. The early returns all come before the first delete.
int DeleteMachine(const QString& machineId) {
    const QString n = core::SqlId(machineId);
    // DeleteByIdList uses core::DMMaszyny without testing it, so a null pointer has to be caught
    // here, before the first step.
    if (n.isEmpty() || !core::DMMaszyny) {
        core::ShowAlert(core::AlertError, kNotDeleted);
        return -1;
    }
    // The row is read before the transaction, so that the messages of a missing row are
    // not shown while the write lock is held. A read that failed (told with its cause) is
    // no missing row: nothing is deleted, and no history row goes without the code.
    TStringMap row;
    // Only a negative result ends the call. With 0, no row found, the cascade still runs and
    // clears rows that refer to the id.
    if (core::SelectToMap(&row, QStringLiteral("select * from maszyny where id_mas = ") + n) < 0)
        return -1;
    // Kind and code are taken now because the history row needs them after the cascade has deleted
    // the machine.
    const QString kind = core::GetMapValue(&row, QStringLiteral("RODZAJ_MAS"));
    const QString code = core::GetMapValue(&row, QStringLiteral("KOD_MAS"));
    // A RODZAJ_MAS of "2" puts the history row under production lines; another value, or none,
    // puts it under machines.
    const int module = kind == QLatin1String("2") ? core::HM_PRODUCTION_LINE : core::HM_MACHINE;

    QString error = kNotDeleted;
    // Set before the transaction starts, so that tellOr can tell a failure of the database during
    // the cascade from a step that failed without one.
    const core::DatabaseFailureMark failures;
    try {
        // Its scope is the try block: after a failed step or an exception it is destroyed
        // uncommitted, which ends the rollback before the message below opens.
        core::WriteTransaction transaction(core::ThrowFailures);
        bool failed = false;
        for (const CascadeStep& step : cascadeSteps(n)) {
            // The first failure ends the loop and supplies the text. If the reservations step
            // fails, error becomes the text with (rezerwacje), and przeglady and the steps after
            // it are not run.
            if (!runStep(step)) {
                error = step.error;
                failed = true;
                break;
            }
        }
        if (!failed) {
            // Written before the commit, so that the deletes and their history row are stored
            // together or not at all.
            core::AddHistory(core::HA_DELETED, module, code, n);
            transaction.commit();
            return 1;
        }
    } catch (...) {
        // The exception may come from a step, the history row or the commit, so no single step's
        // text would fit.
        error = kNotDeleted;
    }
    // Rolled back: the step's text, with the database's cause when the database refused the write.
    failures.tellOr(error);
    return -1;
}

// Reaches reservations through id_napprz_rez, which holds a repair id when typ_rez is 'N' and an
// inspection id when it is 'P'. The type test keeps the two apart: without it, repair 5 would also
// match a reservation of inspection 5. Call it while the machine's repairs and inspections still
// exist, since the subselects read them.
int DeleteMachineReservations(const QString& machineId) {
    const QString n = core::SqlId(machineId);
    if (n.isEmpty() || !core::DMMaszyny)
        return -1;
    if (!core::DMMaszyny->DoDelete(
            QStringLiteral("delete from rezerwacje where typ_rez = 'N' and id_napprz_rez in "
                           "(select id_nap from naprawy where id_mas_nap = ") +
            n + QStringLiteral(" ) "))) {
        return -1;
    }
    // If this statement fails, the first delete stays done unless the caller holds a transaction,
    // as DeleteMachine does.
    if (!core::DMMaszyny->DoDelete(
            QStringLiteral("delete from rezerwacje where typ_rez = 'P' and id_napprz_rez in "
                           "(select id_prz from przeglady where id_mas_prz = ") +
            n + QStringLiteral(" )"))) {
        return -1;
    }
    return 0;
}

// Reads the ids first, then joins them into one IN list: accidents 4 and 9 give "DELETE FROM
// wyp2pra WHERE id_wyp_w2p IN ( 4, 9 )". The ids are joined without quotes, so the select must
// yield a numeric key. core::DMMaszyny must be set.
int DeleteByIdList(const QString& selectSql, const QString& deleteHead) {
    QStringList ids;
    if (core::SelectToVector(ids, selectSql) < 0)
        return 0;
    // An empty list would end in "IN ( )", which standard SQL does not allow; having nothing to
    // delete counts as success.
    if (ids.isEmpty())
        return 1;
    return core::DMMaszyny->DoDelete(deleteHead + QStringLiteral(" ( ") +
                                     ids.join(QStringLiteral(", ")) + QStringLiteral(" ) "))
               ? 1
               : 0;
}

// The id is selected as a constant, guarded by "not exists". For an id on file the select yields
// no row, so nothing is inserted, yet the statement has run and the result is 1 as for a new id.
int RegisterMachineId(const QString& machineId) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return -1;
    // One statement that keeps an id registered already: no read of its own decides whether
    // to insert, so a read that failed is never taken for "not registered".
    if (core::RunSql(QStringLiteral(" insert into MASZYNYID ( ID_MID ) select ") + id +
                     QStringLiteral(" where not exists ( select ID_MID from MASZYNYID "
                                    "where ID_MID = ") +
                     id + QStringLiteral(" ) ")) != 1) {
        return -1;
    }
    return 1;
}

// Checks the ids, asks once, drops the ids whose rows are gone and deletes the rest. With three
// ids of which one is gone, the user is told, the other two are deleted and the result is 1.
int DeleteMachineLocations(const QStringList& locationIds) {
    if (locationIds.isEmpty())
        return 0;
    QStringList ids;
    for (const QString& text : locationIds) {
        const QString id = core::SqlId(text);
        // One unusable id refuses the whole list before the question, rather than shortening the
        // list without a word.
        if (id.isEmpty())
            return 0;
        ids << id;
    }
    // Asked before the rows are looked up, so that rows deleted elsewhere while the question stood
    // open are noticed too.
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chcesz usunąć wybrane lokalizacje?")) !=
        core::AlertYes)
        return 0;
    // Those another workstation deleted meanwhile are told, the others deleted.
    QStringList onFile;
    for (const QString& id : ids) {
        const int found =
            core::RowOnFile(QStringLiteral("lokalizacje"), {QStringLiteral("id_lok")}, {id});
        // A failed lookup does not show whether the row exists, so it stops the delete; 0 merely
        // leaves that id out.
        if (found < 0)
            return 0;
        if (found == 1)
            onFile << id;
    }
    if (onFile.size() < ids.size())
        core::TellRowGone();
    if (onFile.isEmpty())
        return 0;
    ids = onFile;
    // A delete the database refused is told by its cause.
    const core::DatabaseFailureMark failures;
    if (core::RunSql(QStringLiteral(" DELETE FROM lokalizacje WHERE id_lok IN ( ") +
                     ids.join(QLatin1Char(',')) + QStringLiteral(" ) ")) == 1)
        return 1;
    failures.tell();
    return 0;
}

// Inserts only when the test finds exactly 0 rows. An existing link and a failed test both give 0,
// so a caller that must tell them apart sets a DatabaseFailureMark before the call, as
// TMaszynyFrame::sbDodajCzeClick does.
int LinkPartToMachine(const QString& partId, const QString& machineId) {
    const QString part = core::SqlId(partId);
    const QString machine = core::SqlId(machineId);
    if (part.isEmpty() || machine.isEmpty())
        return 0;
    TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral("select * from mas2cze where id_cze_m2c = ") + part +
                                    QStringLiteral(" and id_mas_m2c = ") + machine +
                                    QLatin1Char(' ')) != 0) {
        return 0;
    }
    TStringMap values;
    values[QStringLiteral("ID_CZE_M2C")] = part;
    values[QStringLiteral("ID_MAS_M2C")] = machine;
    return core::InsertMapGetId(values, QStringLiteral("MAS2CZE"), QStringLiteral("ID_M2C"));
}

int UnlinkPartFromMachine(const QString& linkId) {
    const QString id = core::SqlId(linkId);
    if (id.isEmpty())
        return -1;
    return core::RunSql(QStringLiteral(" delete from mas2cze where id_m2c = ") + id +
                        QLatin1Char(' '));
}

// The pair has a direction: the machine goes into id_mas_m2m, the equipment into id_osp_m2m.
// Swapped arguments would miss an existing link in the duplicate test and store a reversed one.
int LinkEquipmentToMachine(const QString& machineId, const QString& equipmentId) {
    const QString machine = core::SqlId(machineId);
    const QString equipment = core::SqlId(equipmentId);
    if (machine.isEmpty() || equipment.isEmpty())
        return -2;
    TStringMap row;
    const int found = core::SelectToMap(
        &row, QStringLiteral(" select * from mas2mas where id_mas_m2m = ") + machine +
                  QStringLiteral("  and id_osp_m2m = ") + equipment + QLatin1Char(' '));
    if (found < 0)
        return -2;
    if (found > 0)
        return -1;
    TStringMap values;
    values[QStringLiteral("ID_MAS_M2M")] = machine;
    values[QStringLiteral("ID_OSP_M2M")] = equipment;
    return core::InsertMapGetId(values, QStringLiteral("MAS2MAS"), QStringLiteral("ID_M2M"));
}

bool UnlinkEquipment(const QString& linkId) {
    const QString id = core::SqlId(linkId);
    return !id.isEmpty() && core::RunSql(QStringLiteral(" delete from mas2mas where id_m2m = ") +
                                         id + QLatin1Char(' ')) == 1;
}

int MountEquipment(const QString& machineId, const QString& equipmentId) {
    const QString machine = core::SqlId(machineId);
    const QString equipment = core::SqlId(equipmentId);
    if (machine.isEmpty() || equipment.isEmpty())
        return 1;
    // The flag is cleared on all links of the equipment before it is set on one. In the other
    // order this update would wipe the mount just made.
    core::RunSql(QStringLiteral(" update mas2mas set WYP_M2M = false where id_osp_m2m = ") +
                 equipment + QLatin1Char(' '));
    core::RunSql(QStringLiteral(" update mas2mas set WYP_M2M = true where id_osp_m2m = ") +
                 equipment + QStringLiteral(" and id_mas_m2m = ") + machine + QLatin1Char(' '));
    return 1;
}

// Takes the id of the link, not of the equipment, so the flags of its other links stay as they
// are.
int UnmountEquipment(const QString& linkId) {
    const QString id = core::SqlId(linkId);
    if (!id.isEmpty()) {
        core::RunSql(QStringLiteral(" update mas2mas set WYP_M2M = false where id_m2m = ") + id +
                     QLatin1Char(' '));
    }
    return 1;
}

// id is written only on success. With an empty table min() is null and no row matches it, so the
// size test gives false and the caller's value stays.
bool ReadLowestContractorId(QString& id) {
    QStringList lowest;
    if (core::SelectToVector(lowest, QStringLiteral(" select id_knt from kontrahenci where id_knt "
                                                    "= (select min(id_knt) from kontrahenci ) ")) !=
            0 ||
        lowest.size() != 1)
        return false;
    id = lowest.first();
    return true;
}

bool DeleteMachineAccident(const QString& accidentId) {
    const QString& key = accidentId;
    // The accident and its people go together or not at all.
    return core::RunWriteTransaction(QStringLiteral("Nie mogę usunąć wpisu!"), [&] {
        // The people go first; if they cannot be deleted, && skips the accident and the false
        // result keeps the transaction from being committed.
        return core::DMMaszyny->DoDelete(
                   QStringLiteral(" DELETE FROM wyp2pra WHERE id_wyp_w2p =  ") + key +
                   QStringLiteral(" ")) &&
               core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM wypadki WHERE id_wyp = ") +
                                         key + QStringLiteral(" "));
    });
}

// Finds a mounted link to another machine, then reads that machine's row. A failed search gives
// false just like no mount, so the caller has to check for a database failure itself, as
// toggleEquipmentMount does.
bool EquipmentMountedElsewhere(const QString& machine, const QString& equipment,
                               TStringMap* otherMachine) {
    TStringMap elsewhere;
    if (core::SelectToMap(&elsewhere,
                          QStringLiteral(" select * from mas2mas where id_mas_m2m <> ") + machine +
                              QStringLiteral(" and id_osp_m2m = ") + equipment +
                              QStringLiteral(" and wyp_m2m = true ")) <= 0)
        return false;
    // The result is true even if this read brings nothing; otherMachine serves to name the machine
    // in a question.
    core::SelectToMap(otherMachine, QStringLiteral(" select * from maszyny where id_mas = ") +
                                        core::SqlId(core::PeekMapValue(
                                            &elsewhere, QStringLiteral("ID_MAS_M2M"))) +
                                        QStringLiteral(" "));
    return true;
}

// False covers both a missing link and a failed read; a failure mark set by the caller separates
// them. training is left alone on false.
bool ReadLinkedTraining(const QString& linkId, QString& training) {
    QStringList found;
    const QString key = core::SqlId(linkId);
    if (key.isEmpty() ||
        core::SelectToVector(
            found, QStringLiteral(" SELECT id_szk_m2s FROM mas2szk WHERE id_m2s = ") + key +
                       QStringLiteral(" ")) != 0 ||
        found.size() != 1)
        return false;
    training = found.first();
    return true;
}

// Leans towards true: an unanswered test counts as linked, so that no duplicate is inserted on the
// strength of a failed read.
bool MachineHasTraining(const QString& machine, const QString& training) {
    QStringList existing;
    return core::SelectToVector(
               existing, QStringLiteral(" SELECT id_mas_m2s FROM mas2szk WHERE id_szk_m2s = ") +
                             training + QStringLiteral(" AND id_mas_m2s = ") + machine +
                             QStringLiteral(" ")) != 0 ||
           !existing.isEmpty();
}

// Does not look for an existing link; MachineHasTraining has to be asked first.
bool LinkTrainingToMachine(const QString& machine, const QString& training) {
    return core::DMMaszyny->DoInsert(
        QStringLiteral(" INSERT INTO mas2szk ( id_mas_m2s, id_szk_m2s) VALUES ( ") + machine +
        QStringLiteral(", ") + training + QStringLiteral(") "));
}

// Like the next two functions, it only builds text. DeleteMarkedDetailRows receives the function
// and calls it for each marked row with a checked key.
QString TrainingLinkDeleteStatement(const QString& key) {
    return QStringLiteral(" DELETE FROM mas2szk WHERE id_m2s =  ") + key + QStringLiteral(" ");
}

QString EmployeeLinkDeleteStatement(const QString& key) {
    return QStringLiteral(" DELETE FROM pra2mas WHERE id_p2m =  ") + key + QStringLiteral(" ");
}

QString PermissionDeleteStatement(const QString& key) {
    return QStringLiteral(" DELETE FROM uprawnienia WHERE id_upr = ") + key + QStringLiteral(" ");
}

bool DeleteDocumentRow(const QString& documentId) {
    const QString id = core::SqlId(documentId);
    return !id.isEmpty() &&
           core::DMMaszyny->DoInsert(QStringLiteral("delete from dokumenty where id_dok=") + id +
                                     QStringLiteral(" "));
}

// Gives a negative number on failure and 0 without a row, so a test for less than 1 catches both.
int ReadMachineRow(const QString& id, TStringMap* row) {
    return core::SelectToMap(row, QStringLiteral(" select * from maszyny where id_mas = ") + id);
}

int ReadLocationRow(const QString& id, TStringMap* row) {
    return core::SelectToMap(row,
                             QStringLiteral(" select * from lokalizacje where id_lok = ") + id);
}

QString DefaultFeatureName(int feature) {
    static const char* const numerals[] = {"I",  "II",  "III",  "IV", "V",
                                           "VI", "VII", "VIII", "IX", "X"};
    // Guards the array below: 0 would read before its start and 11 past its end.
    if (feature < 1 || feature > 10)
        return QString();
    // Features count from 1 and the array from 0: feature 4 takes numerals[3] and becomes "Cecha
    // IV".
    return QStringLiteral("Cecha ") + QLatin1String(numerals[feature - 1]);
}

// The position in the list is the feature number less one, so the name of feature 1 is at index 0.
QStringList DefaultFeatureNames() {
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << DefaultFeatureName(i);
    return names;
}

}  // namespace machines
