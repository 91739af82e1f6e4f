// Every print of the machines, repairs, inspections, employees, calendar, contractors,
// production and the warehouse's issue filled with long texts (a remark longer than a page
// among them), each ending in a word of its own: each shows every end word of the values it
// prints, no two of its lines are printed over each other, and every text is drawn in one of
// the program's own faces. It runs with the machine's fonts and again with DejaVu only.
#include <QDir>
#include <QFontInfo>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QVariant>
#include <functional>
#include <map>

#include "calendar/ufrPowPrn.h"
#include "calendar/ufrPrintLV.h"
#include "contractors/ufrKntMail.h"
#include "contractors/ufrWdmPrn.h"
#include "contractors/ufrWypPrn.h"
#include "employees/PracownikPrintFormUnit.h"
#include "employees/WypadekPrintFormUnit.h"
#include "employees/ufrPraPrn.h"
#include "inspections/ufrKartaCodziennegoPrn.h"
#include "inspections/ufrLKPrn.h"
#include "inspections/ufrPrzegladPrint.h"
#include "machines/MaszynaPrintFormUnit.h"
#include "machines/ufrMasKodKresPrn.h"
#include "machines/ufrMasPrn.h"
#include "platform/db/Query.h"
#include "platform/report/ReportOutput.h"
#include "production/ufrZlcPrn.h"
#include "repairs/NaprawaPrintFormUnit.h"
#include "repairs/ufrPrintZNP.h"
#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/PrintCheck.h"
#include "warehouse/ufrMagWzPrint.h"

namespace {

using platform::report::Document;

// Gives the test its two halves: rows filled with texts that end in a known word, and the same
// words to look for in the prints. The end word stands for the whole text, because a text that is
// cut off loses its last word first.
class PrintsShowAllTest : public zelmtest::FreshDatabaseTest {
protected:
    // A long text ending in "K" and the name, no longer than the column holds.
    static QString longText(const QString& name, int length = 600) {
        // The end word is built from the name, so a word missing from a print tells which column
        // was cut. The length must stay within the column; callers give it wherever the column is
        // shorter than the default 600.
        return zelmtest::LongText(QStringLiteral("K") + name, length);
    }
    // Must build the word just as longText does: longText("OPISMAS") ends in KOPISMAS, and
    // word("OPISMAS") is KOPISMAS.
    static QString word(const QString& name) { return QStringLiteral("K") + name; }

    // Inserts a row; answers its id.
    QString insertRow(const QString& table, const QVariantMap& values) {
        // Names and placeholders are collected in one pass over the map, so the two lists stay in
        // step. Two values give "insert into T (A,B) values (:P0,:P1)", each number being the
        // count of placeholders before it.
        QStringList names;
        QStringList marks;
        platform::db::Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            marks << QStringLiteral(":P") + QString::number(marks.size());
            params.insert(marks.last(), it.value());
        }
        // Table and column names cannot be bound as parameters, so they go into the statement's
        // text; the values are bound, which leaves their length and characters out of the SQL.
        db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
        // Read straight after the insert, before another one on the same connection replaces it.
        // It is returned as text because callers use it both as a foreign key and inside SQL
        // conditions.
        return QString::number(db().lastInsertId());
    }
};

TEST_F(PrintsShowAllTest, EveryPrintShowsTheEndOfEveryLongText) {
    // A machine with its group, type, task and maker, all described at length.
    const QString maker = insertRow(QStringLiteral("KONTRAHENCI"),
                                    {{"NAZWA_KNT", longText("NAZWAKNT", 255)},
                                     {"ADRES_KNT", longText("ADRESKNT", 255)},
                                     {"OSOBA_KNT", longText("OSOBAKNT", 100)},
                                     {"OPIS_KNT", longText("OPISKNT", 255)},
                                     {"EMAIL_KNT", QStringLiteral("serwis@example.com")}});
    // Group, type and task are inserted before the machine because its row stores their ids. Each
    // has a description with its own end word, so a print that fails to fetch one of them is short
    // of a word that no other row can supply.
    const QString group =
        insertRow(QStringLiteral("GRUPA"), {{"nazwa_gru", longText("NAZWAGRU", 255)},
                                            {"opis_gru", longText("OPISGRU", 255)},
                                            {"cecha1_gru", longText("CECHAGRU", 50)}});
    const QString type =
        insertRow(QStringLiteral("TYPMASZYNY"), {{"nazwa_tma", QStringLiteral("Tokarka KNAZWATMA")},
                                                 {"opis_tma", longText("OPISTMA", 255)}});
    const QString task = insertRow(
        QStringLiteral("CZYNNOSCIMASZYNY"),
        {{"nazwa_cma", longText("NAZWACMA", 50)}, {"opis_cma", longText("OPISCMA", 255)}});
    // Nearly everything below hangs on this machine: the repair, inspection, request, accident,
    // notification, rental and production order store its id. That is why its code and name turn
    // up in the word lists of prints that load one of those rows. The year and the bar code are
    // short values without an end word.
    const QString machine =
        insertRow(QStringLiteral("MASZYNY"), {{"kod_mas", longText("KODMAS", 100)},
                                              {"nazwa_mas", longText("NAZWAMAS", 255)},
                                              {"nr_inwentarzowy_mas", longText("INWMAS", 100)},
                                              {"nr_fabryczny_mas", longText("FABMAS", 100)},
                                              {"organ_odbierajacy_mas", longText("ORGANMAS", 255)},
                                              {"rok_produkcji_mas", QStringLiteral("2019")},
                                              {"opis_mas", longText("OPISMAS")},
                                              {"cecha1_mas", longText("CECHAMAS", 255)},
                                              {"id_gru_mas", group},
                                              {"id_tma_mas", type},
                                              {"id_cma_mas", task},
                                              {"fk_knt", maker},
                                              {"KOD_KRESKOWY_MAS", QStringLiteral("M-1")}});
    // The first name is short, with its end word written out by hand: KIMIEPRA is what
    // word("IMIEPRA") gives. Changing the prefix in longText and word would break this value, so
    // it must be changed along with them.
    const QString employee = insertRow(QStringLiteral("PRACOWNICY"),
                                       {{"kod_pra", longText("KODPRA", 255)},
                                        {"imie_pra", QStringLiteral("Jan KIMIEPRA")},
                                        {"nazwisko_pra", longText("NAZWISKOPRA", 255)},
                                        {"ulica_pra", longText("ULICAPRA", 150)},
                                        {"miejscowosc_pra", longText("MIEJSCOWOSCPRA", 150)},
                                        {"email_pra", QStringLiteral("jan@example.com")},
                                        {"opis_pra", longText("OPISPRA", 255)}});
    // The repair points to the machine, the employee and the contractor, so its print has to join
    // all three. Cause, measures and remarks take the full default length, which makes them wrap
    // over many lines.
    const QString repair = insertRow(QStringLiteral("NAPRAWY"),
                                     {{"id_mas_nap", machine},
                                      {"id_pra_nap", employee},
                                      {"przyczyna_uszkodzenia_nap", longText("PRZYCZYNANAP")},
                                      {"podjete_srodki_nap", longText("SRODKINAP")},
                                      {"uwagi_nap", longText("UWAGINAP")},
                                      {"osoba_nap", longText("OSOBANAP", 50)},
                                      {"wykonawca2_nap", longText("WYKONAWCA2NAP", 50)},
                                      {"fk_knt", maker}});
    // The contractor is given both as typed text and through FK_KNT. The word list of the
    // inspection's print expects the linked contractor's name and the second typed one; it does
    // not ask for the word of wykonawca_prz.
    const QString inspection =
        insertRow(QStringLiteral("PRZEGLADY"), {{"ID_MAS_PRZ", machine},
                                                {"wykonawca_prz", longText("WYKONAWCAPRZ", 100)},
                                                {"wykonawca2_prz", longText("WYKONAWCA2PRZ", 100)},
                                                {"zakres_prz", longText("ZAKRESPRZ")},
                                                {"wykonane_prace_prz", longText("PRACEPRZ")},
                                                {"uwagi_prz", longText("UWAGIPRZ")},
                                                {"wymagane_naprawy_prz", longText("NAPRAWYPRZ")},
                                                {"FK_KNT", maker},
                                                {"ID_UDTKNT_PRZ", maker}});
    // The request has texts of its own for the machine's name, code and place, with end words that
    // differ from the machine's. Its print is expected to show NAZWAZGL and KODZGL, so taking the
    // texts from the linked machine instead would fail the check.
    QVariantMap request{{"ID_MAS_ZGL", machine},
                        {"NAZWA_MAS_ZGL", longText("NAZWAZGL", 255)},
                        {"KOD_MAS_ZGL", longText("KODZGL", 100)},
                        {"LOKALIZACJA_MAS_ZGL", longText("LOKZGL", 255)},
                        {"PRAC_ZGLASZAJACY_ZGL", longText("ZGLASZAJACYZGL", 255)},
                        {"OPIS_ZGL", longText("OPISZGL")},
                        {"PRAC_PRZYJMUJACY_ZGL", longText("PRZYJMUJACYZGL", 255)},
                        {"DECYZJA_ZGL", longText("DECYZJAZGL", 255)},
                        {"WYKONUJACY1_ZGL", longText("WYKONUJACYZGL", 255)},
                        {"FIRMA_ZEWNETRZNA_ZGL", longText("FIRMAZGL", 255)},
                        {"DZIALANIE01_ZGL", longText("DZIALANIE01ZGL", 255)},
                        {"DZIALANIE02_ZGL", longText("DZIALANIE02ZGL", 255)},
                        {"UWAGI_ZGL", longText("UWAGIZGL")},
                        {"PODZESPOL1_ZGL", longText("PODZESPOL1ZGL", 255)},
                        {"PODZESPOL4_ZGL", longText("PODZESPOL4ZGL", 255)},
                        {"PRZEDSTAWICIEL_WYKONAWCY_ZGL", longText("PRZEDSTAWICIELZGL", 255)},
                        {"PRAC_ODBIERAJACY_ZGL", longText("ODBIERAJACYZGL", 255)}};
    const QString requestId = insertRow(QStringLiteral("ZGLOSZENIE"), request);
    const QString accident = insertRow(QStringLiteral("WYPADKI"),
                                       {{"id_mas_wyp", machine},
                                        {"przyczyna_wyp", longText("PRZYCZYNAWYP", 255)},
                                        {"okolicznosci_wyp", longText("OKOLICZNOSCIWYP", 255)},
                                        {"uwagi_wyp", longText("UWAGIWYP", 255)}});
    // Links the employee to the accident and carries a description of its own. The accident's
    // print is expected to show both the surname and OPISW2P, which it can reach only through this
    // row.
    insertRow(QStringLiteral("WYP2PRA"), {{"id_pra_w2p", employee},
                                          {"id_wyp_w2p", accident},
                                          {"opis_w2p", longText("OPISW2P", 255)}});
    const QString notification =
        insertRow(QStringLiteral("POWIADOMIENIA"),
                  {{"OPIS_POW", longText("OPISPOW")}, {"DATA_ZDARZENIA_POW", "2026-03-01"}});
    // The notification itself has no machine; this link is what lets its print show KODMAS and
    // NAZWAMAS.
    insertRow(QStringLiteral("MAS2POW"), {{"ID_MAS_M2P", machine}, {"ID_POW_M2P", notification}});
    // A checklist question of each kind whose text and legal basis are long.
    for (int kind = 0; kind <= 4; ++kind) {
        // The kind is part of the end word, so a checklist that prints another kind's questions
        // misses its own. The cases below expect kinds 2 and 3 from TfrLKPrn, 1 from TfrLK2Prn, 0
        // from TfrLK3Prn and 4 from TfrLK4Prn.
        insertRow(QStringLiteral("LISTY_KONTROLNE"),
                  {{"LP", 99},
                   {"RODZAJ", kind},
                   {"PYTANIE", longText(QStringLiteral("PYTANIE%1").arg(kind))},
                   {"PODST_PRAW1", longText(QStringLiteral("PODSTAWA%1").arg(kind), 255)}});
    }

    // The daily card's narrow columns: a machine whose texts end in short words, so that
    // the words fit a line of their column.
    const QString carded = insertRow(QStringLiteral("MASZYNY"),
                                     {{"kod_mas", zelmtest::LongText(QStringLiteral("KD1"), 100)},
                                      {"nazwa_mas", longText("NAZWAKARTA", 255)},
                                      {"nr_inwentarzowy_mas", zelmtest::LongText("KD3", 100)}});
    // The end words KD1 to KD3 are passed straight to LongText, because the fixture's longText
    // would put another K in front and make them longer. The expected words are therefore plain
    // literals too, not calls of word().
    insertRow(QStringLiteral("karta_codziennego_przegladu"),
              {{"id_mas_kcn", carded},
               {"stan_tech", 0},
               {"dopuszczenie", 2},
               {"uwagi", zelmtest::LongText(QStringLiteral("KD2"), 255)}});
    // A rental issue, a rental document listing it and a production order, each with a
    // remark longer than a page.
    const QString longRemark = longText("UWAGIWYP2", 10000);
    // The remark is 10000 characters long and is kept in a variable because it is compared in full
    // later, in the rental's print and in that of the document listing it. The 2 in its name keeps
    // its end word apart from the accident's UWAGIWYP.
    const QString rental =
        insertRow(QStringLiteral("WYPOZYCZENIA"), {{"TYP_WYP", QStringLiteral("W")},
                                                   {"ID_MAS_WYP", machine},
                                                   {"ID_PRA_WYP", employee},
                                                   {"DATA_WYD_WYP", QStringLiteral("2026-03-02")},
                                                   {"OPIS_WYP", longRemark}});
    const QString rentalDocument =
        insertRow(QStringLiteral("WYP_DOK"), {{"DATA_WDK", QStringLiteral("2026-03-02")},
                                              {"TYTUL_WDK", longText("TYTULWDK", 50)},
                                              {"UWAGI_WDK", longText("UWAGIWDK", 255)}});
    // Puts the rental on the document. Without this row the document's print would have no line,
    // and so no UWAGIWYP2 to show.
    insertRow(QStringLiteral("WYP_DOK_POZ"),
              {{"ID_WDK_WDP", rentalDocument}, {"ID_WYP_WDP", rental}});
    // The description is not kept in a variable: wholeTexts below builds it again by the same
    // call. Name and length must be the same in both places, or the comparison would look for a
    // text that was never stored.
    const QString productionOrder =
        insertRow(QStringLiteral("ZLECENIA"), {{"KOD_ZAMOWIENIA", longText("KODZLC", 50)},
                                               {"ILOSC", 12},
                                               {"DATA_ROZPOCZECIA", QStringLiteral("2026-03-03")},
                                               {"OPIS", longText("OPISZLC", 10000)},
                                               {"ID_MAS_ZLC", machine}});
    // An internal issue (RW) of the main warehouse: a long item name, long signatures.
    const QString issue =
        insertRow(QStringLiteral("WZ"), {{"NUMER_WZ", QStringLiteral("RW 1/2026")},
                                         {"DATA_WZ", QStringLiteral("2026-03-04")},
                                         {"TYP_WZ", QStringLiteral("RW")},
                                         {"ID_MGZ_WZ", 1},
                                         {"wystawil_wz", longText("WYSTAWILWZ", 255)},
                                         {"ODEBRAL_WZ", longText("ODEBRALWZ", 255)},
                                         {"UWAGI_WZ", longText("UWAGIWZ")}});
    // The line stores the item's code and name as texts of its own, and those are the words
    // expected from the print. The machine is linked as well, but none of its words is asked for
    // there.
    insertRow(QStringLiteral("POZYCJE_WZ"), {{"ID_WZ_PWZ", issue},
                                             {"CZE_KOD_PWZ", longText("KODPWZ", 255)},
                                             {"CZE_NAZWA_PWZ", longText("NAZWAPWZ", 255)},
                                             {"SZTUK_PWZ", 2},
                                             {"ID_MAS_PWZ", machine}});
    // The words of the full machine card, used by TMaszynaPrintForm alone. They come from five
    // tables: the machine, its group, type, task and maker. The shorter lists of the other machine
    // prints are written out in their own cases.
    const QStringList machineWords{
        word("KODMAS"),   word("NAZWAMAS"), word("INWMAS"),  word("FABMAS"),   word("ORGANMAS"),
        word("OPISMAS"),  word("NAZWAGRU"), word("OPISGRU"), word("CECHAGRU"), word("CECHAMAS"),
        word("OPISTMA"),  word("NAZWACMA"), word("OPISCMA"), word("NAZWAKNT"), word("ADRESKNT"),
        word("OSOBAKNT"), word("OPISKNT")};
    // Values that the inspection prints receive as parameters and not from the database. The map
    // is handed over by address, so it has to outlive the prints made in the cases. Its end words
    // are expected from TfrLK4Prn and TfrKartaCodziennegoPrn only.
    core::TStringMap checklist{{QStringLiteral("FR_DATA"), QStringLiteral("2026-01-02")},
                               {QStringLiteral("FR_AKTUALNY_PRZEBIEG"), longText("PRZEBIEG")},
                               {QStringLiteral("FR_UWAGI"), longText("UWAGILK4")},
                               {QStringLiteral("FR_PRACOWNIK"), longText("PRACOWNIKLK4", 255)},
                               {QStringLiteral("FR_DANE_FIRMY"), longText("FIRMAKARTA", 255)}};
    // The common path of prints derived from TfrBazowyPrn: load first, then prepare what was
    // loaded. The argument is not the same for all of them: most cases pass a row's id, TfrMasPrn
    // a whole condition and the daily card an empty string. The document is returned by value
    // because the print is a local of the calling lambda and is gone when that returns.
    const auto loaded = [&](TfrBazowyPrn& print, const QString& id) {
        print.LoadById(id);
        return print.Prepare();
    };
    // The two end words of the question of one kind, built from the same patterns as in the insert
    // loop above.
    const auto questions = [&](int kind) {
        return QStringList{word(QStringLiteral("PYTANIE%1").arg(kind)),
                           word(QStringLiteral("PODSTAWA%1").arg(kind))};
    };

    // One print to check. The name is used for the failure trace, for finding the print in
    // wholeTexts and for naming the saved files, so it must be unique and fit for a file name. The
    // layout is a function so that each print is made only when its turn comes.
    struct Case {
        const char* print;
        std::function<Document()> layout;
        QStringList words;
    };
    // A condition in SQL for the prints that take a selection of machines instead of one id; for a
    // machine with id 5 it reads " ID_MAS in ( 5 ) ".
    const QString machineIn = QStringLiteral(" ID_MAS in ( ") + machine + QStringLiteral(" ) ");
    const Case cases[] = {
        {"TMaszynaPrintForm", [&] { return TMaszynaPrintForm(nullptr).Layout(machine); },
         machineWords},
        {"TfrMasPrn",
         [&] {
             // Besides the machine's own data this print is expected to show its history, so the
             // words include those of the repair, the inspection and the accident. They are found
             // because those rows carry this machine's id.
             TfrMasPrn print(nullptr, nullptr);
             return loaded(print, machineIn);
         },
         {word("KODMAS"), word("NAZWAMAS"), word("INWMAS"), word("FABMAS"), word("ORGANMAS"),
          word("OPISMAS"), word("NAZWAGRU"), word("OPISTMA"), word("NAZWACMA"), word("OPISCMA"),
          word("NAZWAKNT"), word("ADRESKNT"), word("CECHAMAS"), word("PRZYCZYNANAP"),
          word("SRODKINAP"), word("UWAGINAP"), word("UWAGIPRZ"), word("PRZYCZYNAWYP"),
          word("UWAGIWYP")}},
        {"TfrMasKodKresPrn",
         [&] { return TfrMasKodKresPrn(nullptr).Prepare(machineIn); },
         {word("KODMAS"), word("NAZWAMAS")}},
        {"TNaprawaPrintForm",
         [&] {
             repairs::TNaprawaPrintForm print(nullptr);
             print.LoadRepair(repair);
             // The location is not read with the repair: the caller sets it, after loading and
             // before the layout. It has an end word of its own, so leaving out this step would
             // show as a missing LOKALIZACJANAP.
             print.SetLocation(longText("LOKALIZACJANAP", 255));
             return print.Layout();
         },
         {word("KODMAS"), word("NAZWAMAS"), word("LOKALIZACJANAP"), word("FABMAS"), word("INWMAS"),
          word("NAZWISKOPRA"), word("PRZYCZYNANAP"), word("SRODKINAP"), word("UWAGINAP"),
          word("NAZWAKNT"), word("OSOBANAP"), word("WYKONAWCA2NAP")}},
        {"TfrPrintZNP",
         [&] {
             repairs::TfrPrintZNP print(nullptr);
             // Unlike the prints that go through loaded(), this one is laid out straight after its
             // own load call. All its expected words come from the request's row.
             print.LoadRequest(requestId);
             return print.Layout();
         },
         {word("NAZWAZGL"), word("KODZGL"), word("LOKZGL"), word("ZGLASZAJACYZGL"), word("OPISZGL"),
          word("PRZYJMUJACYZGL"), word("DECYZJAZGL"), word("WYKONUJACYZGL"), word("FIRMAZGL"),
          word("DZIALANIE01ZGL"), word("DZIALANIE02ZGL"), word("UWAGIZGL"), word("PODZESPOL1ZGL"),
          word("PODZESPOL4ZGL"), word("PRZEDSTAWICIELZGL"), word("ODBIERAJACYZGL")}},
        {"TfrPrzegladPrint",
         [&] {
             inspections::TfrPrzegladPrint print(nullptr);
             print.LoadInspection(inspection);
             // Set by the caller as on the repair's print, with a different end word, and again
             // between loading and preparing.
             print.SetLocation(longText("LOKALIZACJAPRZ", 255));
             return print.Prepare();
         },
         {word("KODMAS"), word("NAZWAMAS"), word("LOKALIZACJAPRZ"), word("FABMAS"), word("INWMAS"),
          word("NAZWAKNT"), word("WYKONAWCA2PRZ"), word("ZAKRESPRZ"), word("PRACEPRZ"),
          word("UWAGIPRZ"), word("NAPRAWYPRZ")}},
        {"TfrLKPrn",
         [&] {
             // The literal ending in "WE)." stands in none of the inserted rows. It is the end of
             // a text fixed in the print itself, so the form's own wording is checked for being
             // cut as well as the data.
             inspections::TfrLKPrn print(nullptr, &checklist);
             return loaded(print, machine);
         },
         QStringList{word("NAZWAMAS"), word("INWMAS"), word("NAZWAKNT"),
                     QStringLiteral("2006/42/WE).")} +
             questions(2) + questions(3)},
        {"TfrLK2Prn",
         [&] {
             // Here too the literal is the end of fixed wording. Of the maker this checklist is
             // asked for the address, where the previous one is asked for the name.
             inspections::TfrLK2Prn print(nullptr, &checklist);
             return loaded(print, machine);
         },
         QStringList{word("NAZWAMAS"), word("INWMAS"), word("ADRESKNT"), QStringLiteral("1596).")} +
             questions(1)},
        {"TfrLK3Prn",
         [&] {
             inspections::TfrLK3Prn print(nullptr, &checklist);
             return loaded(print, machine);
         },
         QStringList{word("NAZWAMAS"), word("FABMAS"), word("NAZWAKNT")} + questions(0)},
        {"TfrLK4Prn",
         [&] {
             // This checklist has to show the parameters as well: the mileage, the remarks and the
             // employee. Only the question's text is expected of kind 4, so questions(4) is not
             // used; it would also ask for the legal basis.
             inspections::TfrLK4Prn print(nullptr, &checklist);
             return loaded(print, machine);
         },
         QStringList{word("NAZWAMAS"), word("FABMAS"), word("PRZEBIEG"), word("UWAGILK4"),
                     word("PRACOWNIKLK4"), word("PYTANIE4")}},
        {"TfrKartaCodziennegoPrn",
         [&] {
             inspections::TfrKartaCodziennegoPrn print(nullptr, &checklist);
             // No id is given, yet the words are those of the machine that has a daily card. The
             // card's two numeric codes are expected as words, which is why plain Polish text
             // stands beside the end words.
             return loaded(print, QString());
         },
         {word("FIRMAKARTA"), word("PRACOWNIKLK4"), QStringLiteral("KD1"), word("NAZWAKARTA"),
          QStringLiteral("KD2"), QStringLiteral("KD3"), QStringLiteral("Stan techniczny"),
          QStringLiteral("eksploatacji"), QStringLiteral("Warunkowo")}},
        {"TPracownikPrintForm",
         [&] {
             employees::TPracownikPrintForm print(nullptr);
             return loaded(print, employee);
         },
         {word("KODPRA"), word("IMIEPRA"), word("NAZWISKOPRA"), word("ULICAPRA"),
          word("MIEJSCOWOSCPRA"), word("OPISPRA")}},
        {"TfrPraPrn",
         [&] {
             employees::TfrPraPrn print(nullptr);
             // Takes a condition on employees, not a bare id, so the column name is part of the
             // argument. It is asked only for the code and the two names, fewer words than the
             // employee's own card above.
             print.LoadForEmployees(QStringLiteral(" id_pra = ") + employee);
             return print.Prepare();
         },
         {word("KODPRA"), word("IMIEPRA"), word("NAZWISKOPRA")}},
        {"TWypadekPrintForm",
         [&] {
             employees::TWypadekPrintForm print(nullptr);
             return loaded(print, accident);
         },
         {word("KODMAS"), word("NAZWAMAS"), word("PRZYCZYNAWYP"), word("OKOLICZNOSCIWYP"),
          word("UWAGIWYP"), word("NAZWISKOPRA"), word("OPISW2P")}},
        {"TfrPowPrn",
         [&] {
             calendar::TfrPowPrn print(nullptr);
             // KODMAS and NAZWAMAS are expected although the id passed is the notification's: the
             // print has to follow the link table to the machine.
             return loaded(print, notification);
         },
         {word("OPISPOW"), word("KODMAS"), word("NAZWAMAS")}},
        {"TfrPrintLV",
         [&] {
             calendar::TfrPrintLV print(nullptr);
             // This print reads no inserted row. Its rows are handed over as a map from row number
             // to the values by column name, so the end words TYPLV and OPISLV exist only here.
             std::map<int, core::TStringMap> rows{
                 {0,
                  {{QStringLiteral("DATA"), QStringLiteral("2026-03-01")},
                   {QStringLiteral("TYP"), longText("TYPLV", 255)},
                   {QStringLiteral("OPIS"), longText("OPISLV")}}}};
             print.SetRows(rows, 1);
             return print.Prepare();
         },
         {word("TYPLV"), word("OPISLV")}},
        {"TfrKntMail",
         [&] {
             contractors::TfrKntMail mail(nullptr);
             mail.meFirma->setPlainText(longText("FIRMAMAIL", 255));
             mail.meKnt->setPlainText(longText("KNTMAIL", 255));
             // The letter is laid out from what stands in the form's edit fields. The body has two
             // paragraphs with an end word each, so losing the text after the line break would be
             // noticed even if the first paragraph were whole.
             mail.meTresc->setPlainText(longText("TRESCMAIL") + QStringLiteral("\n") +
                                        longText("TRESC2MAIL"));
             return mail.LetterDocument();
         },
         {word("FIRMAMAIL"), word("KNTMAIL"), word("TRESCMAIL"), word("TRESC2MAIL")}},
        {"TfrWypPrn",
         [&] {
             contractors::TfrWypPrn print(nullptr);
             // The only long text of the rental is its remark, which has to run on to further
             // pages; the loop below compares it in full besides looking for its end word.
             return loaded(print, rental);
         },
         {word("UWAGIWYP2"), word("NAZWAMAS"), word("NAZWISKOPRA")}},
        {"TfrWdmPrn",
         [&] {
             contractors::TfrWdmPrn print(nullptr);
             // The remark belongs to the rental, not to the document, so finding it here shows
             // that the listed rental was read.
             return loaded(print, rentalDocument);
         },
         // Its twelve narrow columns break the machine's long code and name.
         {word("TYTULWDK"), word("UWAGIWDK"), word("UWAGIWYP2")}},
        {"TfrZlcPrn",
         [&] {
             production::TfrZlcPrn print(nullptr, nullptr);
             return loaded(print, productionOrder);
         },
         {word("KODZLC"), word("OPISZLC"), word("NAZWAMAS")}},
        {"TfrMagWzPrint",
         [&] {
             warehouse::TfrMagWzPrint print(nullptr, nullptr);
             // Loads by the issue's id through its own method and then prepares. Both signatures
             // are as long as their columns hold, so the places for signing have to grow with
             // them.
             print.LoadDocument(issue);
             return print.Prepare();
         },
         {word("WYSTAWILWZ"), word("ODEBRALWZ"), word("UWAGIWZ"), word("KODPWZ"),
          word("NAZWAPWZ")}},
    };
    // The remarks longer than a page show every word, over several pages.
    const std::pair<const char*, QString> wholeTexts[] = {
        {"TfrWypPrn", longRemark},
        {"TfrWdmPrn", longRemark},
        {"TfrZlcPrn", longText("OPISZLC", 10000)}};
    // Empty when the variable is not set, and then nothing is saved; the checks are the same
    // either way.
    const QString shots = qEnvironmentVariable("ZELM_PRINT_DIR");
    for (const Case& c : cases) {
        // Adds the print's name to each failure reported in this round, since all prints share the
        // same assertion lines.
        SCOPED_TRACE(c.print);
        const Document document = c.layout();
        // A document without pages ends the whole test, so the prints after it are not checked.
        // The later checks are EXPECTs: they report and let the loop go on to the next print.
        ASSERT_GT(document.pageCount(), 0);
        EXPECT_TRUE(zelmtest::ShowsWhole(document, c.words));
        // Arial is Liberation Sans and Tahoma Wine's, whatever the machine maps them to.
        QSet<QString> faces;
        // Collects the faces of all pages in a set, so each is reported once per print. Text
        // elements without lines are passed over, as they draw nothing. QFontInfo gives the face
        // that the font resolves to on this machine, while the font's own family would only repeat
        // the name asked for.
        for (int page = 0; page < document.pageCount(); ++page)
            for (const platform::report::Element& e : document.elements(page))
                if (e.type == platform::report::Element::Type::Text && !e.lines.isEmpty())
                    faces.insert(QFontInfo(e.font).family());
        for (const QString& face : faces)
            EXPECT_TRUE(face == QLatin1String("Liberation Sans") || face == QLatin1String("Tahoma"))
                << face.toStdString();
        // The names are compared as strings because == on two char pointers would compare
        // addresses. A name here that matches no case is passed over in silence, so renaming a
        // print in the cases means renaming it in wholeTexts too.
        for (const auto& [print, text] : wholeTexts) {
            if (QLatin1String(print) == QLatin1String(c.print)) {
                EXPECT_GT(document.pageCount(), 1);
                // Stronger than the end word: a text running over several pages could lose lines
                // at a page break and still show its last word.
                EXPECT_TRUE(zelmtest::ShowsWholeText(document, text));
            }
        }
        if (!shots.isEmpty()) {
            // Pages to look at: ZELM_PRINT_DIR=/some/folder.
            QDir().mkpath(shots);
            // Pages count from 0 but the files from 1, so the first page of the rental's print is
            // TfrWypPrn-1.png. The PDF below holds the whole document under the same name without
            // a number.
            for (int page = 0; page < document.pageCount(); ++page)
                document.pageImage(page, 100).save(QStringLiteral("%1/%2-%3.png")
                                                       .arg(shots, QLatin1String(c.print))
                                                       .arg(page + 1));
            platform::report::SavePdf(document, shots + QLatin1Char('/') + QLatin1String(c.print) +
                                                    QStringLiteral(".pdf"));
        }
    }
}

}  // namespace
