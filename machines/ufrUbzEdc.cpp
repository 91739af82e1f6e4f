/*
 * Edits one insurance policy on top of the TxfrEdc editor. Prepare names the table, its key and
 * the titles, SetControls ties columns to controls, and AfterLoad turns the stored machine and
 * insurer ids into readable text. Those two ids have no control of their own: the pick buttons
 * write them straight into Values, while the disabled edits only display a code or a name.
 * Validate checks both ids and the sum insured.
 */
#include "machines/ufrUbzEdc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "machines/MachineForms.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TfrUbzEdc::TfrUbzEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrUbzEdc"));
    auto* layout = new QVBoxLayout(paClient);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Builds one row of caption, display field and pick button, and hands the two widgets back
    // through the reference parameters so that the members are set here.
    const auto lookup = [&](int row, const QString& label, TXEdit*& edit, const char* editName,
                            platform::ui::TFlatButton*& button, const char* buttonName) {
        grid->addWidget(caption(label, paClient), row, 0);
        edit = new TXEdit(paClient);
        edit->setObjectName(QLatin1String(editName));
        // Disabled because the text only mirrors an id kept in Values; text typed here would not
        // be saved.
        edit->setEnabled(false);
        edit->setMinimumWidth(280);
        grid->addWidget(edit, row, 1);
        button = machines::toolButton(paClient, QLatin1String(buttonName),
                                      QStringLiteral("Wybierz"), QStyle::SP_DirOpenIcon);
        grid->addWidget(button, row, 2);
    };
    lookup(0, QStringLiteral("Przedmiot ubezpieczenia "), edMas, "edMas", sbMas, "sbMas");
    lookup(1, QStringLiteral("Ubezpieczyciel "), edKnt, "edKnt", sbWyd, "sbWyd");
    grid->addWidget(caption(QStringLiteral("Numer polisy "), paClient), 2, 0);
    edPol = new TXEdit(paClient);
    edPol->setObjectName(QStringLiteral("edPol"));
    edPol->SetLengthLimit(100);
    grid->addWidget(edPol, 2, 1);
    const auto date = [&](int row, const QString& label, TXDateTimePicker*& picker,
                          const char* name) {
        grid->addWidget(caption(label, paClient), row, 0);
        picker = new TXDateTimePicker(paClient);
        picker->setObjectName(QLatin1String(name));
        // Without a check box neither date can be switched off, so both ends of the period start
        // as today and are changed from there.
        picker->setShowCheckBox(false);
        picker->setDate(platform::clock::Today());
        grid->addWidget(picker, row, 1, Qt::AlignLeft);
    };
    date(3, QStringLiteral("Od "), dtpDataOd, "dtpDataOd");
    date(4, QStringLiteral("Do "), dtpDataDo, "dtpDataDo");
    grid->addWidget(caption(QStringLiteral("Wartość "), paClient), 5, 0);
    edNetto = new TXEdit(paClient);
    edNetto->setObjectName(QStringLiteral("edNetto"));
    edNetto->SetNumbersOnly(true);
    edNetto->SetDigits(2);
    edNetto->SetLengthLimit(12);
    // The same starting value that SetControls registers for KWOTA_UBZ. Validate refuses 0, so a
    // sum has to be entered before the policy can be saved.
    edNetto->setText(QStringLiteral("0"));
    grid->addWidget(edNetto, 5, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("  Uwagi: "), paClient));
    meUwagi = new QPlainTextEdit(paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(70);
    core::Connect(meUwagi, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 255 characters.
        const QString text = meUwagi->toPlainText();
        if (text.size() > 255) {
            // This call triggers textChanged once more; the second pass sees 255 characters and
            // leaves the text alone, so the recursion ends there.
            meUwagi->setPlainText(text.left(255));
            meUwagi->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(meUwagi);
    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrUbzEdc::sbMasClick);
    core::Connect(sbWyd, &QAbstractButton::clicked, this, &TfrUbzEdc::sbWydClick);
}

int TfrUbzEdc::Prepare() {
    TableName = QStringLiteral("UBEZPIECZENIA");
    KeyField = QStringLiteral("ID_UBZ");
    TitleNew = QStringLiteral("NOWE UBEZPIECZENIE");
    TitleEdit = QStringLiteral("EDYCJA UBEZPIECZENIA");
    return 1;
}

int TfrUbzEdc::SetControls() {
    // With no control given, these two ids live only in Values, where sbWydClick and sbMasClick
    // put them. A change to either column name must be repeated in Validate, AfterLoad and the
    // click handlers.
    RegisterControl(QStringLiteral("ID_KNT_UBZ"), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("ID_MAS_UBZ"), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("KWOTA_UBZ"), QStringLiteral("0"), core::TD_KWOTA, edNetto);
    RegisterControl(QStringLiteral("DATA_OD_UBZ"), QString(), core::TD_DATA, dtpDataOd);
    RegisterControl(QStringLiteral("DATA_DO_UBZ"), QString(), core::TD_DATA, dtpDataDo);
    RegisterControl(QStringLiteral("UWAGI_UBZ"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("NUMER_POLISY_UBZ"), QString(), core::TD_TEKST, edPol);
    return 1;
}

// The checks run in the order machine, sum, insurer and stop at the first failure, so one message
// appears at a time, with the control that can cure it.
bool TfrUbzEdc::Validate() {
    if (!FieldGreaterThan(QStringLiteral("ID_MAS_UBZ"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać przedmiot ubezpieczenia!"), sbMas);
        return false;
    }
    bool number = false;
    const double amount = FieldValue(QStringLiteral("KWOTA_UBZ"))
                              .trimmed()
                              .replace(QLatin1Char(','), QLatin1Char('.'))
                              .toDouble(&number);
    if (!number || amount <= 0) {
        ShowFieldError(QStringLiteral("Proszę określić kwotę ubezpieczenia!"), edNetto);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ID_KNT_UBZ"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać ubezpieczyciela!"), sbWyd);
        return false;
    }
    return true;
}

int TfrUbzEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

// Only the ids are stored with the policy, so the texts are looked up here: the machine by its
// code, the insurer by its name. A blank id skips the lookup and leaves the field as it is.
int TfrUbzEdc::AfterLoad(core::TStringMap& values) {
    const QString machine = core::PeekMapValue(&values, QStringLiteral("ID_MAS_UBZ"));
    if (!machine.trimmed().isEmpty())
        edMas->setText(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                         machine, QStringLiteral("KOD_MAS")));
    const QString insurer = core::PeekMapValue(&values, QStringLiteral("ID_KNT_UBZ"));
    if (!insurer.trimmed().isEmpty())
        edKnt->setText(core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                                         insurer, QStringLiteral("NAZWA_KNT")));
    return 1;
}

void TfrUbzEdc::sbMasClick() {
    core::TStringMap map;
    // Leaving without a choice keeps the earlier machine. The text and the id are replaced
    // together below, so the field always names the machine that will be saved.
    if (PickMachine(&map, this) < 1)
        return;
    edMas->setText(core::PeekMapValue(&map, QStringLiteral("KOD_MAS")));
    Values[QStringLiteral("ID_MAS_UBZ")] = core::PeekMapValue(&map, QStringLiteral("ID_MAS"));
}

void TfrUbzEdc::sbWydClick() {
    core::TStringMap map;
    // The same map carries the filter into the picker and brings the chosen contractor back.
    map[QStringLiteral("FILTR")] = QStringLiteral("B");
    if (PickContractor(&map, this) != 1)
        return;
    edKnt->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")));
    // This is the value that gets saved and that Validate checks; the name set above is for
    // display only.
    Values[QStringLiteral("ID_KNT_UBZ")] = core::PeekMapValue(&map, QStringLiteral("ID_KNT"));
}
