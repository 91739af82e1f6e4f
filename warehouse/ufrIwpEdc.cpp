/*
 * Edits one counted part of a stock-taking, setting the stock on record beside the quantity found.
 * For a new item AfterLoad fills both quantities with the book figure; picking a part in
 * sbCzeClick does so again through ShowPartStock. Both paths find the warehouse by reading the
 * stock-taking's row with warehouseId and then ask BookQuantity. FK_CZE is put into Values last,
 * once the duplicate check and the reads have succeeded, so a failed pick leaves the former part
 * in place.
 */
#include "warehouse/ufrIwpEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace warehouse {

QString BookQuantity(const QString& partId, const QString& warehouseId) {
    const QString part = core::SqlId(partId);
    const QString warehouse = core::SqlId(warehouseId);
    if (part.isEmpty() || warehouse.isEmpty())
        return QString();
    core::TStringMap row;
    const int count =
        core::SelectToMap(&row, QStringLiteral("SELECT STAN FROM qMagazyn WHERE ID_CZE = ") + part +
                                    QStringLiteral(" AND ID_MGZ = ") + warehouse);
    // A failed query and a missing row are kept apart: no row means the part has no stock in this
    // warehouse and counts as "0", while a failure stays empty so that it can't pass for a real
    // zero.
    if (count < 0)
        return QString();
    if (count == 0)
        return QStringLiteral("0");
    return core::PeekMapValue(&row, QStringLiteral("STAN"));
}

TfrIwpEdc::TfrIwpEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrIwpEdc"));
    edNazwa = new QLineEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setReadOnly(true);
    sbCze = new platform::ui::TFlatButton(
        QStringLiteral("Wybierz część"), platform::ui::Icon(QStringLiteral("edit-find")), paClient);
    sbCze->setObjectName(QStringLiteral("sbCze"));
    edStan = new TXEdit(paClient);
    edStan->setObjectName(QStringLiteral("edStan"));
    edStan->setReadOnly(true);
    edIlosc = new TXEdit(paClient);
    edIlosc->setObjectName(QStringLiteral("edIlosc"));
    edIlosc->SetNumbersOnly(true);
    edIlosc->SetDigits(4);
    edIlosc->SetLengthLimit(8);

    auto* grid = new QGridLayout(paClient);
    grid->addWidget(new QLabel(QStringLiteral("Kod części:"), paClient), 0, 0, Qt::AlignRight);
    auto* partRow = new QHBoxLayout;
    partRow->addWidget(edNazwa, 1);
    partRow->addWidget(sbCze);
    grid->addLayout(partRow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stan magazynowy:"), paClient), 1, 0, Qt::AlignRight);
    grid->addWidget(edStan, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Stan rzeczywisty:"), paClient), 2, 0,
                    Qt::AlignRight);
    grid->addWidget(edIlosc, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    edNazwa->setMinimumWidth(280);

    // Despite its name, edNazwa shows the part's code: KOD_CZE of the CZESCI row whose ID_CZE
    // equals FK_CZE. The field itself is registered without a control in SetControls.
    RegisterControlConnection(edNazwa, QStringLiteral("FK_CZE"), QStringLiteral("CZESCI"),
                              QStringLiteral("KOD_CZE"), QStringLiteral("ID_CZE"), false);
    core::Connect(sbCze, &QAbstractButton::clicked, this, &TfrIwpEdc::sbCzeClick);
}

int TfrIwpEdc::Prepare() {
    TableName = QStringLiteral("INWENTARYZACJE_POZYCJE");
    KeyField = QStringLiteral("ID_IWP");
    TitleNew = QStringLiteral("NOWA POZYCJA INWENTARYZACJI");
    TitleEdit = QStringLiteral("EDYCJA POZYCJI INWENTARYZACJI");
    return 1;
}

int TfrIwpEdc::SetControls() {
    RegisterControl(QStringLiteral("FK_CZE"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_INW"), QStringLiteral("0"), core::TD_ID, nullptr);
    // ILOSC is the book quantity, shown in the read-only edStan; ILOSC_RZECZYWISTA is the counted
    // one, which the user types.
    RegisterControl(QStringLiteral("ILOSC"), QString(), core::TD_ILOSC, edStan);
    RegisterControl(QStringLiteral("ILOSC_RZECZYWISTA"), QString(), core::TD_ILOSC, edIlosc);
    return 1;
}

bool TfrIwpEdc::Validate() {
    if (!FieldGreaterThan(QStringLiteral("FK_CZE"), 0)) {
        ShowFieldError(QStringLiteral("Pole kodu części nie może być puste!"), edNazwa);
        return false;
    }
    // A counted quantity that is no number is refused like a missing one.
    bool number = false;
    // Works on a copy, so the box keeps its own decimal sign: "12,5" is tested as "12.5" and
    // passes, an empty text fails. Zero is a valid count, for a part that was not found on the
    // shelf.
    QString counted = edIlosc->text().trimmed();
    counted.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    if (!number) {
        ShowFieldError(QStringLiteral("Należy podać rzeczywisty stan magazynu!"), edIlosc);
        return false;
    }
    return true;
}

// Reads the warehouse from the INWENTARYZACJE row and not from the parent editor. This is why
// TfrInwEdc writes a changed warehouse to the table at once.
QString TfrIwpEdc::warehouseId() {
    return core::SqlId(core::SelectField(QStringLiteral("INWENTARYZACJE"), QStringLiteral("ID_INW"),
                                         core::SqlId(FieldValue(QStringLiteral("FK_INW"))),
                                         QStringLiteral("FK_MGZ")));
}

// A saved item keeps its stored figures and has its part button locked. A new one gets both
// quantities in the values: with a preset part whose stock is 7 both become 7, without a part both
// become 0.
int TfrIwpEdc::AfterLoad(core::TStringMap& values) {
    if (!IsNew) {
        sbCze->setEnabled(false);
        return 1;
    }
    const QString part = core::PeekMapValue(&values, QStringLiteral("FK_CZE"));
    QString quantity = QStringLiteral("0");
    if (core::IsPositiveId(part) == 1)
        quantity = BookQuantity(part, warehouseId());
    values[QStringLiteral("ILOSC")] = quantity;
    values[QStringLiteral("ILOSC_RZECZYWISTA")] = quantity;
    return 1;
}

int TfrIwpEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

int TfrIwpEdc::AfterSave() {
    return 1;
}

void TfrIwpEdc::showEvent(QShowEvent* event) {
    // The base class handles the event first, so the focus set afterwards is the one that stays
    // and the count can be typed straight away.
    TxfrEdc::showEvent(event);
    edIlosc->setFocus();
}

void TfrIwpEdc::sbCzeClick() {
    // The warehouse not read (told) opens no picker of no warehouse's parts.
    QString warehouse;
    if (!core::ReadWhole([&] { warehouse = warehouseId(); }))
        return;
    // The picker opens at the current part and is limited to one warehouse. When the stock-taking
    // names no warehouse the condition becomes ID_MGZ = 0, which keeps the SQL valid.
    core::TStringMap params{
        {QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_CZE"))},
        {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz część")},
        {QStringLiteral("_@WARUNEK#1"),
         QStringLiteral(" ID_MGZ =  ") + (warehouse.isEmpty() ? QStringLiteral("0") : warehouse) +
             QStringLiteral(" ")}};
    if (PickStockPart(&params, this) != 1)
        return;
    const QString part = core::SqlId(core::PeekMapValue(&params, QStringLiteral("ID_CZE")));
    if (part.isEmpty() || part.toInt() <= 0)
        return;
    // Looks for the same part in another item of this stock-taking. For part 8 in stock-taking 3,
    // a new item asks for FK_INW = 3 AND FK_CZE = 8 AND ID_IWP <> 0; an item with an id puts that
    // id in place of the 0, so that it doesn't find itself.
    const QString stockTaking = core::SqlId(FieldValue(QStringLiteral("FK_INW")));
    const QString own = IsNew ? QStringLiteral("0") : core::SqlId(Id);
    core::TStringMap counted;
    const int found = core::SelectToMap(
        &counted, QStringLiteral("SELECT FK_CZE FROM INWENTARYZACJE_POZYCJE WHERE FK_INW = ") +
                      (stockTaking.isEmpty() ? QStringLiteral("0") : stockTaking) +
                      QStringLiteral(" AND FK_CZE = ") + part + QStringLiteral(" AND ID_IWP <> ") +
                      (own.isEmpty() ? QStringLiteral("0") : own) + QStringLiteral(" "));
    if (found < 0)
        return;
    if (found > 0) {
        ShowFieldError(QStringLiteral("Dana część jest już zinwentaryzowana"), sbCze);
        return;
    }
    // The figures are shown before the part is stored: if their read fails, FK_CZE still matches
    // what the boxes show.
    if (!ShowPartStock(part))
        return;
    Values[QStringLiteral("FK_CZE")] = part;
    FocusControl(edIlosc);
}

bool TfrIwpEdc::ShowPartStock(const QString& part) {
    // The book quantity and the code are read whole before anything shows: not read (told
    // once), the item keeps its part and figures rather than a blank quantity to save.
    QString quantity, code;
    if (!core::ReadWhole([&] {
            quantity = BookQuantity(part, warehouseId());
            code = core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"),
                                     core::SqlId(part), QStringLiteral("KOD_CZE"));
        }))
        return false;
    // Both boxes take the same figure, so a count typed before the part was picked is overwritten.
    edStan->setText(quantity);
    edIlosc->setText(quantity);
    edNazwa->setText(code);
    return true;
}

}  // namespace warehouse
