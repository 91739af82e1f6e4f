/*
 * Lists the counted items of one stock-taking and drives counting by bar code. The constructor
 * puts a code box and a notice into the filter bar and watches the box through eventFilter, which
 * passes each key press to edKodKresKeyDown. There Enter turns the code into a part, looks for
 * that part among the items of the master stock-taking and opens the editor on a new or an
 * existing item. Afterwards the box is emptied and focused, ready for the next scan.
 */
#include "warehouse/ufmIwpLst.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrIwpEdc.h"

namespace warehouse {

TfmIwpLst::TfmIwpLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmIwpLst"));
    TableName = QStringLiteral("INWENTARYZACJE_POZYCJE");
    KeyField = QStringLiteral("ID_IWP");
    RightsLetter = QStringLiteral("G");
    SetView(QStringLiteral("qInwentaryzacjePozycje"), QStringLiteral("ID_IWP"));
    AddColumn(QStringLiteral("kod_cze"), QStringLiteral("Kod części"), 120);
    AddColumn(QStringLiteral("nazwa_cze"), QStringLiteral("Nazwa części"), 260);
    AddColumn(QStringLiteral("ILOSC"), QStringLiteral("Stan"), 90);
    AddColumn(QStringLiteral("ILOSC_RZECZYWISTA"), QStringLiteral("Stan rzeczywisty"), 110);
    AddColumn(QStringLiteral("ROZNICA"), QStringLiteral("Różnica"), 90);
    // Shows up to four decimals and no trailing zeros: 12 stays 12, and a half shows one decimal.
    for (const char* quantity : {"ILOSC", "ILOSC_RZECZYWISTA", "ROZNICA"})
        SetDisplayFormat(QLatin1String(quantity), QStringLiteral("0.####"));
    SetSortField(QStringLiteral("ID_IWP"));
    EditOnDoubleClick();
    paTitle->hide();
    paSearch->hide();
    paLeft->show();
    lbKlonuj->hide();

    laFilter->setText(QStringLiteral("Kod kreskowy:"));
    edKodKres = new TXEdit(paFilters);
    edKodKres->setObjectName(QStringLiteral("edKodKres"));
    edKodKres->SetLengthLimit(20);
    edKodKres->setMinimumWidth(180);
    laKodInfo = new QLabel(paFilters);
    laKodInfo->setObjectName(QStringLiteral("laKodInfo"));
    QFont bold = laKodInfo->font();
    bold.setBold(true);
    laKodInfo->setFont(bold);
    laKodInfo->setStyleSheet(QStringLiteral("color: red;"));
    // Both widgets are inserted before the bar's last item, so the notice ends up to the right of
    // the box.
    paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, edKodKres);
    // The notice takes the rest of the bar, so that it shows whole as soon as it is set.
    paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, laKodInfo, 1);
    // With stretch 0 the last item claims no share of the free width, which goes to the notice
    // with its stretch of 1.
    paFiltersLayout->setStretch(paFiltersLayout->count() - 1, 0);
    paFilters->show();
    // Installed last, when the box and the notice that the handler uses both exist.
    edKodKres->installEventFilter(this);
}

// Acts only on key presses in the code box; every other event goes on to the base class. Keys
// other than Enter return false, so the box still receives them as typing.
bool TfmIwpLst::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edKodKres && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        RunGuarded([this, key] { edKodKresKeyDown(key); });
        // Enter is the scan's end: the line edit has nothing more to do with it.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return TxfmLst::eventFilter(watched, event);
}

// The new item is tied to the stock-taking by the preset FK_INW, the master's current id.
int TfmIwpLst::AddItem() {
    core::TStringMap params{{QStringLiteral("_@VAL#FK_INW"), QString::number(MasterId())}};
    return Interface::EdcSimple<TfrIwpEdc>(QStringLiteral("0"), &params, this);
}

int TfmIwpLst::EditItem(int id) {
    return Interface::EdcSimple<TfrIwpEdc>(QString::number(id), nullptr, this);
}

int TfmIwpLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("INWENTARYZACJE_POZYCJE"), QStringLiteral("ID_IWP"),
                              QString::number(id), true) > 0
               ? id
               : 0;
}

// Leaves early on an unknown code, a missing right or a failed read; only a pass through the
// editor refreshes the list and empties the box.
void TfmIwpLst::edKodKresKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        laKodInfo->clear();
        return;
    }
    // FindPartByBarcode quotes the code; an empty one names no part.
    const QString code = edKodKres->text();
    const QString part = code.trimmed().isEmpty() ? QString() : FindPartByBarcode(code);
    if (core::SqlId(part).isEmpty()) {
        laKodInfo->setText(QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!"));
        edKodKres->setFocus();
        // With the old text selected, the next scan replaces it instead of being appended.
        edKodKres->selectAll();
        return;
    }
    laKodInfo->clear();
    // Checked after the lookup, so a user without the right still learns whether the code is
    // known.
    if (!CanModify())
        return;
    const QString master = QString::number(MasterId());
    core::TStringMap row;
    const int found = core::SelectToMap(
        &row, QStringLiteral("SELECT FK_CZE, ID_IWP FROM INWENTARYZACJE_POZYCJE WHERE FK_INW = ") +
                  master + QStringLiteral(" AND FK_CZE = ") + core::SqlId(part));
    // A failed read does not mean that the part is uncounted: going on would risk a second item
    // for the same part.
    if (found < 0)
        return;
    int result = 0;
    if (found == 0) {
        // For stock-taking 7 and part 42 the editor opens on a new item with FK_INW = 7 and FK_CZE
        // = 42 already set.
        core::TStringMap params{{QStringLiteral("_@VAL#FK_INW"), master},
                                {QStringLiteral("_@VAL#FK_CZE"), core::SqlId(part)}};
        result = Interface::EdcSimple<TfrIwpEdc>(QStringLiteral("0"), &params, this);
    } else {
        result = EditItem(core::PeekMapValue(&row, QStringLiteral("ID_IWP")).toInt());
    }
    // Done whatever the editor returned, so a cancelled item also leaves the box ready for the
    // next code.
    RefreshList(result);
    edKodKres->clear();
    edKodKres->setFocus();
}

}  // namespace warehouse
