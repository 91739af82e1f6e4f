/*
 * Builds the list of requests across machines and keeps it current with a one-minute timer. The
 * constructor sets up the view, columns, order and buttons on top of TxfmLst; adding, editing,
 * deleting and printing are handed to the shared functions of ufmZglLst. The refresh button and
 * Timer1 are kept in step: both start switched on, and each click on the button starts or stops
 * the timer. ShowRequestsList is the way in from outside.
 */
#include "repairs/ufmZgl2Lst.h"

#include <QHBoxLayout>
#include <QTimer>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "repairs/ufmZglLst.h"

namespace repairs {

TfmZgl2Lst::TfmZgl2Lst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmZgl2Lst"));
    TableName = QStringLiteral("ZGLOSZENIE");
    KeyField = QStringLiteral("ID_ZGL");
    UseNewGrid();
    // Rows are read from the view qzgloszenia, while TableName and KeyField name the table behind
    // it; both use the same id_zgl, so a row of the list leads to its record.
    SetView(QStringLiteral("qzgloszenia"), QStringLiteral("id_zgl"));
    // A request whose cancel had to wait is gone from the list once withdrawn.
    ReadAgainWhenDocumentsWithdrawn(this, [this] { RefreshList(0); });
    // The key column has to be in the grid but is of no use to the reader, so it is hidden and
    // also kept out of the column chooser.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("id_zgl"), QStringLiteral("id_zgl")), false);
    SetColumnCustomizable(QStringLiteral("id_zgl"), false);
    const std::pair<const char*, const char*> columns[] = {
        {"nr_zgloszenia_zgl", "Numer zgłoszenia"},
        {"kod_mas_zgl", "Kod"},
        {"nazwa_mas_zgl", "Nazwa"},
        {"nr_inwentarzowy_mas", "Numer inwentarzowy"},
        {"data_biezaca_zgl", "Data zgłoszenia"},
        {"data_przyjecia_zgl", "Data przyjęcia zgłoszenia"},
        {"data_planowana_wykonania_zgl", "Planowana data wykonania zgłoszenia"},
        {"prac_zglaszajacy_zgl", "Pracownik zgłaszającyl"},
        {"lokalizacja_mas_zgl", "Lokalizacja"},
    };
    // Titles hold Polish letters and are decoded as UTF-8; field names are plain ASCII. Two
    // columns get their own width, the others 100.
    for (const auto& [field, title] : columns) {
        const QString name = QString::fromLatin1(field);
        const int width = name == QLatin1String("kod_mas_zgl")           ? 150
                          : name == QLatin1String("nr_inwentarzowy_mas") ? 130
                                                                         : 100;
        AddColumn(name, QString::fromUtf8(title), width);
    }
    SetSortField(QStringLiteral("data_biezaca_zgl"), false);
    // One day's requests newest first too. The date index gives this order as it is read
    // (no sort before the first rows), so a refresh shows its first rows at once.
    rdMain->SetSecondOrderField(QStringLiteral("id_zgl"));
    // These controls come from the base list and have no use here; the casts give the mixed widget
    // types one common type for the loop.
    for (QWidget* w : {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbPokazWszystko),
                       static_cast<QWidget*>(sbKolumny), static_cast<QWidget*>(cbFiltr),
                       static_cast<QWidget*>(edFiltr)})
        w->hide();
    sbDrukujMaszyny->show();
    BindClick(sbDrukujMaszyny, [this] { PrintList(nullptr); });
    sbDrukujMaszynaRep->setToolTip(QString());
    sbDrukujMaszynaRep->show();

    btTimeRefresh = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("view-refresh")), paSearch);
    btTimeRefresh->setObjectName(QStringLiteral("btTimeRefresh"));
    btTimeRefresh->setToolTip(QStringLiteral("Odświeżaj dane  co 1 minutę"));
    btTimeRefresh->setCheckable(true);
    // Pressed from the start, to match the timer started at the end of the constructor.
    btTimeRefresh->setChecked(true);
    btTimeRefresh->setFixedSize(26, 26);
    // The cast is unchecked, so paSearch must keep a horizontal box layout.
    static_cast<QHBoxLayout*>(paSearch->layout())->addWidget(btTimeRefresh);
    BindClick(btTimeRefresh, [this] { btTimeRefreshClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    core::Connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

// The right is checked before the machine picker opens, so a user without it is not asked to
// choose in vain. The map carries the filter in and the picked ID_MAS back out; a result below 1
// means no machine was picked, and 0 is returned.
int TfmZgl2Lst::AddItem() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("L")))
        return 0;
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("MOLN")}};
    if (PickMachineByKind(&map, this) < 1)
        return 0;
    return AddRequestForMachine(core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
}

int TfmZgl2Lst::EditItem(int id) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("L")))
        return 0;
    return EditRequestById(QString::number(id));
}

// No right is checked here because ConfirmAndDeleteRequest does it, and it asks for a different
// right than adding or editing does.
int TfmZgl2Lst::DeleteItem(int id) {
    return ConfirmAndDeleteRequest(id);
}

void TfmZgl2Lst::PrintDetails(const QString& currentId, const QString&) {
    // With no current row there is nothing to print.
    if (CurrentId() > 0)
        PrintRequestForm(currentId);
}

// The list is read at once whether the button was just pressed or released. Starting the timer
// begins a full interval, so the next timed refresh comes a minute after the click.
void TfmZgl2Lst::btTimeRefreshClick() {
    RefreshList(0);
    if (btTimeRefresh->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TfmZgl2Lst::Timer1Timer() {
    // The minute's refresh reads nothing while nothing the list shows can have changed.
    TimedRefresh(rdMain, [this] { RefreshList(0); });
}

void ShowRequestsList(core::TStringMap& params, QWidget* owner) {
    Interface::LstSimple<TfmZgl2Lst>(&params, owner);
}

}  // namespace repairs
