/*
 * Lets a clerk edit one purchase order with its parties, terms, acceptances and items, and builds
 * a whole order from a list of part ids. The constructor makes the controls, SetControls ties them
 * to columns of ZAMOWIENIA, and AfterLoad fills the lists and the item grid; columns without a
 * control live in the Values map, which the pick handlers write. A new order gets its row in
 * CreateNewId, because items link to the order's id before it is saved. Item changes go straight
 * to the database and then through itemsChanged, which refreshes the grid and recomputes the
 * totals. GenerateOrderForParts writes header, items and totals in one locked transaction and then
 * opens this editor inside the same document session.
 */
#include "warehouse/ufrZamEdc.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/WindowDocument.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrMagZamPoz.h"

namespace warehouse {

namespace {

// The VAT rate entry that names no single rate. Its list is disabled, so code selects it, from the
// rate text that comes with the computed totals.
const QString kMixedRates = QStringLiteral("Różne stawki");

// The object name passed in repeats the member's name, and the parent owns the box as in Qt
// generally, so nothing here is deleted by hand.
TXEdit* edit(QWidget* parent, const char* name, int length) {
    auto* made = new TXEdit(parent);
    made->setObjectName(QLatin1String(name));
    made->SetLengthLimit(length);
    return made;
}

TXComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* made = new TXComboBox(parent);
    made->setObjectName(QLatin1String(name));
    made->addItems(items);
    return made;
}

// The button has an icon and no text, so the tooltip is its only wording. The fixed size keeps it
// from growing with the row it shares with a text box.
platform::ui::TFlatButton* pickButton(QWidget* parent, const char* name, const QString& hint,
                                      const char* icon = "edit-find") {
    auto* button =
        new platform::ui::TFlatButton(QString(), platform::ui::Icon(QLatin1String(icon)), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(24, 22);
    return button;
}

// With tick set the picker gets a check box, for dates that an order may lack. The date starts as
// today either way, so callers that want no date at first untick the box themselves.
TXDateTimePicker* datePicker(QWidget* parent, const char* name, bool tick) {
    auto* made = new TXDateTimePicker(parent);
    made->setObjectName(QLatin1String(name));
    made->setShowCheckBox(tick);
    made->setDisplayFormat(platform::db::shortDateFormat());
    made->setDate(platform::clock::Today());
    return made;
}

// A shown-only line, filled from a pick.
QLineEdit* shownLine(QWidget* parent, const char* name) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(QLatin1String(name));
    made->setReadOnly(true);
    return made;
}

// A decimal number typed by the user (or read from the database); fallback when the text is
// no number.
double typedNumber(const QString& text, double fallback) {
    // The initial 0 is returned only if the parser itself reports success with it. Callers choose
    // the fallback by what unreadable text should mean: 0 for sums and ids, -1 in Validate to fail
    // the range check.
    double value = 0;
    return platform::db::parseNumber(text.trimmed(), value, true) ? value : fallback;
}

// The text boxes of the order's parties by group: the company, its delivery address and the
// supplier (after the supplier's first row, which has the pick button).
enum PartyGroup { kCompany, kDelivery, kSupplier };
// The box is a pointer to a member of the editor, so one table can say both how a text box looks
// and which field of TfrZamEdc receives it. The caption is UTF-8 text because it may hold Polish
// letters.
struct PartyBox {
    PartyGroup group;
    TXEdit* TfrZamEdc::*box;
    const char* name;
    int length;
    const char* caption;
};
// Rows of one group appear on screen in the order they have here. A line added here creates the
// box, but its text is loaded and saved only once SetControls registers a column for it as well.
const PartyBox kPartyBoxes[] = {
    {kCompany, &TfrZamEdc::xedNazwaFirmy, "xedNazwaFirmy", 255, "Firma:"},
    {kCompany, &TfrZamEdc::xedAdresFirmy, "xedAdresFirmy", 255, "Ulica i numer lokalu:"},
    {kCompany, &TfrZamEdc::xedMiastoFirmy, "xedMiastoFirmy", 255, "Kod / Miasto:"},
    {kCompany, &TfrZamEdc::xedNipFirmy, "xedNipFirmy", 50, "NIP:"},
    {kCompany, &TfrZamEdc::xedKrsFirmy, "xedKrsFirmy", 50, "KRS:"},
    {kCompany, &TfrZamEdc::xedSadFirmy, "xedSadFirmy", 50, "Sąd Rejonowy:"},
    {kCompany, &TfrZamEdc::xedKapital, "xedKapital", 50, "Kapitał Zakładowy:"},
    {kDelivery, &TfrZamEdc::xedDosFirma, "xedDosFirma", 255, "Firma:"},
    {kDelivery, &TfrZamEdc::xedDosAdres, "xedDosAdres", 255, "Ulica i numer lokalu:"},
    {kDelivery, &TfrZamEdc::xedDosMiasto, "xedDosMiasto", 255, "Kod / Miasto"},
    {kSupplier, &TfrZamEdc::xedDostawcaAdres, "xedDostawcaAdres", 255, "Adres:"},
    {kSupplier, &TfrZamEdc::xedDostawcaNip, "xedDostawcaNip", 50, "NIP:"},
    {kSupplier, &TfrZamEdc::xedDostawcaKrs, "xedDostawcaKrs", 50, "KRS:"},
    {kSupplier, &TfrZamEdc::xedDostawcaSad, "xedDostawcaSad", 50, "Sąd Rejonowy:"},
    {kSupplier, &TfrZamEdc::xedDostawcaKapital, "xedDostawcaKapital", 50, "Kapitał Zakładowy:"},
    {kSupplier, &TfrZamEdc::edTel, "edTel", 50, "Telefon: "},
    {kSupplier, &TfrZamEdc::edFax, "edFax", 50, "Fax: "},
    {kSupplier, &TfrZamEdc::edOsoba, "edOsoba", 50, "Osoba Kontaktowa: "},
};

// Rows of captions and controls in a grid.
class Rows {
public:
    // The grid becomes the layout of the parent passed in, so a widget can have one Rows object.
    // The object itself may go out of scope after the building is done, since the parent keeps the
    // layout.
    explicit Rows(QWidget* parent) : m_parent(parent), m_grid(new QGridLayout(parent)) {
        m_grid->setColumnStretch(1, 1);
        // Dense rows: the editor must fit a 768-pixel screen.
        m_grid->setVerticalSpacing(2);
        m_grid->setContentsMargins(4, 4, 4, 4);
    }
    // Caption and control share one row, so the row number moves on once per call, with the
    // control and not with the caption. With a button, both go into a box layout where the control
    // takes the spare width.
    void add(const QString& caption, QWidget* widget, QWidget* button = nullptr) {
        m_grid->addWidget(new QLabel(caption, m_parent), m_row, 0, Qt::AlignRight);
        if (!button) {
            m_grid->addWidget(widget, m_row++, 1);
            return;
        }
        auto* box = new QHBoxLayout;
        box->addWidget(widget, 1);
        box->addWidget(button);
        m_grid->addLayout(box, m_row++, 1);
    }
    // For rows that hold more than one control beside the caption, such as the machine line with
    // its two buttons or the discount with its percent sign.
    void addLayout(const QString& caption, QLayout* layout) {
        m_grid->addWidget(new QLabel(caption, m_parent), m_row, 0, Qt::AlignRight);
        m_grid->addLayout(layout, m_row++, 1);
    }
    // The group's text boxes of the editor after their captions, a row each.
    void addEdits(TfrZamEdc* editor, PartyGroup group) {
        // Creates the boxes of one group and stores them in the editor through the member
        // pointers. Until this has run for a group its members have no control, so the constructor
        // calls it for the three groups before SetControls can register them.
        for (const PartyBox& row : kPartyBoxes) {
            if (row.group != group)
                continue;
            TXEdit* box = edit(m_parent, row.name, row.length);
            editor->*row.box = box;
            add(QString::fromUtf8(row.caption), box);
        }
    }
    // Spans both columns and has no caption, for a group box placed below ordinary rows.
    void addWide(QWidget* widget) { m_grid->addWidget(widget, m_row++, 0, 1, 2); }
    // Gives the spare height to the row after the last one, which pushes the rows to the top. Call
    // it last: a row added later would land in the stretched one.
    void stretch() { m_grid->setRowStretch(m_row, 1); }

private:
    QWidget* m_parent;
    QGridLayout* m_grid;
    // The next free row of the grid.
    int m_row = 0;
};

}  // namespace

// Signals are connected at the end, when the controls their handlers use exist. Handlers that
// react to value changes also test isVisible, so that filling the controls before the editor is
// shown does not count as an edit.
TfrZamEdc::TfrZamEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrZamEdc"));
    setWindowTitle(QStringLiteral("Zamówienie"));
    auto* layout = new QVBoxLayout(paClient);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Zamówienie nr "), paClient));
    xedNumer = edit(paClient, "xedNumer", 100);
    // The number is not typed: dtpDataChange sets it together with the sequence number it belongs
    // to.
    xedNumer->setReadOnly(true);
    xedNumer->setEnabled(false);
    top->addWidget(xedNumer, 1);
    top->addWidget(new QLabel(QStringLiteral("Data: "), paClient));
    dtpData = datePicker(paClient, "dtpData", false);
    top->addWidget(dtpData);
    layout->addLayout(top);

    pcZam = new QTabWidget(paClient);
    pcZam->setObjectName(QStringLiteral("pcZam"));
    layout->addWidget(pcZam);

    // "Zamówienie": type, issuer, terms, totals, acceptances, machine, remarks.
    auto* tsZam = new QWidget;
    tsZam->setObjectName(QStringLiteral("tsZamowienie"));
    pcZam->addTab(tsZam, QStringLiteral("Zamówienie"));
    auto* orderColumns = new QHBoxLayout(tsZam);
    auto* left = new QWidget(tsZam);
    Rows terms(left);
    // Empty here because its entries carry ids from ZAMOWIENIA_TYP, which AfterLoad reads.
    cbTyp = combo(left, "cbTyp", {});
    terms.add(QStringLiteral("Typ:"), cbTyp);
    edWystawil = edit(left, "edWystawil", 255);
    LMDDockButton1 = pickButton(left, "LMDDockButton1", QStringLiteral("Wybierz pracownika"));
    terms.add(QStringLiteral("Wystawił:"), edWystawil, LMDDockButton1);
    edDoOferty = edit(left, "edDoOferty", 50);
    terms.add(QStringLiteral("Do oferty:"), edDoOferty);
    dtpTerminDostawy = datePicker(left, "dtpTerminDostawy", true);
    // Unticked at the start, so a new order has no delivery date until the clerk sets one,
    // although the picker already holds today's date.
    dtpTerminDostawy->setChecked(false);
    terms.add(QStringLiteral("Termin dostawy:"), dtpTerminDostawy);
    // This list and the payment list below are stored by position, not by text, so the order of
    // the entries is part of the data. "Dostawcy" stands at 1 and "Odbiorcy" at 2; an entry put
    // between them would change what orders already stored show. Add new ones at the end.
    cbNaKoszt = combo(left, "cbNaKoszt",
                      {QString(), QStringLiteral("Dostawcy"), QStringLiteral("Odbiorcy")});
    // Adding items to an empty combo box selects the first one, so the selection is cleared again.
    cbNaKoszt->setCurrentIndex(-1);
    terms.add(QStringLiteral("Dostawa towaru na koszt:"), cbNaKoszt);
    cbFormaPlatnosci = combo(left, "cbFormaPlatnosci",
                             {QString(), QStringLiteral("Gotówka"), QStringLiteral("Przelew"),
                              QStringLiteral("Przelew na podstawie Faktury Pro-Forma")});
    cbFormaPlatnosci->setCurrentIndex(-1);
    terms.add(QStringLiteral("Forma płatności:"), cbFormaPlatnosci);
    // Three characters and no decimals: whole days up to 999.
    edTermDni = edit(left, "edTermDni", 3);
    edTermDni->SetNumbersOnly(true);
    edTermDni->SetDigits(0);
    terms.add(QStringLiteral("Termin płatności (dni)"), edTermDni);
    cbWaluta = combo(left, "cbWaluta",
                     {QStringLiteral("PLN"), QStringLiteral("EUR"), QStringLiteral("USD")});
    // Editable, so the three currencies are suggestions and another one can be typed in.
    cbWaluta->setEditable(true);
    terms.add(QStringLiteral("Waluta dokumentu:"), cbWaluta);
    dtRealizacja = datePicker(left, "dtRealizacja", true);
    dtRealizacja->setChecked(false);
    terms.add(QStringLiteral("Zrealizowano dnia: "), dtRealizacja);
    edMaszyna = shownLine(left, "edMaszyna");
    btMaszyna = pickButton(left, "btMaszyna", QStringLiteral("Wybierz urządzenie"));
    btUsunUrzadzenie =
        pickButton(left, "btUsunUrzadzenie", QStringLiteral("Usuń powiązanie"), "edit-delete");
    auto* machineRow = new QHBoxLayout;
    machineRow->addWidget(edMaszyna, 1);
    machineRow->addWidget(btMaszyna);
    machineRow->addWidget(btUsunUrzadzenie);
    terms.addLayout(QStringLiteral("Urządzenie: "), machineRow);
    edGrupa = shownLine(left, "edGrupa");
    btGrupa = pickButton(left, "btGrupa", QStringLiteral("Wybierz grupę"));
    terms.add(QStringLiteral("Grupa: "), edGrupa, btGrupa);
    meUwagi = new QPlainTextEdit(left);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(40);
    core::InstallKeyFilter(meUwagi);
    terms.add(QStringLiteral("Uwagi: "), meUwagi);
    cbUwagi = new QCheckBox(QStringLiteral("Drukuj uwagi"), left);
    cbUwagi->setObjectName(QStringLiteral("cbUwagi"));
    terms.add(QString(), cbUwagi);
    terms.stretch();
    orderColumns->addWidget(left, 1);

    auto* right = new QWidget(tsZam);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* totals = new QGroupBox(QStringLiteral("Wartość zamówienia"), right);
    Rows sums(totals);
    auto* discount = new QHBoxLayout;
    edRabat = edit(totals, "edRabat", 8);
    edRabat->SetNumbersOnly(true);
    edRabat->SetDigits(2);
    discount->addWidget(edRabat);
    discount->addWidget(new QLabel(QStringLiteral("%"), totals));
    discount->addStretch(1);
    sums.addLayout(QStringLiteral("Rabat:"), discount);
    xedNetto = edit(totals, "xedNetto", 20);
    xedKwotaVat = edit(totals, "xedKwotaVat", 20);
    xedBrutto = edit(totals, "xedBrutto", 20);
    xcbStawkaVat =
        combo(totals, "xcbStawkaVat",
              {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"),
               QStringLiteral("8"), QStringLiteral("22"), QStringLiteral("23"), kMixedRates});
    // These four show results. RecalcTotals fills them from the stored items and the discount, and
    // AfterSave corrects them, so the clerk cannot type into them.
    for (QWidget* shown :
         std::initializer_list<QWidget*>{xedNetto, xedKwotaVat, xedBrutto, xcbStawkaVat})
        shown->setEnabled(false);
    sums.add(QStringLiteral("Wartość netto:"), xedNetto);
    sums.add(QStringLiteral("Stawka VAT"), xcbStawkaVat);
    sums.add(QStringLiteral("Kwota VAT:"), xedKwotaVat);
    sums.add(QStringLiteral("Wartość brutto:"), xedBrutto);
    rightLayout->addWidget(totals);
    auto* acceptance = new QGroupBox(QStringLiteral("Akceptacja"), right);
    auto* acceptanceGrid = new QGridLayout(acceptance);
    // The arrays count the acceptance levels from 0, while object names, columns such as FK_ZST1
    // and StatusSelected count from 1, which is why level + 1 recurs.
    for (int level = 0; level < 3; ++level) {
        laFkZst[level] = new QLabel(acceptance);
        laFkZst[level]->setObjectName(QStringLiteral("laFkZst%1").arg(level + 1));
        cbZst[level] = new TXComboBox(acceptance);
        cbZst[level]->setObjectName(QStringLiteral("cbZst%1").arg(level + 1));
        laPra[level] = new QLabel(acceptance);
        laPra[level]->setObjectName(QStringLiteral("laPra%1").arg(level + 1));
        acceptanceGrid->addWidget(laFkZst[level], level, 0);
        acceptanceGrid->addWidget(cbZst[level], level, 1);
        acceptanceGrid->addWidget(laPra[level], level, 2);
        // The activated signal comes from the user's choice and not from code that sets the
        // selection, so filling the lists does not assign a person. The level is captured by value
        // because the loop variable is gone when the signal arrives.
        core::Connect(cbZst[level], qOverload<int>(&QComboBox::activated), this,
                      [this, level] { StatusSelected(level + 1); });
    }
    acceptanceGrid->setColumnStretch(2, 1);
    ckAkceptacja = new QCheckBox(QStringLiteral("Drukuj akceptacje"), acceptance);
    ckAkceptacja->setObjectName(QStringLiteral("ckAkceptacja"));
    acceptanceGrid->addWidget(ckAkceptacja, 3, 0, 1, 3);
    rightLayout->addWidget(acceptance);
    rightLayout->addStretch(1);
    orderColumns->addWidget(right, 1);

    // "Zamawiający": the company and the delivery address.
    auto* tsFirma = new QWidget;
    tsFirma->setObjectName(QStringLiteral("tsZamawiajacy"));
    pcZam->addTab(tsFirma, QStringLiteral("Zamawiający"));
    Rows company(tsFirma);
    company.addEdits(this, kCompany);
    // The delivery address is a group box with a grid of its own inside the company page. It is
    // added after the company's rows because Rows places things in the order of the calls.
    auto* delivery = new QGroupBox(QStringLiteral("Adres dostawy"), tsFirma);
    Rows address(delivery);
    address.addEdits(this, kDelivery);
    company.addWide(delivery);
    company.stretch();

    // "Dostawca".
    auto* tsDostawca = new QWidget;
    tsDostawca->setObjectName(QStringLiteral("tsDostawca"));
    pcZam->addTab(tsDostawca, QStringLiteral("Dostawca"));
    Rows supplier(tsDostawca);
    // The supplier's name is made by hand and not from the table because its row also holds the
    // pick button. The table's supplier rows follow it.
    xedDostawcaFirma = edit(tsDostawca, "xedDostawcaFirma", 255);
    LMDDockButton2 = pickButton(tsDostawca, "LMDDockButton2", QStringLiteral("Wybierz dostawcę"));
    supplier.add(QStringLiteral("Firma:"), xedDostawcaFirma, LMDDockButton2);
    supplier.addEdits(this, kSupplier);
    supplier.stretch();

    // The items.
    auto* items = new QGroupBox(QStringLiteral("Pozycje zamówienia"), paClient);
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->setContentsMargins(4, 2, 4, 2);
    itemsLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    sbDodaj = NewToolButton(items, "sbDodaj", QStringLiteral("Dodaj"), "list-add");
    sbEdytuj = NewToolButton(items, "sbEdytuj", QStringLiteral("Edytuj"), "document-edit");
    sbUsun = NewToolButton(items, "sbUsun", QStringLiteral("Usuń"), "edit-delete");
    for (QWidget* button : {sbDodaj, sbEdytuj, sbUsun})
        buttons->addWidget(button);
    buttons->addStretch(1);
    itemsLayout->addLayout(buttons);
    dbgZamPoz = NewModuleGrid(items, "dbgZamPoz", QStringLiteral("dbgZamPoz"));
    AddItemGridColumns(dbgZamPoz, kOrderItemColumns, 110);
    dbgZamPoz->setMinimumHeight(60);
    itemsLayout->addWidget(dbgZamPoz, 1);
    layout->addWidget(items, 1);
    qZamPoz = new TxDataSet(this);
    qZamPoz->setObjectName(QStringLiteral("qZamPoz"));
    // The query names no order. AfterLoad adds the condition on the order's id before it
    // refreshes, which keeps the grid to the items of this document.
    qZamPoz->SetSql(QStringLiteral("SELECT * FROM POZYCJE_ZAM"));
    qZamPoz->AddGrid(dbgZamPoz);
    adrdZam = new TADORefreshData(this);
    adrdZam->setObjectName(QStringLiteral("adrdZam"));
    adrdZam->SetViewName(QStringLiteral("pozycje_zam"));
    adrdZam->SetPrimaryKey(QStringLiteral("id_poz"));
    adrdZam->SetMainQuery(qZamPoz);
    adrdZam->SetMainGrid(dbgZamPoz);
    resize(900, 680);

    // Ties the machine's name line to the link field FK_MAS_ZAM through MASZYNY. The group's line
    // has no such connection, so AfterLoad reads its name itself.
    RegisterControlConnection(edMaszyna, QStringLiteral("FK_MAS_ZAM"), QStringLiteral("MASZYNY"),
                              QStringLiteral("NAZWA_MAS"), QStringLiteral("ID_MAS"), true);
    core::Connect(sbDodaj, &QAbstractButton::clicked, this, &TfrZamEdc::sbDodajClick);
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this, &TfrZamEdc::sbEdytujClick);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &TfrZamEdc::sbUsunClick);
    core::Connect(dtpData, &TXDateTimePicker::dateChanged, this, &TfrZamEdc::dtpDataChange);
    core::Connect(edRabat, &QLineEdit::textChanged, this, &TfrZamEdc::edRabatChange);
    core::Connect(LMDDockButton1, &QAbstractButton::clicked, this, &TfrZamEdc::LMDDockButton1Click);
    core::Connect(LMDDockButton2, &QAbstractButton::clicked, this, &TfrZamEdc::LMDDockButton2Click);
    core::Connect(btMaszyna, &QAbstractButton::clicked, this, &TfrZamEdc::btMaszynaClick);
    core::Connect(btGrupa, &QAbstractButton::clicked, this, &TfrZamEdc::btGrupaClick);
    core::Connect(btUsunUrzadzenie, &QAbstractButton::clicked, this,
                  &TfrZamEdc::btUsunUrzadzenieClick);
}

int TfrZamEdc::Prepare() {
    // TableName is set before the claim below because the claim is made for that table and id. A
    // new order has no document to claim yet, so the test on IsNew comes first.
    TableName = QStringLiteral("ZAMOWIENIA");
    KeyField = QStringLiteral("ID_ZAM");
    TitleNew = QStringLiteral("NOWE ZAMÓWIENIE");
    TitleEdit = QStringLiteral("EDCYJA ZAMÓWIENIA");
    // A document open on another workstation is not edited here.
    if (!IsNew && !core::ClaimDocument(TableName, Id))
        return -1;
    return 1;
}

// Makes the order's row before the clerk has entered anything, because AddItem needs an order id
// to link to. A returned -1 means there is no order to edit. The steps run in order: insert the
// header, complete it by an update, read it back into Values.
int TfrZamEdc::CreateNewId() {
    // The numbered header with the company's data, under the warehouse write lock.
    const int id = CreateOrderHeader();
    if (id <= 0)
        return -1;
    const QString key = QString::number(id);
    // The delivery address of the newest document before this one, the group 1. A document
    // open on another workstation is not the newest yet: its address may still change.
    core::TStringMap newest;
    // The group is set in any case; the three address columns join the same statement if an
    // earlier order was found. The first order in the table thus gets the group alone, and its
    // address stays as the header insert left it.
    QString update = QStringLiteral("update zamowienia set fk_gru_zam = 1");
    if (SelectRowSilent(newest, QStringLiteral(" SELECT top 1 id_zam, adrd_nazwa_zam , "
                                               "adrd_adres_zam,adrd_misato_zam  from ZAMOWIENIA "
                                               "where id_zam <> ") +
                                    key +
                                    QStringLiteral(" and id_zam not in (select id_dot from "
                                                   "DOKUMENTY_OTWARTE where tabela_dot = "
                                                   "'ZAMOWIENIA' and stanowisko_dot <> ") +
                                    core::TextLiteral(core::ThisWorkstation()) +
                                    QStringLiteral(") order by id_zam desc ")) == 1) {
        for (const char* column : {"ADRD_NAZWA_ZAM", "ADRD_ADRES_ZAM", "ADRD_MISATO_ZAM"})
            update += QStringLiteral(", ") + QLatin1String(column) + QStringLiteral(" = ") +
                      core::TextLiteral(core::PeekMapValue(&newest, QLatin1String(column)));
    }
    if (!ExecQuery(update + QStringLiteral(" where id_zam = ") + key + QStringLiteral(" "))) {
        ReportSaveError(core::DocumentNumberBusyMessage);
        return -1;
    }
    // The stored header gives the new document's values.
    core::TStringMap row;
    // Read after the update, so that Values holds the number and company data written with the
    // header as well as the address and group added above.
    if (SelectRowSilent(row, QStringLiteral("select * from zamowienia where id_zam = ") + key) ==
        1) {
        for (const auto& [column, value] : row)
            Values[column] = value;
    }
    return id;
}

int TfrZamEdc::SetControls() {
    // For text columns, which make up the bulk of the form. The optional preset is the value for a
    // new order, such as the user's login as issuer.
    const auto text = [this](const char* field, QWidget* control, const QString& preset = {}) {
        RegisterControl(QLatin1String(field), preset, core::TD_TEKST, control);
    };
    text("NUMER_ZAM", xedNumer);
    // The sequence part of the order number has no control. dtpDataChange puts it into Values
    // together with the number shown in xedNumer, and the two must stay a pair.
    RegisterControl(QStringLiteral("NUMER"), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("DATA_ZAM"), QString(), core::TD_DATA, dtpData);
    text("FIRMA_NAZWA", xedNazwaFirmy);
    text("FIRMA_ADR_ZAM", xedAdresFirmy);
    text("FIRMA_MIASTO_ZAM", xedMiastoFirmy);
    text("FIRMA_NIP_ZAM", xedNipFirmy);
    RegisterControl(QStringLiteral("CENA_NETTO_ZAM"), QString(), core::TD_KWOTA, xedNetto);
    RegisterControl(QStringLiteral("KWOTA_VAT_ZAM"), QString(), core::TD_KWOTA, xedKwotaVat);
    text("STAWKA_VAT_ZAM", xcbStawkaVat);
    RegisterControl(QStringLiteral("CENA_BRUTTO_ZAM"), QString(), core::TD_KWOTA, xedBrutto);
    text("DOSTAWCA_NAZWA_ZAM", xedDostawcaFirma);
    text("ADRD_NAZWA_ZAM", xedDosFirma);
    text("ADRD_ADRES_ZAM", xedDosAdres);
    // The spelling of this column is the one CreateNewId uses in its select and update; a
    // corrected spelling in one place would no longer match the others.
    text("ADRD_MISATO_ZAM", xedDosMiasto);
    text("WYSTAWIL_ZAM", edWystawil, core::UserSession().Login);
    text("FIRMA_SAD_ZAM", xedSadFirmy);
    text("FIRMA_KRS_ZAM", xedKrsFirmy);
    text("DOSTAWCA_ADRES_ZAM", xedDostawcaAdres);
    text("DOSTAWCA_NIP_ZAM", xedDostawcaNip);
    text("DOSTAWCA_KRS_ZAM", xedDostawcaKrs);
    text("DOSTAWCA_SAD_ZAM", xedDostawcaSad);
    text("DOSTAWCA_KAPITAL_ZAM", xedDostawcaKapital);
    text("FIRMA_KAPITAL_ZAM", xedKapital);
    text("DOSTAWCA_TEL_ZAM", edTel);
    text("DOSTAWCA_FAX_ZAM", edFax);
    text("DOSTAWCA_OSOBA_ZAM", edOsoba);
    text("DO_OFERY_ZAM", edDoOferty);
    RegisterControl(QStringLiteral("TERMIN_DOSTAWY_ZAM"), QString(), core::TD_DATA,
                    dtpTerminDostawy);
    // No control is named for this column and the next although both have a list on the form: the
    // lists are saved by position, which AfterLoad shows and BeforeSave collects.
    RegisterControl(QStringLiteral("NA_KOSZT_ZAM"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("FORMA_PLATNOSCI_ZAM"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("RABAT_ZAM"), QStringLiteral("0"), core::TD_KWOTA, edRabat);
    RegisterControl(QStringLiteral("PLATNOSC_DNI_ZAM"), QStringLiteral("14"), core::TD_CALKOWITA,
                    edTermDni);
    RegisterControl(QStringLiteral("DRUKUJ_AKCEPTACJE_ZAM"), QStringLiteral("0"), core::TD_LOGICZNY,
                    ckAkceptacja);
    // A status has a list, but the person beside it has no control to choose from: StatusSelected
    // derives the person from the choice of status and writes the id into Values.
    for (int level = 0; level < 3; ++level) {
        RegisterControl(QStringLiteral("FK_ZST%1").arg(level + 1), QStringLiteral("0"), core::TD_ID,
                        cbZst[level]);
        RegisterControl(QStringLiteral("FK_PRA%1").arg(level + 1), QStringLiteral("0"), core::TD_ID,
                        nullptr);
    }
    RegisterControl(QStringLiteral("DATA_REALIZACJI_ZAM"), QString(), core::TD_DATA, dtRealizacja);
    text("WALUTA_ZAM", cbWaluta, QStringLiteral("PLN"));
    // The preset 1 is the contractor row that copySupplier treats as no supplier.
    // LMDDockButton2Click replaces it with the contractor picked.
    RegisterControl(QStringLiteral("ID_KNT_ZAM"), QStringLiteral("1"), core::TD_ID, nullptr);
    text("UWAGI_ZAM", meUwagi);
    RegisterControl(QStringLiteral("DRUKUJ_UWAGI_ZAM"), QStringLiteral("0"), core::TD_LOGICZNY,
                    cbUwagi);
    RegisterControl(QStringLiteral("FK_MAS_ZAM"), QStringLiteral("0"), core::TD_ID, nullptr);
    // The same group that CreateNewId and GenerateOrderForParts write into the row, so the form's
    // preset and the stored header agree.
    RegisterControl(QStringLiteral("FK_GRU_ZAM"), QStringLiteral("1"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_ZTP_ZAM"), QStringLiteral("2"), core::TD_ID, cbTyp);
    return 1;
}

// The name is put together by the database, first name before surname. An id of 0 or less means no
// person and returns an empty text without a query.
QString TfrZamEdc::employeeName(int employeeId) {
    if (employeeId <= 0)
        return QString();
    return core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                             QString::number(employeeId),
                             QStringLiteral(" IMIE_PRA & ' ' & NAZWISKO_PRA "));
}

int TfrZamEdc::AfterLoad(core::TStringMap& values) {
    // The assignment replaces the whole list of conditions, so loading again does not pile them
    // up. It must come before Refresh, or the grid would be filled without the limit to this
    // order.
    adrdZam->AddConditions() =
        QStringList{QStringLiteral(" id_zam_poz = ") + core::SqlId(Id) + QStringLiteral(" ")};
    adrdZam->Refresh(false);
    // The list also draws on the currencies of stored orders, so one that was typed in once is
    // offered again later. The preset selection is PLN.
    core::TStringMap currencies{{QStringLiteral("DONTCLEAR"), QStringLiteral("1")},
                                {QStringLiteral("DISTINCT"), QStringLiteral("1")},
                                {QStringLiteral("SET_VALUE"), QStringLiteral("PLN")}};
    core::FillCombo(cbWaluta, QStringLiteral("select distinct waluta_zam from zamowienia"),
                    &currencies);
    // A new order keeps both lists without a selection and the group's line empty until the clerk
    // picks something, even though the group field already has its preset.
    if (!IsNew) {
        cbNaKoszt->showStoredPosition(core::PeekMapValue(&values, QStringLiteral("NA_KOSZT_ZAM")),
                                      -1);
        cbFormaPlatnosci->showStoredPosition(
            core::PeekMapValue(&values, QStringLiteral("FORMA_PLATNOSCI_ZAM")), -1);
        edGrupa->setText(core::SelectField(
            QStringLiteral("GRUPA"), QStringLiteral("ID_GRU"),
            core::SqlId(core::PeekMapValue(&values, QStringLiteral("FK_GRU_ZAM"))),
            QStringLiteral("NAZWA_GRU")));
    }
    core::FillComboWithIds(cbTyp, QStringLiteral(" SELECT ID_ZTP, TYP FROM ZAMOWIENIA_TYP"), 2,
                           QString());
    // The captions of the three acceptance levels are settings: ZAM1_KNF to ZAM3_KNF label levels
    // 1 to 3.
    core::TStringMap configuration;
    core::SelectToMap(&configuration, QStringLiteral(" SELECT * FROM KONFIGURACJA "));
    // One module right per level, in level order. Without a main form the test stops at the null
    // check and the level counts as not permitted.
    const bool rights[3] = {core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("3")),
                            core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("4")),
                            core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("5"))};
    for (int level = 0; level < 3; ++level) {
        // The level number selects the statuses, so level 2 is offered just the rows whose
        // NUMER_ZST is 2.
        core::FillComboWithIds(cbZst[level],
                               QStringLiteral(" select ID_ZST, KOD_ZST from ZAMOWIENIA_STATUSY "
                                              "WHERE NUMER_ZST = %1 ")
                                   .arg(level + 1),
                               0, QStringLiteral(" "));
        laFkZst[level]->setText(
            core::PeekMapValue(&configuration, QStringLiteral("ZAM%1_KNF").arg(level + 1)));
        // The person stored with the level is remembered so that StatusSelected can bring it back.
        // An empty, unreadable or negative id becomes 0, which stands for nobody.
        const int person = static_cast<int>(
            typedNumber(core::PeekMapValue(&values, QStringLiteral("FK_PRA%1").arg(level + 1)), 0));
        m_storedPerson[level] = person > 0 ? person : 0;
        laPra[level]->setText(employeeName(m_storedPerson[level]));
        // Without the right the status and the person are still shown, but the choice is closed.
        cbZst[level]->setEnabled(rights[level]);
    }
    return 1;
}

// Keeps the person beside a status in step with it: whoever changes the status becomes its person,
// and a return to the stored status restores the stored person. With status 4 of person 12 stored,
// employee 7 choosing status 5 puts 7 into Values, and choosing 4 again puts 12 back.
void TfrZamEdc::StatusSelected(int level) {
    if (level < 1 || level > 3 || !isVisible())
        return;
    const int i = level - 1;
    const QString personField = QStringLiteral("FK_PRA%1").arg(level);
    // The status to compare with comes from Values, which this method leaves alone for the status;
    // it writes only the person's field. That is what makes the way back to the stored person
    // possible.
    const int stored =
        static_cast<int>(typedNumber(Values[QStringLiteral("FK_ZST%1").arg(level)], 0));
    const int chosen = core::SelectedId(cbZst[i]);
    if (chosen != stored) {
        QString name;
        // Not read (told): no person, never another one.
        const int employee = core::CurrentUserEmployee(name);
        // A user without an employee record leaves 0 here, and BeforeSave turns that into NULL.
        Values[personField] = QString::number(employee > 0 ? employee : 0);
        laPra[i]->setText(employee > 0 ? employeeName(employee) : QString());
    } else if (m_storedPerson[i] > 0) {
        laPra[i]->setText(employeeName(m_storedPerson[i]));
        // The field is written as well as the label, because an earlier choice in the same session
        // may have put the current user there.
        Values[personField] = QString::number(m_storedPerson[i]);
    } else {
        laPra[i]->clear();
        Values[personField] = QStringLiteral("0");
    }
}

bool TfrZamEdc::Validate() {
    // The items are counted in the database and not in the grid, whose rows may be older than the
    // table. This check runs first, then the discount and the issuer; the first failure ends the
    // method, so the clerk gets one message at a time.
    core::TStringMap count;
    // Not read (told by SelectToMap) is not "no items".
    if (core::SelectToMap(&count, QStringLiteral("select count(id_poz) as ILE from pozycje_zam "
                                                 "where id_zam_poz = ") +
                                      core::SqlId(Id) + QStringLiteral(" ")) < 0)
        return false;
    if (core::PeekMapValue(&count, QStringLiteral("ILE")).toInt() == 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak pozycji na zamówieniu!"));
        return false;
    }
    // The fallback -1 lies outside the range, so text that is no number fails the same test as a
    // discount that is too low or too high. Both ends are allowed: 0 means no discount and 100 a
    // free order.
    const double discount = typedNumber(edRabat->TextToSave(), -1);
    if (discount < 0 || discount > 100) {
        // The field sits on the first page and the clerk may be on another one, so that page is
        // brought forward before the error is shown at the field.
        pcZam->setCurrentIndex(0);
        ShowFieldError(QStringLiteral("Rabat musi się zawierać w przedziale 0...100%"), edRabat);
        return false;
    }
    if (edWystawil->text().trimmed().isEmpty()) {
        pcZam->setCurrentIndex(0);
        ShowFieldError(QStringLiteral("Brak osoby wystawiającej!"), edWystawil);
        return false;
    }
    return true;
}

int TfrZamEdc::BeforeSave(core::TStringMap& values) {
    // These two replace the presets registered without a control. The saved value is the position
    // in the list.
    values[QStringLiteral("NA_KOSZT_ZAM")] = cbNaKoszt->positionToSave();
    values[QStringLiteral("FORMA_PLATNOSCI_ZAM")] = cbFormaPlatnosci->positionToSave();
    // A discount read is written as read until the clerk changes it.
    if (!edRabat->ShowsStoredValue())
        values[QStringLiteral("RABAT_ZAM")] =
            platform::db::formatNumber(typedNumber(edRabat->TextToSave(), 0));
    // The sequence is a whole number, so a missing one is saved as 0 and not as empty text.
    if (values[QStringLiteral("NUMER")].trimmed().isEmpty())
        values[QStringLiteral("NUMER")] = QStringLiteral("0");
    // A link that is not above 0 points to no row and is written as NULL. The supplier, group and
    // type are not in this list because SetControls presets them with ids of their own.
    for (const char* link :
         {"FK_ZST1", "FK_ZST2", "FK_ZST3", "FK_PRA1", "FK_PRA2", "FK_PRA3", "FK_MAS_ZAM"}) {
        if (!FieldGreaterThan(QLatin1String(link), 0))
            values[QLatin1String(link)] = QStringLiteral("NULL");
    }
    return 1;
}

int TfrZamEdc::AfterSave() {
    // The totals stored are those of the items as they stand inside the save, not the ones
    // shown last: another workstation may have changed the items since.
    const double net = typedNumber(xedNetto->text(), 0);
    const double vat = typedNumber(xedKwotaVat->text(), 0);
    const double gross = typedNumber(xedBrutto->text(), 0);
    OrderTotals totals;
    // A database error is shown with its own message, and the method returns 0 in place of 1 with
    // the display unchanged.
    try {
        totals = StoreOrderTotals(core::DMMaszyny->ADOConnection, Id,
                                  typedNumber(edRabat->TextToSave(), 0));
    } catch (const platform::db::DbError& e) {
        core::ShowFailure(e, QStringLiteral("Nie udało się obliczyć kwot zamówienia."));
        return 0;
    }
    // The boxes are rewritten only on a difference. If they show net 100.00 and another
    // workstation has since added an item of 50.00 net, with no discount the stored net is 150.00
    // and the boxes follow it.
    if (totals.net != net || totals.vat != vat || totals.gross != gross) {
        xedNetto->setText(core::FormatAmount(totals.net));
        xedKwotaVat->setText(core::FormatAmount(totals.vat));
        xedBrutto->setText(core::FormatAmount(totals.gross));
        core::TMainForm::SelectComboItem(xcbStawkaVat, totals.rate);
    }
    return 1;
}

// The id of the row selected in the grid, or empty text if the query is closed or has no rows. The
// two tests come before the field is read, and callers take an empty answer as nothing to do.
QString TfrZamEdc::currentItem() const {
    return qZamPoz->Active() && !qZamPoz->IsEmpty() ? qZamPoz->FieldText(QStringLiteral("id_poz"))
                                                    : QString();
}

// Returns the new item's id so that the caller can select its row. Anything but a confirmed dialog
// gives 0, and then neither the grid nor the totals need a refresh.
int TfrZamEdc::AddItem(const QString& orderId) {
    TfrMagZamPoz dialog(this);
    if (dialog.ExecuteAdd(orderId) != 1)
        return 0;
    return dialog.ItemId.toInt();
}

bool TfrZamEdc::EditItem(const QString& itemId) {
    TfrMagZamPoz dialog(this);
    return dialog.ExecuteEdit(itemId) == 1;
}

bool TfrZamEdc::DeleteItem(const QString& itemId) {
    const QString key = core::SqlId(itemId);
    // The mark is taken before the delete runs, so that it covers a failure of this statement. An
    // id that is no integer gives an empty key; it is caught before the SQL is built and ends in
    // the same message.
    const core::DatabaseFailureMark failures;
    if (key.isEmpty() || core::RunSql(QStringLiteral(" delete from pozycje_zam where id_poz = ") +
                                      key + QStringLiteral(" ")) < 0) {
        failures.tellOr(QStringLiteral(" Nie można usunąć pozycji zamowienia!"),
                        core::AlertWarning);
        return false;
    }
    return true;
}

// Shows the totals of the items as stored, less the discount typed in the box. If the rate or the
// sums cannot be computed it tells the clerk and returns false before touching a box, so the
// earlier figures stay.
bool TfrZamEdc::RecalcTotals() {
    const int id = Id.toInt();
    core::TStringMap totals;
    switch (RecalcOrderTotals(id, totals)) {
        case OrderTotalsResult::RateFailed:
            core::ShowSimpleMessage(QStringLiteral("błąd przy obliczaniu stawki vat zamowienia "));
            return false;
        case OrderTotalsResult::SumsFailed:
            core::ShowSimpleMessage(QStringLiteral("błąd przy obliczaniu kwot zamowienia "));
            return false;
        case OrderTotalsResult::Computed:
            break;
    }
    const double net =
        typedNumber(core::PeekMapValue(&totals, QStringLiteral("CENA_NETTO_ZAM")), 0);
    const double gross =
        typedNumber(core::PeekMapValue(&totals, QStringLiteral("CENA_BRUTTO_ZAM")), 0);
    // Double precision throughout, each total rounded once to the grosz as the undo's
    // recompute rounds it, so what is shown (and stored) is what a recompute gives.
    const double d = typedNumber(edRabat->TextToSave(), 0) * 0.01;
    const double netAfter = core::RoundToGrosz(net - net * d);
    const double grossAfter = core::RoundToGrosz(gross - d * gross);
    xedNetto->setText(core::FormatAmount(netAfter));
    xedBrutto->setText(core::FormatAmount(grossAfter));
    // VAT is the difference of the two rounded totals and is not discounted on its own, so net and
    // VAT add up to the gross shown: 221.40 less 180.00 gives 41.40.
    xedKwotaVat->setText(core::FormatAmount(core::RoundToGrosz(grossAfter - netAfter)));
    core::TMainForm::SelectComboItem(xcbStawkaVat,
                                     core::PeekMapValue(&totals, QStringLiteral("STAWKA_VAT_ZAM")));
    return true;
}

// To be called after an item has been added, changed or deleted. The argument goes to
// RefreshAndLocate and says where the grid should stand afterwards; the totals are recomputed from
// the database by the order's id.
void TfrZamEdc::itemsChanged(const QString& locate) {
    RefreshAndLocate(adrdZam, locate);
    RecalcTotals();
}

void TfrZamEdc::sbDodajClick() {
    // Checked before the dialog opens, here and in the two handlers below, because an item is
    // written to the database at once and not with the order's save.
    if (RefuseTakenOver())
        return;
    const int item = AddItem(Id);
    if (item > 0)
        itemsChanged(QString::number(item));
}

void TfrZamEdc::sbEdytujClick() {
    if (RefuseTakenOver())
        return;
    // The id is taken before the dialog opens, so the edit applies to the row selected at the
    // click. A cancelled dialog leaves grid and totals as they are.
    const QString item = currentItem();
    if (!item.isEmpty() && EditItem(item))
        itemsChanged(QStringLiteral("0"));
}

void TfrZamEdc::sbUsunClick() {
    if (RefuseTakenOver())
        return;
    // The line chosen, whatever the lines show once the clerk has answered.
    TakenRows line = TakenRows::Current(adrdZam, {QStringLiteral("id_poz")});
    // The conditions run from left to right: without a row there is no question, and without a yes
    // there is no delete. A failed delete has shown its own message, so the handler just stops.
    const QString item = line.value(QStringLiteral("id_poz"));
    if (item.isEmpty() ||
        !line.Confirm(QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?")) ||
        !DeleteItem(item))
        return;
    itemsChanged(QStringLiteral("-1"));
}

// The number depends on the document's date, so a new date asks for a new number. The visibility
// test keeps the date loaded from the database from renumbering a stored order.
void TfrZamEdc::dtpDataChange() {
    if (!isVisible())
        return;
    QString number;
    QString sequence;
    GetNextDocumentNumber(number, sequence, QStringLiteral("ZAM"), core::SqlId(Id),
                          QDateTime(dtpData->date(), QTime(0, 0)));
    // Without a sequence there is no usable number, so the old number and its sequence both stay.
    if (sequence.isEmpty())
        return;
    Values[QStringLiteral("NUMER")] = sequence;
    xedNumer->setText(number);
}

// Runs on each change of the text, so the totals follow the typing. The discount put in while the
// editor is still hidden starts no recompute.
void TfrZamEdc::edRabatChange() {
    if (isVisible())
        RecalcTotals();
}

void TfrZamEdc::LMDDockButton1Click() {
    core::TStringMap map;
    if (PickEmployee(&map, this) < 1)
        return;
    // The issuer is stored as plain text with the surname first, the reverse of employeeName. No
    // employee id is kept, so the box can also be filled by hand.
    edWystawil->setText(core::PeekMapValue(&map, QStringLiteral("NAZWISKO_PRA")) +
                        QStringLiteral(" ") + core::PeekMapValue(&map, QStringLiteral("IMIE_PRA")));
}

// The map carries the filter to the picker and brings the chosen contractor's columns back.
void TfrZamEdc::LMDDockButton2Click() {
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("D")}};
    if (PickContractor(&map, this) < 1)
        return;
    // Checked before the first change, so an answer without a readable id leaves the old supplier
    // whole and does not mix the link of one with the text of another.
    const QString contractor = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_KNT")));
    if (contractor.isEmpty())
        return;
    Values[QStringLiteral("ID_KNT_ZAM")] = contractor;
    // The order keeps its own copy of the supplier's data, which the clerk may then adjust for
    // this order alone. copySupplier makes the same copy in SQL, so a field added here has its
    // counterpart there.
    const std::pair<TXEdit*, const char*> fields[] = {
        {xedDostawcaFirma, "NAZWA_KNT"}, {xedDostawcaAdres, "ADRES_KNT"},
        {xedDostawcaKrs, "KRS_KNT"},     {xedDostawcaNip, "NIP_KNT"},
        {xedDostawcaSad, "SAD_REJ_KNT"}, {xedDostawcaKapital, "KAPITAL_ZAK_KNT"},
        {edTel, "TELEFON_KNT"},          {edFax, "FAX_KNT"},
        {edOsoba, "OSOBA_KNT"}};
    for (const auto& [box, column] : fields)
        box->setText(core::PeekMapValue(&map, QLatin1String(column)));
}

void TfrZamEdc::btMaszynaClick() {
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz urządzenie")}};
    if (PickMachineByKind(&map, this) < 1)
        return;
    const QString machine = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    if (machine.isEmpty() || machine.toInt() <= 0)
        return;
    // The machine, its group and their names are taken together or not at all: the first
    // read that fails ends them (told once) and the order keeps what it had.
    QString name, group, groupName;
    if (!core::ReadWhole([&] {
            name = core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), machine,
                                     QStringLiteral("NAZWA_MAS"));
            group =
                core::SqlId(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                              machine, QStringLiteral("ID_GRU_MAS")));
            if (!group.isEmpty())
                groupName = core::SelectField(QStringLiteral("GRUPA"), QStringLiteral("ID_GRU"),
                                              group, QStringLiteral("NAZWA_GRU"));
        }))
        return;
    // Written only after the whole read succeeded. A machine without a group leaves the order's
    // group and its name as they were.
    Values[QStringLiteral("FK_MAS_ZAM")] = machine;
    edMaszyna->setText(name);
    if (group.isEmpty())
        return;
    edGrupa->setText(groupName);
    Values[QStringLiteral("FK_GRU_ZAM")] = group;
}

void TfrZamEdc::btGrupaClick() {
    // The picker belongs to another module and is reached through a service entry, which is empty
    // if that module did not supply it. The clerk is then told and the order is unchanged.
    const auto& picker = core::ModuleServices().machines.MachineGroupPicker;
    if (!picker) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można wczytać modułu!"));
        return;
    }
    const QStringList answer = picker(this);
    // The answer holds the group's id, its name and a closing "OK". A list that is empty or ends
    // otherwise counts as no choice.
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return;
    // value() gives empty text for a missing position, so a short answer ends at the test below
    // and not in an access out of range.
    const QString group = core::SqlId(answer.value(0));
    if (group.isEmpty())
        return;
    edGrupa->setText(answer.value(1));
    Values[QStringLiteral("FK_GRU_ZAM")] = group;
}

void TfrZamEdc::btUsunUrzadzenieClick() {
    // The machine's line and field are named alone, so the group that came with the machine stays
    // on the order.
    ClearLink(edMaszyna, QStringLiteral("FK_MAS_ZAM"), true);
}

namespace {

// The part ids of comma text that read as integers, in order.
QStringList partKeys(const QString& partIds) {
    // Besides unreadable entries, repeated ids are dropped, so a part named twice gives one item:
    // "12,x,12,7" becomes 12 and 7. The result goes into an SQL list, so it must hold nothing but
    // integers.
    QStringList keys;
    for (const QString& id : partIds.split(QLatin1Char(','))) {
        const QString key = core::SqlId(id);
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    return keys;
}

// The supplier's columns of the order from the contractor, when all parts share one.
bool copySupplier(const QString& order, const QString& list) {
    // True means the order may go on, also when the parts have different suppliers or none and
    // nothing was copied. False stands for a failed read or update and makes the caller roll the
    // order back. The list must not be empty, or the SQL would be invalid.
    QStringList suppliers;
    if (core::SelectToVector(suppliers, QStringLiteral("select distinct ID_DOSKNT_CZE from CZESCI "
                                                       "where ID_CZE in (") +
                                            list + QStringLiteral(")")) < 0)
        return false;
    // Contractor 1 is the reserved row of "none".
    if (suppliers.size() != 1 || core::SqlId(suppliers.first()).toInt() <= 1)
        return true;
    core::TStringMap contractor;
    const int found =
        SelectRowSilent(contractor, QStringLiteral("select * from KONTRAHENCI where ID_KNT = ") +
                                        core::SqlId(suppliers.first()));
    // Not read (told) is no order without its supplier.
    if (found < 0)
        return false;
    if (found != 1)
        return true;
    // Column of the order first, column of the contractor second.
    const std::pair<const char*, const char*> columns[] = {
        {"DOSTAWCA_NAZWA_ZAM", "NAZWA_KNT"}, {"DOSTAWCA_ADRES_ZAM", "ADRES_KNT"},
        {"DOSTAWCA_NIP_ZAM", "NIP_KNT"},     {"DOSTAWCA_KRS_ZAM", "KRS_KNT"},
        {"DOSTAWCA_SAD_ZAM", "SAD_REJ_KNT"}, {"DOSTAWCA_KAPITAL_ZAM", "KAPITAL_ZAK_KNT"},
        {"DOSTAWCA_TEL_ZAM", "TELEFON_KNT"}, {"DOSTAWCA_FAX_ZAM", "FAX_KNT"},
        {"DOSTAWCA_OSOBA_ZAM", "OSOBA_KNT"}, {"DOSTAWCA_KOD_ZAM", "KOD_KNT"}};
    // The link and the copied text go into one update, so the order cannot end up with one and not
    // the other.
    QStringList assignments{QStringLiteral("ID_KNT_ZAM = ") + core::SqlId(suppliers.first())};
    for (const auto& [target, source] : columns)
        assignments << QLatin1String(target) + QStringLiteral(" = ") +
                           core::TextLiteral(
                               core::PeekMapValue(&contractor, QLatin1String(source)));
    return ExecQuery(QStringLiteral("update ZAMOWIENIA set ") +
                     assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ID_ZAM = ") +
                     order);
}

// One item per part with the prices of its newest order item and its order quantity.
bool addPartItems(const QString& order, const QString& list) {
    // The producer through a LEFT JOIN: a part without one gets empty producer fields.
    const std::unique_ptr<platform::db::Query> parts = core::OpenNewQuery(
        QStringLiteral("select c.ID_CZE, c.KOD_CZE, c.NAZWA_CZE, c.NR_KAT_CZE, c.ZAMAWIAC_PO, "
                       "k.NAZWA_KNT, k.ADRES_KNT, k.KOD_KNT from CZESCI c left join "
                       "KONTRAHENCI k on k.ID_KNT = c.FK_KNT where c.ID_CZE in (") +
        list + QStringLiteral(") order by c.ID_CZE"));
    if (!parts)
        return false;
    // Stops at the first item that cannot be inserted. The items written before it need no
    // clean-up here, because the caller's transaction takes them back.
    for (; !parts->eof(); parts->next()) {
        core::TStringMap part;
        core::RecordToMap(*parts, &part);
        const auto value = [&part](const char* key) { return part[QLatin1String(key)]; };
        const QString partId = core::SqlId(value("ID_CZE"));
        core::TStringMap prices;
        // A part that was not ordered before yields no prices, and the number helper below turns
        // the missing values into 0.
        GetLastOrderPrices(partId.toInt(), prices);
        // The part's stock over all warehouses, read for this part alone.
        core::TStringMap stock;
        SelectRowSilent(
            stock, QStringLiteral("select stan_cze from qListaCzesci where id_cze = ") + partId);
        // Reads the text as a number and writes it again as an SQL literal, so that the text form
        // of the value does not reach the statement.
        const auto number = [](const QString& text) {
            return core::NumberLiteral(typedNumber(text, 0));
        };
        // The values go to InsertOrderItemRow without names, so their order is what assigns them
        // to columns. A value inserted or moved here shifts the ones after it unless that function
        // changes too.
        const QStringList values = {
            order,
            number(value("ZAMAWIAC_PO")),
            number(core::PeekMapValue(&prices, QStringLiteral("CENA_NETTO_POZ"))),
            number(core::PeekMapValue(&prices, QStringLiteral("KWOTA_VAT_POZ"))),
            core::TextLiteral(core::PeekMapValue(&prices, QStringLiteral("STAWKA_VAT_POZ"))),
            number(core::PeekMapValue(&prices, QStringLiteral("CENA_BRUTTO_POZ"))),
            core::TextLiteral(value("NAZWA_CZE")),
            core::TextLiteral(value("KOD_CZE")),
            core::TextLiteral(value("NR_KAT_CZE")),
            number(core::PeekMapValue(&stock, QStringLiteral("STAN_CZE"))),
            partId,
            core::TextLiteral(value("NAZWA_KNT")),
            core::TextLiteral(value("ADRES_KNT")),
            core::TextLiteral(value("KOD_KNT"))};
        if (InsertOrderItemRow(values) <= 0)
            return false;
    }
    return true;
}

// The stored totals of the order from its items, rounded to cents.
bool storeTotals(const QString& order) {
    // Works on the items as inserted so far in the open transaction, so it must follow
    // addPartItems. The amounts go in as numbers and the rate as text, since it need not be a
    // single figure.
    core::TStringMap totals;
    RecalcOrderTotals(order.toInt(), totals);
    QStringList assignments;
    for (const char* column : {"CENA_NETTO_ZAM", "KWOTA_VAT_ZAM", "CENA_BRUTTO_ZAM"})
        assignments << QLatin1String(column) + QStringLiteral(" = ") +
                           core::NumberLiteral(core::RoundToGrosz(
                               typedNumber(core::PeekMapValue(&totals, QLatin1String(column)), 0)));
    assignments << QStringLiteral("STAWKA_VAT_ZAM = ") +
                       core::TextLiteral(
                           core::PeekMapValue(&totals, QStringLiteral("STAWKA_VAT_ZAM")));
    return ExecQuery(QStringLiteral("update ZAMOWIENIA set ") +
                     assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ID_ZAM = ") +
                     order);
}

}  // namespace

// Returns the editor's positive result once the order is saved, 0 if there is no usable part id or
// the clerk leaves the editor without saving, and -1 if the order could not be created. The order
// is written completely before the editor opens, so the clerk starts with the items already in
// place.
int GenerateOrderForParts(const QString& partIds, QWidget* owner) {
    const QStringList keys = partKeys(partIds);
    if (keys.isEmpty())
        return 0;
    const QString list = keys.join(QLatin1Char(','));
    // A price, stock or total not read (told) is no zero written into the order.
    const core::DatabaseFailureMark failures;
    // One document: a failed step or a cancelled editor undoes the header and its items.
    core::DocumentSession session;
    int order = -1;
    {
        // One short write transaction for the whole order; its messages wait for its
        // rollback.
        WarehouseWriteLock lock;
        // No header is tried without the lock. The -1 then makes the chain below stop at its first
        // test, so the key built from it reaches no statement.
        order = lock.acquired() ? CreateOrderHeader() : -1;
        const QString key = QString::number(order);
        // The steps depend on their order: the header before the supplier, the items before the
        // totals. The mark is tested before storeTotals, so that no sums are built on prices that
        // were not read, and again after it for the reads of the totals.
        const bool made =
            order > 0 &&
            ExecQuery(QStringLiteral("update ZAMOWIENIA set fk_gru_zam = 1 where ID_ZAM = ") +
                      key) &&
            copySupplier(key, list) && addPartItems(key, list) && !failures.failed() &&
            storeTotals(key) && !failures.failed();
        // The commit is reached only if the steps above succeeded. A busy database gets its own
        // message; otherwise the general one appears if the lock was not acquired or a step after
        // the header failed.
        if (!made || !lock.commit()) {
            if (lock.busy())
                core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
            else if (order > 0 || !lock.acquired())
                core::ShowAlert(core::AlertError, QStringLiteral("Nie można utworzyć zamówienia!"));
            // Also covers a commit that failed after a header was made: its id must not reach the
            // editor, because the row is gone.
            order = -1;
        }
    }
    // Stands outside the block above, so the write lock has been released before the session is
    // ended.
    if (order <= 0) {
        session.cancelOrLeave();
        return -1;
    }
    const QString key = QString::number(order);
    // The editor's cancel undoes the order too, before the editor closes.
    const int result = Interface::EdcInDocument<TfrZamEdc>(key, nullptr, owner, &session);
    // A positive result keeps the order; with anything else the session ends as not accepted, and
    // header and items go together.
    core::EndLentSession(session, result > 0);
    // Negative results of the editor become 0, so that -1 is left to mean that the order could not
    // be created.
    return result > 0 ? result : 0;
}

}  // namespace warehouse
