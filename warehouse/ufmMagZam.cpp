// The warehouse module's orders tab: adding, editing and deleting purchase documents, and
// the stock view's order for the marked parts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/WindowDocument.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportError.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrZamEdc.h"
#include "warehouse/ufrZamPrn.h"
#include "warehouse/ufrZofPrn.h"

namespace warehouse {

namespace {

const QString kNoOrderRight = QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!");

// False without a main window, and silent either way; checkOrderRight is the variant that tells
// the user.
bool hasRight(const char* code) {
    return core::MainForm && core::MainForm->HasModuleRight(QLatin1String(code));
}

// Right "Q", or the information box.
bool checkOrderRight() {
    if (hasRight("Q"))
        return true;
    core::ShowAlert(core::AlertInfo, kNoOrderRight);
    return false;
}

// The print of the document's type (2 order, 1 request for quotation) loaded; none for
// another type.
std::unique_ptr<TfrBazowyPrn> createPrint(const QString& id, QWidget* owner) {
    // The caller owns the result and must test it for null. The type is looked up by id in
    // ZAMOWIENIA, not taken from the list, so the function also works for an order that is not the
    // current row.
    core::TStringMap params{{QStringLiteral("ID"), id}};
    const QString type = core::SelectField(QStringLiteral("ZAMOWIENIA"), QStringLiteral("ID_ZAM"),
                                           id, QStringLiteral("FK_ZTP_ZAM"));
    std::unique_ptr<TfrBazowyPrn> print;
    if (type.trimmed() == QLatin1String("2"))
        print = std::make_unique<TfrZamPrn>(owner, &params);
    else if (type.trimmed() == QLatin1String("1"))
        print = std::make_unique<TfrZofPrn>(owner, &params);
    if (print)
        print->LoadById(id);
    return print;
}

}  // namespace

void TfmMag::buildOrderButtons(QWidget* sheet) {
    // The vector's order is the order handed to newButtonColumn: print, receipt and e-mail first,
    // then the add, edit and delete buttons appended by the loop.
    std::vector<ToolButtonSpec> buttons{
        {&sbDrukujZamowienie, "sbDrukujZamowienie", "Drukuj dokument zamówienia", "document-print",
         [this] { sbDrukujZamowienieClick(); }},
        {&sbGenPzFromZam, "sbGenPzFromZam",
         "Wystawienie dokumentu PZ na podstawie wybranego zamówienia", "document-multiple",
         [this] { sbGenPzFromZamClick(); }},
        {&SpeedButton3, "SpeedButton3", "Wyślij zamówienie e-mailem", "mail-message",
         [this] { SpeedButton3Click(); }}};
    for (ToolButtonSpec& button : editingButtons(
             {&sbDodZam, &sbEdZam, &sbUsZam}, {"sbDodZam", "sbEdZam", "sbUsZam"},
             [this] { sbDodZamClick(); }, [this] { sbEdZamClick(); }, [this] { sbUsZamClick(); }))
        buttons.push_back(std::move(button));
    placeListTools(sheet, Zam, newButtonColumn(sheet, "pnlZamMenu", buttons),
                   {&sbDrukZam, &sbZamWszystko, &sbZamKol, &sbExcelZam},
                   {"sbDrukZam", "sbZamWszystko", "sbZamKol", "sbExcelZam"},
                   {QStringLiteral("Wykaz Zamówień"), "Zamowienia", {}, {}, "1"});
    // Only the delivery date cell of an overdue order gets its own colour; other cells pass an
    // invalid QColor, meaning no special colour. The dates are read by recNo, the row being
    // painted, because the query's current row is usually a different one.
    Zam.grid->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                         int column, const platform::grid::TGridDrawState& state) {
        const bool overdue =
            Zam.grid->ColumnFieldName(column).toUpper() == QLatin1String("TERMIN_DOSTAWY_ZAM") &&
            IsDeliveryOverdue(Zam.grid->FieldText(recNo, QStringLiteral("TERMIN_DOSTAWY_ZAM")),
                              Zam.grid->FieldText(recNo, QStringLiteral("DATA_REALIZACJI_ZAM")),
                              platform::clock::Today());
        core::PaintGridCell(*Zam.grid, painter, rect, recNo, column, state,
                            overdue ? platform::ui::winColor(8684799) : QColor());
    });

    // "Złóż zamówienie na zaznaczone pozycje" beside "Dodaj magazyn".
    sbZam = NewToolButton(pnlAction, "sbZam",
                          QStringLiteral("Złóż zamówienie na zaznaczone pozycje"), "view-task");
    // The new button goes one place after sbDodaj: with sbDodaj at index 2 it lands at 3. If
    // pnlAction had another kind of layout, the button would exist but not be placed in it.
    if (auto* actions = qobject_cast<QHBoxLayout*>(pnlAction->layout()))
        actions->insertWidget(actions->indexOf(sbDodaj) + 1, sbZam);
    core::Connect(sbZam, &QAbstractButton::clicked, this, &TfmMag::sbZamClick);
}

// An order is overdue when it has a delivery date, no fulfilment date, and the delivery day is
// before today. One due yesterday counts, one due today does not. The caller passes today in, so
// the result depends on the arguments alone.
bool TfmMag::IsDeliveryOverdue(const QString& delivery, const QString& fulfilled,
                               const QDate& today) {
    if (delivery.trimmed().isEmpty() || !fulfilled.trimmed().isEmpty())
        return false;
    // The first ten characters are exactly the yyyy-MM-dd part, so a time after the date does no
    // harm. Text that does not parse gives an invalid date and counts as not overdue.
    const QDate due = QDate::fromString(delivery.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return due.isValid() && due < today;
}

void TfmMag::sbDrukujZamowienieClick() {
    if (!hasRows(Zam))
        return;
    const QString id = core::SqlId(Zam.query->FieldText(QStringLiteral("id_zam")));
    if (id.isEmpty())
        return;
    // An order whose rows could not be read (told) is not shown empty.
    const core::DatabaseFailureMark failures;
    // The mark above must exist before this call, so that it covers the type lookup as well as the
    // order's rows. A null print, from a type other than 1 or 2, shows nothing.
    const std::unique_ptr<TfrBazowyPrn> print = createPrint(id, this);
    if (print && !failures.failed())
        core::ShowPrintPreview(print->Prepare(), this);
}

// One hook shared by all frames, kept in a function-local static and returned by reference so that
// it can be assigned from outside. It starts empty, and callers must test it before calling. Its
// bool result decides how the lent session ends.
std::function<bool(TfmMag& frame, int receiptId, core::DocumentSession* lent)>&
TfmMag::ReceiptEditor() {
    static std::function<bool(TfmMag&, int, core::DocumentSession*)> editor;
    return editor;
}

void TfmMag::sbGenPzFromZamClick() {
    if (!checkWarehouseRight() || !hasRows(Zam))
        return;
    const QString warehouseId = GetSelectedWarehouseId();
    const core::DatabaseFailureMark failures;
    if (!IsActiveWarehouseId(warehouseId)) {
        // Not read (the cause told) is not "no warehouse chosen".
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertError, QStringLiteral("Proszę wybrać magazyn!"));
        return;
    }
    // Tested before the session opens and the receipt is generated, so no receipt is made that
    // could not then be shown for editing.
    if (!ReceiptEditor()) {
        core::ReportMissingModule();
        return;
    }
    // The receipt and whatever its editor writes are one document: the editor's cancel
    // undoes the receipt too, before the editor closes.
    core::DocumentSession session;
    const int receipt =
        GenerateReceiptFromOrder(Zam.query->FieldText(QStringLiteral("id_zam")), warehouseId);
    // A negative result ends the session here. The editor never opens and the lists are not read
    // again.
    if (receipt < 0) {
        session.cancelOrLeave();
        return;
    }
    // The editor runs while the arguments are being evaluated, so it has closed and given its
    // answer before EndLentSession receives the session.
    core::EndLentSession(session, ReceiptEditor()(*this, receipt, &session));
    readTabAndStock();
}

void TfmMag::SpeedButton3Click() {
    if (checkWarehouseRight() && hasRows(Zam))
        EmailOrder(Zam.query->FieldText(QStringLiteral("id_zam")));
}

// Reads the order, saves its print as a PDF in the temporary folder, passes it to the mail
// composer as an attachment and removes the file. It returns 0 when it stops before the composer,
// otherwise the composer's own result.
int TfmMag::EmailOrder(const QString& id) {
    const QString key = core::SqlId(id);
    core::TStringMap order;
    if (key.isEmpty() || ReadOrderRow(key, &order) != 1)
        return 0;
    const QString type = core::PeekMapValue(&order, QStringLiteral("FK_ZTP_ZAM")).trimmed();
    const QString number = core::PeekMapValue(&order, QStringLiteral("NUMER_ZAM"));
    QString subject;
    QString base;
    // The type chooses the wording of both the subject and the file name. Any other type stops
    // here, in step with createPrint, which has no print for it.
    if (type == QLatin1String("2")) {
        subject = QStringLiteral(" Zamówienie nr ") + number;
        base = QStringLiteral("Zamowienie_nr_") + number;
    } else if (type == QLatin1String("1")) {
        subject = QStringLiteral(" Zapytanie ofertowe nr ") + number;
        base = QStringLiteral("Zapytanie_ofertowe_nr_") + number;
    } else {
        return 0;
    }
    core::TStringMap mail{
        {QStringLiteral("ID_KNT_EML"), core::PeekMapValue(&order, QStringLiteral("ID_KNT_ZAM"))},
        {QStringLiteral("TEMAT_EML"), subject},
        {QStringLiteral("TRESC_EML"),
         QStringLiteral("Wiadomość wysłana z programu ") + core::ProductName}};
    // A slash in the number would make QDir::filePath point into a subfolder. Number 15/3 of type
    // 2 keeps its slash in the subject but gives the file Zamowienie_nr_15_3.pdf.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = core::TempPath();
    if (folder.isEmpty())
        return 0;
    const QString file = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    try {
        // An order whose rows could not be read (told) is not sent.
        const core::DatabaseFailureMark failures;
        const std::unique_ptr<TfrBazowyPrn> print = createPrint(key, nullptr);
        // A failed read or a refused save returns at once; only a ReportError goes on to the check
        // for the file.
        if (failures.failed() || (print && !print->SavePdf(file)))
            return 0;
    } catch (const platform::report::ReportError&) {
        // Reported below as a missing attachment.
    }
    if (!QFileInfo::exists(file)) {
        core::ShowSimpleMessage(QStringLiteral("Nie znaleziono pliku zalacznika"));
        return 0;
    }
    mail[QStringLiteral("ZALACZNIK")] = file;
    const int result =
        core::CallModuleService(core::ModuleServices().calendar.ComposeEmail, 0, mail);
    // The PDF lives only for the length of the call above and is removed whatever the result, so
    // the composer must be done with the path by the time it returns.
    if (QFileInfo::exists(file))
        QFile::remove(file);
    return result;
}

void TfmMag::sbDodZamClick() {
    if (!checkWarehouseRight() || !checkOrderRight())
        return;
    // The id "0" opens the editor for a new order; sbEdZamClick passes the current row's id
    // instead.
    const int id = Interface::EdcSimple<TfrZamEdc>(QStringLiteral("0"), nullptr, this);
    orderClosed(id);
}

void TfmMag::sbEdZamClick() {
    // Editing asks for more than adding: MayEditDocuments wants right "Y" besides "G", and right
    // "Q" is still checked after it.
    if (!MayEditDocuments() || !checkOrderRight() || !hasRows(Zam))
        return;
    const int id = Interface::EdcSimple<TfrZamEdc>(Zam.query->FieldText(QStringLiteral("id_zam")),
                                                   nullptr, this);
    orderClosed(id);
}

// Both editors end here. A positive id is the saved order and is handed to Requery; zero or less
// means nothing was saved.
void TfmMag::orderClosed(int savedId) {
    // A cancelled editor has undone its writes: the list is read again all the same.
    if (savedId > 0)
        Zam.rd->Requery(savedId);
    else
        Zam.rd->Refresh(true);
}

bool TfmMag::DeleteOrder(const QString& id) {
    return DeleteOrderDocument(id);
}

void TfmMag::sbUsZamClick() {
    if (!checkWarehouseRight() || !checkOrderRight() || !hasRows(Zam))
        return;
    // MainForm can be used without a null test because checkOrderRight has returned true, which it
    // does only when there is a main window. Right "9" comes on top of "Q" for deleting.
    if (!core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true))
        return;
    // A refusal of one document does not stop the others; a fault of the database (told
    // once) would meet them all.
    if (DeleteMarkedRows(
            Zam.rd, QStringLiteral("id_zam"),
            QStringLiteral(" Czy na pewno chcesz usunąć wybrane zamówienie(a)?"),
            [this](const QString& id) { DeleteOrder(id); }, Zam.grid))
        Zam.rd->Refresh(true);
}

void TfmMag::sbZamClick() {
    if (!checkOrderRight())
        return;
    // The ids are parts marked in the stock grid dbgMag, not rows of the orders list. With nothing
    // marked the click does nothing.
    const QString ids = core::GridSelectionText(dbgMag, QStringLiteral("id_cze"));
    if (ids.trimmed().isEmpty())
        return;
    const int order =
        core::CallModuleService(core::ModuleServices().warehouse.GenerateOrderForParts, 0, ids,
                                static_cast<QWidget*>(this));
    // The orders list is read again only for a positive id, which is then the order just made.
    if (order > 0)
        Zam.rd->Requery(order);
}

}  // namespace warehouse
