/*
 * Loads a machine with its linked names, latest inspection and measurement and certificates into a
 * MachineRecord, and saves such a record as a new or changed row of MASZYNY. Both saves follow the
 * same path: validate the record, turn dictionary names into ids, build the column list with
 * machineColumns and pass the writes to runSave, which wraps them and the photo in one
 * transaction. Questions and reads that may show a message mostly come before that transaction, so
 * the write lock is not held while the user reads. Loading fills a local record first and gives it
 * to the caller only when it is whole.
 */
#include "machines/MaszynaRecord.h"

#include <QFile>
#include <utility>
#include <vector>

#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DetailRows.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"

namespace machines {

using core::TStringMap;

namespace {

const QString kNotSaved = QStringLiteral("Nie można zapisać maszyny do bazy danych!");
const QString kNone = QStringLiteral("(brak)");
// The common answer for a save that did not happen, whether a check refused it, the user declined
// it or it was rolled back. Callers that need the edit box at fault read it from MachineSaveFault.
constexpr int kRefused = -1099;

// A missing date is written as the SQL word NULL and not passed to DateLiteral.
QString optionalDate(const std::optional<QDate>& date) {
    return date ? core::DateLiteral(*date) : QStringLiteral("NULL");
}

// The alert is shown even when the caller passes no fault. Control names the edit box the message
// is about.
void warn(MachineSaveFault* fault, const QString& text, const QString& control = QString()) {
    core::ShowAlert(core::AlertWarning, text);
    if (fault)
        fault->Control = control;
}

// The checks before any write: required code and name, a free bar code.
bool validate(const MachineRecord& r, MachineSaveFault* fault) {
    // Spaces alone count as blank, because the value is trimmed before it is stored.
    if (r.Code.trimmed().isEmpty()) {
        warn(fault, QStringLiteral("Pole 'Kod:' nie może być puste!"), QStringLiteral("editKod"));
        return false;
    }
    if (r.Name.trimmed().isEmpty()) {
        warn(fault, QStringLiteral("Pole 'Nazwa:' nie może być puste!"),
             QStringLiteral("editNazwa"));
        return false;
    }
    // A price that is no number is refused, never written as 0; a blank one stands for 0.
    double price = 0;
    if (!r.RentalPrice.trimmed().isEmpty() &&
        !platform::db::parseNumber(r.RentalPrice, price, true)) {
        warn(fault, core::NoNumberText(QStringLiteral("Cena wypożyczenia"), r.RentalPrice),
             QStringLiteral("edCenaWyp"));
        return false;
    }
    const QString barCode = r.BarCode.trimmed();
    // A blank bar code passes without a lookup: it is stored as NULL, and several machines may
    // have none. Of the lookup's answers, 1 lets the save go on, -1 stops it without a second
    // message, and anything else brings the warning.
    const int unique = barCode.isEmpty() ? 1
                                         : core::IsUniqueValue(QStringLiteral("KOD_KRESKOWY_MAS"),
                                                               barCode, QStringLiteral("MASZYNY"),
                                                               QStringLiteral("ID_MAS"), r.Id);
    // Not read is not taken: the reader told why.
    if (unique == -1)
        return false;
    if (unique != 1) {
        warn(fault, QStringLiteral("Istnieje już urządzenie o takim kodzie kreskowym"),
             QStringLiteral("edKodKreskowy"));
        return false;
    }
    return true;
}

// True when another machine has the code (compared without regard to case).
// 1 when another machine has the code, 0 when none, -1 when it could not be read (told).
int codeTaken(const QString& code, const QString& exceptId) {
    // The code is trimmed just as it is when stored, so " A1 " clashes with a stored "A1".
    // exceptId is joined in as it stands and must already be a plain number or empty.
    QString sql = QStringLiteral(" SELECT id_mas FROM maszyny WHERE kod_mas LIKE UCASE(") +
                  core::LikeLiteral(code.trimmed()) + QStringLiteral(") ");
    if (!exceptId.isEmpty())
        sql += QStringLiteral("AND id_mas <> ") + exceptId;
    TStringMap row;
    const int found = core::SelectToMap(&row, sql);
    // Keeps a failed read apart from a free code: -1 stays -1, 0 stays 0, and 1 or more becomes 1.
    return found < 0 ? -1 : (found > 0 ? 1 : 0);
}

// The id of the one dictionary row with that name ("(brak)" for a blank name); empty after
// the error when there is not exactly one.
QString idByName(const QString& idColumn, const QString& table, const QString& nameColumn,
                 const QString& name, const QString& error) {
    // A blank name therefore resolves only if the dictionary itself holds a row named "(brak)".
    const QString wanted = name.trimmed().isEmpty() ? kNone : name.trimmed();
    TStringMap row;
    const QString sql = QStringLiteral(" SELECT ") + idColumn + QStringLiteral(" AS ID FROM ") +
                        table + QStringLiteral(" WHERE ") + nameColumn +
                        QStringLiteral(" LIKE UCASE(") + core::LikeLiteral(wanted) +
                        QStringLiteral(") ");
    const int found = core::SelectToMap(&row, sql);
    // Not read (told by SelectToMap) is not missing.
    if (found != 1) {
        if (found >= 0)
            core::ShowAlert(core::AlertError, error);
        return QString();
    }
    return core::PeekMapValue(&row, QStringLiteral("ID"));
}

// Filled by dictionaryIds. The three ids are complete only when that function returned true; after
// false, some may still be empty.
struct DictionaryIds {
    QString Type;
    QString Task;
    QString Group;
};

// Looks the names up in the order type, task, group and stops at the first that fails, so the user
// gets one message and not three. The ids are needed before any SQL is built.
bool dictionaryIds(const MachineRecord& r, DictionaryIds& ids) {
    ids.Type = idByName(QStringLiteral("id_tma"), QStringLiteral("typmaszyny"),
                        QStringLiteral("nazwa_tma"), r.TypeName,
                        QStringLiteral("Nie można znaleźć typu maszyny w bazie danych!"));
    if (ids.Type.isEmpty())
        return false;
    ids.Task = idByName(QStringLiteral("id_cma"), QStringLiteral("czynnoscimaszyny"),
                        QStringLiteral("nazwa_cma"), r.TaskName,
                        QStringLiteral("Nie można znaleźć czynności maszyny w bazie danych!"));
    if (ids.Task.isEmpty())
        return false;
    ids.Group =
        idByName(QStringLiteral("id_gru"), QStringLiteral("grupa"), QStringLiteral("nazwa_gru"),
                 r.GroupName, QStringLiteral("Nie można znaleźć grupy maszyny w bazie danych!"));
    return !ids.Group.isEmpty();
}

// The contractor used when a machine names no manufacturer, and the one InsertMachine writes into
// the first inspection. Empty when MinId gives no positive id; callers must test for that before
// building a statement.
QString lowestContractor() {
    const int id = core::MinId(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"));
    return id > 0 ? QString::number(id) : QString();
}

// The written columns of MASZYNY with their literals, in the table's order.
std::vector<std::pair<QString, QString>> machineColumns(const MachineRecord& r,
                                                        const DictionaryIds& ids,
                                                        const QString& manufacturer, bool insert) {
    const QString today = core::DateLiteral(platform::clock::Today());
    const QString login = core::UserSession().Login;
    // Checked before (validate): a number, or blank for 0.
    double price = 0;
    platform::db::parseNumber(r.RentalPrice, price, true);
    const QString barCode = r.BarCode.trimmed();
    // Each pair is a column name and a finished SQL literal. The callers pick columns out by these
    // exact names (ID_PRA_ODEBRAL_MAS on insert, the two change stamp columns on update), so a
    // name altered here must be altered there too.
    std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("kod_mas"), core::TextLiteral(r.Code.trimmed())},
        {QStringLiteral("nazwa_mas"), core::TextLiteral(r.Name.trimmed())},
        {QStringLiteral("nr_inwentarzowy_mas"), core::TextLiteral(r.InventoryNumber.trimmed())},
        {QStringLiteral("nr_fabryczny_mas"), core::TextLiteral(r.FactoryNumber.trimmed())},
        {QStringLiteral("data_zakupu_mas"), optionalDate(r.PurchaseDate)},
        {QStringLiteral("data_odbioru_mas"), optionalDate(r.AcceptanceDate)},
        {QStringLiteral("organ_odbierajacy_mas"), QStringLiteral("UCASE(") +
                                                      core::TextLiteral(r.AcceptingBody.trimmed()) +
                                                      QLatin1Char(')')},
        {QStringLiteral("id_tma_mas"), core::TextLiteral(ids.Type)},
        {QStringLiteral("id_cma_mas"), core::TextLiteral(ids.Task)},
        {QStringLiteral("rok_produkcji_mas"),
         QStringLiteral("UCASE(") +
             core::TextLiteral(r.YearUnknown ? QStringLiteral("0")
                                             : QString::number(r.ProductionYear)) +
             QLatin1Char(')')},
        {QStringLiteral("data_zmiany_mas"), today},
        {QStringLiteral("nazwisko_zmiany_mas"),
         insert ? QStringLiteral("UCASE(") + core::TextLiteral(login) + QLatin1Char(')')
                : core::TextLiteral(login)},
        {QStringLiteral("opis_mas"), core::TextLiteral(r.Description.trimmed())},
    };
    // i is the column's number, counted from 1, while the list counts from 0: cecha10_mas takes
    // element 9. value() gives an empty text for a list that is too short.
    auto feature = [&](int i) {
        c.emplace_back(QStringLiteral("cecha%1_mas").arg(i),
                       core::TextLiteral(r.Features.value(i - 1).trimmed()));
    };
    // The first three features stand before the group id and the other seven after it.
    for (int i = 1; i <= 3; ++i)
        feature(i);
    c.emplace_back(QStringLiteral("id_gru_mas"), core::TextLiteral(ids.Group));
    for (int i = 4; i <= 10; ++i)
        feature(i);
    // A machine that is not admitted still gets a date in data_udt_mas, today's, so that column
    // means something only together with udt_mas.
    c.insert(c.end(),
             {
                 {QStringLiteral("deklaracja_zgodnosci_mas"),
                  core::TextLiteral(r.DeclarationNumber.trimmed())},
                 {QStringLiteral("udt_mas"),
                  core::TextLiteral(r.UdtAdmitted ? QStringLiteral("Tak") : QStringLiteral("Nie"))},
                 {QStringLiteral("data_udt_mas"),
                  core::DateLiteral(r.UdtAdmitted ? r.UdtDate : platform::clock::Today())},
                 {QStringLiteral("nr_udt_mas"), core::TextLiteral(r.UdtNumber.trimmed())},
                 {QStringLiteral("fk_knt"), core::TextLiteral(manufacturer)},
                 {QStringLiteral("rodzaj_mas"), QString::number(r.Kind)},
                 {QStringLiteral("data_wyc_mas"), optionalDate(r.WithdrawalDate)},
                 // As read or as typed: the box shows two decimals, but a price read with more
                 // is written as read.
                 {QStringLiteral("cena_wyp_mas"), core::NumberLiteral(price)},
             });
    // An update leaves this column out, so the stored receiver stays. On insert the empty value
    // must be replaced before the values are joined, or VALUES would hold a gap between two
    // commas.
    if (insert)
        c.emplace_back(QStringLiteral("ID_PRA_ODEBRAL_MAS"), QString());  // filled by caller
    // The two extra texts are written as given; unlike the code, name or description they are not
    // trimmed.
    c.insert(c.end(), {
                          {QStringLiteral("dod_mas1"), core::TextLiteral(r.Extra1)},
                          {QStringLiteral("dod_mas2"), core::TextLiteral(r.Extra2)},
                          {QStringLiteral("KOD_KRESKOWY_MAS"),
                           barCode.isEmpty() ? QStringLiteral("NULL") : core::TextLiteral(barCode)},
                      });
    return c;
}

// Stops at the first insert that is refused. The rows already added are undone by the caller's
// transaction, so this must run inside one. An empty list succeeds without a statement.
bool saveCertificates(const QString& machineId, const QList<Certificate>& certificates) {
    for (const Certificate& cert : certificates) {
        const QString sql =
            QStringLiteral(" INSERT INTO certyfikaty ( nazwa_cer, numer_cer, id_mas_cer ) ") +
            QStringLiteral(" VALUES ( ") + QLatin1Char(' ') +
            core::TextLiteral(cert.Name.trimmed()) + QStringLiteral(", ") + QLatin1Char(' ') +
            core::TextLiteral(cert.Number.trimmed()) + QStringLiteral(", ") + QLatin1Char(' ') +
            core::TextLiteral(machineId) + QLatin1Char(' ') + QStringLiteral(" ) ");
        if (!core::DMMaszyny->DoInsert(sql))
            return false;
    }
    return true;
}

// Runs the writes of a save; answers 1, or -1099 after the rollback and the error (none
// for an exception or an empty error text). With a check that verified the save, the row is
// settled before the commit (a save it stops is rolled back, told by its caller).
template <typename Writes>
int runSave(Writes writes, const QString& photoMachineId, const QString& photoFile,
            core::SaveCheck* check = nullptr) {
    // Filled in by writes, which returns false to refuse the save and leaves here the text to be
    // told.
    QString error;
    bool photoFailed = false;
    try {
        // Declared inside the try, so that it has been destroyed, and the rollback done, before a
        // handler below shows its message.
        core::WriteTransaction transaction(core::ThrowFailures);
        QString machineId;
        if (!writes(error, machineId)) {
            // A write the database refused is told with its cause.
            transaction.fail(error);
            return kRefused;
        }
        // A new machine gets its id only inside writes, so InsertMachine passes an empty photo id
        // and the one just created is used. An update passes the id it already knows.
        const QString photoId = photoMachineId.isEmpty() ? machineId : photoMachineId;
        // A photo that cannot be stored does not stop the save. The failure is only remembered
        // here and told after the commit, when no lock is held.
        photoFailed = !SavePhoto(photoId, photoFile);
        if (check && !check->settle()) {
            transaction.cancel();
            return kRefused;
        }
        transaction.commit();
    } catch (const platform::db::DbError& e) {
        // Rolled back by the transaction's end: the cause is told.
        core::ShowWriteFailure(kNotSaved, e);
        return kRefused;
    } catch (...) {
        return kRefused;
    }
    if (photoFailed) {
        core::ShowSimpleMessage(QStringLiteral(
            "Nie udało się wczytać obrazu. Sprawdź, czy format pliku jest poprawny."));
    }
    return 1;
}

}  // namespace

// Works in three stages: checks of the record, reads of the ids the new rows need, then the writes
// in one transaction. The writes go from the machine row to its registration, an optional first
// inspection and measurement, the certificates and the history entry; each of the later ones uses
// the id given to the machine row.
int InsertMachine(const MachineRecord& r, QString* newId, MachineSaveFault* fault) {
    if (!core::DMMaszyny || !validate(r, fault))
        return kRefused;
    // A new machine has no row of its own to leave out, hence the empty second argument.
    const int taken = codeTaken(r.Code, QString());
    if (taken < 0)
        return kRefused;
    if (taken > 0) {
        warn(fault,
             QStringLiteral("Maszyna o podanym kodzie istnieje już w bazie!\nNależy wpisać "
                            "unikalny kod maszyny."),
             QStringLiteral("editKod"));
        return kRefused;
    }
    DictionaryIds ids;
    if (!dictionaryIds(r, ids))
        return kRefused;
    // What the writes need from other tables is read before the transaction, so that its
    // messages are not shown while the write lock is held.
    TStringMap row;
    // Set before the reads below. Those helpers answer with an empty text both when nothing is
    // there and when the database failed, and the mark tells the two apart.
    const core::DatabaseFailureMark failures;
    const int types = core::SelectToMap(&row, QStringLiteral(" SELECT min ( id_tprz ) as id_tprz  "
                                                             "FROM typprzegladu  "));
    if (types < 0)
        return kRefused;
    // min() over an empty table still returns one row, holding NULL, so the row count alone does
    // not prove that a type exists; the value has to be tested too.
    if (types != 1 || core::PeekMapValue(&row, QStringLiteral("ID_TPRZ")).isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można znaleźć typu przeglądu w bazie danych!"));
        return kRefused;
    }
    const QString inspectionType = core::PeekMapValue(&row, QStringLiteral("ID_TPRZ"));
    const QString firstContractor = lowestContractor();
    // A blank manufacturer falls back to the lowest contractor. One that is filled in but is no
    // integer turns empty and is refused below.
    const QString manufacturer =
        r.ManufacturerId.trimmed().isEmpty() ? firstContractor : core::SqlId(r.ManufacturerId);
    const QString systemEmployee = core::SqlId(core::SystemEmployeeId());
    // Tested before the empty values, so that a failed read is told as such and not as missing
    // data.
    if (failures.tellIfFailed())
        return kRefused;
    // firstContractor is required even when a manufacturer was chosen, because the inspection row
    // has a contractor column of its own. Both it and the employee id go into the SQL unquoted,
    // where an empty text would break the statement.
    if (systemEmployee.isEmpty() || manufacturer.isEmpty() || firstContractor.isEmpty()) {
        core::ShowAlert(core::AlertError, kNotSaved);
        return kRefused;
    }
    auto columns = machineColumns(r, ids, manufacturer, true);
    QStringList names;
    QStringList values;
    // Names and values are appended together, so that the two joined lists keep matching
    // positions. The loop works on references, which lets it fill in the receiver left open by
    // machineColumns.
    for (auto& [name, value] : columns) {
        if (name == QLatin1String("ID_PRA_ODEBRAL_MAS"))
            value = systemEmployee;
        names << name;
        values << value;
    }
    const QString insertSql = QStringLiteral(" INSERT INTO maszyny ( ") +
                              names.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                              values.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
    // Kept outside the lambda, since the machineId given to it belongs to runSave and is gone when
    // that returns.
    QString savedId;
    const int result = runSave(
        [&](QString& error, QString& machineId) {
            // Set first, so that each early return below carries this text until the certificates
            // replace it.
            error = kNotSaved;
            if (!core::DMMaszyny->DoInsert(insertSql))
                return false;
            // The rows that follow all refer to this id, so a save that gets none is refused.
            const int id = core::LastIdentity(QStringLiteral("MASZYNY"));
            if (id <= 0)
                return false;
            machineId = QString::number(id);
            // Any answer other than 1 undoes the machine row as well.
            if (RegisterMachineId(machineId) != 1)
                return false;
            if (r.LastInspectionDate) {
                // The same date fills three columns: a last inspection on 5 March is stored as its
                // date, its next date and the date it was carried out.
                const QString date = core::DateLiteral(*r.LastInspectionDate);
                if (!core::DMMaszyny->DoInsert(
                        QStringLiteral(" INSERT INTO przeglady ( id_mas_prz, data_prz, "
                                       "data_nastepnego_prz, data_wyk_prz, wykonawca_prz, "
                                       "uwagi_prz, id_tprz_prz, fk_knt ) VALUES ( ") +
                        machineId + QStringLiteral(", ") + date + QStringLiteral(", ") + date +
                        QStringLiteral(", ") + date + QStringLiteral(", UCASE(") +
                        core::TextLiteral(r.AcceptingBody.trimmed().toUpper()) +
                        QStringLiteral("), '', ") + inspectionType + QStringLiteral(", ") +
                        firstContractor + QStringLiteral(" ) "))) {
                    return false;
                }
            }
            if (r.LastMeasurementDate) {
                // The next date is left NULL and the remark is a fixed text that marks the row as
                // added automatically.
                if (!core::DMMaszyny->DoInsert(
                        QStringLiteral(" INSERT INTO pomiary ( id_mas_pom, nr_protokolu_pom, "
                                       "data_pom, data_nast_pom, uwagi_pom ) VALUES ( ") +
                        machineId + QStringLiteral(", ") +
                        core::TextLiteral(r.MeasurementProtocol) + QStringLiteral(", ") +
                        core::DateLiteral(*r.LastMeasurementDate) +
                        QStringLiteral(", NULL, 'Pomiar dodany automatycznie.' ) "))) {
                    return false;
                }
            }
            if (!saveCertificates(machineId, r.Certificates)) {
                error = QStringLiteral("Nie można zapisać certyfikatów dla maszyny!");
                return false;
            }
            // Comes after the rows have been accepted, so a refused insert never reaches it.
            core::AddHistory(core::HA_ADDED, core::HM_MACHINE, r.Code.trimmed(), machineId);
            savedId = machineId;
            return true;
        },
        QString(), r.PendingPhotoFile);
    // On a refusal the caller's text is left as it was.
    if (result == 1 && newId)
        *newId = savedId;
    return result;
}

// The two text columns, name and then number, must stay in the order in which CertificateLines
// lists its texts.
core::DetailRows CertificateRows() {
    return core::DetailRows(QStringLiteral("certyfikaty"), QStringLiteral("id_cer"),
                            QStringLiteral("id_mas_cer"),
                            {QStringLiteral("nazwa_cer"), QStringLiteral("numer_cer")});
}

std::vector<core::DetailRows::Line> CertificateLines(const QList<Certificate>& certificates) {
    std::vector<core::DetailRows::Line> lines;
    // A certificate the card read keeps its texts as stored; a new one is trimmed.
    for (const Certificate& c : certificates) {
        // A new " CE " is passed on as "CE" with no id, while " CE " read under id 7 keeps its
        // spaces. Trimming the stored one would make it look changed although nobody touched it.
        if (c.Id.isEmpty())
            lines.push_back({{}, {c.Name.trimmed(), c.Number.trimmed()}});
        else
            lines.push_back({{c.Id}, {c.Name, c.Number}});
    }
    return lines;
}

// Everything that can ask or refuse comes first: the record's checks, the stored row, the question
// about links, the code and the dictionary ids. The writes then run as one callable under
// core::RunCheckedSave. Without changes every column is written and no check takes place; with
// them, only the columns they name and the change stamp.
int UpdateMachine(const MachineRecord& r, MachineSaveFault* fault,
                  const core::ColumnChanges* changes, core::DetailRows* certificates) {
    // Null when no changes are given, and the code below allows for changes that carry no check,
    // so each use tests the pointer.
    core::SaveCheck* check = changes ? changes->check() : nullptr;
    const QString n = core::SqlId(r.Id);
    if (!core::DMMaszyny || n.isEmpty() || !validate(r, fault))
        return kRefused;
    // Read for two reasons: to see that the machine still exists and to learn its stored kind
    // before it is overwritten.
    TStringMap stored;
    const int found =
        core::SelectToMap(&stored, QStringLiteral(" select * from maszyny where id_mas = ") + n);
    if (found != 1) {
        // A card that loaded the machine tells its user that another workstation deleted it;
        // a failed read was told by SelectToMap.
        if (found >= 0)
            core::ShowAlert(core::AlertError,
                            found == 0 && check ? core::SaveRowDeletedText : kNotSaved);
        return kRefused;
    }
    // A changed kind loses the equipment links; the user is asked first, the links go with
    // the save. A kind the save leaves out stays as stored, and so do the links.
    bool dropLinks = false;
    const QString storedKind = core::PeekMapValue(&stored, QStringLiteral("RODZAJ_MAS"));
    // The kinds are compared as text: a stored "0" against a record with Kind 1 counts as a
    // change.
    if (core::Writes(changes, QStringLiteral("rodzaj_mas")) &&
        storedKind != QString::number(r.Kind)) {
        TStringMap link;
        // The machine can stand on either side of a link, so both id columns are searched; the
        // delete further down uses the same condition.
        const int links =
            core::SelectToMap(&link, QStringLiteral(" select * from mas2mas where id_mas_m2m = ") +
                                         n + QStringLiteral(" or id_osp_m2m = ") + n);
        if (links < 0)
            return kRefused;
        if (links != 0) {
            QString question;
            // The question depends on the stored kind, not the new one: "0" warns of losing the
            // links to equipment, "1" of losing those to machines. For another stored kind the
            // text stays empty and nothing is asked.
            if (storedKind == QLatin1String("0"))
                question = QStringLiteral(
                    " Zmiana rodzaju urządzenia na osprzęt spowoduje utratę powiązań z "
                    "osprzętem! Kontynuować? ");
            else if (storedKind == QLatin1String("1"))
                question = QStringLiteral(
                    " Zmiana rodzaju urządzenia na maszynę spowoduje utratę powiązań z "
                    "maszyami! Kontynuować? ");
            if (!question.isEmpty() &&
                core::ShowAlert(core::AlertQuestion, question) != core::AlertYes)
                return kRefused;
            // Only noted here. The delete waits for the transaction, so a refusal by one of the
            // later checks leaves the links in place.
            dropLinks = true;
        }
    }
    // Leaves out the machine's own row, so that saving with an unchanged code is no clash.
    const int taken = codeTaken(r.Code, n);
    if (taken < 0)
        return kRefused;
    if (taken > 0) {
        warn(fault,
             QStringLiteral("Maszyna o podanym kodzie istnieje już w bazie!\nNie można zapisać "
                            "maszyny o tym samym kodzie!\nProszę zmienić kod maszyny!"),
             QStringLiteral("editKod"));
        return kRefused;
    }
    DictionaryIds ids;
    if (!dictionaryIds(r, ids))
        return kRefused;
    // As on insert, a blank manufacturer takes the lowest contractor and a text that is no integer
    // ends up empty and is refused.
    const QString manufacturer =
        r.ManufacturerId.trimmed().isEmpty() ? lowestContractor() : core::SqlId(r.ManufacturerId);
    if (manufacturer.isEmpty()) {
        core::ShowAlert(core::AlertError, kNotSaved);
        return kRefused;
    }
    // A column the card did not change keeps what is stored (a year the card cannot show, a
    // price with more decimals than shown); the change stamp is written at every save.
    QStringList assignments;
    QStringList written;
    for (const auto& [name, value] : machineColumns(r, ids, manufacturer, false)) {
        const bool stamp = name == QLatin1String("data_zmiany_mas") ||
                           name == QLatin1String("nazwisko_zmiany_mas");
        if (!stamp && !core::Writes(changes, name))
            continue;
        assignments << name + QStringLiteral(" = ") + value;
        written << name;
    }
    // The certificates are written by difference from those the card read: a certificate
    // another workstation added, removed or changed meanwhile stays as it left it. Without a
    // card's list every certificate is written as the record gives it.
    const bool writesCertificates = core::Writes(changes, kCertificatesColumn);
    core::DetailRows allCertificates = CertificateRows();
    // Three cases follow. A list from the card is written by difference; no list and no changes
    // use allCertificates; changes without a list leave the pointer null, and the certificates are
    // not written at all.
    core::DetailRows* certificateRows = certificates;
    if (!certificateRows && !changes)
        certificateRows = &allCertificates;
    // Gives the card's list the lines as they are now, so that its write below can set them
    // against those read earlier.
    if (writesCertificates && certificates)
        certificates->setShown(CertificateLines(r.Certificates));
    // What the clerk changed is compared with what is stored now; the change stamp, written at
    // every save, is not.
    const QStringList checked = changes ? changes->columns() : written;
    if (check)
        check->writtenAtEverySave(
            {QStringLiteral("data_zmiany_mas"), QStringLiteral("nazwisko_zmiany_mas")});
    const QString updateSql = QStringLiteral(" UPDATE maszyny SET ") +
                              assignments.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE id_mas = ") + n + QLatin1Char(' ');
    // Captures the locals by reference, so the callable must not be used after this function has
    // returned.
    const auto save = [&] {
        return runSave(
            [&](QString& error, QString&) {
                // Left empty during the check: a save stopped by verify is answered by
                // RunCheckedSave, and a text here would add a second message.
                error.clear();
                // Another workstation's change since the card loaded the machine stops the save
                // before it writes (asked after the rollback).
                try {
                    if (check && !check->verify(checked))
                        return false;
                } catch (const platform::db::DbError&) {
                    error = kNotSaved;
                    return false;
                }
                if (dropLinks && !core::DMMaszyny->DoDelete(
                                     QStringLiteral(" DELETE FROM mas2mas WHERE id_mas_m2m = ") +
                                     n + QStringLiteral(" or id_osp_m2m = ") + n)) {
                    return false;
                }
                // From here on a refused statement is a real write failure and needs its text.
                error = kNotSaved;
                if (!core::DMMaszyny->DoInsert(updateSql))
                    return false;
                if (writesCertificates && certificateRows) {
                    error = QStringLiteral(
                        "Aktualizacja maszyny:\nNie można zapisać certyfikatów dla maszyny!");
                    // The address tells the two lists apart: the local one read nothing from the
                    // database and rewrites the machine's certificates as a whole, the card's one
                    // stores its differences.
                    if (certificateRows == &allCertificates)
                        allCertificates.writeAll(n, CertificateLines(r.Certificates));
                    else
                        certificateRows->write(n, core::Overwriting(changes));
                }
                core::AddHistory(core::HA_CHANGED, core::HM_MACHINE, r.Code.trimmed(), n);
                return true;
            },
            n, r.PendingPhotoFile, check);
    };
    return core::RunCheckedSave(check, save);
}

namespace {

// LoadMachine's reads; false when there is no such machine.
bool readMachine(const QString& n, MachineRecord& r) {
    TStringMap row;
    // No row and a failed read both end here as false. LoadMachine tells them apart through
    // core::ReadWhole.
    if (core::SelectToMap(&row, QStringLiteral(" select * from maszyny where id_mas = ") + n) != 1)
        return false;
    auto value = [&](const char* column) {
        return core::PeekMapValue(&row, QString::fromLatin1(column));
    };
    auto date = [&](const char* column) -> std::optional<QDate> {
        // Only the first ten characters count, so "2024-03-05 00:00:00" gives 5 March 2024. An
        // empty or unreadable text gives no date.
        const QDate d = QDate::fromString(value(column).left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    // The name of a linked dictionary row; a missing row is shown and gives an empty name.
    auto lookup = [](const QString& sql, const QString& error) {
        // Each query passed in selects a single column, so the first entry of the map is the name
        // wanted.
        TStringMap name;
        if (core::SelectToMap(&name, sql) != 1) {
            core::ShowAlert(core::AlertError, error);
            return QString();
        }
        return name.empty() ? QString() : name.begin()->second;
    };
    r.Id = n;
    r.Kind = value("RODZAJ_MAS").toInt();
    r.Code = value("KOD_MAS");
    r.Name = value("NAZWA_MAS");
    r.InventoryNumber = value("NR_INWENTARZOWY_MAS");
    r.FactoryNumber = value("NR_FABRYCZNY_MAS");
    r.PurchaseDate = date("DATA_ZAKUPU_MAS");
    r.AcceptanceDate = date("DATA_ODBIORU_MAS");
    r.AcceptingBody = value("ORGAN_ODBIERAJACY_MAS");
    // An empty or unusable link becomes NULL in the queries below. Nothing equals NULL in SQL, so
    // the lookup finds no row and shows its message, where an empty text would have broken the
    // statement.
    const QString knt = core::SqlId(value("FK_KNT"));
    const QString tma = core::SqlId(value("ID_TMA_MAS"));
    const QString cma = core::SqlId(value("ID_CMA_MAS"));
    r.ManufacturerName =
        lookup(QStringLiteral("SELECT nazwa_knt FROM kontrahenci WHERE id_knt = ") +
                   (knt.isEmpty() ? QStringLiteral("NULL") : knt),
               QStringLiteral("Nie mogę znaleźć informacji o Wytwórcy Maszyny!"));
    r.TypeName = lookup(QStringLiteral("SELECT nazwa_tma FROM typmaszyny WHERE id_tma = ") +
                            (tma.isEmpty() ? QStringLiteral("NULL") : tma),
                        QStringLiteral("Nie mogę znaleźć informacji o Typie Maszyny!"));
    r.TaskName = lookup(QStringLiteral("SELECT nazwa_cma FROM czynnoscimaszyny WHERE id_cma = ") +
                            (cma.isEmpty() ? QStringLiteral("NULL") : cma),
                        QStringLiteral("Nie mogę znaleźć informacji o Czynnościach Maszyny!"));
    // The id is taken over only when its contractor was found. Otherwise it stays blank, which a
    // save treats as no manufacturer chosen.
    if (!r.ManufacturerName.isEmpty())
        r.ManufacturerId = knt;
    const QString year = value("ROK_PRODUKCJI_MAS");
    bool yearOk = false;
    const int yearNumber = year.toInt(&yearOk);
    r.YearAsRead = year;
    r.YearUnknown = year == QLatin1String("0");
    // "0" stands for an unknown year and "1998" gives 1998, while a text that is no number shows
    // the current year. YearAsRead keeps the stored text in each case.
    r.ProductionYear = r.YearUnknown ? 0 : (yearOk ? yearNumber : platform::clock::Today().year());
    r.ChangedOn = value("DATA_ZMIANY_MAS");
    r.ChangedBy = value("NAZWISKO_ZMIANY_MAS");
    r.Description = value("OPIS_MAS");
    for (int i = 1; i <= 10; ++i)
        r.Features[i - 1] = core::PeekMapValue(&row, QStringLiteral("CECHA%1_MAS").arg(i));
    r.DeclarationNumber = value("DEKLARACJA_ZGODNOSCI_MAS");
    r.UdtAdmitted = value("UDT_MAS").compare(QLatin1String("TAK"), Qt::CaseInsensitive) == 0;
    // Today stands in both for a machine that is not admitted and for an admitted one without a
    // readable date, so the record always has a valid date here.
    r.UdtDate = r.UdtAdmitted ? date("DATA_UDT_MAS").value_or(platform::clock::Today())
                              : platform::clock::Today();
    r.UdtNumber = value("NR_UDT_MAS");
    r.WithdrawalDate = date("DATA_WYC_MAS");
    r.RentalPrice = value("CENA_WYP_MAS");
    r.Extra1 = value("DOD_MAS1");
    r.Extra2 = value("DOD_MAS2");
    r.BarCode = value("KOD_KRESKOWY_MAS");
    // The defaults are set first and then replaced one by one by the group's names, so a feature
    // the group leaves unnamed keeps its default.
    r.FeatureNames = DefaultFeatureNames();
    TStringMap group;
    const QString gru = core::SqlId(value("ID_GRU_MAS"));
    // Unlike the lookups above, a missing group brings no message. GroupName stays empty, and a
    // later save looks for the group "(brak)" instead.
    if (!gru.isEmpty() &&
        core::SelectToMap(&group, QStringLiteral(" SELECT nazwa_gru, cecha1_gru, cecha2_gru, "
                                                 "cecha3_gru, cecha4_gru, cecha5_gru, cecha6_gru, "
                                                 "cecha7_gru, cecha8_gru, cecha9_gru, cecha10_gru "
                                                 "FROM grupa WHERE id_gru = ") +
                                      gru) == 1) {
        r.GroupName = core::PeekMapValue(&group, QStringLiteral("NAZWA_GRU"));
        for (int i = 1; i <= 10; ++i) {
            const QString name = core::PeekMapValue(&group, QStringLiteral("CECHA%1_GRU").arg(i));
            if (!name.isEmpty())
                r.FeatureNames[i - 1] = name;
        }
    }
    TStringMap last;
    core::SelectToMap(&last, QStringLiteral(" select max( data_wyk_prz ) as DATAO from "
                                            "przeglady where id_mas_prz = ") +
                                 n);
    // Without inspections max() gives an empty value, which is no valid date, so the field ends up
    // unset.
    const QDate inspection = QDate::fromString(
        core::PeekMapValue(&last, QStringLiteral("DATAO")).left(10), QStringLiteral("yyyy-MM-dd"));
    r.LastInspectionDate = inspection.isValid() ? std::optional<QDate>(inspection) : std::nullopt;
    // Sorted with the latest measurement first. The protocol number is taken from the same row as
    // the date, so the two belong together.
    if (core::SelectToMap(&last, QStringLiteral(" SELECT data_pom, nr_protokolu_pom FROM pomiary "
                                                "WHERE id_mas_pom = ") +
                                     n + QStringLiteral(" ORDER BY data_pom DESC ")) > 0) {
        const QDate measured =
            QDate::fromString(core::PeekMapValue(&last, QStringLiteral("DATA_POM")).left(10),
                              QStringLiteral("yyyy-MM-dd"));
        r.LastMeasurementDate = measured.isValid() ? std::optional<QDate>(measured) : std::nullopt;
        r.MeasurementProtocol = core::PeekMapValue(&last, QStringLiteral("NR_PROTOKOLU_POM"));
    }
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral(" SELECT id_cer, nazwa_cer, numer_cer FROM certyfikaty WHERE "
                            "id_mas_cer = ") +
             n + QStringLiteral(" ORDER BY id_cer "));
    // The query selects the id first, while a Certificate is built from name, number and id; hence
    // the column order 1, 2, 0 in the loop. The id kept here later marks the certificate as one
    // already stored.
    q.open();
    for (; !q.eof(); q.next())
        r.Certificates.append({q.text(1), q.text(2), q.text(0)});
    return true;
}

}  // namespace

// Answers 1 when the machine was loaded, 0 when there is none or the id is no integer, and -1 when
// a read failed. The caller's record changes only with the answer 1.
int LoadMachine(const QString& id, MachineRecord& record) {
    const QString n = core::SqlId(id);
    if (n.isEmpty())
        return 0;
    // Any read the database refuses fails the whole, the first ending the reads: the card
    // saves what it shows (its certificates rewritten whole), so it never shows a machine
    // read in part.
    MachineRecord r;
    bool found = false;
    if (!core::ReadWhole([&] { found = readMachine(n, r); }))
        return -1;
    if (!found)
        return 0;
    record = r;
    return 1;
}

// Stores the file's bytes as the machine's single photo, replacing an earlier one. true means that
// nothing failed, not that a photo was written: an empty name or a file that does not exist also
// gives true, so a save without a new photo passes straight through.
bool SavePhoto(const QString& machineId, const QString& fileName) {
    const QString id = core::SqlId(machineId);
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return true;
    QFile file(fileName);
    if (id.isEmpty() || !core::DMMaszyny || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // This insert is the default and gives way to an update when the machine already has a photo
    // row. Both statements use the parameter :OBRAZ, so the one call below serves either.
    QString sql = QStringLiteral(" INSERT INTO MASZYNY_FOTO ( ID_MFO, FOTO ) VALUES ( ") + id +
                  QStringLiteral(",  :OBRAZ ) ");
    // A photo row not read (told) is no missing row.
    const core::DatabaseFailureMark failures;
    if (!core::SelectField(QStringLiteral("MASZYNY_FOTO"), QStringLiteral("ID_MFO"), id,
                           QStringLiteral("ID_MFO"))
             .isEmpty()) {
        sql = QStringLiteral(" update MASZYNY_FOTO set FOTO = :OBRAZ WHERE ID_MFO = ") + id;
    }
    // Without this test a failed read would look like a missing row, and the insert would be tried
    // for a machine that may already have a photo.
    if (failures.failed())
        return false;
    try {
        // The bytes travel as a bound parameter and not as SQL text. An error is turned into
        // false, which lets runSave finish the save and report the photo separately.
        core::DMMaszyny->ADOConnection.execute(sql, {{QStringLiteral("OBRAZ"), bytes}});
    } catch (const platform::db::DbError&) {
        return false;
    }
    return true;
}

}  // namespace machines
