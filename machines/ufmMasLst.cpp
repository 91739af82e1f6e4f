/*
 * Builds a read-only picker list of machines on top of the framework list, and narrows it by four
 * kind boxes. The constructor configures the view, columns and standing conditions first, then
 * creates the boxes and sets them from the parameter map. After that a click on a box goes through
 * ckMasClick to RefreshList, and FillAddConditions turns the ticked boxes into one SQL condition.
 * The boxes themselves hold the filter state, so a hidden box counts just as a visible one does.
 */
#include "machines/ufmMasLst.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/WorkList.h"
#include "platform/ui/FlatButton.h"

TfmMasLst::TfmMasLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmMasLst"));
    TableName = QStringLiteral("MASZYNY");
    KeyField = QStringLiteral("id_mas");
    SetView(QStringLiteral("qMasMaszyny"), QStringLiteral("id_mas"));
    const std::pair<const char*, const char*> columns[] = {
        {"kod_mas", "Kod"},
        {"nazwa_mas", "Nazwa"},
        {"nazwa_tma", "Typ "},
        {"nazwa_gru", "Grupa"},
        {"rodzaj_mas_text", "Rodzaj"},
        {"nr_inwentarzowy_mas", "Nr inwentarzowy"},
        {"nr_fabryczny_mas", "Nr fabryczny"},
        {"data_odbioru_mas", "Data odbioru"},
        {"rok_produkcji_mas", "Rok produkcji"},
        {"data_zakupu_mas", "Data zakupu"},
        {"kod_knt", "Wytwórca"},
        {"pra_odp_text", "Pracownik odpowiedzialny"},
        {"opis_mas", "Opis"},
    };
    // Titles go through fromUtf8 because some hold Polish letters, such as "Wytwórca"; the field
    // names are plain ASCII.
    for (const auto& [field, title] : columns)
        AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 100);
    SetSortField(QStringLiteral("id_mas"));
    // Withdrawn machines are never listed; "Pokaż Wszystko" keeps the condition.
    rdMain->UserConditions() << QStringLiteral("wycofana = false");
    // The user's restriction applies to administrators too, and also when no kind box is
    // ticked, so that a restricted user never sees other machines.
    RestrictToUserMachines(rdMain, QStringLiteral("Lista maszyn"), QStringLiteral("id_mas"));
    for (QWidget* w :
         {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
          static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbUsun),
          static_cast<QWidget*>(sbDrukujMaszyny), static_cast<QWidget*>(sbDrukujMaszynaRep),
          static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny)})
        w->hide();
    // Hiding a button removes just the button; the empty handlers make the commands themselves do
    // nothing.
    ReplaceCommand(ListCommand::Add, [] {});
    ReplaceCommand(ListCommand::Edit, [] {});
    ReplaceCommand(ListCommand::Delete, [] {});

    // Each box is a child of paFilters, which owns and deletes it. The connection is to clicked,
    // which Qt emits for a user's click but not for setChecked, so the ticking below starts no
    // refresh.
    auto box = [this](const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, paFilters);
        check->setObjectName(QLatin1String(name));
        paFiltersLayout->addWidget(check);
        core::Connect(check, &QCheckBox::clicked, this, &TfmMasLst::ckMasClick);
        return check;
    };
    ckMas = box("ckMas", QStringLiteral("Maszyny"));
    ckOsp = box("ckOsp", QStringLiteral("Osprzęt"));
    ckLpr = box("ckLpr", QStringLiteral("Linie produkcyjne"));
    ckNarz = box("ckNarz", QStringLiteral("Narzędzia"));
    paFiltersLayout->addStretch(1);
    paFilters->show();

    // With a null map this block is skipped: the boxes stay visible and unticked. The letters are
    // case-sensitive and their order is free: "NM" ticks ckMas and ckNarz.
    if (params) {
        const QString kinds = core::PeekMapValue(params, QStringLiteral("FILTR"));
        if (kinds.isEmpty()) {
            for (QCheckBox* check : {ckMas, ckOsp, ckLpr, ckNarz})
                check->setChecked(true);
        } else {
            paFilters->hide();
            ckMas->setChecked(kinds.contains(QLatin1Char('M')));
            ckOsp->setChecked(kinds.contains(QLatin1Char('O')));
            ckLpr->setChecked(kinds.contains(QLatin1Char('L')));
            ckNarz->setChecked(kinds.contains(QLatin1Char('N')));
        }
    }
    // Set last, so that a call of ckMasClick during construction would not refresh a half-built
    // list.
    m_refreshOnTick = true;
}

// Reads the boxes afresh at each call. With ckMas and ckNarz ticked, the map holds JEST_ROD_MAS
// and JEST_ROD_NARZ, and a row of either kind passes.
void TfmMasLst::FillAddConditions(int, QStringList& addConditions) {
    core::TStringMap kinds;
    if (ckMas->isChecked())
        kinds[QStringLiteral("JEST_ROD_MAS")] = QStringLiteral("1");
    if (ckOsp->isChecked())
        kinds[QStringLiteral("JEST_ROD_OSP")] = QStringLiteral("1");
    if (ckLpr->isChecked())
        kinds[QStringLiteral("JEST_ROD_LPR")] = QStringLiteral("1");
    if (ckNarz->isChecked())
        kinds[QStringLiteral("JEST_ROD_NARZ")] = QStringLiteral("1");
    const QString condition = core::MapToCondition(kinds, QStringLiteral("OR"));
    // The brackets keep the OR group together beside other conditions, since AND binds tighter
    // than OR in SQL. An empty condition is left out, as empty brackets would be invalid SQL.
    if (!condition.isEmpty())
        addConditions << QStringLiteral(" ( ") + condition + QStringLiteral(" ) ");
}

void TfmMasLst::ckMasClick() {
    if (m_refreshOnTick)
        RefreshList(0);
}
