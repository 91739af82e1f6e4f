/*
 * Edits one event type, its name and its calendar colour. The name is bound to its control, but
 * the colour is handled by hand: AfterLoad selects it in the list and remembers what is shown, and
 * BeforeSave writes it back only for a new type or after a change. SelectColor and SelectedColor
 * are the way to and from the list, whose items carry the numeric value as their data.
 */
#include "calendar/ufrTpzEdc.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>

#include "calendar/PowiadomieniaGui.h"
#include "calendar/ufmKalendarzView.h"
#include "core/uLogApp.h"

namespace calendar {

namespace {

// The colours offered, as Windows colour values with their names.
struct NamedColor {
    int Value;
    const char* Name;
};
// Windows colour values keep red in the lowest byte, the reverse of the usual RGB notation:
// 0x0000FF is "Czerwony" and 0xFF0000 is "Niebieski".
const NamedColor kColors[] = {
    {0x000000, "Czarny"},    {0x000080, "Bordowy"},      {0x008000, "Zielony"},
    {0x008080, "Oliwkowy"},  {0x800000, "Granatowy"},    {0x800080, "Fioletowy"},
    {0x808000, "Morski"},    {0x808080, "Szary"},        {0xC0C0C0, "Srebrny"},
    {0x0000FF, "Czerwony"},  {0x00FF00, "Limonkowy"},    {0x00FFFF, "Żółty"},
    {0xFF0000, "Niebieski"}, {0xFF00FF, "Różowy"},       {0xFFFF00, "Błękitny"},
    {0xFFFFFF, "Biały"},     {0x0080FF, "Pomarańczowy"},
};

QIcon swatch(int value) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorFromWindows(value));
    return QIcon(pixmap);
}

// Accepts several spellings of a true value, whatever the case and surrounding spaces. Other text,
// also an empty one, reads as false.
bool readsTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("true") ||
           t == QLatin1String("tak");
}

}  // namespace

TfrTpzEdc::TfrTpzEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrTpzEdc"));
    editNazwa = new QLineEdit(paClient);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->setMaxLength(50);
    InstallKeyFilter(editNazwa);
    colEd = new QComboBox(paClient);
    colEd->setObjectName(QStringLiteral("colEd"));
    for (const NamedColor& color : kColors)
        colEd->addItem(swatch(color.Value), QString::fromUtf8(color.Name), color.Value);
    auto* form = new QFormLayout(paClient);
    form->addRow(QStringLiteral("Nazwa:"), editNazwa);
    form->addRow(QStringLiteral("Kolor w kalendarzu: "), colEd);
    resize(360, 160);
}

bool TfrTpzEdc::Validate() {
    return true;
}

int TfrTpzEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA_TPZ"), QString(), core::TD_TEKST, editNazwa);
    // Registered without a widget, because the combo box shows names while the column holds a
    // number; BeforeSave supplies the value.
    RegisterControl(QStringLiteral("KOLOR_TPZ"), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("SYS_TPZ"), QStringLiteral("false"), core::TD_LOGICZNY, nullptr);
    return 1;
}

int TfrTpzEdc::Prepare() {
    TableName = QStringLiteral("TYPY_ZADAN");
    KeyField = QStringLiteral("ID_TPZ");
    TitleNew = QStringLiteral("NOWY TYP ZADANIA");
    TitleEdit = QStringLiteral("EDYCJA TYPU ZADANIA");
    return 1;
}

int TfrTpzEdc::AfterLoad(core::TStringMap& values) {
    int color = 0;
    if (!IsNew) {
        // A blank or unreadable value gives 0, which is "Czarny", the same colour a new type
        // starts with.
        color = core::PeekMapValue(&values, QStringLiteral("KOLOR_TPZ")).trimmed().toInt();
        if (readsTrue(core::PeekMapValue(&values, QStringLiteral("SYS_TPZ"))))
            editNazwa->setEnabled(false);
    }
    SelectColor(color);
    // Has to be taken after SelectColor, as it is the reference by which BeforeSave recognises a
    // change.
    m_shownColor = SelectedColor();
    return 1;
}

int TfrTpzEdc::BeforeSave(core::TStringMap& values) {
    // A colour nobody picked stays as stored, also one the list cannot show (none, a blank).
    if (IsNew || SelectedColor() != m_shownColor)
        values[QStringLiteral("KOLOR_TPZ")] = QString::number(SelectedColor());
    // No type made here is a system type; an existing one keeps its flag.
    if (IsNew)
        values[QStringLiteral("SYS_TPZ")] = QStringLiteral("false");
    return 1;
}

void TfrTpzEdc::SelectColor(int windowsColor) {
    int index = colEd->findData(windowsColor);
    // A colour outside the list gets its own entry, for example "Inny (1234)" for 1234, so that
    // opening the type shows its real colour and not a similar one.
    if (index < 0) {
        colEd->addItem(swatch(windowsColor), QStringLiteral("Inny (%1)").arg(windowsColor),
                       windowsColor);
        index = colEd->count() - 1;
    }
    colEd->setCurrentIndex(index);
}

int TfrTpzEdc::SelectedColor() const {
    // With nothing selected the current index is -1 and the result is 0.
    return colEd->currentIndex() < 0 ? 0 : colEd->currentData().toInt();
}

}  // namespace calendar
