/*
 * Turns reservations into the items of an issue document that exists in the database from the
 * moment the dialog opens. Run reads the record, opens the document session, creates the document
 * and fills the header and both lists; a failure on the way ends the session and gives -1. The
 * arrow buttons then move single rows between the lists and read both again. Confirming writes the
 * header and keeps the document, and every other way of closing passes through done, which has it
 * undone. IssueReservedParts puts the reservation list in front of this.
 */
#include "warehouse/ufrMagGenRW.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DataEvents.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufrListaRez.h"
#include "warehouse/ufrMagWzPoz.h"

namespace warehouse {

namespace {

// One whole row can be selected and no cell edited, because the arrow buttons act on the current
// row of the dataset behind the grid.
platform::grid::TXDBGrid* readOnlyGrid(QWidget* parent, const char* name) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// Joins a view, its key, the query and the grid in one refresher. The parent owns it, so callers
// do not delete it. The row conditions are set later, in RefreshGrids.
TADORefreshData* listOf(QObject* parent, const QString& view, const QString& key, TxDataSet* query,
                        platform::grid::TXDBGrid* grid) {
    auto* rd = new TADORefreshData(parent);
    rd->SetViewName(view);
    rd->SetPrimaryKey(key);
    rd->SetMainQuery(query);
    rd->SetMainGrid(grid);
    return rd;
}

platform::ui::TFlatButton* personButton(QWidget* parent, const char* name) {
    auto* button = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-find")), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QStringLiteral("Wybierz Pracownika"));
    button->setFixedSize(24, 22);
    return button;
}

// An open, filled dataset may still have no current row, so all three conditions are tested before
// a field is read from it.
bool hasRows(const TxDataSet* query) {
    return query->Active() && !query->IsEmpty() && query->CurrentRow() >= 0;
}

}  // namespace

// The answer counts as a choice only when its last entry is "OK". Entries 1 and 2 are then joined:
// {"7", "A", "B", "OK"} writes "A B". An empty answer is tested first, since last() needs at least
// one entry.
void PickEmployeeIntoEdit(QLineEdit* edit, QWidget* owner) {
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().employees.EmployeePicker, QStringList(), owner);
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return;
    edit->setText(answer.value(1) + QLatin1Char(' ') + answer.value(2));
}

// Builds the controls, then the datasets and last the connections. Nothing is read from the
// database by the dialog's own code here, because the record and the document are known only in
// Run.
TfrMagGenRW::TfrMagGenRW(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrMagGenRW"));
    setWindowTitle(QStringLiteral("Wydanie części"));
    // Ends only through "&Zatwierdź" or "&Anuluj".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new platform::ui::THeaderLabel(
        QStringLiteral("Generowanie dokumentu wydania na podstawie rezerwacji części"),
        platform::ui::winColor(12093025), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 4, 6, 4);
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    auto* info = new QGridLayout(gbInfo);
    info->setVerticalSpacing(2);
    info->setColumnStretch(1, 1);
    // Four caption and value pairs are created empty. showRecord fills them, with wording that
    // depends on whether the record is a repair or an inspection.
    for (int i = 0; i < 4; ++i) {
        laCaption[i] = new QLabel(gbInfo);
        laValue[i] = new QLabel(gbInfo);
        laValue[i]->setObjectName(QStringLiteral("laValue%1").arg(i + 1));
        laValue[i]->setWordWrap(true);
        info->addWidget(laCaption[i], i, 0, Qt::AlignRight | Qt::AlignTop);
        info->addWidget(laValue[i], i, 1);
    }
    info->addWidget(new QLabel(QStringLiteral("Numer:"), gbInfo), 0, 2, Qt::AlignRight);
    laNumer = new QLabel(gbInfo);
    laNumer->setObjectName(QStringLiteral("laNumer"));
    info->addWidget(laNumer, 0, 3);
    body->addWidget(gbInfo);

    auto* lists = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("Części zarezerwowane"), this);
    auto* leftLayout = new QVBoxLayout(left);
    dbCzesci = readOnlyGrid(left, "dbCzesci");
    const std::pair<const char*, const char*> reserved[] = {{"kod_cze", "Kod Części"},
                                                            {"nazwa_cze", "Nazwa Części"},
                                                            {"stan", "Stan Mag."},
                                                            {"sztuk_rez", "Ilość"},
                                                            {"jednostka_cze", "Jednostka"}};
    for (const auto& [field, title] : reserved)
        dbCzesci->AddColumn(QLatin1String(field), QString::fromUtf8(title), 90);
    for (const char* number : {"stan", "sztuk_rez"})
        dbCzesci->SetDisplayFormat(QLatin1String(number), QStringLiteral("0.##"));
    leftLayout->addWidget(dbCzesci);
    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(new QLabel(QStringLiteral("Seria: "), left));
    cbSeria = new TXComboBox(left);
    cbSeria->setObjectName(QStringLiteral("cbSeria"));
    // The combo is editable, so the clerk may type a series that is not in its list, up to 20
    // characters. sbPrawoClick passes on the current text, typed or chosen.
    cbSeria->setEditable(true);
    cbSeria->lineEdit()->setMaxLength(20);
    seriesRow->addWidget(cbSeria, 1);
    leftLayout->addLayout(seriesRow);
    lists->addWidget(left, 1);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    sbPrawo = new platform::ui::TFlatButton(QStringLiteral(">"), QIcon(), this);
    sbPrawo->setObjectName(QStringLiteral("sbPrawo"));
    sbPrawo->setToolTip(QStringLiteral("Utwórz pozycję dokumentu wydania"));
    sbLewo = new platform::ui::TFlatButton(QStringLiteral("<"), QIcon(), this);
    sbLewo->setObjectName(QStringLiteral("sbLewo"));
    sbLewo->setToolTip(QStringLiteral("Przenieś pozycję do rezerwacji"));
    for (auto* button : {sbPrawo, sbLewo}) {
        button->setFixedSize(32, 28);
        moves->addWidget(button);
    }
    moves->addStretch(1);
    lists->addLayout(moves);

    auto* right = new QGroupBox(QStringLiteral(" Dokument Wydania (RW)"), this);
    auto* rightLayout = new QVBoxLayout(right);
    auto* form = new QGridLayout;
    form->setVerticalSpacing(2);
    form->addWidget(new QLabel(QStringLiteral(" Numer:"), right), 0, 0, Qt::AlignRight);
    xedNumer = new TXEdit(right);
    xedNumer->setObjectName(QStringLiteral("xedNumer"));
    // The number cannot be typed. It comes from the stored document in showHeader or from
    // dtpDataChange, where it changes together with m_sequence.
    xedNumer->setEnabled(false);
    form->addWidget(xedNumer, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral(" Data wydania:"), right), 1, 0, Qt::AlignRight);
    dtpData = new TXDateTimePicker(right);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setShowCheckBox(false);
    dtpData->setDisplayFormat(platform::db::shortDateFormat());
    // A starting value; showHeader replaces it with the document's stored date when that is valid.
    dtpData->setDate(platform::clock::Today());
    form->addWidget(dtpData, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Wystawił:"), right), 2, 0, Qt::AlignRight);
    edWystawil = NewReceiptEdit(right, "edWystawil", 255);
    sbSzukajWystawil = personButton(right, "sbSzukajWystawil");
    form->addWidget(edWystawil, 2, 1);
    form->addWidget(sbSzukajWystawil, 2, 2);
    form->addWidget(new QLabel(QStringLiteral("Odebrał:"), right), 3, 0, Qt::AlignRight);
    edOdebral = NewReceiptEdit(right, "edOdebral", 255);
    sbSzukajOdebral = personButton(right, "sbSzukajOdebral");
    form->addWidget(edOdebral, 3, 1);
    form->addWidget(sbSzukajOdebral, 3, 2);
    form->addWidget(new QLabel(QStringLiteral("Uwagi:"), right), 4, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meUwagi = new QPlainTextEdit(right);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(44);
    core::InstallKeyFilter(meUwagi);
    form->addWidget(meUwagi, 4, 1, 1, 2);
    form->setColumnStretch(1, 1);
    rightLayout->addLayout(form);
    rightLayout->addWidget(new QLabel(QStringLiteral("Części do wydania"), right));
    dbRw = readOnlyGrid(right, "dbRw");
    const std::pair<const char*, const char*> items[] = {
        {"cze_kod_pwz", "Kod Części"}, {"cze_nazwa_pwz", "Nazwa Części"}, {"sztuk_pwz", "Ilość"}};
    for (const auto& [field, title] : items)
        dbRw->AddColumn(QLatin1String(field), QString::fromUtf8(title), 100);
    dbRw->SetDisplayFormat(QStringLiteral("sztuk_pwz"), QStringLiteral("0.##"));
    rightLayout->addWidget(dbRw, 1);
    lists->addWidget(right, 1);
    body->addLayout(lists, 1);
    layout->addLayout(body, 1);

    auto* buttons = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 40, this);
    sbOK = buttons->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                              platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = buttons->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                  platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(buttons);

    // Both queries carry just their base select here. RefreshGrids adds the conditions that narrow
    // them to this record and this document before they are refreshed.
    qCzesci = new TxDataSet(this);
    qCzesci->setObjectName(QStringLiteral("qCzesci"));
    qCzesci->SetSql(QStringLiteral("select * from qRezerwacje"));
    qCzesci->AddGrid(dbCzesci);
    rdCzesci =
        listOf(this, QStringLiteral("qRezerwacje"), QStringLiteral("id_rez"), qCzesci, dbCzesci);
    qRw = new TxDataSet(this);
    qRw->setObjectName(QStringLiteral("qRw"));
    qRw->SetSql(QStringLiteral("select * from pozycje_wz"));
    qRw->AddGrid(dbRw);
    rdRw = listOf(this, QStringLiteral("pozycje_wz"), QStringLiteral("id_pwz"), qRw, dbRw);

    // Connected after the controls are filled, so setting today's date above does not reach
    // dtpDataChange. DataChanged of the left list is what keeps the series in step with the
    // current part.
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrMagGenRW::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrMagGenRW::sbAnulujClick);
    core::Connect(sbPrawo, &QAbstractButton::clicked, this, &TfrMagGenRW::sbPrawoClick);
    core::Connect(sbLewo, &QAbstractButton::clicked, this, &TfrMagGenRW::sbLewoClick);
    core::Connect(qCzesci, &TxDataSet::DataChanged, this, &TfrMagGenRW::qCzesciAfterScroll);
    core::Connect(dtpData, &TXDateTimePicker::dateChanged, this, &TfrMagGenRW::dtpDataChange);
    core::Connect(sbSzukajWystawil, &QAbstractButton::clicked, this,
                  &TfrMagGenRW::sbSzukajWystawilClick);
    core::Connect(sbSzukajOdebral, &QAbstractButton::clicked, this,
                  &TfrMagGenRW::sbSzukajOdebralClick);
    resize(1000, 600);
}

// The document's session ends with the dialog: one never shown leaves nothing behind.
TfrMagGenRW::~TfrMagGenRW() = default;

// The order matters: the record is read before anything is written, the session begins before the
// document is created, and the document id is stored before the header and lists are read by it.
// Any kind other than "P" is treated as "N".
int TfrMagGenRW::Run(const QString& recordId, const QString& kind, const QString& warehouseId) {
    m_recordId = core::SqlId(recordId);
    m_kind = kind == QStringLiteral("P") ? QStringLiteral("P") : QStringLiteral("N");
    m_warehouseId = core::SqlId(warehouseId);
    // Shown only on what was read: the first read that fails ends the opening, its cause told
    // once, and the document written for it is undone.
    if (!core::ReadWhole([this] { showRecord(); }))
        return -1;
    // The session has to be open before CreateRwDocument writes, so that the end() calls below
    // cover what was written. The callback closes the dialog by reject(), which arrives in done
    // with 0 and so counts as not confirmed.
    m_document.begin(nullptr, true, [this] { reject(); });
    const int document = CreateRwDocument(m_warehouseId);
    if (document < 0) {
        // Whatever went wrong (the header or its number), no document: -1.
        m_document.end();
        return -1;
    }
    m_documentId = QString::number(document);
    if (!core::ReadWhole([this] {
            showHeader();
            RefreshGrids();
        })) {
        m_document.end();
        return -1;
    }
    platform::ui::centerWindow(this, parentWidget());
    return platform::ui::ShowModal(this);
}

// Reads the repair or the inspection into a map and shows it in the top box. Run calls it inside
// ReadWhole, before any document exists, so a failure here leaves nothing to undo.
void TfrMagGenRW::showRecord() {
    core::TStringMap row;
    const bool repair = m_kind == QStringLiteral("N");
    core::SelectToMap(&row,
                      (repair ? QStringLiteral("select * from qNapNaprawy where id_nap = ")
                              : QStringLiteral("select * from qPrzPrzeglady where id_prz = ")) +
                          IdLiteral(m_recordId) + QLatin1Char(' '));
    // Column names are turned to upper case before the lookup, so "kod_mas" is looked up as
    // "KOD_MAS".
    const auto value = [&row](const char* column) {
        return core::PeekMapValue(&row, QString::fromLatin1(column).toUpper());
    };
    gbInfo->setTitle(repair ? QStringLiteral(" Rezerwacja dla naprawy: ")
                            : QStringLiteral(" Rezerwacja dla przeglądu: "));
    const QStringList captions =
        repair
            ? QStringList{QStringLiteral("Maszyna:"), QStringLiteral("Pracownik zgłaszający:"),
                          QStringLiteral("Data uszkodzenia:"),
                          QStringLiteral("Przyczyny/okoliczności uszk.:")}
            : QStringList{QStringLiteral("Maszyna:"), QStringLiteral("Typ przeglądu:"),
                          QStringLiteral("Data przeglądu:"), QStringLiteral("Zakres przeglądu:")};
    // The values stand in the same order as the captions above, four in each branch. The loop
    // below pairs them by index, so a change to one list needs the same change in the other.
    const QStringList values =
        repair ? QStringList{value("kod_mas"),
                             value("imie_pra") + QLatin1Char(' ') + value("nazwisko_pra"),
                             value("data_uszkodzenia_nap"), value("przyczyna_naprawy_nap")}
               : QStringList{value("kod_mas"), value("nazwa_tprz"), value("data_prz"),
                             value("zakres_prz")};
    for (int i = 0; i < 4; ++i) {
        laCaption[i]->setText(captions[i]);
        laValue[i]->setText(values[i]);
    }
    laNumer->setText(value(repair ? "id_nap" : "id_prz"));
}

// Fills the right-hand form from the row that CreateRwDocument made, proposes the remarks and
// proposes a receiver. m_documentId must be set before the call.
void TfrMagGenRW::showHeader() {
    core::TStringMap header;
    if (core::SelectToMap(&header, QStringLiteral(" select typ_wz, numer_wz, data_wz, uwagi_wz, "
                                                  "wystawil_wz, odebral_wz, numer from wz where "
                                                  "id_wz = ") +
                                       m_documentId) < 1) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy wczytywaniu danych o wybranej czesci!"));
        return;
    }
    {
        // The stored date is shown, not taken as a change.
        const QSignalBlocker block(dtpData);
        // Only the first ten characters, year, month and day, are parsed, so a time after them
        // does not spoil the date. An unreadable date leaves the picker as it was.
        const QDate date = QDate::fromString(
            core::PeekMapValue(&header, QStringLiteral("DATA_WZ")).left(10), Qt::ISODate);
        if (date.isValid())
            dtpData->setDate(date);
    }
    xedNumer->setText(core::PeekMapValue(&header, QStringLiteral("NUMER_WZ")));
    // The sequence is kept beside the displayed number because both are written back on
    // confirming.
    m_sequence = core::PeekMapValue(&header, QStringLiteral("NUMER"));
    // An upgrade step finds the generated documents by this wording.
    meUwagi->setPlainText(QStringLiteral("Na podstawie rezerwacji części") +
                          (m_kind == QStringLiteral("N") ? QStringLiteral(" dla naprawy nr ")
                                                         : QStringLiteral(" dla przeglądu nr ")) +
                          m_recordId);
    // The one employee who reserved this record's parts receives them, else the system
    // employee; only reservations of the record's own kind count.
    QStringList people;
    // Grouping gives one row per person, not per reservation. Three reservations by employee 5
    // give one row and he is proposed; reservations by 5 and 8 give two rows and the system
    // employee is taken. A single row with no usable id also leads to the system employee.
    core::SelectToVector(people, QStringLiteral("select ID_OS_REZ from rezerwacje where "
                                                "id_napprz_rez = ") +
                                     IdLiteral(m_recordId) + QStringLiteral(" and typ_rez = ") +
                                     core::TextLiteral(m_kind) +
                                     QStringLiteral(" group by id_os_rez"));
    core::TStringMap person;
    if (people.size() == 1 && !core::SqlId(people.first()).isEmpty())
        core::SelectToMap(&person, QStringLiteral("select IMIE_PRA, NAZWISKO_PRA from PRACOWNICY "
                                                  "where id_pra = ") +
                                       core::SqlId(people.first()));
    else
        core::SelectToMap(&person, QStringLiteral("select IMIE_PRA, NAZWISKO_PRA from PRACOWNICY "
                                                  "where systemowy = true"));
    // When neither query found anybody, the field is left alone and the clerk has to fill it,
    // since sbOKClick refuses an empty receiver.
    if (!person.empty())
        edOdebral->setText(core::PeekMapValue(&person, QStringLiteral("NAZWISKO_PRA")) +
                           QLatin1Char(' ') +
                           core::PeekMapValue(&person, QStringLiteral("IMIE_PRA")));
}

// Assigning the whole list replaces earlier conditions, so repeated calls do not pile them up. A
// reservation must match the record, its kind and the warehouse and must not be tied to a document
// yet; the right list takes whatever items carry this document's id.
void TfrMagGenRW::RefreshGrids() {
    rdCzesci->AddConditions() =
        QStringList{QStringLiteral("id_napprz_rez = ") + IdLiteral(m_recordId) + QLatin1Char(' '),
                    QStringLiteral("typ_rez = ") + core::TextLiteral(m_kind) + QLatin1Char(' '),
                    QStringLiteral("id_wz_rez IS NULL "),
                    QStringLiteral("id_mgz_rez = ") + IdLiteral(m_warehouseId) + QLatin1Char(' ')};
    rdCzesci->Refresh(false);
    rdRw->AddConditions() =
        QStringList{QStringLiteral("id_wz_pwz = ") + IdLiteral(m_documentId) + QLatin1Char(' ')};
    rdRw->Refresh(false);
    // Called directly as well, so the series match the current part without depending on a signal
    // from the refresh.
    qCzesciAfterScroll();
}

// Uses the conditions that RefreshGrids left in both refreshers. Both lists are read again because
// a move in either direction takes a row from one and adds to the other.
void TfrMagGenRW::readGridsAgain() {
    ReadListsAgain(
        {{qCzesci, [this] { rdCzesci->Refresh(false); }}, {qRw, [this] { rdRw->Refresh(false); }}});
    qCzesciAfterScroll();
}

// Loads the series of the current part into the combo and records whether that worked. With no
// current row the first test decides, nothing is read and the flag is true; sbPrawoClick then
// stops at its own row check. After a failed read the combo is emptied.
void TfrMagGenRW::qCzesciAfterScroll() {
    // The series of a part not read (told) are none of another part's.
    m_seriesRead =
        !hasRows(qCzesci) ||
        FillSeriesCombo(qCzesci->FieldText(QStringLiteral("id_cze")), cbSeria, QString()) == 0;
    if (!m_seriesRead)
        cbSeria->clear();
}

// Issues the current reservation onto the document with the series in the combo. The document is
// first checked for having been taken over, before anything is written.
void TfrMagGenRW::sbPrawoClick() {
    if (!hasRows(qCzesci) || m_document.refuseTakenOver())
        return;
    // The part's series not read are read again; the clerk then chooses and issues.
    if (!m_seriesRead) {
        qCzesciAfterScroll();
        return;
    }
    const int issued = IssueReservationItem(qCzesci->FieldText(QStringLiteral("id_rez")),
                                            m_documentId, cbSeria->currentText());
    // Result -4 means that the stock is below the reserved quantity and gets its own message here.
    // The lists are read again whatever the result was, so they show the stored state.
    if (issued == -4)
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Stan magazynowy mniejszy niż liczba zarezerwowanych "
                                       "części! Wydanie niemożliwe!"));
    readGridsAgain();
}

// The reverse of sbPrawoClick: the current item is identified by id_pwz, and both lists are read
// again afterwards.
void TfrMagGenRW::sbLewoClick() {
    if (!hasRows(qRw) || m_document.refuseTakenOver())
        return;
    ReturnReservationItem(qRw->FieldText(QStringLiteral("id_pwz")));
    readGridsAgain();
}

// Asks for a number that suits the newly picked date, passing the document's own id along. Changes
// made before the dialog is visible are ignored. If no sequence comes back, the old number and the
// old sequence both stay, so the two remain a pair.
void TfrMagGenRW::dtpDataChange() {
    if (!isVisible())
        return;
    QString number;
    QString sequence;
    GetNextDocumentNumber(number, sequence, QStringLiteral("RW"), m_documentId,
                          QDateTime(dtpData->pickerDate(), QTime(0, 0)));
    if (sequence.isEmpty())
        return;
    xedNumer->setText(number);
    m_sequence = sequence;
}

void TfrMagGenRW::sbSzukajWystawilClick() {
    PickEmployeeIntoEdit(edWystawil, this);
}

void TfrMagGenRW::sbSzukajOdebralClick() {
    PickEmployeeIntoEdit(edOdebral, this);
}

// The checks run from the document itself to its items, the issuer and the receiver, and the first
// that fails leaves the dialog open with nothing written. After them come the header update, the
// optional cost, and last the keeping of the document.
void TfrMagGenRW::sbOKClick() {
    // A document taken over answers so before any check or question.
    if (m_document.refuseTakenOver())
        return;
    QStringList items;
    // Not read (told by SelectToVector) is not "no items".
    if (core::SelectToVector(items, QStringLiteral("select count(id_pwz) from pozycje_wz where "
                                                   "id_wz_pwz = ") +
                                        m_documentId + QLatin1Char(' ')) < 0)
        return;
    // The items are counted in the database and not in the grid, so the answer does not depend on
    // what the list last showed.
    if (items.value(0).toInt() == 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak pozycji w WZ"));
        return;
    }
    if (edWystawil->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak osoby wystawiającej!"));
        edWystawil->setFocus();
        return;
    }
    if (edOdebral->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak osoby odbierającej!"));
        edOdebral->setFocus();
        return;
    }
    // Texts and the date pass through the literal helpers, which make them fit for SQL. The number
    // and its sequence go into the same statement, so they cannot be stored apart.
    const QString sql =
        QStringLiteral(" UPDATE WZ SET  numer_wz = ") + core::TextLiteral(xedNumer->text()) +
        QStringLiteral(", data_wz = ") + core::DateLiteral(dtpData->pickerDate()) +
        QStringLiteral(", wystawil_wz = ") + core::TextLiteral(edWystawil->text()) +
        QStringLiteral(", uwagi_wz = ") + core::TextLiteral(meUwagi->toPlainText()) +
        QStringLiteral(", typ_wz = 'RW', numer = ") + IdLiteral(core::SqlId(m_sequence)) +
        QStringLiteral(", odebral_wz = ") + core::TextLiteral(edOdebral->text()) +
        QStringLiteral(" where id_wz = ") + m_documentId + QLatin1Char(' ');
    if (!ExecQuery(sql)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać RW!"));
        return;
    }
    const bool repair = m_kind == QStringLiteral("N");
    if (core::ShowAlert(
            core::AlertQuestion,
            QStringLiteral("Czy chcesz dodać koszt wydanych części do pola koszt "
                           "części ") +
                (repair ? QStringLiteral("naprawy nr ") : QStringLiteral("przeglądu nr ")) +
                m_recordId + QStringLiteral(" ?")) == core::AlertYes) {
        // A negative result stops before keep(), so the document is not confirmed and the dialog
        // stays open. The clerk can confirm again, which writes the same header once more, or
        // cancel.
        const int cost =
            repair ? UpdateRepairPartsCost(m_recordId) : UpdateInspectionPartsCost(m_recordId);
        if (cost < 0)
            return;
    }
    // The document is kept before partsIssued is emitted, so listeners hear of an issue that will
    // not be undone. done(1) comes last.
    m_document.keep();
    emit core::DataEvents().partsIssued(m_recordId, m_kind);
    done(1);
}

void TfrMagGenRW::sbAnulujClick() {
    done(2);
}

// Both buttons and reject() end here. Only 1 tells the session that the document stays; 2 from the
// cancel button and 0 from reject() do not. QDialog::done is handed over as a callback, because
// the window may close only after the undo has succeeded.
void TfrMagGenRW::done(int result) {
    m_document.close(result == 1, [this, result] { QDialog::done(result); });
}

// The dialog lives on the stack, so it and its session are gone when the result is returned.
int GenerateRwFromReservations(const QString& recordId, const QString& kind,
                               const QString& warehouseId, QWidget* owner) {
    TfrMagGenRW generator(owner);
    return generator.Run(recordId, kind, warehouseId);
}

// The repair id narrows just the list. The generator works from the chosen row, whose kind may be
// "P" when the list was opened with 0.
int IssueReservedParts(int repairId, QWidget* owner) {
    core::TStringMap chosen;
    {
        // The inner block destroys the list before the generator opens, so the chosen values are
        // copied out of it first.
        TfrListaRez list(owner);
        list.RepairId = repairId;
        platform::ui::centerWindow(&list, owner);
        if (platform::ui::ShowModal(&list) != 1)
            return 1;
        chosen = list.Result;
    }
    const QString warehouseId = core::PeekMapValue(&chosen, QStringLiteral("ID_MGZ_REZ"));
    // The warehouse is checked before the generator runs, because Run creates a document as soon
    // as it opens. A missing or unreadable id becomes 0 in toInt().
    if (!IsWarehouseActive(core::SqlId(warehouseId).toInt())) {
        core::ShowAlert(core::AlertInfo, QStringLiteral(" Nie można utworzyć dokumentu wydania. "
                                                        "Rezerwacja dotyczy nieaktywnego "
                                                        "magazynu!"));
        return 2;
    }
    return GenerateRwFromReservations(core::PeekMapValue(&chosen, QStringLiteral("ID_NAPPRZ_REZ")),
                                      core::PeekMapValue(&chosen, QStringLiteral("TYP_REZ")),
                                      warehouseId, owner);
}

}  // namespace warehouse
