/*
 * Edits one part through the steps of the base editor. The constructor builds the form, Prepare
 * names the table and SetControls ties columns to controls and defaults. AfterLoad and BeforeSave
 * carry the unit between the values and its box by hand, because that box is not registered. Type,
 * producer and supplier are each kept twice, as a key in Values and as a name in a read-only edit,
 * and the choosers change both together. Validate can stop a save, and AfterSave refreshes the
 * stock data for the written part.
 */
#include "warehouse/ufrCzeEdc.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <utility>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/OpenDocument.h"
#include "core/uLogAppCtl.h"
#include "framework/SlownikiLst.h"
#include "framework/uInterface.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

namespace {

// Producer and supplier are both rows of this table, so the three names serve the registration of
// both fields and chooseContractor.
const QString kContractors = QStringLiteral("KONTRAHENCI");
const QString kContractorName = QStringLiteral("NAZWA_KNT");
const QString kContractorKey = QStringLiteral("ID_KNT");

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The button has an icon and no text, so the hint is all that tells the user what it picks.
platform::ui::TFlatButton* pickButton(const char* name, const QString& hint, const QString& icon,
                                      QWidget* parent) {
    auto* button = new platform::ui::TFlatButton(QString(), platform::ui::Icon(icon), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(26, 26);
    return button;
}

// The decimal text of a number typed with either separator; "0" for anything else.
QString numberText(const QString& text) {
    double value = 0;
    // Text that does not parse, such as "abc", must not reach a quantity column, so it becomes
    // "0".
    if (!platform::db::parseNumber(text, value, true))
        return QStringLiteral("0");
    return platform::db::formatNumber(value);
}

}  // namespace

TfrCzeEdc::TfrCzeEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrCzeEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->setVerticalSpacing(4);
    // The lambda line and the rows placed by hand share this counter. Whoever fills a row must
    // advance it, or the next row lands in the same cells.
    int row = 0;
    // Takes the address of the member so that one call creates the edit, stores it and returns it
    // for use as an argument of line.
    auto edit = [&](TXEdit** field, const char* name, int length) {
        *field = new TXEdit(paClient);
        (*field)->setObjectName(QLatin1String(name));
        (*field)->SetLengthLimit(length);
        (*field)->setMinimumWidth(340);
        return *field;
    };
    // Puts a caption in column 0 and the field in column 1, then moves to the next row. The second
    // button is looked at only when there is a first one.
    auto line = [&](const QString& label, QWidget* field, QWidget* button = nullptr,
                    QWidget* second = nullptr) {
        grid->addWidget(caption(label, paClient), row, 0);
        if (button) {
            // The box has no parent here; addLayout below hands it to the grid, which then owns
            // it. The stretch of 1 gives the spare width to the field, as the buttons have a fixed
            // size.
            auto* box = new QHBoxLayout;
            box->addWidget(field, 1);
            box->addWidget(button);
            if (second)
                box->addWidget(second);
            grid->addLayout(box, row, 1);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
    };
    // The edit shows the name that belongs to a stored key. It is read-only because typed text
    // would change the name and leave the key as it was.
    auto lookup = [&](TXEdit** field, const char* name) {
        edit(field, name, 255);
        (*field)->setReadOnly(true);
        return *field;
    };
    auto number = [&](TXEdit** field, const char* name) {
        // This call sets a minimum width of 340, so the narrower limits have to follow it;
        // otherwise the minimum would exceed the maximum of 120.
        edit(field, name, 6);
        (*field)->SetNumbersOnly(true);
        (*field)->SetFillIfEmpty(true);
        (*field)->SetFillWith(QStringLiteral("0"));
        (*field)->setMinimumWidth(100);
        (*field)->setMaximumWidth(120);
        return *field;
    };

    line(QStringLiteral("Nazwa:"), edit(&edNazwa, "edNazwa", 255));
    line(QStringLiteral("Kod części:"), edit(&edKod, "edKod", 32));
    line(QStringLiteral("Kod kreskowy:"), edit(&edKodKres, "edKodKres", 20));
    LMDDockButton1 = pickButton("LMDDockButton1", QStringLiteral("Wybierz typ części"),
                                QStringLiteral("edit-find"), paClient);
    line(QStringLiteral("Typ części: "), lookup(&edCzt, "edCzt"), LMDDockButton1);
    line(QStringLiteral("Minimalny stan magazynowy:"), number(&edStanMinCze, "edStanMinCze"));
    xcbJednostka = new TXComboBox(paClient);
    xcbJednostka->setObjectName(QStringLiteral("xcbJednostka"));
    // Must come before lineEdit() is used below, since a combo box has a line edit only while it
    // is editable. It also lets the user type a unit that is not on the list.
    xcbJednostka->setEditable(true);
    xcbJednostka->addItems({"szt", "g", "kg", "gg", "t", "mb", "dm", "m2", "m3", "ml", "L", "ark",
                            "kpl", "op", "rol", "ryza"});
    xcbJednostka->lineEdit()->setMaxLength(50);
    // A new part without a preset unit starts with the first item, "szt".
    xcbJednostka->setCurrentIndex(0);
    xcbJednostka->setMaximumWidth(120);
    line(QStringLiteral("Jednostka:"), xcbJednostka);
    line(QStringLiteral("Numer katalogowy:"), edit(&edNrKat, "edNrKat", 50));
    sbProducent = pickButton("sbProducent", QStringLiteral("Wybierz producenta"),
                             QStringLiteral("edit-find"), paClient);
    line(QStringLiteral("Producent:"), lookup(&edProd, "edProd"), sbProducent);
    sbMie = pickButton("sbMie", QStringLiteral("Wybierz plik"), QStringLiteral("folder-open"),
                       paClient);
    LMDDockButton2 = pickButton("LMDDockButton2", QStringLiteral("Otwórz plik"),
                                QStringLiteral("document-open"), paClient);
    // Unlike the lookups, this edit accepts typing, so the path may name a file that does not
    // exist; Validate asks about that.
    line(QStringLiteral("Rysunek:"), edit(&edLink, "edLink", 255), sbMie, LMDDockButton2);
    sbDost = pickButton("sbDost", QStringLiteral("Wybierz kontrahenta"),
                        QStringLiteral("edit-find"), paClient);
    line(QStringLiteral("Dostawca: "), lookup(&edDost, "edDost"), sbDost);
    // Each tuple holds the addresses of two members, so the loop can fill them. The captions are
    // empty here and get their text in SetControls.
    for (auto [label, field, name, editName] :
         {std::tuple{&dod_cze1, &eddod_cze1, "dod_cze1", "eddod_cze1"},
          std::tuple{&dod_cze2, &eddod_cze2, "dod_cze2", "eddod_cze2"}}) {
        *label = caption(QString(), paClient);
        (*label)->setObjectName(QLatin1String(name));
        // Placed without line, which would create a caption of its own, while these labels have to
        // be kept in members. The counter is therefore advanced here.
        grid->addWidget(*label, row, 0);
        grid->addWidget(edit(field, editName, 255), row, 1);
        ++row;
    }
    line(QStringLiteral("Zamawiać po:"), number(&edZamPo, "edZamPo"));
    // The memo is much taller than a line, so its caption is aligned to the top instead of the
    // middle.
    grid->addWidget(caption(QStringLiteral("Opis:"), paClient), row, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meOpis->setMinimumHeight(80);
    core::InstallKeyFilter(meOpis);
    grid->addWidget(meOpis, row, 1);
    // Extra height of the form goes to the memo's row, and the single-line rows stay close
    // together.
    grid->setRowStretch(row, 1);

    // Links the edit to a key column: the key in ID_CZT_CZE is looked up as ID_CZT in CZESCI_TYPY,
    // and NAZWA_CZT is the name to show. LMDDockButton1Click repeats these names, so a change here
    // is needed there too.
    RegisterControlConnection(edCzt, QStringLiteral("ID_CZT_CZE"), QStringLiteral("CZESCI_TYPY"),
                              QStringLiteral("NAZWA_CZT"), QStringLiteral("ID_CZT"), true);
    RegisterControlConnection(edProd, QStringLiteral("FK_KNT"), kContractors, kContractorName,
                              kContractorKey, true);
    RegisterControlConnection(edDost, QStringLiteral("ID_DOSKNT_CZE"), kContractors,
                              kContractorName, kContractorKey, true);
    core::Connect(LMDDockButton1, &QAbstractButton::clicked, this, &TfrCzeEdc::LMDDockButton1Click);
    core::Connect(sbProducent, &QAbstractButton::clicked, this, &TfrCzeEdc::sbProducentClick);
    core::Connect(sbDost, &QAbstractButton::clicked, this, &TfrCzeEdc::sbDostClick);
    core::Connect(sbMie, &QAbstractButton::clicked, this, &TfrCzeEdc::sbMieClick);
    core::Connect(LMDDockButton2, &QAbstractButton::clicked, this, &TfrCzeEdc::LMDDockButton2Click);
}

int TfrCzeEdc::Prepare() {
    TableName = QStringLiteral("CZESCI");
    KeyField = QStringLiteral("ID_CZE");
    TitleNew = QStringLiteral("NOWA CZĘŚĆ");
    TitleEdit = QStringLiteral("EDYCJA CZĘŚCI");
    return 1;
}

int TfrCzeEdc::SetControls() {
    // The registered default of the three lookup keys, used for a new part on which no type,
    // producer or supplier is picked.
    const QString one = QStringLiteral("1");
    RegisterControl(QStringLiteral("NAZWA_CZE"), QString(), core::TD_TEKST, edNazwa);
    // Only a new part, whose Id is "0", is offered a code. For a stored part the default is empty
    // and no next code is looked up.
    RegisterControl(QStringLiteral("KOD_CZE"),
                    Id == QLatin1String("0") ? GetNextPartCode() : QString(), core::TD_TEKST,
                    edKod);
    RegisterControl(QStringLiteral("KOD_KRESKOWY"), QString(), core::TD_TEKST, edKodKres);
    // The key columns are registered without a control, because their edits show names. The
    // choosers write the key to Values, and it is saved from there.
    RegisterControl(QStringLiteral("ID_CZT_CZE"), one, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("STAN_MIN_CZE"), QStringLiteral("0"), core::TD_ILOSC,
                    edStanMinCze);
    // The unit box is written and read by AfterLoad and BeforeSave (a unit that is none
    // of its items keeps its text).
    RegisterControl(QStringLiteral("JEDNOSTKA_CZE"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("NR_KAT_CZE"), QString(), core::TD_TEKST, edNrKat);
    RegisterControl(QStringLiteral("FK_KNT"), one, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("LINK_CZE"), QString(), core::TD_TEKST, edLink);
    RegisterControl(QStringLiteral("ID_DOSKNT_CZE"), one, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DOD_CZE1"), QString(), core::TD_TEKST, eddod_cze1);
    RegisterControl(QStringLiteral("DOD_CZE2"), QString(), core::TD_TEKST, eddod_cze2);
    RegisterControl(QStringLiteral("OPIS_CZE"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("ZAMAWIAC_PO"), QStringLiteral("0"), core::TD_ILOSC, edZamPo);
    core::SetExtraFieldCaption(dod_cze1);
    core::SetExtraFieldCaption(dod_cze2);
    return 1;
}

int TfrCzeEdc::AfterLoad(core::TStringMap& values) {
    // A stored "kg" selects its item. A stored unit that is no item, say "para", is put in as edit
    // text instead, so that saving does not replace it with "szt". An empty unit on a stored part
    // is also passed to the box, which otherwise still shows "szt".
    const QString unit = core::PeekMapValue(&values, QStringLiteral("JEDNOSTKA_CZE"));
    // A new part without a preset keeps the box's first unit.
    if ((HasRecord || !unit.isEmpty()) && core::SelectComboText(xcbJednostka, unit, QString()) == 0)
        xcbJednostka->setEditText(unit);
    return 1;
}

// The checks run from cheap to costly and the first failure ends them: required fields, then the
// two that read the database, and last the question to the user, who is asked only about data that
// is otherwise fit to save.
bool TfrCzeEdc::Validate() {
    if (FieldEmpty(QStringLiteral("NAZWA_CZE"))) {
        ShowFieldError(QStringLiteral("Brak nazwy części!"), edNazwa);
        return false;
    }
    if (FieldEmpty(QStringLiteral("KOD_CZE"))) {
        ShowFieldError(QStringLiteral("Brak kodu części!"), edKod);
        return false;
    }
    if (const int unique = IsFieldUnique(QStringLiteral("KOD_CZE")); unique != 1) {
        // A check that could not read told why; only a row found is a taken value.
        if (unique == 0)
            ShowFieldError(QStringLiteral("Część o takim kodzie już istnieje!"), edKod);
        return false;
    }
    // A blank bar code counts as unique without a query, since many parts may have none. A given
    // one follows the same rule as the part code: 1 is free, 0 is taken, and other results stop
    // the save without a second message.
    if (const int unique = FieldEmpty(QStringLiteral("KOD_KRESKOWY"))
                               ? 1
                               : IsFieldUnique(QStringLiteral("KOD_KRESKOWY"));
        unique != 1) {
        if (unique == 0)
            ShowFieldError(QStringLiteral("Część o takim kodzie kreskowym już istnieje!"),
                           edKodKres);
        return false;
    }
    // A wrong path is only a warning. An empty path raises no question; for a missing file, any
    // answer but yes keeps the editor open.
    const QString link = FieldValue(QStringLiteral("LINK_CZE")).trimmed();
    if (!link.isEmpty() && !QFileInfo::exists(link) &&
        core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Ścieżka do rysunku jest niepoprawna. Czy mimo to zapisać "
                                       "zmiany?")) != core::AlertYes)
        return false;
    return true;
}

int TfrCzeEdc::BeforeSave(core::TStringMap& values) {
    // The column has no registered control, so the typed or chosen unit gets into the saved values
    // only through this line.
    values[QStringLiteral("JEDNOSTKA_CZE")] = xcbJednostka->currentText();
    // A blank bar code is left out of the statement: a new part gets none and a stored
    // one stays.
    if (core::PeekMapValue(&values, QStringLiteral("KOD_KRESKOWY")).trimmed().isEmpty())
        values.erase(QStringLiteral("KOD_KRESKOWY"));
    // A quantity read and not changed is saved as read.
    for (const auto& [field, box] : {std::pair{QStringLiteral("STAN_MIN_CZE"), edStanMinCze},
                                     std::pair{QStringLiteral("ZAMAWIAC_PO"), edZamPo}}) {
        // A changed box is normalised: "12,5" is saved as the decimal text of 12.5. An untouched
        // one is skipped, so opening and saving a part cannot alter its quantity through
        // reformatting.
        if (!box->ShowsStoredValue())
            values[field] = numberText(core::PeekMapValue(&values, field));
    }
    return 1;
}

int TfrCzeEdc::AfterSave() {
    // Turns the helper's true or false into the step results of the editor, where -1 means
    // failure.
    return UpdatePartStockInfo(Id) ? 1 : -1;
}

void TfrCzeEdc::LMDDockButton1Click() {
    core::TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz typ części")}};
    // When a row is chosen, its key goes to ID_CZT_CZE in Values and its name to edCzt, so both
    // halves of the lookup change together.
    Interface::EdcChooseSimple<TfmCztLst>(
        this, &params, edCzt, &Values, QStringLiteral("ID_CZT_CZE"), QStringLiteral("CZESCI_TYPY"),
        QStringLiteral("NAZWA_CZT"), QStringLiteral("ID_CZT"));
}

// The contractors list with the producers ticked, under the caller's title (the
// framework's PickContractor would set its own).
void TfrCzeEdc::chooseContractor(const QString& field, TXEdit* edit, const QString& title) {
    // The map works in both directions: it takes the filter, the title and the current key to the
    // list, and brings the chosen row back for ApplyChosenKey.
    core::TStringMap params{{QStringLiteral("FILTR"), QStringLiteral("P")},
                            {QStringLiteral("_@TITLE#"), title},
                            {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, field)}};
    // A result other than 1 means that nothing was chosen, and the old key and name both stay.
    if (core::CallModuleService(core::ModuleServices().contractors.ContractorList, 0, &params,
                                static_cast<QWidget*>(this)) != 1)
        return;
    Interface::ApplyChosenKey(params, edit, &Values, field, kContractors, kContractorName,
                              kContractorKey);
}

void TfrCzeEdc::sbProducentClick() {
    chooseContractor(QStringLiteral("FK_KNT"), edProd, QStringLiteral("Wybierz producenta"));
}

void TfrCzeEdc::sbDostClick() {
    // The supplier is picked from the same list with the same filter as the producer; only the
    // field, the edit and the title differ.
    chooseContractor(QStringLiteral("ID_DOSKNT_CZE"), edDost, QStringLiteral("Wybierz dostawcę"));
}

void TfrCzeEdc::sbMieClick() {
    QFileDialog dialog(this, QStringLiteral("Wybór dokumentu dla części"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted)
        return;
    // value(0) gives an empty string when the selection is empty, where indexing would read past
    // the end. The edit then keeps its path.
    const QString file = dialog.selectedFiles().value(0);
    if (!file.isEmpty())
        edLink->setText(file);
}

void TfrCzeEdc::LMDDockButton2Click() {
    // The path comes from the edit and not from the stored record, so a file just picked can be
    // opened before saving.
    const QString path = edLink->text().trimmed();
    // isFile is stricter than a test for existence: a folder is reported as not found too.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można odnaleźć pliku!"));
        return;
    }
    if (!core::ConfirmOpenProgram(path))
        return;
    // Qt does not support exceptions that leave a slot, so a failed opening is caught here and
    // shown with its reason.
    try {
        core::ShellOpen(path);
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę otworzyć wskazanego dokumentu!"),
                        QString::fromUtf8(e.what()));
    }
}

}  // namespace warehouse
