#include "employees/uLogPracownicy.h"

#include <QHash>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"

namespace employees {

namespace {

using core::TStringMap;

core::TDMMaszyny& dm() {
    return *core::DMMaszyny;
}

QString upperLike(const QString& text) {
    return QStringLiteral("UCASE(") + core::LikeLiteral(text.trimmed()) + QLatin1Char(')');
}

// The editor's text fields: trimmed and stored upper-cased by the database.
QString upperText(const QString& text) {
    return QStringLiteral("UCASE(") + core::TextLiteral(text.trimmed().toUpper()) +
           QLatin1Char(')');
}

// Upper-cases a to z only, as the insert does with the e-mail address.
QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString numberOr(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    trimmed.toLongLong(&ok);
    return ok ? trimmed : fallback;
}

// The rows of sql as DoSelect gives them; {"-1"} when the read failed (a
// core::DatabaseFailureMark of the caller tells why).
QStringList selectRows(const QString& sql) {
    try {
        return dm().DoSelect(sql);
    } catch (const platform::db::DbError&) {
        return {QStringLiteral("-1")};
    }
}

// The first field of the one row of sql; otherwise the message as an error and "". A read
// that failed is told by its cause instead of the message.
QString lookupSingleValue(const QString& sql, const QString& message) {
    const core::DatabaseFailureMark failures;
    const QStringList row = selectRows(sql);
    if (row.size() > 1 && row.last() == QLatin1String("1"))
        return row.first();
    if (!failures.tellIfFailed())
        core::ShowAlert(core::AlertError, message);
    return QString();
}

struct DictionaryIds {
    QString voivodeship, type, unit, position;
};

bool lookUpDictionaries(const EmployeeValues& v, DictionaryIds& ids) {
    ids.voivodeship =
        lookupSingleValue(QStringLiteral("SELECT id_woj FROM wojewodztwa WHERE nazwa_woj LIKE ") +
                              core::LikeLiteral(v.Voivodeship),
                          QStringLiteral("Nie mogę odnaleźć danych o województwie!"));
    if (ids.voivodeship.isEmpty())
        return false;
    ids.type =
        lookupSingleValue(QStringLiteral("SELECT id_tpr FROM typpracownika WHERE nazwa_tpr LIKE ") +
                              core::LikeLiteral(v.EmployeeType),
                          QStringLiteral("Nie mogę odnaleźć danych o typie pracownika!"));
    if (ids.type.isEmpty())
        return false;
    ids.unit = lookupSingleValue(
        QStringLiteral("SELECT id_kor FROM komorkiorganizacyjne WHERE nazwa_kor LIKE ") +
            core::LikeLiteral(v.Unit),
        QStringLiteral("Nie mogę odnaleźć danych o komórce organizacyjnej!"));
    if (ids.unit.isEmpty())
        return false;
    ids.position =
        lookupSingleValue(QStringLiteral("SELECT id_sta FROM stanowiska WHERE nazwa_sta LIKE ") +
                              core::LikeLiteral(v.Position),
                          QStringLiteral("Nie mogę odnaleźć danych o stanowisku!"));
    return !ids.position.isEmpty();
}

// True when another employee (not excludedId) has the same code, surname and first name,
// or when that could not be read (told by its cause): the save stops either way.
bool isDuplicate(const EmployeeValues& v, const QString& excludedId) {
    QString sql = QStringLiteral("SELECT id_pra FROM pracownicy WHERE kod_pra LIKE ") +
                  upperLike(v.Code) + QStringLiteral(" AND nazwisko_pra LIKE ") +
                  upperLike(v.Surname) + QStringLiteral(" AND imie_pra LIKE ") +
                  upperLike(v.FirstName);
    if (!excludedId.isEmpty())
        sql += QStringLiteral(" AND id_pra <> ") + excludedId;
    const core::DatabaseFailureMark failures;
    if (selectRows(sql).last() == QLatin1String("0"))
        return false;
    if (failures.tellIfFailed())
        return true;
    core::ShowAlert(core::AlertError, QStringLiteral("Podany pracownik istnieje już w bazie!"));
    return true;
}

// The machine ids of the list rows, found by code and name before anything is written;
// false after the two messages when a row's machine is not found exactly once.
bool lookUpMachines(const EmployeeValues& v, QStringList& machineIds) {
    for (const EmployeeMachineRow& row : v.Machines) {
        if (!core::SqlId(row.MachineId).isEmpty()) {
            machineIds << core::SqlId(row.MachineId);
            continue;
        }
        const core::DatabaseFailureMark failures;
        const QString id = lookupSingleValue(
            QStringLiteral("SELECT id_mas FROM maszyny WHERE kod_mas LIKE ") +
                upperLike(row.MachineCode) + QStringLiteral(" AND nazwa_mas LIKE ") +
                upperLike(row.MachineName),
            QStringLiteral("Nie mogę odnaleźć maszyny!"));
        if (id.isEmpty()) {
            // A failed read was told by its cause.
            if (!failures.failed())
                core::ShowAlert(core::AlertError,
                                QStringLiteral("Nie mogę znaleźć maszyny w bazie!"));
            return false;
        }
        machineIds << id;
    }
    return true;
}

QString assignmentInsert(const QString& employeeId, const QString& machineId,
                         const QString& duties) {
    return QStringLiteral(
               " INSERT INTO pra2mas ( id_pra_p2m, id_mas_p2m, czynnosci_p2m ) "
               "VALUES ( ") +
           core::TextLiteral(employeeId) + QStringLiteral(", ") + core::TextLiteral(machineId) +
           QStringLiteral(", ") + core::TextLiteral(duties.trimmed()) + QStringLiteral(" ) ");
}

// Checks and look-ups shared by both saves; false after their message.
bool prepare(EmployeeValues& v, const QString& excludedId, DictionaryIds& ids,
             QStringList& machineIds) {
    if (!ValidateRequired(v) || isDuplicate(v, excludedId) || !lookUpDictionaries(v, ids))
        return false;
    if (v.Rate.trimmed().isEmpty())
        v.Rate = QStringLiteral("0");
    return lookUpMachines(v, machineIds);
}

bool readsAsTrue(const QString& value) {
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0;
}

}  // namespace

bool ValidateRequired(EmployeeValues& v) {
    const std::pair<const QString*, const char*> required[] = {
        {&v.Code, "Kod Pracownika"}, {&v.FirstName, "Imię"}, {&v.Surname, "Nazwisko"}};
    for (const auto& [text, label] : required) {
        if (text->trimmed().isEmpty()) {
            core::ShowAlert(core::AlertWarning, QStringLiteral("Pole '") +
                                                    QString::fromUtf8(label) +
                                                    QStringLiteral("' nie może być puste!"));
            return false;
        }
    }
    for (QString* choice : {&v.EmployeeType, &v.Position, &v.Unit}) {
        if (choice->isEmpty())
            *choice = QStringLiteral("(brak)");
    }
    return true;
}

int InsertEmployee(EmployeeValues& v, QString& newId) {
    DictionaryIds ids;
    QStringList machineIds;
    if (!prepare(v, QString(), ids, machineIds))
        return -1099;
    const QString employment = core::DateLiteral(v.EmploymentDate);
    const QStringList values{
        upperText(v.Code),
        upperText(v.FirstName),
        upperText(v.Surname),
        core::DateLiteral(v.BirthDate),
        QStringLiteral("''"),
        QStringLiteral("'0'"),
        upperText(v.Street),
        upperText(v.PostCode),
        upperText(v.Town),
        core::TextLiteral(ids.voivodeship),
        upperText(v.Nip),
        upperText(v.Pesel),
        upperText(v.IdCard),
        core::TextLiteral(ids.type),
        upperText(v.Landline),
        upperText(v.Mobile),
        employment,
        employment,
        QStringLiteral("''"),
        core::TextLiteral(ids.unit),
        core::TextLiteral(ids.position),
        core::TextLiteral(v.Description.trimmed()),
        core::TextLiteral(asciiUpper(v.Email.trimmed())),
        core::TextLiteral(v.Rate),
        v.Inactive ? QStringLiteral("-1") : QStringLiteral("0"),
        v.Dismissed ? core::DateLiteral(v.DismissalDate) : QStringLiteral("NULL"),
        numberOr(v.EmploymentTypeId, QStringLiteral("1"))};
    const QString sql = QStringLiteral(
                            " INSERT INTO pracownicy ( kod_pra, imie_pra, nazwisko_pra, "
                            "data_urodzenia_pra, miejsce_urodzenia_pra, id_woj_urodzenia_pra, "
                            "ulica_pra, kod_pocztowy_pra, miejscowosc_pra, id_woj_pra, nip_pra, "
                            "pesel_pra, nr_dowodu_pra, id_tpr_pra, telefon_stacjonarny_pra, "
                            "telefon_komorkowy_pra, data_zatrudnienia_pra, data_zwolnienia_pra, "
                            "przyczyna_zwolnienia_pra, id_kor_pra, id_sta_pra, opis_pra, "
                            "email_pra, stawka_rbh_pra, nieaktywny, data_zwolnienia, fk_rzt ) "
                            "VALUES ( ") +
                        values.join(QStringLiteral(", ")) + QStringLiteral(" ) ");

    // A write the database refused is told with its cause, after the rollback.
    core::WriteTransaction transaction(QStringLiteral("Nie mogę dodać pracownika do bazy!"));
    const auto fail = [&transaction](const QString& text) {
        transaction.fail(text);
        return -1099;
    };
    if (!transaction.isOpen())
        return -1099;
    try {
        if (!dm().DoInsert(sql))
            return fail(QStringLiteral("Nie mogę dodać pracownika do bazy!"));
        const int id = core::LastIdentity(QStringLiteral("PRACOWNICY"));
        if (id <= 0)
            return fail(QString());
        const QString idText = QString::number(id);
        // Not registered is no employee saved: the save stops, its cause told after the
        // rollback.
        if (RegisterEmployeeId(idText) < 0)
            return fail(QStringLiteral("Nie mogę dodać pracownika do bazy!"));
        for (int i = 0; i < machineIds.size(); ++i) {
            if (!dm().DoInsert(assignmentInsert(idText, machineIds[i], v.Machines[i].Duties))) {
                return fail(
                    QStringLiteral("Nie mogę dodać przypisania pracownika i maszyny do bazy!"));
            }
        }
        if (!transaction.commit())
            return -1099;
        newId = idText;
    } catch (const platform::db::DbError&) {
        return fail(QString());
    }
    return 1;
}

core::DetailRows EmployeeMachineRows() {
    return core::DetailRows(QStringLiteral("pra2mas"), QStringLiteral("id_p2m"),
                            QStringLiteral("id_pra_p2m"),
                            {QStringLiteral("id_mas_p2m"), QStringLiteral("czynnosci_p2m")}, 1,
                            // The card lists the machines on file only.
                            QStringLiteral("id_mas_p2m IN ( SELECT id_mas FROM maszyny )"));
}

int UpdateEmployee(EmployeeValues& v, const QString& employeeId, const core::ColumnChanges* changes,
                   core::DetailRows* machines) {
    const QString id = numberOr(employeeId, QString());
    if (id.isEmpty()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać pracownika do bazy!"));
        return -1099;
    }
    DictionaryIds ids;
    QStringList machineIds;
    if (!prepare(v, id, ids, machineIds))
        return -1099;
    // The columns the card writes, with their literals.
    const QString employment = core::DateLiteral(v.EmploymentDate);
    const std::pair<const char*, QString> assignments[] = {
        {"kod_pra", upperText(v.Code)},
        {"imie_pra", upperText(v.FirstName)},
        {"nazwisko_pra", upperText(v.Surname)},
        {"data_urodzenia_pra", core::DateLiteral(v.BirthDate)},
        {"ulica_pra", upperText(v.Street)},
        {"kod_pocztowy_pra", upperText(v.PostCode)},
        {"miejscowosc_pra", upperText(v.Town)},
        {"id_woj_pra", core::TextLiteral(ids.voivodeship)},
        {"nip_pra", upperText(v.Nip)},
        {"pesel_pra", upperText(v.Pesel)},
        {"nr_dowodu_pra", upperText(v.IdCard)},
        {"id_tpr_pra", core::TextLiteral(ids.type)},
        {"telefon_stacjonarny_pra", upperText(v.Landline)},
        {"telefon_komorkowy_pra", upperText(v.Mobile)},
        {"data_zatrudnienia_pra", employment},
        {"data_zwolnienia_pra", employment},
        {"id_kor_pra", core::TextLiteral(ids.unit)},
        {"id_sta_pra", core::TextLiteral(ids.position)},
        {"opis_pra", core::TextLiteral(v.Description.trimmed())},
        {"stawka_rbh_pra", core::TextLiteral(v.Rate)},
        {"email_pra", core::TextLiteral(v.Email.trimmed())},
        {"nieaktywny", v.Inactive ? QStringLiteral("-1") : QStringLiteral("0")},
        {"data_zwolnienia",
         v.Dismissed ? core::DateLiteral(v.DismissalDate) : QStringLiteral("NULL")},
        {"FK_RZT", numberOr(v.EmploymentTypeId, QStringLiteral("1"))}};
    // A column the clerk left alone keeps what is stored; one of a dictionary's id is always
    // written.
    QStringList set;
    for (const auto& [column, value] : assignments) {
        const QString name = QString::fromLatin1(column);
        if (!name.startsWith(QLatin1String("id_")) && !core::Writes(changes, name))
            continue;
        set << name + QStringLiteral(" = ") + value;
    }
    const QString sql = QStringLiteral(" UPDATE pracownicy SET ") + set.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_pra = ") + id;

    // The machines by difference from the card's list as read; a line the card read keeps
    // its duties as stored, one added or edited there is trimmed by the card. Without the
    // card's list (a whole record written) the rows become the list, each duty trimmed.
    const bool writesMachines = core::Writes(changes, QStringLiteral("pra2mas"));
    std::vector<core::DetailRows::Line> lines;
    for (size_t i = 0; i < v.Machines.size(); ++i)
        lines.push_back({v.Machines[i].Keys,
                         {machineIds.value(static_cast<int>(i)),
                          machines ? v.Machines[i].Duties : v.Machines[i].Duties.trimmed()}});
    core::DetailRows allMachines = EmployeeMachineRows();
    if (writesMachines && machines)
        machines->setShown(lines);

    // The check (with changes) takes the write lock first and settles the row before the
    // commit: another workstation's change since the card loaded the employee, of what this
    // clerk changed to another value, rolls the save back.
    const QString failure = QStringLiteral("Nie mogę dodać pracownika do bazy!");
    const bool saved = core::RunCardSave(changes, failure, [&] {
        if (!dm().DoInsert(sql))
            return false;
        if (writesMachines && machines) {
            machines->write(id, core::Overwriting(changes));
        } else if (writesMachines && !changes) {
            allMachines.writeAll(id, lines);
        }
        if (RegisterEmployeeId(id) < 0)
            return false;
        return true;
    });
    return saved ? 1 : -1099;
}

int RegisterEmployeeId(const QString& employeeId) {
    const QString id = numberOr(employeeId, QString());
    if (id.isEmpty())
        return -1;
    // One statement that keeps an id registered already: no read of its own decides whether
    // to insert, so a read that failed is never taken for "not registered".
    if (core::RunSql(QStringLiteral(" insert into PRACOWNICYID ( ID_PID ) select ") + id +
                     QStringLiteral(" where not exists ( select ID_PID from PRACOWNICYID "
                                    "where ID_PID = ") +
                     id + QStringLiteral(" ) ")) != 1) {
        return -1;
    }
    return id.toInt();
}

int DeleteEmployee(const QString& employeeId) {
    const QString id = numberOr(employeeId, QStringLiteral("0"));
    TStringMap row;
    // Not read (told by SelectToMap) is not a reason of its own.
    if (core::SelectToMap(&row, QStringLiteral(" select * from pracownicy where id_pra = ") + id) <
        0)
        return 0;
    // Unless the flag reads as false, the employee is the system one, or gone.
    const QString system = core::GetMapValue(&row, QStringLiteral("SYSTEMOWY"));
    if (system.isEmpty() || readsAsTrue(system)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można usunąć wybranego rekordu!"));
        return 0;
    }
    // An accident keeps naming the injured: such an employee can only be marked inactive.
    const int accidents = core::SelectToMap(
        nullptr, QStringLiteral(" select id_w2p from wyp2pra where id_pra_w2p = ") + id);
    if (accidents < 0)
        return 0;
    if (accidents != 0) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można usunąć pracownika, który jest powiązany z "
                                       "wypadkiem. Można go oznaczyć jako nieaktywnego."));
        return 0;
    }
    // His repairs stay in the machines' history, performed by the system employee; not read
    // (told) is no employee to hand them to.
    const core::DatabaseFailureMark systemRead;
    const QString systemEmployee = numberOr(core::SystemEmployeeId(), QStringLiteral("0"));
    if (systemRead.failed())
        return 0;
    const QStringList statements{
        QStringLiteral(" UPDATE naprawy SET id_pra_nap = ") + systemEmployee +
            QStringLiteral(" WHERE id_pra_nap = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM uprawnienia WHERE id_pra_upr = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM pra2szk WHERE id_pra_p2s = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM wyp2pra WHERE id_pra_w2p = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM pra2pow WHERE id_pra_p2p = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM pra2mas WHERE id_pra_p2m = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM rejestr WHERE id_pra_rej = ") + id + QLatin1Char(' '),
        QStringLiteral(" DELETE FROM pracownicy WHERE id_pra = ") + id + QLatin1Char(' ')};
    const QString notAll = QStringLiteral("Pracownik nie zostal poprawnie usunięty");
    const QString notDeleted = QStringLiteral("Pracownik nie został poprawnie usunięty");
    // The step's text, with the database's cause when the database refused the write.
    core::WriteTransaction transaction(notDeleted);
    if (!transaction.isOpen())
        return -1;
    try {
        for (int i = 0; i < statements.size(); ++i) {
            if (!dm().DoDelete(statements[i])) {
                transaction.fail(i + 1 < statements.size() ? notAll : notDeleted);
                return -1;
            }
        }
        if (!transaction.commit())
            return -1;
    } catch (const platform::db::DbError&) {
        transaction.fail();
        return -1;
    }
    return 1;
}

QString FindEmployeeIdByName(const QString& displayName) {
    if (displayName.isEmpty())
        return QStringLiteral("0");
    const int blank = displayName.indexOf(QLatin1Char(' '));
    const QString surname = blank < 0 ? QString() : displayName.left(blank);
    const QString firstName = blank < 0 ? displayName : displayName.mid(blank + 1);
    TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral("select id_pra from pracownicy where imie_pra "
                                               "LIKE ") +
                                    core::LikeLiteral(firstName) +
                                    QStringLiteral(" and nazwisko_pra like ") +
                                    core::LikeLiteral(surname) + QLatin1Char(' ')) < 1) {
        return QStringLiteral("0");
    }
    return core::PeekMapValue(&row, QStringLiteral("ID_PRA"));
}

}  // namespace employees

namespace employees {

int AssignMachines(const QString& employeeId, const QStringList& machineIds) {
    const QString employee = numberOr(employeeId, QString());
    const QString failed =
        QStringLiteral("Nie mogę dodać przypisania pracownika i maszyny do bazy!");
    QStringList machines;
    for (const QString& id : machineIds) {
        const QString machine = numberOr(id.trimmed(), QString());
        if (machine.isEmpty() || employee.isEmpty()) {
            core::ShowAlert(core::AlertError, failed);
            return -1;
        }
        machines << machine;
    }
    core::WriteTransaction transaction(failed);
    if (!transaction.isOpen())
        return -1;
    try {
        for (const QString& machine : machines) {
            TStringMap row;
            row[QStringLiteral("id_pra_p2m")] = employee;
            row[QStringLiteral("id_mas_p2m")] = machine;
            if (core::InsertMapGetId(row, QStringLiteral("pra2mas"), QStringLiteral("id_p2m")) <=
                0) {
                transaction.fail();
                return -1;
            }
        }
        if (!transaction.commit())
            return -1;
    } catch (const platform::db::DbError& e) {
        transaction.cancel();
        if (!core::ShowDatabaseError(e, failed))
            core::ShowAlert(core::AlertError, failed);
        return -1;
    }
    return 1;
}

}  // namespace employees
