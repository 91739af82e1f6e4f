/*
 * Shows one machine as a modal card for adding, editing or copying, and saves it when OK is
 * pressed. The constructor builds the controls and ties them to database columns; Execute or Clone
 * then fills them while m_loading keeps that filling from counting as a change. On OK, save()
 * gathers the controls into a MachineRecord through record() and inserts it when m_id is "0",
 * otherwise updates the stored machine with the column changes noted since opening. The modal
 * result is 1 after a save and 2 after a cancel; 2 also comes back, with no window shown, when the
 * opening reads fail.
 */
#include "machines/PokazMaszynyFormUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <optional>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "framework/FormInput.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/uSlowniki.h"
#include "machines/MachineForms.h"
#include "machines/MaszynaPrintFormUnit.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/ufrCertyfikat.h"
#include "machines/ufrListaGrupaMaszyny.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Largest photo cxButton1Click takes, in pixels; a picture of exactly 800 x 600 passes and 801 x
// 600 does not. The message shown there spells the two numbers out, so it must change together
// with these constants.
constexpr int kMaxPhotoWidth = 800;
constexpr int kMaxPhotoHeight = 600;

// The object name matters beyond styling: save() finds the field to focus by the name a save fault
// gives. A maxLength of 0 sets no limit here.
TXEdit* edit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* e = new TXEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->SetLengthLimit(maxLength);
    return e;
}

// The tick in the picker says whether there is a date at all. The picker starts on today by the
// program's clock, and pickerDate() ignores that day while the box is unticked.
TXDateTimePicker* datePicker(QWidget* parent, const char* name, bool ticked) {
    auto* d = new TXDateTimePicker(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setShowCheckBox(true);
    d->setPickerDate(platform::clock::Today());
    d->setChecked(ticked);
    return d;
}

// Reads the picker as a nullable date: an unticked box gives no value, whatever day it still
// displays.
std::optional<QDate> pickerDate(const TXDateTimePicker* picker) {
    return picker->isChecked() ? std::optional<QDate>(picker->pickerDate()) : std::nullopt;
}

// Reverse of pickerDate(): a missing date displays today with the box unticked, so reading it back
// gives no date again. The tick is set last, so the presence of the date has the final word on it.
void setPicker(TXDateTimePicker* picker, const std::optional<QDate>& date) {
    picker->setPickerDate(date.value_or(platform::clock::Today()));
    picker->setChecked(date.has_value());
}

}  // namespace

// Everything that needs the database is read in one ReadWhole at the end, and its outcome is kept
// in m_madeRead. Construction itself reports nothing to the caller; Execute and Clone look at the
// flag and return 2 instead of opening.
TPokazMaszyneForm::TPokazMaszyneForm(QWidget* owner)
    : QDialog(owner), m_certificates(machines::CertificateRows()) {
    setObjectName(QStringLiteral("TPokazMaszyneForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildForm();
    // Has to follow buildForm(), because it binds the control pointers created there.
    bindColumns();
    // Holds Zmiana() off while the constructor puts its starting values in.
    m_loading = true;
    setFeatureNames(machines::DefaultFeatureNames());
    pcDaneMaszyny->setCurrentIndex(0);
    edCenaWyp->setText(core::FormatAmountText(QStringLiteral("0")));
    m_madeRead = core::ReadWhole([this] {
        core::TStringMap row;
        core::SelectToMap(&row, QStringLiteral(" select min(ID_KNT) AS ID FROM KONTRAHENCI "));
        // The smallest contractor id stands as the maker until one is picked or a loaded machine
        // brings its own. record() passes it on even while the maker's name field is empty.
        m_manufacturerId = core::PeekMapValue(&row, QStringLiteral("ID"));
        core::SetExtraFieldCaption(dod_mas1);
        core::SetExtraFieldCaption(dod_mas2);
    });
    m_loading = false;
}

// Lays the card out from top to bottom: header, identification grid, tab pages, bottom panel and
// button bar, and connects the handlers at the end, once the controls they use exist. It runs
// once, from the constructor, and must come before bindColumns().
void TPokazMaszyneForm::buildForm() {
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = machines::headerLabel(QString(), this);
    layout->addWidget(lblHeader);

    auto pick = [this](const char* name, const QString& hint) {
        return machines::toolButton(this, QLatin1String(name), hint,
                                    QStyle::SP_FileDialogContentsView);
    };
    auto info = [this](const char* name, const QString& hint) {
        return machines::toolButton(this, QLatin1String(name), hint,
                                    QStyle::SP_MessageBoxInformation);
    };

    // Top: code, name, dictionaries, kind, extra fields, bar code.
    auto* top = new QGridLayout;
    top->setContentsMargins(8, 6, 8, 2);
    int row = 0;
    // Puts one captioned control, with up to two buttons, on the current grid row and moves on to
    // the next. Calls therefore have to stand in the order the rows are to appear.
    auto line = [&](const QString& caption, QWidget* control, QWidget* b1 = nullptr,
                    QWidget* b2 = nullptr) {
        top->addWidget(new QLabel(caption, this), row, 0);
        top->addWidget(control, row, 1);
        if (b1)
            top->addWidget(b1, row, 2);
        if (b2)
            top->addWidget(b2, row, 3);
        ++row;
    };
    editKod = edit(this, "editKod", 100);
    editKod->setToolTip(QStringLiteral("Unikatowy Kod Maszyny"));
    line(QStringLiteral("Kod:"), editKod);
    editNazwa = edit(this, "editNazwa", 255);
    editNazwa->setToolTip(QStringLiteral("Unikatowa Nazwa Maszyny"));
    line(QStringLiteral("Nazwa:"), editNazwa);
    editTyp = edit(this, "editTyp");
    // Read-only because the type is saved by its name: the text comes from the dictionary picker
    // or the loaded record, not from typing. The task, group and maker fields work the same way.
    editTyp->setReadOnly(true);
    sbSzukajTyp = pick("sbSzukajTyp", QStringLiteral("Wybierz Typ Maszyny"));
    sbInfo = info("sbInfo", QStringLiteral("Informacje o Typie"));
    line(QStringLiteral("Typ:"), editTyp, sbSzukajTyp, sbInfo);
    editZadanie = edit(this, "editZadanie");
    editZadanie->setReadOnly(true);
    sbSzukajZadania = pick("sbSzukajZadania", QStringLiteral("Wybierz Zadanie"));
    SpeedButton1 = info("SpeedButton1", QStringLiteral("Informacje o Zadaniu"));
    line(QStringLiteral("Zadania:"), editZadanie, sbSzukajZadania, SpeedButton1);
    editGrupa = edit(this, "editGrupa");
    editGrupa->setReadOnly(true);
    sbSzukajNowaGrupa = pick("sbSzukajNowaGrupa", QStringLiteral("Szukaj"));
    sbInfoNowaGrupa = info("sbInfoNowaGrupa", QStringLiteral("Informacje o Grupie"));
    line(QStringLiteral("Grupa:"), editGrupa, sbSzukajNowaGrupa, sbInfoNowaGrupa);
    auto* kinds = new QWidget(this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    // The button ids are the positions 0, 1 and 2, not the stored kinds. loadMachine() and
    // record() translate between them, so a new or moved radio button needs both changed.
    rgRodzaj = new QButtonGroup(this);
    rgRodzaj->setObjectName(QStringLiteral("rgRodzaj"));
    const QStringList kindCaptions = {QStringLiteral("Maszyna"), QStringLiteral("Osprzęt"),
                                      QStringLiteral("Narzędzia")};
    for (int i = 0; i < kindCaptions.size(); ++i) {
        auto* radio = new QRadioButton(kindCaptions[i], kinds);
        radio->setObjectName(QStringLiteral("rgRodzaj%1").arg(i));
        rgRodzaj->addButton(radio, i);
        kindsLayout->addWidget(radio, 1);
    }
    // One button is checked from the start, so an untouched new card is saved as kind 0.
    rgRodzaj->button(0)->setChecked(true);
    line(QStringLiteral("Rodzaj:"), kinds);
    // The two extra fields are placed by hand rather than through line(), because their caption
    // labels are members whose text the constructor sets later with SetExtraFieldCaption. They
    // have to advance row themselves.
    dod_mas1 = new QLabel(this);
    dod_mas1->setObjectName(QStringLiteral("dod_mas1"));
    eddod_mas1 = edit(this, "eddod_mas1", 255);
    top->addWidget(dod_mas1, row, 0);
    top->addWidget(eddod_mas1, row++, 1);
    dod_mas2 = new QLabel(this);
    dod_mas2->setObjectName(QStringLiteral("dod_mas2"));
    eddod_mas2 = edit(this, "eddod_mas2", 255);
    top->addWidget(dod_mas2, row, 0);
    top->addWidget(eddod_mas2, row++, 1);
    edKodKreskowy = edit(this, "edKodKreskowy", 20);
    line(QStringLiteral("Kod kreskowy "), edKodKreskowy);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    pcDaneMaszyny = new machines::TOwnDrawnTabs(this);
    pcDaneMaszyny->setObjectName(QStringLiteral("pcDaneMaszyny"));
    layout->addWidget(pcDaneMaszyny, 1);

    // The taller pages scroll, so that the card with its buttons fits a 768-pixel screen.
    auto scrolled = [](QWidget* page, const char* name) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QLatin1String(name));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The scroll area takes ownership of the page, which is why the pages are created without
        // a parent.
        scroll->setWidget(page);
        return scroll;
    };

    // "Odbiór".
    auto* odbior = new QWidget;
    auto* og = new QGridLayout(odbior);
    editWytworca = edit(odbior, "editWytworca");
    editWytworca->setReadOnly(true);
    sbSzukajWytworce = pick("sbSzukajWytworce", QStringLiteral("Wybierz Wytwórcę"));
    sbInfoWytworca = info("sbInfoWytworca", QStringLiteral("Informacje o Wytwórcy"));
    og->addWidget(new QLabel(QStringLiteral(" Wytwórca/Kontrahent:"), odbior), 0, 0);
    og->addWidget(editWytworca, 0, 1, 1, 3);
    og->addWidget(sbSzukajWytworce, 0, 4);
    og->addWidget(sbInfoWytworca, 0, 5);
    editOdbierajacy = edit(odbior, "editOdbierajacy", 100);
    og->addWidget(new QLabel(QStringLiteral("Organ/Osoba Odbierająca:"), odbior), 1, 0);
    og->addWidget(editOdbierajacy, 1, 1, 1, 3);
    dtpPrzeglad = datePicker(odbior, "dtpPrzeglad", true);
    og->addWidget(new QLabel(QStringLiteral("Data Ostatniego Przeglądu:"), odbior), 2, 0);
    og->addWidget(dtpPrzeglad, 2, 1);
    dtpOdbior = datePicker(odbior, "dtpOdbior", true);
    og->addWidget(new QLabel(QStringLiteral("Data Odbioru:"), odbior), 3, 0);
    og->addWidget(dtpOdbior, 3, 1);
    dtpZakup = datePicker(odbior, "dtpZakup", true);
    og->addWidget(new QLabel(QStringLiteral("Data Zakupu:"), odbior), 4, 0);
    og->addWidget(dtpZakup, 4, 1);
    editNrInwentarzowy = edit(odbior, "editNrInwentarzowy", 100);
    og->addWidget(new QLabel(QStringLiteral("Nr Inwentarzowy:"), odbior), 2, 2);
    og->addWidget(editNrInwentarzowy, 2, 3);
    editNrFabryczny = edit(odbior, "editNrFabryczny", 100);
    og->addWidget(new QLabel(QStringLiteral(" Nr Fabryczny:"), odbior), 3, 2);
    og->addWidget(editNrFabryczny, 3, 3);
    // The normal range is 1900 to 2099. setYear() lowers the minimum to 0 while the year is
    // unknown, so code that sets the year should go through it.
    cseRokProdukcji = new StoredSpinBox(odbior);
    cseRokProdukcji->setObjectName(QStringLiteral("cseRokProdukcji"));
    cseRokProdukcji->setRange(1900, 2099);
    ckRokProdukcji = new QCheckBox(QStringLiteral("nieznany"), odbior);
    ckRokProdukcji->setObjectName(QStringLiteral("ckRokProdukcji"));
    og->addWidget(new QLabel(QStringLiteral(" Rok Produkcji:"), odbior), 4, 2);
    auto* year = new QHBoxLayout;
    year->addWidget(cseRokProdukcji);
    year->addWidget(ckRokProdukcji);
    og->addLayout(year, 4, 3);
    auto* pomiar = new QGroupBox(QStringLiteral("Pomiar elektryczny"), odbior);
    auto* pg = new QGridLayout(pomiar);
    dtpPom = datePicker(pomiar, "dtpPom", false);
    edNumerProt = edit(pomiar, "edNumerProt", 100);
    pg->addWidget(new QLabel(QStringLiteral("Ostatni pomiar:"), pomiar), 0, 0);
    pg->addWidget(dtpPom, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Numer Protokołu:"), pomiar), 0, 2);
    pg->addWidget(edNumerProt, 0, 3);
    og->addWidget(pomiar, 5, 0, 1, 6);
    og->setRowStretch(6, 1);
    og->setColumnStretch(1, 1);
    og->setColumnStretch(3, 1);
    pcDaneMaszyny->addTab(scrolled(odbior, "sbOdbior"), QStringLiteral("Odbiór"));

    // "Cechy".
    auto* cechy = new QWidget;
    auto* cg = new QGridLayout(cechy);
    // Labels and fields are kept in two lists with the same index. Index 0 is feature 1, so
    // xedCecha[0] is named xedCecha1 and later bound to cecha1_mas; the count of ten is repeated
    // in setFeatureNames(), loadMachine() and record().
    for (int i = 0; i < 10; ++i) {
        auto* label = new QLabel(cechy);
        label->setObjectName(QStringLiteral("laCecha%1").arg(i + 1));
        auto* value = new TXEdit(cechy);
        value->setObjectName(QStringLiteral("xedCecha%1").arg(i + 1));
        value->SetLengthLimit(255);
        laCecha << label;
        xedCecha << value;
        cg->addWidget(label, i, 0);
        cg->addWidget(value, i, 1);
    }
    cg->setColumnStretch(1, 1);
    pcDaneMaszyny->addTab(scrolled(cechy, "sbCechy"), QStringLiteral("Cechy"));

    // "Certyfikaty i deklaracje".
    auto* cert = new QWidget;
    auto* ctg = new QGridLayout(cert);
    ctg->addWidget(new QLabel(QStringLiteral("Certyfikaty:"), cert), 0, 0, Qt::AlignTop);
    lvCertyfikaty = new QTreeWidget(cert);
    lvCertyfikaty->setObjectName(QStringLiteral("lvCertyfikaty"));
    lvCertyfikaty->setHeaderLabels(
        {QStringLiteral("Nazwa Certyfikatu"), QStringLiteral("Numer Certyfikatu")});
    lvCertyfikaty->setRootIsDecorated(false);
    // Lines stay in the order they were added, which is also the order in which record() collects
    // them.
    lvCertyfikaty->setSortingEnabled(false);
    lvCertyfikaty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCertyfikaty->header()->setSectionResizeMode(QHeaderView::Stretch);
    ctg->addWidget(lvCertyfikaty, 0, 1, 1, 3);
    auto* certButtons = new QVBoxLayout;
    sbDodajCertyfikat =
        machines::toolButton(cert, QStringLiteral("sbDodajCertyfikat"),
                             QStringLiteral("Dodaj Certyfikat"), QStyle::SP_FileDialogNewFolder);
    sbEdytujCertyfikat = machines::toolButton(cert, QStringLiteral("sbEdytujCertyfikat"),
                                              QStringLiteral("Edytuj Certyfikat"),
                                              QStyle::SP_FileDialogDetailedView);
    sbUsunCertyfikat =
        machines::toolButton(cert, QStringLiteral("sbUsunCertyfikat"),
                             QStringLiteral("Usuń Certyfikat"), QStyle::SP_TrashIcon);
    certButtons->addWidget(sbDodajCertyfikat);
    certButtons->addWidget(sbEdytujCertyfikat);
    certButtons->addWidget(sbUsunCertyfikat);
    certButtons->addStretch(1);
    ctg->addLayout(certButtons, 0, 4);
    ctg->addWidget(new QLabel(QStringLiteral("Dopuszczenie do użytkowania przez UDT:"), cert), 1, 0,
                   1, 2);
    ckDopuszczono = new QCheckBox(QStringLiteral("dopuszczono"), cert);
    ckDopuszczono->setObjectName(QStringLiteral("ckDopuszczono"));
    ctg->addWidget(ckDopuszczono, 1, 2);
    laDopuszczono = new QLabel(QStringLiteral("Data Dopuszczenia:"), cert);
    laDopuszczono->setObjectName(QStringLiteral("laDopuszczono"));
    dtDopuszczono = datePicker(cert, "dtDopuszczono", true);
    // This date has no tick of its own: ckDopuszczono decides whether it applies, and record()
    // takes the shown day together with that box's state.
    dtDopuszczono->setShowCheckBox(false);
    ctg->addWidget(laDopuszczono, 2, 0);
    ctg->addWidget(dtDopuszczono, 2, 1);
    edDeklaracjaZgodnosci = edit(cert, "edDeklaracjaZgodnosci", 50);
    ctg->addWidget(new QLabel(QStringLiteral("Numer deklaracji zgodności:"), cert), 3, 0);
    ctg->addWidget(edDeklaracjaZgodnosci, 3, 1, 1, 3);
    edNrEwUDT = edit(cert, "edNrEwUDT", 50);
    ctg->addWidget(new QLabel(QStringLiteral("Numer ewidencyjny UDT:"), cert), 4, 0);
    ctg->addWidget(edNrEwUDT, 4, 1, 1, 3);
    ctg->setColumnStretch(3, 1);
    pcDaneMaszyny->addTab(scrolled(cert, "sbCertyfikaty"),
                          QStringLiteral("Certyfikaty i deklaracje"));

    // "Opis".
    auto* opis = new QWidget;
    auto* opg = new QVBoxLayout(opis);
    opg->addWidget(new QLabel(QStringLiteral("Opis:"), opis));
    memoOpis = new LimitedMemo(1024, opis);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    opg->addWidget(memoOpis, 1);
    pcDaneMaszyny->addTab(opis, QStringLiteral("Opis"));

    // "Obraz".
    auto* obraz = new QWidget;
    auto* obg = new QVBoxLayout(obraz);
    auto* photoButtons = new QHBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("Ustaw/Zmień obraz"), obraz);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("Usuń obraz"), obraz);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    photoButtons->addWidget(cxButton1);
    photoButtons->addWidget(cxButton2);
    photoButtons->addStretch(1);
    obg->addLayout(photoButtons);
    Image2 = new QLabel(obraz);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    // Keeps room for the picture while the label is empty.
    Image2->setMinimumSize(200, 150);
    obg->addWidget(Image2, 1);
    pcDaneMaszyny->addTab(scrolled(obraz, "sbObraz"), QStringLiteral("Obraz"));

    // Bottom panel.
    auto* bottom = new QGridLayout;
    bottom->setContentsMargins(8, 2, 8, 2);
    lblNazwiskoZmian = new QLabel(this);
    lblNazwiskoZmian->setObjectName(QStringLiteral("lblNazwiskoZmian"));
    lblDataZmian = new QLabel(this);
    lblDataZmian->setObjectName(QStringLiteral("lblDataZmian"));
    bottom->addWidget(new QLabel(QStringLiteral("Ostatnie zmiany wprowadził:"), this), 0, 0);
    bottom->addWidget(lblNazwiskoZmian, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("data:"), this), 0, 2);
    bottom->addWidget(lblDataZmian, 0, 3);
    edCenaWyp = edit(this, "edCenaWyp", 12);
    edCenaWyp->SetNumbersOnly(true);
    edCenaWyp->SetDigits(2);
    edCenaWyp->SetFillIfEmpty(true);
    edCenaWyp->SetFillWith(QStringLiteral("0"));
    bottom->addWidget(new QLabel(QStringLiteral("Cena wypożyczenia:"), this), 1, 0);
    // The price keeps the width of its twelve characters, however narrow the card is made,
    // and its unit stays beside it; the room the card has to spare goes between the unit and
    // "Data Wycofania:", which never come together.
    edCenaWyp->setSizePolicy(QSizePolicy::Preferred, edCenaWyp->sizePolicy().verticalPolicy());
    // The sample text is nine digits, a comma and two decimals, twelve characters in all, matching
    // the limit of 12 given when the field was made. If the limit changes, the sample should
    // follow; the extra 12 pixels leave space around the text.
    edCenaWyp->setMinimumWidth(
        edCenaWyp->fontMetrics().horizontalAdvance(QStringLiteral("999999999,99")) + 12);
    auto* price = new QHBoxLayout;
    price->addWidget(edCenaWyp);
    price->addWidget(new QLabel(QStringLiteral(" PLN/dobę"), this));
    price->addStretch(1);
    price->addSpacing(12);
    bottom->addLayout(price, 1, 1);
    dtpWyc = datePicker(this, "dtpWyc", false);
    bottom->addWidget(new QLabel(QStringLiteral("Data Wycofania:"), this), 1, 2);
    bottom->addWidget(dtpWyc, 1, 3);
    bottom->setColumnStretch(1, 1);
    layout->addLayout(bottom);

    auto* bar = machines::okCancelBar(this, sbOK, sbAnuluj);
    sbDrukuj = machines::toolButton(bar, QStringLiteral("sbDrukuj"), QStringLiteral("Drukuj"),
                                    QStyle::SP_FileDialogListView);
    // Relies on okCancelBar() giving the bar a QHBoxLayout, as the cast does not check it. Index 1
    // puts the print button right after the bar's first item.
    static_cast<QHBoxLayout*>(bar->layout())->insertWidget(1, sbDrukuj);
    layout->addWidget(bar);

    // Keys, handlers and the change flag.
    for (QWidget* w :
         {static_cast<QWidget*>(editKod), static_cast<QWidget*>(editNazwa),
          static_cast<QWidget*>(editOdbierajacy), static_cast<QWidget*>(editNrInwentarzowy),
          static_cast<QWidget*>(editNrFabryczny), static_cast<QWidget*>(memoOpis),
          static_cast<QWidget*>(edDeklaracjaZgodnosci), static_cast<QWidget*>(edNrEwUDT)})
        machines::installKeyFilter(w);
    for (TXEdit* e : xedCecha)
        machines::installKeyFilter(e);
    // A mere click into these counts as a change.
    for (QWidget* w :
         {static_cast<QWidget*>(editKod), static_cast<QWidget*>(editNazwa),
          static_cast<QWidget*>(editOdbierajacy), static_cast<QWidget*>(editNrInwentarzowy),
          static_cast<QWidget*>(editNrFabryczny), static_cast<QWidget*>(edDeklaracjaZgodnosci),
          static_cast<QWidget*>(edNrEwUDT), memoOpis->viewport()})
        w->installEventFilter(this);
    // A value changed in a field is told by the fields' columns (bindColumns).
    core::Connect(ckDopuszczono, &QCheckBox::clicked, this, &TPokazMaszyneForm::ckDopuszczonoClick);
    core::Connect(ckRokProdukcji, &QCheckBox::clicked, this,
                  &TPokazMaszyneForm::ckRokProdukcjiClick);
    // Follows the tick, not the day: the protocol number can be typed only while a measurement
    // date is given.
    core::Connect(dtpPom, &platform::ui::TCheckDatePicker::checkedChanged, this,
                  &TPokazMaszyneForm::dtpPomChange);
    core::Connect(sbOK, &QPushButton::clicked, this, &TPokazMaszyneForm::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TPokazMaszyneForm::sbAnulujClick);
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, &TPokazMaszyneForm::sbDrukujClick);
    core::Connect(sbSzukajTyp, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbSzukajTypClick);
    core::Connect(sbSzukajZadania, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbSzukajZadaniaClick);
    core::Connect(sbSzukajNowaGrupa, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbSzukajNowaGrupaClick);
    core::Connect(sbSzukajWytworce, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbSzukajWytworceClick);
    core::Connect(sbInfo, &QAbstractButton::clicked, this, &TPokazMaszyneForm::sbInfoClick);
    core::Connect(SpeedButton1, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::SpeedButton1Click);
    core::Connect(sbInfoNowaGrupa, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbInfoNowaGrupaClick);
    core::Connect(sbInfoWytworca, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbInfoWytworcaClick);
    core::Connect(sbDodajCertyfikat, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::AddCertificate);
    core::Connect(sbEdytujCertyfikat, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::EditCertificate);
    // The signal's item and column are not used; EditCertificate works on the list's current item,
    // which the double click has just made current.
    core::Connect(lvCertyfikaty, &QTreeWidget::itemDoubleClicked, this,
                  &TPokazMaszyneForm::EditCertificate);
    core::Connect(sbUsunCertyfikat, &QAbstractButton::clicked, this,
                  &TPokazMaszyneForm::sbUsunCertyfikatClick);
    core::Connect(cxButton1, &QPushButton::clicked, this, &TPokazMaszyneForm::cxButton1Click);
    core::Connect(cxButton2, &QPushButton::clicked, this, &TPokazMaszyneForm::cxButton2Click);
    // Connected after the pages are added, so building them cannot start a photo read.
    core::Connect(pcDaneMaszyny, &machines::TOwnDrawnTabs::currentChanged, this,
                  &TPokazMaszyneForm::pcDaneMaszynyChange);
    resize(720, 640);
}

// Ties each control to the column of maszyny it edits, so that a changed control marks its column
// and UpdateMachine can be told what changed. A column name here must match the row that
// loadMachine() remembers. Runs once, after buildForm().
void TPokazMaszyneForm::bindColumns() {
    m_columns = new core::CardColumns(this);
    const std::pair<const char*, TXEdit*> texts[] = {
        {"kod_mas", editKod},
        {"nazwa_mas", editNazwa},
        {"nr_inwentarzowy_mas", editNrInwentarzowy},
        {"nr_fabryczny_mas", editNrFabryczny},
        {"organ_odbierajacy_mas", editOdbierajacy},
        // The dictionary ids and the maker's come with the names picked.
        {"id_tma_mas", editTyp},
        {"id_cma_mas", editZadanie},
        {"id_gru_mas", editGrupa},
        {"fk_knt", editWytworca},
        {"deklaracja_zgodnosci_mas", edDeklaracjaZgodnosci},
        {"nr_udt_mas", edNrEwUDT},
        {"cena_wyp_mas", edCenaWyp},
        {"dod_mas1", eddod_mas1},
        {"dod_mas2", eddod_mas2},
        {"kod_kreskowy_mas", edKodKreskowy},
    };
    for (const auto& [column, control] : texts)
        m_columns->bind(QLatin1String(column), control);
    // The column number is one above the index: xedCecha[9] belongs to cecha10_mas.
    for (int i = 0; i < xedCecha.size(); ++i)
        m_columns->bind(QStringLiteral("cecha%1_mas").arg(i + 1), xedCecha[i]);
    m_columns->bind(QStringLiteral("opis_mas"), memoOpis);
    // The last inspection, last measurement and protocol number have no binding here. Execute
    // disables those three fields for a stored machine, so they are not edited on an update.
    m_columns->bind(QStringLiteral("data_zakupu_mas"), dtpZakup);
    m_columns->bind(QStringLiteral("data_odbioru_mas"), dtpOdbior);
    m_columns->bind(QStringLiteral("data_wyc_mas"), dtpWyc);
    // The year is "0" while "nieznany" is ticked.
    m_columns->bind(QStringLiteral("rok_produkcji_mas"), cseRokProdukcji);
    m_columns->bind(QStringLiteral("rok_produkcji_mas"), ckRokProdukcji);
    // The admission's date is today's while not admitted.
    m_columns->bind({QStringLiteral("udt_mas"), QStringLiteral("data_udt_mas")}, ckDopuszczono);
    m_columns->bind(QStringLiteral("data_udt_mas"), dtDopuszczono);
    // The radio buttons share one column, so a click on whichever of them counts as a change of
    // the kind.
    for (QAbstractButton* kind : rgRodzaj->buttons())
        m_columns->bind(QStringLiteral("rodzaj_mas"), kind);
    m_columns->bind(machines::kCertificatesColumn, lvCertyfikaty);
}

// Joins two sources: m_changed, set through Zmiana() by clicks into fields, certificate edits and
// a new photo, and the bound columns that differ. save() asks this before an update; an insert
// does not need it.
bool TPokazMaszyneForm::Changed() const {
    return m_changed || m_columns->anyChanged();
}

// Marks the card changed and passes the press on, so the field still gets its click. For the
// description the filter sits on the memo's viewport, because Qt delivers a scroll area's mouse
// presses there and not to the memo itself.
bool TPokazMaszyneForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        Zmiana();
    return QDialog::eventFilter(watched, event);
}

// Keys the helper takes run the same code as the two buttons, so they end with the same results;
// the others go on to QDialog.
void TPokazMaszyneForm::keyPressEvent(QKeyEvent* event) {
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

// Notes a change that the column bindings may not see. While m_loading is set it does nothing, as
// the program and not the clerk is then filling the controls.
void TPokazMaszyneForm::Zmiana() {
    if (!m_loading)
        m_changed = true;
}

// Accepts a list of any length: a missing or empty name falls back to the default for that number.
// With three names given, labels 4 to 10 get DefaultFeatureName(4) to DefaultFeatureName(10).
void TPokazMaszyneForm::setFeatureNames(const QStringList& names) {
    for (int i = 0; i < 10; ++i) {
        const QString name = names.value(i);
        laCecha[i]->setText(name.isEmpty() ? machines::DefaultFeatureName(i + 1) : name);
    }
}

// Keeps the box, the spin box's range and its enabled state in step. An unknown year is shown as 0
// in a disabled field; a known one needs 1900 or later.
void TPokazMaszyneForm::setYear(bool unknown, int year) {
    ckRokProdukcji->setChecked(unknown);
    if (unknown) {
        // The minimum has to drop first, because 0 lies below the normal 1900 and the spin box
        // would not accept it.
        cseRokProdukcji->setMinimum(0);
        cseRokProdukcji->setValue(0);
        cseRokProdukcji->setEnabled(false);
    } else {
        cseRokProdukcji->setMinimum(1900);
        cseRokProdukcji->setValue(year);
        cseRokProdukcji->setEnabled(true);
    }
}

// Empties the card before Execute fills it, for a stored machine as well as for a new one.
void TPokazMaszyneForm::clearCard() {
    for (TXDateTimePicker* d : {dtpZakup, dtpOdbior, dtpPrzeglad, dtpPom, dtpWyc})
        d->setPickerDate(platform::clock::Today());
    dtpWyc->setChecked(false);
    for (TXEdit* e :
         {editKod, editNazwa, editNrInwentarzowy, editNrFabryczny, editOdbierajacy, editTyp,
          editWytworca, editZadanie, editGrupa, edNumerProt, edDeklaracjaZgodnosci, edNrEwUDT})
        e->clear();
    memoOpis->clear();
    for (TXEdit* e : xedCecha)
        e->clear();
    setYear(false, platform::clock::Today().year());
    // Drops the year kept from a machine loaded earlier, so that the current year set just above
    // is what a new card saves.
    cseRokProdukcji->releaseStoredValue();
    lblNazwiskoZmian->clear();
    lblDataZmian->clear();
    // Needed before loadMachine(), which appends certificate lines and does not clear the list
    // itself.
    lvCertyfikaty->clear();
    ckDopuszczono->setChecked(false);
    dtDopuszczono->setPickerDate(platform::clock::Today());
    // Matches the unticked admission box. The click handler that normally does this is not run by
    // setChecked().
    dtDopuszczono->setEnabled(false);
    laDopuszczono->setEnabled(false);
}

// Fills the controls from the stored record and returns false when LoadMachine finds no machine to
// show. Execute and Clone call it inside ReadWhole with m_loading set, and m_id must already be
// the same id, because the photo read at the end goes by m_id.
bool TPokazMaszyneForm::loadMachine(const QString& id) {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    machines::MachineRecord r;
    // The row and certificates the save compares with, read before the card's own reads.
    m_columns->remember(QStringLiteral("maszyny"), QStringLiteral("id_mas"), id);
    m_columns->rememberList(m_certificates, id);
    if (machines::LoadMachine(id, r) != 1)
        return false;
    m_storedKind = r.Kind;
    // Stored kinds 0, 1 and 3 become buttons 0, 1 and 2; another value falls back to button 0.
    // record() does the reverse, so a tool stored as 3 checks button 2 and is saved as 3 again.
    rgRodzaj->button(r.Kind == 3 ? 2 : (r.Kind == 1 ? 1 : 0))->setChecked(true);
    editKod->setText(r.Code);
    editNazwa->setText(r.Name);
    editNrInwentarzowy->setText(r.InventoryNumber);
    editNrFabryczny->setText(r.FactoryNumber);
    editOdbierajacy->setText(r.AcceptingBody);
    editTyp->setText(r.TypeName);
    editZadanie->setText(r.TaskName);
    editWytworca->setText(r.ManufacturerName);
    // A machine without a maker's name leaves the id as it was, instead of replacing it with the
    // record's.
    if (!r.ManufacturerName.isEmpty())
        m_manufacturerId = r.ManufacturerId;
    memoOpis->setPlainText(r.Description);
    // value() gives an empty text for a feature the record does not hold, so a shorter list is no
    // problem here.
    for (int i = 0; i < 10; ++i)
        xedCecha[i]->setText(r.Features.value(i));
    edDeklaracjaZgodnosci->setText(r.DeclarationNumber);
    edNrEwUDT->setText(r.UdtNumber);
    lblDataZmian->setText(r.ChangedOn);
    lblNazwiskoZmian->setText(r.ChangedBy);
    setPicker(dtpZakup, r.PurchaseDate);
    setPicker(dtpOdbior, r.AcceptanceDate);
    setPicker(dtpWyc, r.WithdrawalDate);
    eddod_mas1->setText(r.Extra1);
    eddod_mas2->setText(r.Extra2);
    // Passes the amount as stored next to its formatted form for display. record() reads the field
    // back through EditedText rather than text() for the same reason.
    edCenaWyp->ShowStoredValue(r.RentalPrice, core::FormatAmountText(r.RentalPrice));
    edKodKreskowy->setText(r.BarCode);
    // Must come before showStoredValue(), which takes the spin box's own value, as set here, as
    // the year to display.
    setYear(r.YearUnknown, r.ProductionYear);
    // Shown as the card shows it (the current year for none), kept as read until changed.
    cseRokProdukcji->showStoredValue(r.YearAsRead, cseRokProdukcji->value());
    ckDopuszczono->setChecked(r.UdtAdmitted);
    dtDopuszczono->setPickerDate(r.UdtDate);
    dtDopuszczono->setEnabled(r.UdtAdmitted);
    laDopuszczono->setEnabled(r.UdtAdmitted);
    setPicker(dtpPrzeglad, r.LastInspectionDate);
    // Changing the tick can run dtpPomChange() and enable the protocol number; Execute disables it
    // again after loading.
    setPicker(dtpPom, r.LastMeasurementDate);
    edNumerProt->setText(r.MeasurementProtocol);
    editGrupa->setText(r.GroupName);
    setFeatureNames(r.FeatureNames);
    for (const machines::Certificate& c : r.Certificates)
        addCertificateLine(c.Name, c.Number, c.Id);
    // Reads the photo of the loaded machine (a copy shows its source's until the first
    // change of tab).
    pcDaneMaszynyChange();
    return true;
}

// Opens the card on machine id; an empty id or "0" means a new machine. Returns the modal result,
// 1 for saved and 2 for cancelled, or 2 without showing anything when a read failed or the machine
// was not found.
int TPokazMaszyneForm::Execute(const QString& id, int accessLevel) {
    // The card opens only on what it read (see loadMachine): the first read the database
    // refuses ends the opening, its cause told once.
    if (!m_madeRead)
        return 2;
    m_id = id.trimmed().isEmpty() ? QStringLiteral("0") : id.trimmed();
    m_accessLevel = accessLevel;
    m_loading = true;
    // Paired with opened() below: the columns are closed while the controls are refilled and
    // opened once they show the starting state. An early return leaves them closed.
    m_columns->closed();
    // Held by a unique_ptr so that the wait window also goes away if the reading throws.
    auto wait = std::make_unique<core::TWaitForm>();
    wait->show();
    // Starts as true because the branch for a new machine loads nothing and leaves it alone; for a
    // stored machine loadMachine() decides.
    bool shown = true;
    const bool read = core::ReadWhole([&] {
        clearCard();
        if (m_id == QStringLiteral("0")) {
            lblHeader->setText(QStringLiteral("Dodaj Maszynę/Osprzęt/Narzędzia"));
            sbDrukuj->hide();
            // Nothing has changed the tick here, so the signal may not have fired; the call sets
            // the protocol number's state from the tick directly.
            dtpPomChange();
        } else {
            lblHeader->setText(QStringLiteral("Szczegóły Maszyny/Osprzętu/Narzędzia"));
            sbDrukuj->show();
            shown = loadMachine(m_id);
            // Done after loadMachine(), since loading the measurement date can enable the protocol
            // number again. On a stored machine these three values are for reading only.
            dtpPrzeglad->setEnabled(false);
            dtpPom->setEnabled(false);
            edNumerProt->setEnabled(false);
        }
    });
    // The wait window has to be gone before the modal card is shown.
    wait.reset();
    m_loading = false;
    // Also clears a change left from an earlier opening of the same card.
    m_changed = false;
    if (!read || !shown)
        return 2;
    // The argument is true for a card that will be inserted and false for one that will be
    // updated.
    m_columns->opened(m_id == QStringLiteral("0"));
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

// Opens a new machine prefilled from sourceId, with the same results as Execute. It expects a
// freshly made card: it does not run clearCard(), and loadMachine() appends the certificate lines
// to whatever the list holds.
int TPokazMaszyneForm::Clone(const QString& sourceId) {
    if (!m_madeRead)
        return 2;
    // The source's id is needed during loading so that its photo is found; it is replaced with "0"
    // further down.
    m_id = sourceId.trimmed();
    m_loading = true;
    m_columns->closed();
    bool shown = false;
    const bool read = core::ReadWhole([&] { shown = loadMachine(m_id); });
    if (!read || !shown) {
        m_loading = false;
        return 2;
    }
    // Code and name have to be unique, as their hints say, so the clerk must enter new ones.
    editKod->clear();
    editNazwa->clear();
    // A copy is a new machine, so its measurement may be entered, as on an empty card.
    dtpPom->setEnabled(true);
    edNumerProt->setEnabled(true);
    // From here on the card counts as new: save() inserts, and removing the photo cannot touch the
    // source's stored one.
    m_id = QStringLiteral("0");
    lblHeader->setText(QStringLiteral("Dodaj Maszynę"));
    sbDrukuj->hide();
    lblNazwiskoZmian->clear();
    lblDataZmian->clear();
    m_loading = false;
    m_changed = false;
    m_columns->opened(true);
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

// Reads the controls into a record and changes nothing. Type, task and group travel as names,
// since the form keeps no ids for them; the maker travels as both id and name.
machines::MachineRecord TPokazMaszyneForm::record() const {
    machines::MachineRecord r;
    r.Id = m_id;
    r.Code = editKod->text();
    r.Name = editNazwa->text();
    r.InventoryNumber = editNrInwentarzowy->text();
    r.FactoryNumber = editNrFabryczny->text();
    r.PurchaseDate = pickerDate(dtpZakup);
    r.AcceptanceDate = pickerDate(dtpOdbior);
    r.AcceptingBody = editOdbierajacy->text();
    r.TypeName = editTyp->text();
    r.TaskName = editZadanie->text();
    r.GroupName = editGrupa->text();
    r.YearUnknown = ckRokProdukcji->isChecked();
    r.ProductionYear = cseRokProdukcji->value();
    r.Description = memoOpis->toPlainText();
    // Assigns by index, so a default MachineRecord must already hold ten features.
    for (int i = 0; i < 10; ++i)
        r.Features[i] = xedCecha[i]->text();
    r.DeclarationNumber = edDeklaracjaZgodnosci->text();
    r.UdtAdmitted = ckDopuszczono->isChecked();
    r.UdtDate = dtDopuszczono->pickerDate();
    r.UdtNumber = edNrEwUDT->text();
    r.ManufacturerId = m_manufacturerId;
    r.ManufacturerName = editWytworca->text();
    const int item = rgRodzaj->checkedId();
    // Button 2 becomes kind 3, buttons 0 and 1 keep their number, and checkedId()'s -1 for no
    // checked button becomes 0.
    r.Kind = item == 2 ? 3 : std::max(item, 0);
    r.WithdrawalDate = pickerDate(dtpWyc);
    // A blank price is handed over as "0", so the save does not get an empty amount.
    r.RentalPrice =
        EditedText(edCenaWyp).trimmed().isEmpty() ? QStringLiteral("0") : EditedText(edCenaWyp);
    r.Extra1 = eddod_mas1->text();
    r.Extra2 = eddod_mas2->text();
    r.BarCode = edKodKreskowy->text();
    for (int i = 0; i < lvCertyfikaty->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvCertyfikaty->topLevelItem(i);
        // The third value is the stored certificate's key. A line added on the card carries an
        // empty key list, so value(0) gives an empty text and marks it as new.
        r.Certificates.append({item->text(0), item->text(1),
                               item->data(0, core::DetailRows::KeysRole).toStringList().value(0)});
    }
    // This is the path of the chosen file, not the picture itself; it is empty when no photo was
    // picked.
    r.PendingPhotoFile = m_pendingPhoto;
    r.LastInspectionDate = pickerDate(dtpPrzeglad);
    r.LastMeasurementDate = pickerDate(dtpPom);
    r.MeasurementProtocol = edNumerProt->text();
    return r;
}

void TPokazMaszyneForm::sbOKClick() {
    m_confirm.run([this] { return save(); });
}

// Returns true when the machine was saved and the card closed. In the other cases, such as a
// number box that fails its check, a refused question or a failed save, the card stays open with
// the clerk's entries.
bool TPokazMaszyneForm::save() {
    if (!core::CheckNumberBoxes(this))
        return false;
    machines::MachineSaveFault fault;
    // Any result other than 1 counts as not saved.
    int result = -1099;
    // A new machine is inserted without a question, and its id reaches m_newId only on success.
    if (m_id == QStringLiteral("0")) {
        QString newId;
        result = machines::InsertMachine(record(), &newId, &fault);
        if (result == 1)
            m_newId = newId;
    } else {
        // The question is asked only when something changed. An unchanged card, or an answer other
        // than yes, leaves here with nothing written.
        if (!Changed() ||
            core::ShowAlert(core::AlertQuestion,
                            QStringLiteral("Czy chcesz zapisać do bazy zmienione dane?")) !=
                core::AlertYes)
            return false;
        // Besides the record it passes the column changes and the certificate rows remembered at
        // opening, so the update can tell what this card altered.
        result = machines::UpdateMachine(record(), &fault, &m_columns->changes(), &m_certificates);
    }
    if (result == 1) {
        done(1);
        return true;
    }
    // The fault names a control by its object name. An unknown name finds nothing and leaves the
    // focus where it is.
    if (!fault.Control.isEmpty()) {
        if (auto* control = findChild<QWidget*>(fault.Control))
            control->setFocus();
    }
    return false;
}

void TPokazMaszyneForm::sbAnulujClick() {
    // 2 is neither Accepted (1) nor Rejected (0) of QDialog, so callers should compare with the
    // numbers.
    done(2);
}

// Hands over just the id, so the print shows the machine as stored, without unsaved edits. The
// button is hidden on a new card, where there is no id to print. A failure is told and the card
// stays open.
void TPokazMaszyneForm::sbDrukujClick() {
    try {
        TMaszynaPrintForm print;
        print.PrintMachine(m_id);
    } catch (const std::exception& e) {
        core::ShowFailure(e, QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!"));
    }
}

// Picks a type from the dictionary table typmaszyny. In the answer, entry 1 is the name and entry
// 3 is "OK" when something was chosen; a shorter answer reads as empty there and changes nothing.
// The new text also marks the bound type column as changed.
void TPokazMaszyneForm::sbSzukajTypClick() {
    TListaElementowForm list;
    const QStringList answer = list.Execute(
        QStringLiteral("id_tma"), QStringLiteral("nazwa_tma"), QStringLiteral("opis_tma"),
        QStringLiteral("typmaszyny"), QString(), QStringLiteral("Typ"), QStringLiteral("Opis"),
        QStringLiteral("Typy Maszyn"), true);
    if (answer.value(3) == QStringLiteral("OK"))
        editTyp->setText(answer.value(1));
}

void TPokazMaszyneForm::sbSzukajZadaniaClick() {
    TListaElementowForm list;
    const QStringList answer = list.Execute(
        QStringLiteral("id_cma"), QStringLiteral("nazwa_cma"), QStringLiteral("opis_cma"),
        QStringLiteral("czynnoscimaszyny"), QString(), QStringLiteral("Nazwa Zadania"),
        QStringLiteral("Opis"), QStringLiteral("Zadania Maszyn"), true);
    if (answer.value(3) == QStringLiteral("OK"))
        editZadanie->setText(answer.value(1));
}

// Takes the group together with the names of its ten features. The confirmation is the last entry
// of the answer here, not a fixed one as in the dictionary list; for an empty answer the index is
// -1, value() gives an empty text and the card stays as it was.
void TPokazMaszyneForm::sbSzukajNowaGrupaClick() {
    QStringList answer;
    {
        TfrListaGrupaMaszyny picker;
        answer = picker.Execute();
    }
    if (answer.value(answer.size() - 1) != QStringLiteral("OK"))
        return;
    editGrupa->setText(answer.value(1));
    // Entries 3 to 12 are the feature names. This relabels the ten fields; the values already
    // typed into them stay.
    setFeatureNames(answer.mid(3, 10));
}

// The map carries the request in and the chosen contractor out. Name and id are taken together,
// because record() saves both and they must describe the same firm.
void TPokazMaszyneForm::sbSzukajWytworceClick() {
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("P")}};
    if (PickContractor(&map, this) != 1)
        return;
    editWytworca->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")));
    m_manufacturerId = core::PeekMapValue(&map, QStringLiteral("ID_KNT"));
}

// Shows the description of a dictionary entry. Stays silent when the field is empty or the query
// does not succeed. The sql must select a single column, since the text is taken from the first
// entry of the row.
void TPokazMaszyneForm::showInfo(const QString& name, const QString& sql, const QString& prefix) {
    if (name.isEmpty())
        return;
    core::TStringMap row;
    if (core::SelectToMap(&row, sql) != 1)
        return;
    const QString description = row.empty() ? QString() : row.begin()->second;
    core::ShowAlert(core::AlertInfo,
                    prefix + name + QStringLiteral(":\n") + description + QStringLiteral(" "));
}

// The entry is looked up by its name, as the form keeps no type id. LikeLiteral prepares the text
// because % and _ are wildcards in a LIKE pattern. The statement is composed even for an empty
// name, but showInfo() then returns before running it.
void TPokazMaszyneForm::sbInfoClick() {
    showInfo(editTyp->text(),
             QStringLiteral(" SELECT opis_tma FROM typmaszyny WHERE nazwa_tma LIKE ") +
                 core::LikeLiteral(editTyp->text()) + QStringLiteral(" "),
             QStringLiteral("Opis typu maszyny "));
}

void TPokazMaszyneForm::SpeedButton1Click() {
    showInfo(editZadanie->text(),
             QStringLiteral(" SELECT opis_cma FROM czynnoscimaszyny WHERE nazwa_cma LIKE ") +
                 core::LikeLiteral(editZadanie->text()) + QStringLiteral(" "),
             QStringLiteral("Opis zadania "));
}

void TPokazMaszyneForm::sbInfoNowaGrupaClick() {
    showInfo(editGrupa->text(),
             QStringLiteral(" SELECT opis_gru FROM grupa WHERE nazwa_gru LIKE ") +
                 core::LikeLiteral(editGrupa->text()) + QStringLiteral(" "),
             QStringLiteral("Opis grupy maszyny "));
}

// The maker is the one entry looked up by id. While no maker is named, the default id from the
// constructor may be set, but the empty name keeps showInfo() silent.
void TPokazMaszyneForm::sbInfoWytworcaClick() {
    const QString id = core::SqlId(m_manufacturerId);
    if (id.isEmpty())
        return;
    showInfo(editWytworca->text(),
             QStringLiteral(" SELECT opis_knt FROM kontrahenci WHERE id_knt = ") + id +
                 QStringLiteral(" "),
             QStringLiteral("Opis wytwórcy maszyny "));
}

void TPokazMaszyneForm::ckRokProdukcjiClick() {
    // The clerk changed the year: it is saved as the card shows it.
    cseRokProdukcji->releaseStoredValue();
    // Unticking gives the current year, not the one shown before: a card on 1998 goes to 0 when
    // ticked and to this year when unticked again.
    setYear(ckRokProdukcji->isChecked(), platform::clock::Today().year());
}

// Runs on the clerk's clicks only, not on setChecked(), so loadMachine() and clearCard() set the
// enabled state of the date themselves.
void TPokazMaszyneForm::ckDopuszczonoClick() {
    dtDopuszczono->setEnabled(ckDopuszczono->isChecked());
    laDopuszczono->setEnabled(ckDopuszczono->isChecked());
    Zmiana();
}

void TPokazMaszyneForm::dtpPomChange() {
    edNumerProt->setEnabled(dtpPom->isChecked());
}

// Used for stored certificates, with their id, and for ones added on the card, with an empty id.
// It does not mark a change; the callers that act for the clerk do that.
void TPokazMaszyneForm::addCertificateLine(const QString& name, const QString& number,
                                           const QString& id) {
    auto* item = new QTreeWidgetItem(lvCertyfikaty, {name, number});
    // The stored certificate's key: an edited line updates it, a removed one deletes it.
    item->setData(0, core::DetailRows::KeysRole, id.isEmpty() ? QStringList() : QStringList{id});
}

// The new line lives in the list until the card is saved. Entry 2 of the answer is "OK" when
// confirmed; name and number are trimmed.
void TPokazMaszyneForm::AddCertificate() {
    QStringList answer;
    {
        TfrCertyfikat dialog;
        answer = dialog.Execute(QString(), QString());
    }
    if (answer.value(2) != QStringLiteral("OK"))
        return;
    addCertificateLine(answer.value(0).trimmed(), answer.value(1).trimmed(), QString());
    Zmiana();
}

void TPokazMaszyneForm::EditCertificate() {
    QTreeWidgetItem* item = lvCertyfikaty->currentItem();
    // The current item can stay current after its selection is cleared, so both are tested;
    // otherwise a line that does not look chosen would be edited.
    if (!item || !item->isSelected())
        return;
    QStringList answer;
    {
        TfrCertyfikat dialog;
        answer = dialog.Execute(item->text(0), item->text(1));
    }
    if (answer.value(2) != QStringLiteral("OK"))
        return;
    // Only the two texts change. The key stored on the item stays, so the line still belongs to
    // the same certificate.
    item->setText(0, answer.value(0).trimmed());
    item->setText(1, answer.value(1).trimmed());
    Zmiana();
}

void TPokazMaszyneForm::sbUsunCertyfikatClick() {
    QTreeWidgetItem* item = lvCertyfikaty->currentItem();
    if (!item || !item->isSelected())
        return;
    // Deleting the item takes it out of the tree as well. The database is not touched here; that
    // waits for the save.
    delete item;
    Zmiana();
}

// Chooses a JPEG, shows it and keeps its path for the save. Nothing is written to the database
// here.
void TPokazMaszyneForm::cxButton1Click() {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Wszystkie pliki (*.jpg *.jpeg)"),
                           QStringLiteral("Plik JPG (*.jpg *.jpeg)")});
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted)
        return;
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    // The size is read from the file's header before the picture is decoded.
    const QSize size = QImageReader(file).size();
    // Either side over its limit is enough to refuse the picture: 640 x 700 is turned down
    // although its width fits.
    if (size.width() > kMaxPhotoWidth || size.height() > kMaxPhotoHeight) {
        core::ShowSimpleMessage(QStringLiteral(
            "Wybrane zdjęcie jest za duże. Proszę zmniejszyć zdjęcia i wczytać je ponownie. "
            "Maksymalna wielkość zdjęcia to 800 x 600 pikseli."));
        Image2->clear();
        return;
    }
    QPixmap picture;
    picture.load(file);
    Image2->setPixmap(picture);
    // Only the path is remembered, so the file has to stay in place while the card is open; the
    // next change of tab reads it again.
    m_pendingPhoto = file;
    Zmiana();
}

// Removes the photo at once, without waiting for OK, so cancelling the card afterwards does not
// bring a stored photo back.
void TPokazMaszyneForm::cxButton2Click() {
    const QString id = core::SqlId(m_id);
    // A stored photo the database did not delete stays shown, and the cause is told.
    const core::DatabaseFailureMark failures;
    // A new or copied machine has id "0", so no statement runs and just the shown picture and the
    // pending path are cleared.
    if (!id.isEmpty() && id.toLongLong() >= 1 &&
        core::RunSql(QStringLiteral(" delete from maszyny_foto where id_mfo = ") + id +
                     QStringLiteral(" ")) != 1) {
        failures.tellOr(QStringLiteral("Nie można usunąć zdjęcia maszyny!"));
        return;
    }
    Image2->clear();
    m_pendingPhoto.clear();
}

// Refreshes the shown picture, on each change of tab and at the end of loading. A file picked on
// this card comes before the stored photo, and with neither the picture is cleared.
void TPokazMaszyneForm::pcDaneMaszynyChange() {
    const QString id = core::SqlId(m_id);
    QByteArray stored;
    bool found = false;
    try {
        platform::db::Query q(&core::DMMaszyny->ADOConnection);
        // An unusable id is replaced with 0 so that the statement stays valid.
        q.setSql(QStringLiteral(" select * from maszyny_foto where ID_MFO = ") +
                 (id.isEmpty() ? QStringLiteral("0") : id) + QStringLiteral(" "));
        q.open();
        // Stays false when opening the query fails, so a refused read is treated below like a
        // machine without a photo.
        found = !q.isEmpty();
        if (found)
            stored = q.field(1).value().toByteArray();
    } catch (const platform::db::DbError&) {
    }
    QPixmap picture;
    // A pending file that has gone or cannot be loaded falls through to the stored photo. When a
    // row was found but its bytes do not decode, no branch applies and the label keeps what it
    // showed.
    if (!m_pendingPhoto.isEmpty() && QFile::exists(m_pendingPhoto) && picture.load(m_pendingPhoto))
        Image2->setPixmap(picture);
    else if (found && picture.loadFromData(stored))
        Image2->setPixmap(picture);
    else if (!found)
        Image2->clear();
}
