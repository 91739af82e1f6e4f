// The editors and cards the sweeps open, as the program opens them: how each record is made,
// its table and key, the columns of its table with the odd values they are stored with, and
// the clerk's changes. Shared by the sweeps of the number boxes, of Tab and of two
// workstations.
#pragma once

#include <cxxabi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "analyses/ufrCzasDzialanie.h"
#include "analyses/ufrCzasRejestr.h"
#include "analyses/ufrOrientacjaPapieru.h"
#include "app/tests/EditorRegistry.h"
#include "app/tests/SchemaRows.h"
#include "app/tests/SourceClasses.h"
#include "calendar/DodajPowiadomienieFormUnit.h"
#include "calendar/PokazPowiadomienieFormUnit.h"
#include "contractors/ufrKntMail.h"
#include "contractors/ufrLsnEdc.h"
#include "contractors/ufrMedEdc.h"
#include "contractors/ufrZwrEdc.h"
#include "core/CardColumns.h"
#include "core/DetailRows.h"
#include "core/MainFormUnit.h"
#include "core/ufrPobierzWartosc.h"
#include "documents/ufrMDTytul.h"
#include "documents/ufrWlasciwosci.h"
#include "employees/MaszynaPracownikFormUnit.h"
#include "employees/PokazMaszynePraFormUnit.h"
#include "employees/PraUprawnienieFormUnit.h"
#include "employees/PraWypadekFormUnit.h"
#include "employees/PracownikFormUnit.h"
#include "employees/SzkolenieFormUnit.h"
#include "employees/UprawnienieFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "employees/ufrWpsEdc.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/SlownikiEdc.h"
#include "framework/uInterface.h"
#include "framework/ufrPrintReport.h"
#include "framework/uxfrEdc.h"
#include "inspections/ufrLKOEdc.h"
#include "inspections/ufrPrzeglad.h"
#include "inspections/ufrPrzegladCyklEdc.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/Pra2MasFormUnit.h"
#include "machines/ufrCertyfikat.h"
#include "machines/ufrDodajDokMas.h"
#include "machines/ufrGrupaMaszyny.h"
#include "machines/ufrLokalizacja.h"
#include "machines/ufrPomiar.h"
#include "machines/ufrUbzEdc.h"
#include "maintenance/ufrDefinicje.h"
#include "maintenance/ufrFirma.h"
#include "maintenance/ufrKnfEdc.h"
#include "maintenance/ufrMailDialog.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/CheckDatePicker.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "production/ufrNgrEdc.h"
#include "production/ufrPgrEdc.h"
#include "production/ufrPrzezEdc.h"
#include "production/ufrZlcEdc.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrIwpEdc.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"
#include "warehouse/ufrMagZamPoz.h"
#include "warehouse/ufrRezCzeEdc.h"
#include "warehouse/ufrZamEdc.h"

namespace {

// A column of a swept table that takes values of its own: past its box's range, or (only set)
// the values its meaning allows, in place of those of its type.
struct NumberColumn {
    const char* column;
    std::vector<const char*> values;
    bool only = false;
};

// A column whose save is a rule of its own, and the rule.
struct OwnRule {
    const char* column;
    const char* reason;
};

// One editor or card: the class the source declares, its table, how its record is made and how
// the program opens it, the text field the clerk changes (none: the card has none he may type
// into), the columns with values of their own and those whose save is a rule of their own.
struct Swept {
    const char* name;
    const char* table;
    const char* key;
    std::function<QString()> make;
    std::function<void(const QString& id)> open;
    const char* other;
    std::vector<NumberColumn> columns;
};

// Per editor, the columns whose save is a rule of its own.
const char* const kStamp = "the change stamp: who saved and when, set at every save";
const char* const kTotal = "a document's total or rate, computed from its lines at every save";
const char* const kNumber =
    "the document's running number: one with none is numbered 0 at its save (the numbering's "
    "rule)";
const char* const kPerformer =
    "a performer row without a name is saved as zeros (the card's rule, kept)";
const std::map<std::string, std::vector<OwnRule>>& ownRules() {
    static const std::map<std::string, std::vector<OwnRule>> rules = {
        {"TfrDodajDokMas", {{"dodal_dok", kStamp}}},
        {"TPokazNapraweForm",
         {{"czas_wykonawca2_nap", kPerformer},
          {"czas_wykonawca3_nap", kPerformer},
          {"czas_wykonawca4_nap", kPerformer},
          {"czas_wykonawca5_nap", kPerformer},
          {"koszt_czesci_nap", "the parts' cost: the sum of the repair's issued parts"}}},
        {"TfrPrzeglad",
         {{"czas_wykonawca2_prz", kPerformer},
          {"czas_wykonawca3_prz", kPerformer},
          {"czas_wykonawca4_prz", kPerformer},
          {"czas_wykonawca5_prz", kPerformer},
          {"koszt_czesci_prz", "the parts' cost: the sum of the inspection's issued parts"},
          {"data_zm", kStamp},
          {"login_zm", kStamp}}},
        {"TfrZamEdc",
         {{"cena_netto_zam", kTotal},
          {"kwota_vat_zam", kTotal},
          {"cena_brutto_zam", kTotal},
          {"stawka_vat_zam", kTotal},
          {"numer", kNumber}}},
        {"TPokazMaszyneForm", {{"data_zmiany_mas", kStamp}, {"nazwisko_zmiany_mas", kStamp}}},
        {"TfrCzeEdc",
         {{"cena_jednostkowa", "the part's price: its last receipt's, computed at every save"},
          {"data_przekroczenia", "the day the stock fell below its minimum, computed at a save"},
          {"data_zm", kStamp},
          {"login_zm", kStamp}}},
        {"TfrCzasDzialanie", {{"data_zm", kStamp}, {"login_zm", kStamp}}},
        {"TfrMagPzPoz", {{"jednostka_ppz", "the line's unit: its part's, shown and saved"}}},
        {"TfrMagPZ",
         {{"cena_netto_pz", kTotal},
          {"kwota_vat_pz", kTotal},
          {"cena_brutto_pz", kTotal},
          {"stawka_vat_pz", kTotal},
          {"numer", kNumber}}},
        {"TfrMagWz",
         {{"numer", kNumber},
          {"id_mgzdoc_wz", "the target warehouse: an RW's own, stored as the editor opens it"}}},
        {"TfrEmlEdc",
         {{"zalacznik_eml", "the attachment: written from the file the editor holds at a save"},
          {"zalacznik_rozmiar_eml", "the attachment's size: that file's, written with it"}}},
        {"TfrZgloszenieNP",
         {{"lokalizacja_mas_zgl",
           "the location's name: its place's current name, written at every save"}}},
        {"TfrLprEdc",
         {{"organ_odbierajacy_mas",
           "the receiver's name: the chosen receiver's, written at every save"}}},
        {"TPokazPowiadomienieForm",
         {{"data_dodania_pow", "the adding date: set at every save (the notification's rule)"},
          {"data_zaznaczenia_pow", "the day it was last marked: set at every save"},
          {"id_cpo_pow", "a count of none is saved with the unit \"NIGDY\" (its own rule)"},
          {"data_zm", kStamp},
          {"login_zm", kStamp}}},
    };
    return rules;
}

// The odd values every number column is stored with in turn, by its declared type: an amount
// off its box's decimals, past any box, below any box's last decimal, none and blank; a whole
// number the largest of 32 bits, none and blank.
const std::vector<const char*> kAmounts = {"1234.567", "0.005", "1e20", "1e-06", "NULL", "''"};
const std::vector<const char*> kWholes = {"2147483647", "NULL", "''"};
// A quantity or amount the editor requires: it refuses a save without one (its own check), so
// none and blank are left out.
const std::vector<const char*> kRequired = {"1234.567", "0.005", "1e20", "1e-06"};

// The clerk changes whichever text field shows the "A" its record was made with.
const char* const kAnyTextShown = "any text field showing A";

// The record editors swept as the registry opens them, their records made from the schema.
const char* const kFromTheRegistry[] = {
    "TfrBdnEdc", "TfrCksEdc", "TfrCztEdc", "TfrDwlEdc", "TfrEmlEdc", "TfrInwEdc", "TfrJmEdc",
    "TfrKntEdc", "TfrLklEdc", "TfrLprEdc", "TfrMgzEdc", "TfrMieEdc", "TfrPrdEdc", "TfrProdEdc",
    "TfrRezEdc", "TfrRmEdc",  "TfrRztEdc", "TfrSmsEdc", "TfrTpzEdc", "TfrUrdEdc", "TfrUztEdc",
    "TfrWdkEdc", "TfrWdmEdc", "TfrWypEdc", "TfrZadEdc", "TfrZstEdc"};

// A column of a swept table as the schema declares it. A key, or a reference to another row
// (declared, or named id_/fk_ by the schema's habit), keeps the plain value its record was made
// with: an odd one would break the record's reading (the lookup of the row it names). So does a
// column of text or dates. Every column is checked.
struct TableColumn {
    QString name;
    std::vector<QString> values;
};
// The editors and cards whose controls the passes over controls do not change, and why (a
// stated exception).
inline const char* unsweptControls(const char* editor) {
    static const std::map<std::string, const char*> reasons = {
        {"TfrZwrEdc", "the return edits the issue's row, not the one it is opened on"},
        {"TfrMagWzPoz", "an issued line: its quantity is shown, nothing is typed"},
    };
    const auto found = reasons.find(editor);
    return found == reasons.end() ? nullptr : found->second;
}

// The controls of a card the pass the other way leaves out, and why: changed alone as a clerk
// would, they store no other value in their column.
inline bool cardControlLeftOut(const char* card, const QString& control) {
    static const std::map<std::pair<std::string, std::string>, const char*> leftOut = {
        {{"TPracownikForm", "editTypPracownika"},
         "a dictionary's name, picked with its button: a name typed that the dictionary does "
         "not hold is refused with its message"},
        {{"TPracownikForm", "edRzt"},
         "a dictionary's name, picked with its button: a name typed that the dictionary does "
         "not hold gives the first kind of employment"},
        {{"TfrCzasDzialanie", "xedPo"},
         "the period the reminder's bounds must fit: a figure typed alone falls outside the "
         "stored bounds and is refused with its message (a period typed within them is saved "
         "in RegisterModuleTest)"},
        {{"TfrCzasDzialanie", "xedDo"},
         "a reminder's end, which must not come before the period's: a figure typed alone "
         "falls before it and is refused with its message"},
        {{"TPokazPowiadomienieForm", "cseCzestotliwosc"},
         "a count that means something only with its period unit: alone, over a stored unit "
         "none, it is refused with its message (the pair is saved in NotificationsGuiTest)"},
    };
    return leftOut.count({card, control.toStdString()}) > 0;
}

// The controls of a card that a clerk can change but that write no column of its record, and
// what they do.
inline bool cardControlWritesNoColumn(const char* card, const QString& control) {
    static const std::map<std::pair<std::string, std::string>, const char*> noColumn = {
        {{"TfrZgloszenieNP", "dtpZglCzas"},
         "shows the request's time of adding, which no save writes (the column's default "
         "fills it)"},
        {{"TfrDodajDokMas", "ckSkopiuj"},
         "copies the chosen file into the program's folder at the save; the path it gives is "
         "the path box's"},
    };
    return noColumn.count({card, control.toStdString()}) > 0;
}

// The class an object was made of, without its namespaces.
inline QString dynamicClassName(const QObject* object) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), std::free);
    const QString name =
        QString::fromLatin1(status == 0 && demangled ? demangled.get() : typeid(*object).name());
    return name.mid(name.lastIndexOf(QStringLiteral("::")) + 1).remove(QLatin1Char(':'));
}

// What an editor or card shows of its record: a record editor by its registered fields, one
// that registers none and binds its columns as a card does (the inspection) by its bindings.
struct SweptControls {
    // The class of the window opened, without its namespaces: the case's name.
    QString className;
    bool recordEditor = false;
    bool card = false;
    QString edited;  // the row it edits
    // Each control a clerk can change and the columns of the table it gives.
    std::vector<std::pair<QString, QStringList>> fields;
    // Controls the clerk can change that give no column (nor are stated to write none).
    QStringList unbound;
    // Bindings or fields to a column the table lacks (a misspelt one loses the change).
    QStringList stray;
    // The detail lists the card stores with its record, as its check holds them.
    std::vector<core::DetailRows> lists;
};

class NumberSweepTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    }

    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }

    QString machine() {
        if (m_machine.isEmpty())
            m_machine = insert(QStringLiteral(
                "insert into MASZYNY (kod_mas, nazwa_mas, id_tma_mas, id_cma_mas, rodzaj_mas) "
                "values ('M-1', 'Tokarka', (select min(id_tma) from typmaszyny), (select "
                "min(id_cma) from czynnoscimaszyny), 0)"));
        return m_machine;
    }
    QString contractor() {
        if (m_contractor.isEmpty())
            m_contractor = insert(QStringLiteral(
                "insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ('F', 'Serwis')"));
        return m_contractor;
    }
    // An employee with a position and a type, as a repair's reporter needs.
    QString employee() {
        if (m_employee.isEmpty()) {
            const QString position =
                insert(QStringLiteral("insert into stanowiska (nazwa_sta) values ('Mechanik')"));
            const QString type =
                insert(QStringLiteral("insert into typpracownika (nazwa_tpr) values ('Etat')"));
            m_employee = insert(QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, "
                                               "stawka_rbh_pra, id_sta_pra, id_tpr_pra) values "
                                               "('Jan', 'Kowalski', 40, %1, %2)")
                                    .arg(position, type));
        }
        return m_employee;
    }
    QString part(const char* code) {
        return insert(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE) "
                                     "values ('%1', 'Łożysko', 'szt')")
                          .arg(QLatin1String(code)));
    }
    // An RW of warehouse 1 with one line of an issued part.
    QString issueDocument() {
        const QString document =
            insert(QStringLiteral("insert into WZ (data_wz, typ_wz, numer, numer_wz, id_mgz_wz, "
                                  "wystawil_wz, odebral_wz) values ('2024-03-04', 'RW', 1, "
                                  "'RW 1/3/2024', 1, 'A', 'B')"));
        insert(QStringLiteral("insert into POZYCJE_WZ (id_wz_pwz, id_cze_pwz, cze_kod_pwz, "
                              "cze_nazwa_pwz, sztuk_pwz, id_mas_pwz) values (%1, %2, 'C-W', "
                              "'Łożysko', 2, 0)")
                   .arg(document, part("C-W")));
        return document;
    }
    QString order() {
        return insert(
            QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, "
                           "WYSTAWIL_ZAM) values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal')"));
    }
    QString orderItem(const QString& orderId) {
        return insert(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                                     "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, "
                                     "cena_brutto_poz, cze_nazwa_poz) values (%1, %2, 2, 10, 2.3, "
                                     "'23', 12.3, 'Łożysko')")
                          .arg(orderId, part("C-Z")));
    }

    // A row of table made from its schema (SchemaRow).
    QString schemaRow(const QString& table) { return SchemaRow(db(), table); }

    // A record editor of the registry the pass knows no more of: its table and key as the
    // editor names them, its record made from the schema, the clerk changing a text field
    // that shows the "A" it was made with.
    Swept registeredEditor(const editorregistry::Editor& editor) {
        static std::map<std::string, std::pair<QByteArray, QByteArray>> names;
        auto& [table, key] = names[editor.name];
        if (table.isEmpty()) {
            dialogs.next([&table = table, &key = key](QDialog* dialog) {
                if (auto* record = qobject_cast<TxfrEdc*>(dialog)) {
                    table = record->TableName.toLatin1();
                    key = record->KeyField.toLatin1();
                }
                dialog->reject();
            });
            core::TStringMap params = editor.params;
            editor.open(&params, form.get());
        }
        return {editor.name,
                table.constData(),
                key.constData(),
                [this, t = QString::fromLatin1(table), name = std::string(editor.name)] {
                    const QString id = schemaRow(t);
                    // The references the editor's own check requires, which the schema does not
                    // declare.
                    const std::map<std::string, QString> required = {
                        {"TfrBdnEdc", QStringLiteral("fk_prc = %1").arg(employee())},
                        {"TfrRezEdc", QStringLiteral("id_mas_wyp = %1, id_prawyd_wyp = %2")
                                          .arg(machine(), employee())},
                        {"TfrWypEdc",
                         QStringLiteral("id_mas_wyp = %1, id_prawyd_wyp = %2, id_pra_wyp = %2")
                             .arg(machine(), employee())},
                        {"TfrWdmEdc",
                         QStringLiteral("fk_uzt_odb = (select min(id_uzy) from uzytkownicy)")},
                    };
                    const auto set = required.find(name);
                    if (set != required.end())
                        db().execute(QStringLiteral("update %1 set %2 where rowid = %3")
                                         .arg(t, set->second, id));
                    return id;
                },
                [this, editor](const QString& id) {
                    core::TStringMap params = editor.params;
                    editor.open.record(id, &params, form.get());
                },
                kAnyTextShown,
                registeredColumns(editor.name)};
    }

    // The columns of a registry's editor with values of their own.
    static std::vector<NumberColumn> registeredColumns(const char* editor) {
        static const std::map<std::string, std::vector<NumberColumn>> columns = {
            // A type the clerk made first: a system type's name is locked.
            {"TfrTpzEdc", {{"sys_tpz", {"0", "2147483647", "''"}, true}}},
        };
        const auto found = columns.find(editor);
        return found == columns.end() ? std::vector<NumberColumn>() : found->second;
    }

    // Every editor and card swept, its record made only when it is swept.
    std::vector<Swept> sweptEditors() {
        std::vector<NumberColumn> repairCosts, inspectionCosts;
        // Times in minutes, shown as days, hours and minutes: a day and a minute, a million,
        // the largest count a time holds. A performer's time goes with the performer: only the
        // first is named.
        const std::vector<const char*> minutes = {"1441", "1000000", "2147483647"};
        for (const char* column : {"czas_nap", "czas_pos_nap", "czas_wykonawca1_nap"})
            repairCosts.push_back({column, minutes});
        for (const char* column : {"czas_prz", "czas_pos_prz", "czas_wykonawca1_prz"})
            inspectionCosts.push_back({column, minutes});
        // A currency the list does not hold.
        repairCosts.push_back({"waluta_nap", {"'XYZ'"}});
        inspectionCosts.push_back({"waluta_prz", {"'XYZ'"}});
        const auto accident = [this] {
            return insert(QStringLiteral("insert into wypadki (id_mas_wyp, przyczyna_wyp, "
                                         "okolicznosci_wyp, uwagi_wyp, data_wypadku_wyp) values "
                                         "(%1, 'Poślizg', 'Hala', 'Brak', '2024-05-01 10:30:00')")
                              .arg(machine()));
        };
        const std::vector<NumberColumn> accidentColumns = {
            {"data_wypadku_wyp", {"'2024-05-01 10:30:45'", "NULL", "'2024-05-01'"}},
            {"przyczyna_wyp", {"' Poślizg '"}},
            {"uwagi_wyp", {"' Brak '"}}};
        std::vector<Swept> swept = {
            {"TfrLsnEdc",
             "LEASINGI",
             "id_lsn",
             [this] {
                 return insert(QStringLiteral("insert into leasingi (id_mid_lsn, id_knt_lsn, "
                                              "numer_umowy_lsn, fk_okres_splaty, ilosc_rat_lsn, "
                                              "data_pocz_lsn, data_kon_lsn, data_splaty_raty_lsn) "
                                              "values (%1, %2, 'U/1', 2, 12, '2024-01-01', "
                                              "'2026-12-31', '2024-02-01')")
                                   .arg(machine(), contractor()));
             },
             [this](const QString& id) {
                 Interface::EdcSimple<contractors::TfrLsnEdc>(id, nullptr, form.get());
             },
             "edNrUm",
             {{"fk_okres_splaty",
               {"99"}},  // A count of instalments: a whole number the editor reads as one.
              {"ilosc_rat_lsn", {"1000000", "2147483647"}, true},
              // The reminder's days: a spin box of 0 to 999.
              {"przypomnij_dni_lsn", {"1500", "3000000000", "7"}}}},
            {"TPokazNapraweForm", "NAPRAWY", "id_nap",
             [this] {
                 return insert(
                     QStringLiteral(
                         "insert into naprawy (id_mas_nap, id_pra_nap, fk_knt, data_naprawy_nap, "
                         "data_uszkodzenia_nap, wykonano_nap, czas_nap, czas_pos_nap, osoba_nap, "
                         "id_wyk1_nap) values (%1, %2, %3, '2024-05-02 10:00:00', "
                         "'2024-05-01 08:00:00', 'NIE', 45, 90, 'Kowalski Jan', %2)")
                         .arg(machine(), employee(), contractor()));
             },
             [this](const QString& id) {
                 repairs::TPokazNapraweForm card(nullptr);
                 card.Execute(id, core::TMainForm::GetAccessLevel(), machine(),
                              QStringLiteral("Tokarka"), employee(), QStringLiteral("Kowalski"),
                              QStringLiteral("Jan"), QStringLiteral("Kowalski Jan"), contractor(),
                              QStringLiteral("Serwis"), nullptr);
             },
             "edNrFaktury", repairCosts},
            {"TfrPrzeglad", "PRZEGLADY", "id_prz",
             [this] {
                 const QString type = insert(
                     QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('Okresowy')"));
                 return insert(QStringLiteral("insert into przeglady (id_mas_prz, fk_knt, "
                                              "id_tprz_prz, data_nastepnego_prz, wykonawca_prz, "
                                              "id_wyk1_prz) values (%1, %2, %3, '2024-06-01', "
                                              "'Kowalski Jan', %4)")
                                   .arg(machine(), contractor(), type, employee()));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<inspections::TfrPrzeglad>(id, &params, form.get());
             },
             "edNrFaktury", inspectionCosts},
            // The order's totals are its items' sums, computed at every opening.
            {"TfrZamEdc",
             "ZAMOWIENIA",
             "id_zam",
             [this] {
                 const QString id = order();
                 orderItem(id);
                 return id;
             },
             [this](const QString& id) {
                 Interface::EdcSimple<warehouse::TfrZamEdc>(id, nullptr, form.get());
             },
             "meUwagi",
             // A discount is a percentage: 0 to 100.
             {{"waluta_zam", {"'XYZ'"}}, {"rabat_zam", {"12.345", "0.005", "1e-06"}, true}}},
            {"TfrMagZamPoz",
             "POZYCJE_ZAM",
             "id_poz",
             [this] { return orderItem(order()); },
             [this](const QString& id) {
                 warehouse::TfrMagZamPoz item(form.get());
                 item.ExecuteEdit(id);
             },
             nullptr,
             {{"stawka_vat_poz", {"'99'"}},
              {"sztuk_poz", kRequired, true},
              {"cena_netto_poz", kRequired, true}}},
            {"TPokazMaszyneForm",
             "MASZYNY",
             "id_mas",
             [this] { return machine(); },
             [](const QString& id) {
                 TPokazMaszyneForm card;
                 card.Execute(id, 400);
             },
             "editNazwa",
             // The year: one the card cannot show (before 1900, after 2099, none, a text) is
             // shown as the card shows it and kept.
             {{"rok_produkcji_mas", {"'1850'", "'2150'", "NULL", "''", "'abc'"}}}},
            {"TfrUbzEdc",
             "UBEZPIECZENIA",
             "id_ubz",
             [this] {
                 return insert(QStringLiteral("insert into UBEZPIECZENIA (ID_MAS_UBZ, ID_KNT_UBZ, "
                                              "NUMER_POLISY_UBZ, DATA_OD_UBZ, DATA_DO_UBZ) values "
                                              "(%1, %2, 'P-1', '2024-01-01', '2024-12-31')")
                                   .arg(machine(), contractor()));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<TfrUbzEdc>(id, &params, form.get());
             },
             "edPol",
             {{"kwota_ubz", kRequired, true}}},
            {"TfrCzeEdc",
             "CZESCI",
             "id_cze",
             [this] { return part("C-1"); },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<warehouse::TfrCzeEdc>(id, &params, form.get());
             },
             "edNazwa",
             {{"jednostka_cze", {"'beczka'"}}}},
            {"TfrMagPzPoz",
             "POZYCJE_PZ",
             "id_ppz",
             [this] {
                 const QString receipt =
                     insert(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz) values "
                                           "('2024-05-01', 'PZ', 1)"));
                 return insert(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                              "sztuk_ppz, cena_netto_ppz, stawka_vat_ppz) values "
                                              "(%1, %2, 1, 10, '23')")
                                   .arg(receipt, part("C-2")));
             },
             [this](const QString& id) { warehouse::TfrMagPzPoz::EditItem(id, form.get()); },
             "edSeria",
             {{"stawka_vat_ppz", {"'99'"}},
              {"sztuk_ppz", kRequired, true},
              {"cena_netto_ppz", kRequired, true}}},
            // Reminded from before the due value up to after it.
            {"TfrCzasDzialanie",
             "DZIALANIA",
             "id_dzi",
             [this] {
                 return insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, "
                                              "okresowe_dzi, przeg_po_dzi, jednostka_dzi, "
                                              "przyp_od_dzi, przyp_do_dzi) values (%1, 'Olej', -1, "
                                              "100, 'Rh', 80, 120)")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 analyses::TfrCzasDzialanie editor(form.get());
                 editor.EditMode = true;
                 editor.ActivityId = id;
                 if (editor.Open())
                     platform::ui::ShowModal(&editor);
             },
             "meOpis",
             {{"przeg_po_dzi", {"1000000", "98765432101", "1000000000000"}, true},
              {"przyp_od_dzi", {"999999", "98765432100", "999999999999"}, true},
              {"przyp_do_dzi", {"1000001", "98765432102", "1000000000001"}, true}}},
            // Whole numbers longer than their boxes, one past the range of 32 bits.
            {"TfrTprEdc",
             "TYPPRZEGLADU",
             "id_tprz",
             [this] {
                 return insert(
                     QStringLiteral("insert into TYPPRZEGLADU (NAZWA_TPRZ, "
                                    "ILE_OKRESOW_TPR, TYP_OKRESU_TPR, POWTORZEN_TPR) "
                                    "values ('Roczny', 1, 2, 1)"));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<TfrTprEdc>(id, &params, form.get());
             },
             "edNazwa",
             {{"ile_okresow_tpr", {"1000", "3000000000", "2147483647"}, true},
              {"powtorzen_tpr", {"1000", "3000000000"}}}},
            {"TfrLKOEdc",
             "LISTY_KONTROLNE",
             "id",
             [this] {
                 db().execute(
                     QStringLiteral("insert into LISTY_KONTROLNE (ID, LP, RODZAJ, PYTANIE) "
                                    "values (500, 3, 1, 'Czy działa?')"));
                 return QStringLiteral("500");
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<inspections::TfrLKOEdc>(id, &params, form.get());
             },
             "mePytanie",
             {{"lp", {"1000000", "3000000000"}}}},
            {"TfrZlcEdc",
             "ZLECENIA",
             "id",
             [this] {
                 const QString product = insert(
                     QStringLiteral("insert into PRODUKTY (KOD, NAZWA, FK_JM) values ('W-1', "
                                    "'Wyrób', (select min(id_jm) from jednostki_miary))"));
                 return insert(
                     QStringLiteral("insert into ZLECENIA (KOD_ZAMOWIENIA, FK_PRD, FK_JM, "
                                    "ILOSC) values ('Z-1', %1, (select min(id_jm) from "
                                    "jednostki_miary), 5)")
                         .arg(product));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<production::TfrZlcEdc>(id, &params, form.get());
             },
             "meUwagi",
             {{"ilosc", kRequired, true}}},
            // Minutes, shown as days, hours and minutes.
            {"TfrPrzezEdc",
             "PRZEZBROJENIA",
             "id",
             [this] {
                 return insert(QStringLiteral("insert into PRZEZBROJENIA (FK_MAS_PRZEZ, "
                                              "FK_PRA_PRZEZ, CZAS_PRZEZ, CZAS_PRZESTOJU_PRZEZ) "
                                              "values (%1, 0, 90, 30)")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<production::TfrPrzezEdc>(id, &params, form.get());
             },
             "edPartia",
             {{"czas_przez", {"1000000", "3000000000"}},
              {"czas_przestoju_przez", {"1000001", "3000000001"}}}},
            {"TfrMedEdc",
             "MEDIA",
             "id_med",
             [this] {
                 const QString kind = insert(QStringLiteral(
                     "insert into MEDIA_RODZAJE (NAZWA_MR, ID_JM_MR) values ('Prąd', (select "
                     "min(id_jm) from jednostki_miary))"));
                 return insert(
                     QStringLiteral("insert into MEDIA (ID_MR_MED, ID_JM_MED, ID_PRA_MED, "
                                    "ID_MAS_MED, ILOSC_MED, WARTOSC_MED, KWOTA_VAT_MED, "
                                    "WARTOSC_BRUTTO_MED, STAWKA_VAT_MED, DATA_OD_MED, "
                                    "DATA_DO_MED) values (%1, (select min(id_jm) from "
                                    "jednostki_miary), %2, %3, 5, 10, 2.3, 12.3, '23', "
                                    "'2024-05-01', '2024-05-31')")
                         .arg(kind, employee(), machine()));
             },
             [this](const QString& id) {
                 Interface::EdcSimple<contractors::TfrMedEdc>(id, nullptr, form.get());
             },
             "edFakt",
             {{"stawka_vat_med", {"'99'"}},
              {"ilosc_med", kRequired, true},
              {"wartosc_med", kRequired, true}}},
            // The program's one configuration row; a port is 1 to 65535.
            {"TfrKnfEdc",
             "KONFIGURACJA",
             "id_knf",
             [] { return QStringLiteral("1"); },
             [this](const QString& id) {
                 Interface::EdcSimple<maintenance::TfrKnfEdc>(id, nullptr, form.get());
             },
             "edNadawca",
             {{"smtp_port_number", {"65535", "1"}, true}}},
            {"TfrMagPZ",
             "PZ",
             "id_pz",
             [this] {
                 const QString receipt = insert(
                     QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz, "
                                    "przyjal_pz) values ('2024-05-01', 'PZ', 1, 'PZ 1/2024', "
                                    "'Kowal')"));
                 insert(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                                       "cena_netto_ppz, stawka_vat_ppz) values (%1, %2, 1, 10, "
                                       "'23')")
                            .arg(receipt, part("C-3")));
                 return receipt;
             },
             [this](const QString& id) { warehouse::TfrMagPZ::EditDocument(id, form.get()); },
             "meUwagi",
             {{"numer", {"1000000", "3000000000"}}}},
            // The return shows and saves its issue's cost: the record swept is the issue.
            {"TfrZwrEdc",
             "WYPOZYCZENIA",
             "id_wyp",
             [this] {
                 const QString issue = insert(
                     QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                    "id_prawyd_wyp, data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) "
                                    "values ('W', %1, %2, %2, '2024-03-01', '2024-03-10', 1)")
                         .arg(machine(), employee()));
                 insert(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, "
                                       "id_pra_wyp, id_prawyd_wyp, data_zwr_wyp, id_wyp_wyp) "
                                       "values ('Z', %1, %2, %2, '2024-03-08', %3)")
                            .arg(machine(), employee(), issue));
                 return issue;
             },
             [this](const QString& issue) {
                 const QString id = one(QStringLiteral("select id_wyp from wypozyczenia where "
                                                       "typ_wyp = 'Z' and id_wyp_wyp = %1")
                                            .arg(issue));
                 core::TStringMap params;
                 Interface::EdcSimple<contractors::TfrZwrEdc>(id, &params, form.get());
             },
             "meOpis",
             {}},
            // A repair's waiting reservation; it has no field of free text.
            {"TfrRezCzeEdc",
             "REZERWACJE",
             "id_rez",
             [this] {
                 const QString repair = insert(
                     QStringLiteral("insert into NAPRAWY (id_mas_nap) values (%1)").arg(machine()));
                 return insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, "
                                              "ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, "
                                              "WYDANE_REZ, ZRODLO_REZ, ID_OS_REZ) values ('N', "
                                              "%1, %2, 1, 1, 0, 'NIE', 0, %3)")
                                   .arg(repair, part("C-R"), employee()));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<warehouse::TfrRezCzeEdc>(id, &params, form.get());
             },
             nullptr,
             {{"sztuk_rez", kRequired, true}}},
            // An RW's running number: a whole number it shows in its own number's text.
            {"TfrMagWz",
             "WZ",
             "id_wz",
             [this] { return issueDocument(); },
             [this](const QString& id) { warehouse::TfrMagWz::ExecuteEdit(id, form.get()); },
             "edOdebral",
             {{"numer", {"1000000", "3000000000"}}}},
            // An issued line: its quantity is shown, not changed.
            {"TfrMagWzPoz",
             "POZYCJE_WZ",
             "id_pwz",
             [this] {
                 return one(QStringLiteral("select id_pwz from POZYCJE_WZ where id_wz_pwz = %1")
                                .arg(issueDocument()));
             },
             [this](const QString& id) { warehouse::TfrMagWzPoz::EditItem(id, 1, form.get()); },
             nullptr,
             {{"sztuk_pwz", kRequired, true}}},
            // A counted line: the book quantity and the quantity counted; no field of text.
            {"TfrIwpEdc",
             "INWENTARYZACJE_POZYCJE",
             "id_iwp",
             [this] {
                 const QString stockTaking = insert(
                     QStringLiteral("insert into INWENTARYZACJE (NAZWA, DATA, FK_MGZ) values "
                                    "('Roczna', '2024-12-31', 1)"));
                 return insert(QStringLiteral("insert into INWENTARYZACJE_POZYCJE (FK_INW, FK_CZE, "
                                              "ILOSC, ILOSC_RZECZYWISTA) values (%1, %2, 1, 1)")
                                   .arg(stockTaking, part("C-I")));
             },
             [this](const QString& id) {
                 Interface::EdcSimple<warehouse::TfrIwpEdc>(id, nullptr, form.get());
             },
             nullptr,
             {{"ilosc_rzeczywista", kRequired, true}}},
            // An employee's equipment; the reminder's days are a spin box of 0 to 999.
            {"TfrWpsEdc",
             "WYPOSAZENIE2",
             "id_wps",
             [this] {
                 const QString product = insert(
                     QStringLiteral("insert into PRODUKTY (KOD, NAZWA, FK_JM) values ('B-1', "
                                    "'Buty', (select min(id_jm) from jednostki_miary))"));
                 return insert(
                     QStringLiteral("insert into WYPOSAZENIE2 (ID_PRA_WPS, ID_PRA_WYDAL_WPS, "
                                    "ID_PROD_WPS, ID_JM_WPS, ILOSC_WPS, DATA_WYDANIA_WPS, "
                                    "DATA_UZYWALNOSCI_WPS, PRZYPOMNIENIE_DNI_WPS) values (%1, "
                                    "%1, %2, (select min(id_jm) from jednostki_miary), 1, "
                                    "'2024-05-01', '2025-05-01', 7)")
                         .arg(employee(), product));
             },
             [this](const QString& id) {
                 core::TStringMap params;
                 Interface::EdcSimple<employees::TfrWpsEdc>(id, &params, form.get());
             },
             "meUwagi",
             {{"ilosc_wps", kRequired, true},
              {"przypomnienie_dni_wps", {"7", "1500", "3000000000", "999"}}}},
            // A line's repair and inspection: the downtime in minutes (three spin boxes of up
            // to 999 days, a stored time past them kept) and the cost typed by hand.
            {"TfrNgrEdc",
             "NAPRAWY_GRUPY",
             "id_ngr",
             [this] {
                 return insert(QStringLiteral("insert into NAPRAWY_GRUPY (ID_MID_NGR, ID_PRC_NGR, "
                                              "DATA_USZKODZENIA_NGR, DATA_NAPRAWY_NGR) values "
                                              "(%1, %2, '2024-05-01 08:00:00', '2024-05-02 "
                                              "10:00:00')")
                                   .arg(machine(), employee()));
             },
             [](const QString& id) { production::EditLineRepair(id.toInt()); },
             "meOpis",
             {{"czas_przestoju_ngr", {"1000000", "1439999", "2000000", "3000000000"}}}},
            {"TfrPgrEdc",
             "PRZEGLADY_GRUPY",
             "id_pgr",
             [this] {
                 return insert(QStringLiteral("insert into PRZEGLADY_GRUPY (ID_MID_PGR, "
                                              "DATA_PLAN_PGR) values (%1, '2024-06-01')")
                                   .arg(machine()));
             },
             [](const QString& id) { production::EditLineInspection(id.toInt()); },
             "meOpis",
             {{"czas_przestoju_pgr", {"1000000", "1439999", "2000000", "3000000000"}}}},
            {"TPracownikForm",
             "PRACOWNICY",
             "id_pra",
             [] {
                 employees::EmployeeValues v;
                 v.Code = QStringLiteral("K-2");
                 v.Surname = QStringLiteral("Nowak");
                 v.FirstName = QStringLiteral("Anna");
                 v.BirthDate = QDate(1980, 1, 2);
                 v.EmploymentDate = QDate(2020, 3, 4);
                 v.Voivodeship = QStringLiteral("(brak)");
                 v.Rate = QStringLiteral("0");
                 QString id;
                 EXPECT_EQ(employees::InsertEmployee(v, id), 1);
                 return id;
             },
             [this](const QString& id) {
                 form->RightsText = QStringLiteral("PE");
                 employees::TPracownikForm editor;
                 editor.Execute(id, 400);
             },
             "editImie",
             {}},
            // A machine's repair request: its whole row is written at every confirmation.
            {"TfrZgloszenieNP",
             "ZGLOSZENIE",
             "id_zgl",
             [this] {
                 return insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, nazwa_mas_zgl, "
                                              "kod_mas_zgl, nr_zgloszenia_zgl, opis_zgl, "
                                              "data_biezaca_zgl) values (%1, 'Tokarka', 'M-1', "
                                              "3, 'Wyciek', '2024-05-01')")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 repairs::EditMachineRequest(id, machine(), QStringLiteral("Tokarka"),
                                             QStringLiteral("M-1"));
             },
             "meOpis",
             {}},
            // A notification repeated every so many units: a count past the box's 9999 keeps
            // its count and its unit.
            {"TPokazPowiadomienieForm",
             "POWIADOMIENIA",
             "id_pow",
             [this] {
                 return insert(QStringLiteral(
                     "insert into powiadomienia (opis_pow, data_dodania_pow, data_zdarzenia_pow, "
                     "data_start_pow, id_spo_pow, id_tpo_pow, czestotliwosc_pow, id_cpo_pow, "
                     "zawsze_pow, data_zaznaczenia_pow) values ('Przegląd', '2024-05-01', "
                     "'2024-06-01', '2024-05-20', 1, 1, 2, 2, 0, '2024-05-01')"));
             },
             [](const QString& id) {
                 calendar::TPokazPowiadomienieForm editor;
                 editor.Execute(id, 500);
             },
             "memoOpis",
             {{"czestotliwosc_pow", {"10000", "3000000000", "9999"}}, {"id_cpo_pow", {"2"}}}},
            // A training: dates with a time, none or blank (shown as today), names in small
            // letters (the card types them in capitals).
            {"TSzkolenieForm",
             "SZKOLENIA",
             "id_szk",
             [this] {
                 return insert(
                     QStringLiteral("insert into szkolenia (data_szk, data_koniec_szk, "
                                    "nazwa_szk, prowadzacy_szk, opis_szk) values "
                                    "('2024-05-01', '2024-05-03', 'Bhp', 'Kowal', "
                                    "'Wstępne')"));
             },
             [](const QString& id) {
                 employees::TSzkolenieForm card;
                 card.Execute(id, 400);
             },
             "memoOpis",
             {{"data_szk", {"'2024-05-01 10:30:00'", "NULL", "''"}},
              {"data_koniec_szk", {"'2024-05-03 18:00:00'", "NULL", "''"}},
              {"nazwa_szk", {"'bhp okresowe'"}},
              {"prowadzacy_szk", {"'kowal'"}}}},
            // An employee's permission: an expiry with a time, an indefinite one stored with
            // the no-expiry date, its flag and name in other letters.
            {"TPraUprawnienieForm",
             "UPRAWNIENIA",
             "id_upr",
             [this] {
                 return insert(QStringLiteral("insert into uprawnienia (nazwa_upr, opis_upr, "
                                              "data_wygasniecia_upr, bezterminowe_upr, "
                                              "id_pra_upr) values ('SPAWACZ', 'Gaz', "
                                              "'2025-05-01', 'Nie', %1)")
                                   .arg(employee()));
             },
             [this](const QString& id) {
                 employees::TPraUprawnienieForm card;
                 card.Execute(id, 400, employee(), QStringLiteral("Kowalski"),
                              QStringLiteral("Jan"));
             },
             "memoOpis",
             {{"data_wygasniecia_upr", {"'2025-05-01 12:00:00'", "'1901-01-01'"}},
              {"bezterminowe_upr", {"'NIE'", "'TAK'"}},
              {"nazwa_upr", {"'spawacz'"}}}},
            // An employee assigned to a machine: the tick of the one responsible reads a
            // whole number as one of two; remarks with spaces around.
            {"TPra2MasForm",
             "PRA2MAS",
             "id_p2m",
             [this] {
                 return insert(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, "
                                              "czynnosci_p2m, uwagi_p2m, odp_p2m) values (%1, %2, "
                                              "'Obsługa', 'Brak', 0)")
                                   .arg(employee(), machine()));
             },
             [this](const QString& id) {
                 TPra2MasForm card;
                 card.Execute(id, machine(), QStringLiteral("Tokarka"), employee(),
                              QStringLiteral("Kowalski"), QStringLiteral("Jan"), 400);
             },
             "memoOpis",
             {{"uwagi_p2m", {"' Brak '"}}}},
            // A machine's electrical measurement: dates with a time, none or blank.
            {"TfrPomiar",
             "POMIARY",
             "id_pom",
             [this] {
                 return insert(QStringLiteral("insert into pomiary (id_mas_pom, data_pom, "
                                              "data_nast_pom, nr_protokolu_pom, uwagi_pom) values "
                                              "(%1, '2024-05-01', '2025-05-01', 'P-1', 'Brak')")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 TfrPomiar card(form.get());
                 card.ExecuteEdit(id);
             },
             "meUwagi",
             {{"data_pom", {"'2024-05-01 09:15:00'", "NULL", "''"}},
              {"data_nast_pom", {"'2025-05-01 09:15:00'", "NULL"}}}},
            // A machine's location: dates with a time, none or blank; its flag in other
            // letters, a fixed one among them.
            {"TfrLokalizacja",
             "LOKALIZACJE",
             "id_lok",
             [this] {
                 return insert(QStringLiteral("insert into lokalizacje (id_mas_lok, miejsce_lok, "
                                              "stala_lok, data_od_lok) values (%1, 'Hala', "
                                              "'Nie', '2024-05-01')")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 TfrLokalizacja card(form.get());
                 card.Execute(id, 400, machine(), QStringLiteral("Tokarka"));
             },
             "edMiejsce",
             {{"stala_lok", {"'NIE'", "'nie'", "'TAK'"}},
              {"data_od_lok", {"'2024-05-01 07:00:00'", "NULL", "''"}},
              {"data_do_lok", {"'2024-06-01 16:00:00'", "NULL"}}}},
            // A machine's document, its file on the disk: a title with spaces around.
            {"TfrDodajDokMas",
             "DOKUMENTY",
             "id_dok",
             [this] {
                 const QString path = home.file(QStringLiteral("zelm-dok.txt"));
                 QFile file(path);
                 EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                 return insert(QStringLiteral("insert into dokumenty (id_mas_dok, tytul_dok, "
                                              "sciezka_dok, opis_dok, dodal_dok) values (%1, "
                                              "'Instrukcja', '%2', 'Obsługa', 'ADMIN')")
                                   .arg(machine(), path));
             },
             [](const QString& id) {
                 TfrDodajDokMas dialog;
                 dialog.EditMode = true;
                 dialog.LoadDocument(id);
                 platform::ui::ShowModal(&dialog);
             },
             "meOpis",
             {{"tytul_dok", {"' Instrukcja '"}}}},
            // An accident, from the machine's register and from the accidents' module: a
            // moment with its seconds, none; texts with spaces around.
            {"TMasWypadekForm", "WYPADKI", "id_wyp", accident,
             [this](const QString& id) {
                 employees::TMasWypadekForm card;
                 card.Execute(id, 400, machine(), QStringLiteral("Tokarka"));
             },
             "memoOkolicznosci", accidentColumns},
            {"TPokazWypadekForm", "WYPADKI", "id_wyp", accident,
             [](const QString& id) {
                 employees::TPokazWypadekForm card;
                 card.Execute(id, 400);
             },
             "memoOkolicznosci", accidentColumns},
            // An employee's assignment to a machine, from the employees' module: remarks with
            // spaces around.
            {"TPokazMaszynePraForm",
             "PRA2MAS",
             "id_p2m",
             [this] {
                 return insert(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, "
                                              "czynnosci_p2m, uwagi_p2m, odp_p2m) values (%1, %2, "
                                              "'Obsługa', 'Brak', 0)")
                                   .arg(employee(), machine()));
             },
             [this](const QString& id) {
                 employees::TPokazMaszynePraForm card;
                 card.Execute(id, 400, employee(), QStringLiteral("Kowalski"),
                              QStringLiteral("Jan"));
             },
             "memoOpis",
             {{"uwagi_p2m", {"' Brak '"}}}},
            // A permission a machine requires: its name in other letters than the card types.
            {"TUprawnienieForm",
             "UPRAWNIENIA",
             "id_upr",
             [this] {
                 return insert(QStringLiteral("insert into uprawnienia (nazwa_upr, opis_upr, "
                                              "id_mas_upr) values ('SPAWACZ', 'Gaz', %1)")
                                   .arg(machine()));
             },
             [this](const QString& id) {
                 employees::TUprawnienieForm card;
                 card.Execute(id, 400, machine(), QStringLiteral("Tokarka"));
             },
             "memoOpis",
             {{"nazwa_upr", {"'spawacz'"}}}},
            // A machine group, from the group picker: its name in other letters than the card
            // types, a feature's name blank or none (shown by its default name) or with spaces.
            {"TfrGrupaMaszyny",
             "GRUPA",
             "id_gru",
             [this] {
                 return insert(QStringLiteral(
                     "insert into GRUPA (nazwa_gru, opis_gru) values ('PRASY', 'Hala B')"));
             },
             [](const QString& id) {
                 TfrGrupaMaszyny editor;
                 editor.Execute(id);
             },
             "memoOpis",
             {{"nazwa_gru", {"'prasy'"}}, {"cecha1_gru", {"''", "NULL", "' Cecha '"}}}},
        };
        return swept;
    }

    // The editors, cards and dialogs that only the Tab sweep opens: their controls write no
    // number column (or none at all), so the sweeps of the number boxes leave them out. Each
    // record is made, and the window opened, as the program does.
    std::vector<Swept> tabSweptWindows() {
        const auto none = [] { return QString(); };
        const auto file = [this] {
            const QString path = home.file(QStringLiteral("zelm-dok.txt"));
            QFile text(path);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            return path;
        };
        return {
            // An employee involved in an accident, and a machine assigned to an employee: both
            // answer what was chosen, the card that opened them saves it.
            {"TPraWypadekForm",
             nullptr,
             nullptr,
             [this] { return employee(); },
             [](const QString& id) {
                 employees::TPraWypadekForm card;
                 card.ExecuteEdit(id, QStringLiteral("Kowalski"), QStringLiteral("Jan"),
                                  QStringLiteral("Świadek"));
             },
             nullptr,
             {}},
            {"TMaszynaPracownikForm",
             nullptr,
             nullptr,
             [this] { return machine(); },
             [](const QString&) {
                 employees::TMaszynaPracownikForm card;
                 card.ExecuteEntry(QStringLiteral("M-1"), QStringLiteral("Tokarka"),
                                   QStringLiteral("Obsługa"), 400);
             },
             nullptr,
             {}},
            // A certificate line of the machine card, which saves it with the machine.
            {"TfrCertyfikat",
             nullptr,
             nullptr,
             none,
             [](const QString&) {
                 TfrCertyfikat card;
                 card.Execute(QStringLiteral("CE"), QStringLiteral("12/2024"));
             },
             nullptr,
             {}},
            // An item of a small dictionary (a machine type), from its pick list.
            {"TDodajElementForm",
             "TYPMASZYNY",
             "id_tma",
             [this] {
                 return insert(QStringLiteral(
                     "insert into typmaszyny (nazwa_tma, opis_tma) values ('TOKARKA', 'CNC')"));
             },
             [](const QString& id) {
                 TDodajElementForm dialog;
                 dialog.EditItem(QStringLiteral("Edytuj: Typ"), QStringLiteral("Typ"),
                                 QStringLiteral("Opis"), QStringLiteral("typmaszyny"),
                                 QStringLiteral("nazwa_tma"), QStringLiteral("opis_tma"),
                                 QStringLiteral("id_tma"), id, QStringLiteral("TOKARKA"),
                                 QStringLiteral("CNC"));
             },
             nullptr,
             {}},
            // The names of the extra fields, and the company's data (kept in the settings file).
            {"TfrDefinicje",
             "SLOWNIK_POL",
             nullptr,
             none,
             [this](const QString&) { maintenance::EditFieldDefinitions(form.get()); },
             nullptr,
             {}},
            {"TfrFirma",
             nullptr,
             nullptr,
             none,
             [this](const QString&) {
                 maintenance::TfrFirma dialog(form.get());
                 platform::ui::ShowModal(&dialog);
             },
             nullptr,
             {}},
            // A document tree's entry: the title of a new one, the properties of one stored.
            {"TfrMDTytul",
             nullptr,
             nullptr,
             file,
             [](const QString& path) {
                 documents::TfrMDTytul dialog;
                 dialog.Execute(false, path);
             },
             nullptr,
             {}},
            {"TfrWlasciwosci",
             nullptr,
             nullptr,
             file,
             [](const QString& path) {
                 documents::TfrWlasciwosci dialog;
                 dialog.Execute(true, QStringLiteral("Instrukcja"), path);
             },
             nullptr,
             {}},
            // A quick notification of a machine, from the machines' module.
            {"TDodajPowiadomienieForm",
             "POWIADOMIENIA",
             "id_pow",
             [this] { return machine(); },
             [](const QString& id) {
                 calendar::TDodajPowiadomienieForm card;
                 card.Execute(QStringLiteral("MASZYNY"), id, 400, 200);
             },
             nullptr,
             {}},
            // The series of a saved inspection, its type's period preset.
            {"TfrPrzegladCyklEdc",
             "PRZEGLADY",
             "id_prz",
             [this] {
                 const QString type = insert(QStringLiteral(
                     "insert into typprzegladu (nazwa_tprz, ile_okresow_tpr, typ_okresu_tpr, "
                     "powtorzen_tpr) values ('Miesięczny', 1, 2, 3)"));
                 return insert(QStringLiteral("insert into przeglady (id_mas_prz, id_tprz_prz, "
                                              "data_nastepnego_prz) values (%1, %2, "
                                              "'2031-01-31')")
                                   .arg(machine(), type));
             },
             [this](const QString& id) {
                 inspections::TfrPrzegladCyklEdc dialog(form.get());
                 dialog.Execute(id);
             },
             nullptr,
             {}},
            // The internal issue of a repair's reserved parts.
            {"TfrMagGenRW",
             "WZ",
             "id_wz",
             [this] {
                 const QString repair =
                     insert(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values "
                                           "(%1, 0)")
                                .arg(machine()));
                 insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, "
                                       "ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, "
                                       "WYDANE_REZ, ZRODLO_REZ, ID_OS_REZ) values ('N', %1, %2, "
                                       "1, 2, 0, 'NIE', 0, %3)")
                            .arg(repair, part("C-G"), employee()));
                 return repair;
             },
             [this](const QString& repair) {
                 warehouse::GenerateRwFromReservations(repair, QStringLiteral("N"),
                                                       QStringLiteral("1"), form.get());
             },
             nullptr,
             {}},
            // A machine's hours card of a month.
            {"TfrCzasRejestr",
             "REJESTR",
             "id_rej",
             [this] { return machine(); },
             [this](const QString& id) {
                 analyses::TfrCzasRejestr card(form.get());
                 if (card.OpenFor(id, QDate(2024, 3, 15)))
                     platform::ui::ShowModal(&card);
             },
             nullptr,
             {}},
            // The letter to a contractor.
            {"TfrKntMail",
             nullptr,
             nullptr,
             none,
             [this](const QString&) {
                 contractors::TfrKntMail mail(form.get());
                 mail.Execute();
             },
             nullptr,
             {}},
            // The address of the configuration's test message.
            {"TfrMailDialog",
             nullptr,
             nullptr,
             none,
             [](const QString&) {
                 const core::TObjectMap objects;
                 core::TStringMap answer;
                 maintenance::TfrMailDialog dialog(nullptr, &objects, &answer);
                 platform::ui::ShowModal(&dialog);
             },
             nullptr,
             {}},
            // The one value a routine asks for (an employee's hourly rate).
            {"TfrPobierzWartosc",
             nullptr,
             nullptr,
             none,
             [](const QString&) {
                 core::TfrPobierzWartosc dialog;
                 dialog.GetValue(QStringLiteral("Stawka za roboczogodzinę"),
                                 QStringLiteral("Wpisz stawkę za roboczogodzinę dla: Kowalski"), 0,
                                 QString());
             },
             nullptr,
             {}},
            // The options of a grid's report and of a chart's print.
            {"TfrNazwaRaportu",
             nullptr,
             nullptr,
             none,
             [](const QString&) {
                 TfrNazwaRaportu dialog;
                 platform::ui::ShowModal(&dialog);
             },
             nullptr,
             {}},
            {"TfrOrientacjaPapieru",
             nullptr,
             nullptr,
             none,
             [](const QString&) {
                 analyses::TfrOrientacjaPapieru dialog(nullptr);
                 platform::ui::ShowModal(&dialog);
             },
             nullptr,
             {}},
        };
    }

    // The editor or card of the pass of that name: one of the lists above, or a record editor
    // of the registry.
    std::optional<Swept> sweptEditor(const char* name) {
        for (const Swept& swept : sweptEditors()) {
            if (QLatin1String(swept.name) == QLatin1String(name))
                return swept;
        }
        for (const Swept& swept : tabSweptWindows()) {
            if (QLatin1String(swept.name) == QLatin1String(name))
                return swept;
        }
        for (const editorregistry::Editor& editor : editorregistry::Editors()) {
            if (QLatin1String(editor.name) == QLatin1String(name))
                return registeredEditor(editor);
        }
        return std::nullopt;
    }

    // Every column of the swept table but those of its own rule, with the values it is stored
    // with in turn (none: it keeps the plain value its record was made with).
    std::vector<TableColumn> tableColumns(const Swept& swept) {
        static const QRegularExpression reference(QStringLiteral("^(id|fk)(_|$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const QString table = QLatin1String(swept.table);
        std::set<QString> references;
        platform::db::Query keys(&db());
        keys.setSql(QStringLiteral("pragma foreign_key_list(%1)").arg(table));
        keys.open();
        for (; !keys.eof(); keys.next())
            references.insert(keys.fieldByName(QStringLiteral("from")).asString().toLower());
        platform::db::Query info(&db());
        info.setSql(QStringLiteral("pragma table_info(%1)").arg(table));
        info.open();
        std::vector<TableColumn> columns;
        for (; !info.eof(); info.next()) {
            const QString name = info.fieldByName(QStringLiteral("name")).asString().toLower();
            const auto rules = ownRules().find(swept.name);
            if (rules != ownRules().end() &&
                std::any_of(rules->second.begin(), rules->second.end(), [&](const OwnRule& rule) {
                    return name == QLatin1String(rule.column);
                }))
                continue;
            const QString type = info.fieldByName(QStringLiteral("type")).asString().toUpper();
            const bool key = info.fieldByName(QStringLiteral("pk")).asInteger() > 0 ||
                             references.count(name) || reference.match(name).hasMatch();
            std::vector<const char*> values;
            if (key) {
            } else if (type.contains(QLatin1String("INT")) ||
                       type.contains(QLatin1String("BOOL"))) {
                values = kWholes;
            } else if (type.contains(QLatin1String("REAL")) ||
                       type.contains(QLatin1String("FLOA")) ||
                       type.contains(QLatin1String("DOUB")) ||
                       type.contains(QLatin1String("NUM")) || type.contains(QLatin1String("DEC"))) {
                values = kAmounts;
            }
            for (const NumberColumn& own : swept.columns) {
                if (name != QLatin1String(own.column))
                    continue;
                if (own.only)
                    values.clear();
                for (const char* value : own.values) {
                    if (std::find_if(values.begin(), values.end(), [&](const char* v) {
                            return QLatin1String(v) == QLatin1String(value);
                        }) == values.end())
                        values.push_back(value);
                }
            }
            // The schema refuses none where a column is NOT NULL; a blank it takes.
            const bool required = info.fieldByName(QStringLiteral("notnull")).asInteger() > 0;
            TableColumn column{name, {}};
            for (const char* value : values) {
                const QLatin1String literal(value);
                if (!(required && literal == QLatin1String("NULL")))
                    column.values.push_back(literal);
            }
            columns.push_back(column);
        }
        return columns;
    }

    // The text field the clerk changed: " 2" added to what was stored.
    static bool typedByTheClerk(const QString& stored, const QString& saved) {
        if (stored == QLatin1String("NULL") || stored == QLatin1String("''"))
            return saved == QLatin1String("' 2'") || saved == QLatin1String("'2'");
        return stored.endsWith(QLatin1Char('\'')) &&
               saved == stored.chopped(1) + QStringLiteral(" 2'");
    }

    // The record's columns as SQL literals, which tell none from blank and a number from text.
    std::map<QString, QString> storedRow(const Swept& swept,
                                         const std::vector<TableColumn>& columns,
                                         const QString& id) {
        QStringList quoted;
        for (const TableColumn& column : columns)
            quoted << QStringLiteral("quote(%1)").arg(column.name);
        platform::db::Query row(&db());
        row.setSql(QStringLiteral("select %1 from %2 where %3 = %4")
                       .arg(quoted.join(QStringLiteral(", ")), QLatin1String(swept.table),
                            QLatin1String(swept.key), id));
        row.open();
        std::map<QString, QString> values;
        for (size_t i = 0; i < columns.size(); ++i)
            values[columns[i].name] =
                row.isEmpty() ? QStringLiteral("<no row>") : row.text(static_cast<int>(i));
        return values;
    }

    // The clerk changes the other field (when there is one), passes through every number box
    // with Tab when tab, and confirms; answers whether the editor closed.
    bool changeAndConfirm(QDialog* dialog, const char* other, bool tab) {
        if (other == kAnyTextShown) {
            other = nullptr;
            for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
                if (line->text() == QLatin1String("A") && line->isEnabled() &&
                    !line->isReadOnly()) {
                    line->setText(line->text() + QStringLiteral(" 2"));
                    break;
                }
            }
        }
        if (other) {
            QWidget* field = dialog->findChild<QWidget*>(QLatin1String(other));
            EXPECT_NE(field, nullptr) << other;
            if (auto* line = qobject_cast<QLineEdit*>(field))
                line->setText(line->text() + QStringLiteral(" 2"));
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
                memo->setPlainText(memo->toPlainText() + QStringLiteral(" 2"));
        }
        if (tab)
            tabThrough(dialog);
        alerts.clear();
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
        const bool closed = !dialog->isVisible();
        if (!closed)
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        return closed;
    }

    // The clerk passes with Tab through every control that takes the focus that way (number
    // boxes, spin boxes, combo boxes, pickers, grids), typing nothing.
    static void tabThrough(QWidget* dialog) {
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled())
                continue;
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(control, &in);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(control, &out);
        }
    }

    // Brings the page that holds control to the front of every stack of pages (a tab) it is
    // on, as the clerk's click on its tab would.
    static void showPageOf(QWidget* control, QWidget* dialog) {
        for (QWidget* page = control; page && page != dialog; page = page->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) {
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(page);
                else
                    stack->setCurrentWidget(page);
            }
        }
    }

    // A control a clerk can change: shown (on its page), enabled, not read-only, and, for a
    // list, one with another item to pick.
    static bool clerkCanChange(QWidget* control, QWidget* dialog) {
        if (control)
            showPageOf(control, dialog);
        if (!control || !control->isVisibleTo(dialog) || !control->isEnabled())
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(control))
            return !line->isReadOnly();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            return !memo->isReadOnly();
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->count() > 1;
        return qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QCheckBox*>(control) ||
               qobject_cast<platform::ui::TCheckDatePicker*>(control);
    }

    // Changes the control once as a clerk would: a key typed at the end of a text, an arrow on
    // a spin box or a date, the next item of a list picked with its arrow, a tick clicked.
    static void changeAsAClerk(QWidget* control) {
        // A date picked from the calendar: the day before the one shown, ticked.
        if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control)) {
            if (!picker->isChecked() && picker->showCheckBox())
                picker->checkBox()->click();
            else
                picker->setDate(picker->pickerDate().addDays(-1));
            return;
        }
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            QTest::keyClick(spin, spin->value() < spin->maximum() ? Qt::Key_Up : Qt::Key_Down);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(control)) {
            date->setDate(date->date().addDays(-1));
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QTest::keyClick(combo,
                            combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->click();
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            // A number box typed over whole (a digit more could round away), a text added to.
            const auto* box = qobject_cast<TXEdit*>(line);
            const bool number = box && box->NumbersOnly();
            line->setFocus();
            if (number)
                line->selectAll();
            else
                line->end(false);
            const bool seven = number ? line->text() == QLatin1String("7")
                                      : line->text().endsWith(QLatin1Char('7'));
            QTest::keyClicks(line, seven ? QStringLiteral("8") : QStringLiteral("7"));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo, QStringLiteral("7"));
        }
    }

    // The columns of the swept table as the schema declares them.
    std::set<QString> schemaColumns(const Swept& swept) {
        std::set<QString> names;
        platform::db::Query info(&db());
        info.setSql(QStringLiteral("pragma table_info(%1)").arg(QLatin1String(swept.table)));
        info.open();
        for (; !info.eof(); info.next())
            names.insert(info.fieldByName(QStringLiteral("name")).asString().toLower());
        return names;
    }

    // The controls of the editor or card shown for record id, found from its registered fields
    // or its bindings.
    SweptControls controlsOf(QDialog* dialog, const Swept& swept, const QString& id) {
        SweptControls found;
        found.className = dynamicClassName(dialog);
        const std::set<QString> schema = schemaColumns(swept);
        std::set<QString> sweptColumns;
        for (const TableColumn& column : tableColumns(swept))
            sweptColumns.insert(column.name);
        auto* editor = qobject_cast<TxfrEdc*>(dialog);
        if (editor && editor->FieldControls.size() == 0)
            editor = nullptr;
        if (editor) {
            found.recordEditor = true;
            found.edited = editor->Id;
            for (const auto& [field, control] : editor->FieldControls) {
                if (!schema.count(field.toLower()))
                    found.stray << field;
                if (sweptColumns.count(field.toLower()) && clerkCanChange(control.data(), dialog) &&
                    !control->objectName().isEmpty())
                    found.fields.emplace_back(control->objectName(), QStringList{field.toLower()});
            }
            return found;
        }
        auto* columns = dialog->findChild<core::CardColumns*>(QStringLiteral("CardColumns"));
        if (!columns)
            return found;
        found.card = true;
        found.edited = id;
        QStringList lists;
        for (core::DetailRows* list : columns->check().lists()) {
            found.lists.push_back(*list);
            lists << list->table().toLower();
        }
        // Every control the clerk can change is bound to a column, or writes none.
        std::set<QWidget*> bound;
        for (const core::CardColumns::Binding& binding : columns->bindings())
            bound.insert(binding.control.data());
        const auto accounted = [&](QWidget* control) {
            return bound.count(control) > 0 ||
                   cardControlWritesNoColumn(swept.name, control->objectName());
        };
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!clerkCanChange(control, dialog) || accounted(control))
                continue;
            // A part of a control accounted for (a picker's tick, a spin box's or a combo box's
            // text) goes with it.
            bool part = false;
            for (QWidget* parent = control->parentWidget(); parent && parent != dialog;
                 parent = parent->parentWidget())
                part = part || accounted(parent);
            if (!part)
                found.unbound << (control->objectName().isEmpty()
                                      ? QString::fromLatin1(control->metaObject()->className())
                                      : control->objectName());
        }
        for (const core::CardColumns::Binding& binding : columns->bindings()) {
            QWidget* control = binding.control.data();
            // A column of the table, or a list the card stores by difference.
            for (const QString& column : binding.columns) {
                if (!schema.count(column.toLower()) && !lists.contains(column.toLower()))
                    found.stray << control->objectName() + QLatin1Char('=') + column;
            }
            if (!clerkCanChange(control, dialog) || control->objectName().isEmpty() ||
                cardControlLeftOut(swept.name, control->objectName()))
                continue;
            QStringList given;
            for (const QString& column : binding.columns) {
                if (sweptColumns.count(column.toLower()))
                    given << column.toLower();
            }
            if (given.isEmpty())
                continue;
            const auto same =
                std::find_if(found.fields.begin(), found.fields.end(),
                             [&](const auto& f) { return f.first == control->objectName(); });
            if (same == found.fields.end())
                found.fields.emplace_back(control->objectName(), given);
            else
                same->second << given;
        }
        return found;
    }

private:
    QString m_machine, m_contractor, m_employee;
};

// The editors and cards of the pass, one case each.
const char* const kSwept[] = {"TfrLsnEdc",
                              "TPokazNapraweForm",
                              "TfrPrzeglad",
                              "TfrZamEdc",
                              "TfrMagZamPoz",
                              "TPokazMaszyneForm",
                              "TfrUbzEdc",
                              "TfrCzeEdc",
                              "TfrMagPzPoz",
                              "TfrCzasDzialanie",
                              "TfrTprEdc",
                              "TfrLKOEdc",
                              "TfrZlcEdc",
                              "TfrPrzezEdc",
                              "TfrMedEdc",
                              "TfrKnfEdc",
                              "TfrMagPZ",
                              "TfrZwrEdc",
                              "TfrRezCzeEdc",
                              "TfrMagWz",
                              "TfrMagWzPoz",
                              "TfrIwpEdc",
                              "TfrWpsEdc",
                              "TfrNgrEdc",
                              "TfrPgrEdc",
                              "TPracownikForm",
                              "TPokazPowiadomienieForm",
                              "TfrZgloszenieNP",
                              "TSzkolenieForm",
                              "TPraUprawnienieForm",
                              "TPra2MasForm",
                              "TfrPomiar",
                              "TfrLokalizacja",
                              "TfrDodajDokMas",
                              "TMasWypadekForm",
                              "TPokazWypadekForm",
                              "TPokazMaszynePraForm",
                              "TUprawnienieForm",
                              "TfrGrupaMaszyny"};

// The windows only the Tab sweep opens (tabSweptWindows), one case each.
const char* const kTabSwept[] = {
    "TPraWypadekForm",    "TMaszynaPracownikForm", "TfrCertyfikat",
    "TDodajElementForm",  "TfrDefinicje",          "TfrFirma",
    "TfrMDTytul",         "TfrWlasciwosci",        "TDodajPowiadomienieForm",
    "TfrPrzegladCyklEdc", "TfrMagGenRW",           "TfrCzasRejestr",
    "TfrKntMail",         "TfrMailDialog",         "TfrPobierzWartosc",
    "TfrNazwaRaportu",    "TfrOrientacjaPapieru"};

}  // namespace
