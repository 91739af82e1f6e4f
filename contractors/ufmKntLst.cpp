/*
 * Builds a contractor list narrowed by type boxes and lets the user add, edit and delete rows. The
 * constructor sets the table, key, view and columns, then puts the boxes in the filter bar and
 * ticks them from the caller's "FILTR". A click on a box starts RefreshList, and the
 * FillAddConditions override supplies the condition that TypeCondition builds from the ticks. The
 * three command handlers check CanModify before they open the editor or ask about the delete.
 * TfmKntMain derives from this class and reuses the boxes, the condition and the handlers.
 */
#include "contractors/ufmKntLst.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

#include "contractors/uLogKontrahenci.h"
#include "contractors/ufrKntEdc.h"
#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "framework/uInterface.h"

namespace contractors {

TfmKntLst::TfmKntLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmKntLst"));
    TableName = QStringLiteral("KONTRAHENCI");
    KeyField = QStringLiteral("id_knt");
    RightsLetter = QStringLiteral("T");
    SetView(QStringLiteral("qKontrahenci"), QStringLiteral("id_knt"));
    const std::pair<const char*, const char*> columns[] = {
        {"kod_knt", "Kod Kontrahenta"},
        {"nazwa_knt", "Nazwa"},
        {"typ_knt_text", "Typ"},
        {"telefon_knt", "Telefon"},
        {"adres_knt", "Adres"},
        {"KOSZT_NAPRAW", "Koszt Napraw"},
        {"LICZBA_NAPRAW", "Liczba napraw"},
        {"KOSZT_PRZEGLADOW", "Koszt Przeglądów"},
        {"LICZBA_PRZEGLADOW", "Liczba Przeglądów"},
        {"nip_knt", "NIP"},
        {"email_knt", "E-mail"},
        {"regon_knt", "Regon"},
        {"fax_knt", "Fax"},
        {"osoba_knt", "Osoba kontaktowa"},
        {"opis_knt", "Opis"}};
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetSortField(QStringLiteral("nazwa_knt"));
    ShowColumnChoice();

    // The type boxes in the filter bar, before its closing stretch.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> boxes[] = {
        {&ckProd, {"ckProd", "Producenci"}},      {&ckSer, {"ckSer", "Serwisanci"}},
        {&ckSprzed, {"ckSprzed", "Sprzedawcy"}},  {&ckUdt, {"ckUdt", "Inspektorzy UDT"}},
        {&ckDys, {"ckDys", "Dystrybutorzy"}},     {&ckUb, {"ckUb", "Ubezpieczyciele"}},
        {&ckFrl, {"ckFrl", "Firma leasingująca"}}};
    laFilter->setText(QStringLiteral("Typ:"));
    for (const auto& [box, names] : boxes) {
        *box = new QCheckBox(QString::fromUtf8(names.second), paFilters);
        (*box)->setObjectName(QLatin1String(names.first));
        // Inserting at count() - 1 puts the box just before the closing stretch, which moves one
        // place on. The next box therefore lands after this one, and the bar keeps the order of
        // the array.
        paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, *box);
        // The clicked signal comes from the user's click, not from setChecked, so the ticks set
        // from "FILTR" below start no refresh while the list is still being built.
        core::Connect(*box, &QAbstractButton::clicked, this, [this] { ckProdClick(); });
    }
    paFilters->show();

    // The caller's letters tick their boxes; a letter counts wherever it stands.
    const QString filter = core::PeekMapValue(params, QStringLiteral("FILTR"));
    const std::pair<QChar, QCheckBox*> letters[] = {
        {QLatin1Char('P'), ckProd}, {QLatin1Char('S'), ckSer}, {QLatin1Char('D'), ckSprzed},
        {QLatin1Char('U'), ckUdt},  {QLatin1Char('Y'), ckDys}, {QLatin1Char('B'), ckUb}};
    // "PS" ticks ckProd and ckSer and leaves the other four boxes clear. The comparison minds
    // letter case, so "p" ticks nothing. An empty filter leaves the list unnarrowed.
    for (const auto& [letter, box] : letters)
        box->setChecked(filter.contains(letter));

    ReplaceCommand(ListCommand::Add, &TfmKntLst::sbDodajClick);
    ReplaceCommand(ListCommand::Edit, &TfmKntLst::sbEdytujClick);
    ReplaceCommand(ListCommand::Delete, &TfmKntLst::sbUsunClick);
}

// With ckSprzed and ckSer ticked the result is "(TYP_DOS_KNT = True OR TYP_SER_KNT = True)".
QString TfmKntLst::TypeCondition() const {
    // Alphabetical order of the flag columns.
    const std::pair<const char*, const QCheckBox*> flags[] = {
        {"TYP_DOS_KNT", ckSprzed}, {"TYP_DYS_KNT", ckDys}, {"TYP_FRL_KNT", ckFrl},
        {"TYP_PRO_KNT", ckProd},   {"TYP_SER_KNT", ckSer}, {"TYP_UB_KNT", ckUb},
        {"TYP_UDT_KNT", ckUdt}};
    QStringList terms;
    for (const auto& [column, box] : flags) {
        if (box->isChecked())
            terms << QLatin1String(column) + QStringLiteral(" = True");
    }
    if (terms.isEmpty())
        return QString();
    // The parentheses hold the OR terms together beside other conditions such as "id_knt > 1" in
    // TfmKntMain. AND binds tighter than OR in SQL, so without them a contractor could pass on one
    // type term alone.
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void TfmKntLst::FillAddConditions(int, QStringList& addConditions) {
    const QString condition = TypeCondition();
    if (!condition.isEmpty())
        addConditions << condition;
}

void TfmKntLst::ckProdClick() {
    RefreshList(0);
}

int TfmKntLst::AddItem() {
    core::TStringMap params;
    // The id "0" opens the editor for a new contractor; EditItem passes the id of an existing row
    // instead.
    return Interface::EdcSimple<TfrKntEdc>(QStringLiteral("0"), &params, this);
}

int TfmKntLst::EditItem(int id) {
    return Interface::EdcSimple<TfrKntEdc>(QString::number(id), nullptr, this);
}

void TfmKntLst::sbDodajClick() {
    if (!CanModify())
        return;
    const int id = AddItem();
    // A positive result is the id of the saved contractor, and the refresh goes to it. With any
    // other result the list is not read again.
    if (id > 0)
        RefreshList(id);
}

void TfmKntLst::sbEdytujClick() {
    if (!CanModify())
        return;
    const int id = CurrentId();
    if (id <= 0)
        return;
    const int result = EditItem(id);
    if (result > 0)
        RefreshList(result);
}

// Only the current row is deleted, also when several are selected. The list is refreshed
// whatever came of it.
void TfmKntLst::sbUsunClick() {
    if (!CanModify())
        return;
    const int id = CurrentId();
    if (id <= 0)
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybranego kontrahenta?")) !=
        core::AlertYes)
        return;
    // The row is looked up again after the question, since it may have gone while the question
    // stood open. The result of DeleteContractor is not needed: it shows its own message on a
    // failure and refuses the reserved lowest row, which this list can show, without a word.
    if (RowStillOnFile(id))
        DeleteContractor(QString::number(id));
    RefreshList(0);
}

}  // namespace contractors
