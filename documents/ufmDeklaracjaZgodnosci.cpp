/*
 * Builds the form on which three machine documents are put together, previewed and saved as RTF:
 * an attestation, a technical acceptance protocol and a producer's declaration. The chosen machine
 * and person are kept once, in slDaneMaszyny and slDanePracownika, and shared by the pages, whose
 * fields merely display them. The Fill methods gather the values, fillAndSave puts them into a
 * template and SaveAsRtf asks for the target, while the Preview methods hand the data as plain
 * text to the preview classes. Further tabs show reference texts and checklists, whose frames are
 * made when their tab is first opened.
 */
#include "documents/ufmDeklaracjaZgodnosci.h"

#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/FileReplace.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/TextLines.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "documents/DokumentyFrameUnit.h"
#include "documents/uRtfTemplate.h"
#include "documents/ufrPodgladDeklaracji.h"
#include "framework/DrawnTabs.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/ModuleFrame.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/files/RtfReader.h"
#include "platform/grid/GridBase.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace documents {

namespace {

// Limit for each of the two point lists, checked by AddPoint; the warning shown there spells out
// 30 as text and has to change with it. The committee list has no limit.
constexpr int kMaxPoints = 30;

// A list item ordered by its text in Polish alphabetical order.
class SortedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget calls this when it places or sorts items. Texts that differ just in case compare
    // as equal, so neither comes before the other.
    bool operator<(const QTreeWidgetItem& other) const override {
        // Built at the first comparison and kept, as setting up a collator for each pair of items
        // would be slow. The language is named, so the order does not follow the system's locale.
        static const QCollator collator = [] {
            QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator.compare(text(0), other.text(0)) < 0;
    }
};

// Rows tall enough for the accents over capitals ("Ź", "Ż"), which reach above the
// font's ascent and the style's row would clip.
class AccentRoomDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), platform::grid::GridRowHeight(option.font)));
        return size;
    }
};

// A list view of one titled column, sorted by its text.
QTreeWidget* sortedList(QWidget* parent, const char* name, const QString& column) {
    auto* list = new QTreeWidget(parent);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent to have
    // it deleted along with it.
    list->setItemDelegate(new AccentRoomDelegate(list));
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({column});
    list->setRootIsDecorated(false);
    // With sorting on, an item is put in its alphabetical place as it is added. Items reads the
    // list from the top, so the numbers in the documents follow this order and not the order of
    // adding.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

TXDateTimePicker* datePicker(QWidget* parent, const char* name) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setShowCheckBox(false);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setPickerDate(platform::clock::Today());
    return picker;
}

// Fields for the machine and the person are made read-only, because the documents take those data
// from slDaneMaszyny and slDanePracownika and text typed here would not reach them.
QLineEdit* lineEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    return edit;
}

platform::ui::TFlatButton* button(QWidget* parent, const char* name, const QString& text,
                                  const char* icon) {
    auto* b = new platform::ui::TFlatButton(text, platform::ui::Icon(QLatin1String(icon)), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedHeight(26);
    b->setMinimumWidth(90);
    return b;
}

// A row of an edit and its search button.
QWidget* withButton(QWidget* parent, QWidget* edit, QWidget* search) {
    auto* row = new QWidget(parent);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(search);
    return row;
}

QTextBrowser* viewer(QWidget* parent, const char* name) {
    auto* view = new QTextBrowser(parent);
    view->setObjectName(QLatin1String(name));
    view->setOpenExternalLinks(false);
    return view;
}

QWidget* legend(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QHBoxLayout(panel);
    auto* program = new QLabel(QStringLiteral("[dane wypełniane przez program]"), panel);
    program->setStyleSheet(QStringLiteral("color: rgb(0, 105, 210); font-weight: bold;"));
    auto* user = new QLabel(QStringLiteral("[dane wypełniane przez Użytkownika]"), panel);
    user->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(program);
    layout->addWidget(user);
    layout->addStretch();
    return panel;
}

// Uses the system's short date format, not the yyyy-MM-dd shown in the picker, so the same day can
// read differently on two computers. A date that is not valid gives an empty string.
QString dateText(const TXDateTimePicker* picker) {
    return picker->pickerDate().toString(platform::db::shortDateFormat());
}

// Runs one document's work; an unexpected failure is reported with the document's code.
void guarded(const char* code, const std::function<void()>& work) {
    // An exception ends work at the step that threw, and what was done before that stays done.
    // Exceptions not derived from std::exception are not caught here and go on to the caller.
    try {
        work();
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nieznany błąd"),
                        QLatin1String(code) + QString::fromUtf8(e.what()));
    }
}

QWidget* sheet(QTabWidget* pages, const char* name, const QString& caption) {
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

}  // namespace

// Both lists start at full length with empty strings, so a document can be previewed or filled
// before a machine or person is chosen; their places are then blank. The order of the entries is
// set in ChooseMachine and ChoosePerson.
TfmDeklaracjaZgodnosci::TfmDeklaracjaZgodnosci(QWidget* owner)
    : QWidget(owner), slDaneMaszyny(7, QString()), slDanePracownika(3, QString()) {
    setObjectName(QStringLiteral("TfmDeklaracjaZgodnosci"));
    core::TWaitForm wait;
    wait.show();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel* title = nullptr;
    layout->addWidget(NewTitleBand(this, "pnlAction", "lbTytul",
                                   QStringLiteral("DEKLARACJA ZGODNOŚCI"), &title, &sbWyslijUwagi));

    pcDeklaracja = NewDrawnPageControl(this);
    pcDeklaracja->setObjectName(QStringLiteral("pcDeklaracja"));
    layout->addWidget(pcDeklaracja, 1);

    tsUzytkownicy = sheet(pcDeklaracja, "tsUzytkownicy", QStringLiteral("Użytkownicy Maszyn"));
    auto* usersLayout = new QVBoxLayout(tsUzytkownicy);
    // Must exist before the two build methods below, which add their sheets to it.
    pcUzytkownicyMaszyn = NewDrawnPageControl(tsUzytkownicy);
    pcUzytkownicyMaszyn->setObjectName(QStringLiteral("pcUzytkownicyMaszyn"));
    tsPoswiadczenieZgodnosci = buildAttestationPage();
    tsOdbiorTechniczny = buildProtocolPage();
    usersLayout->addWidget(pcUzytkownicyMaszyn, 1);
    usersLayout->addWidget(legend(tsUzytkownicy));

    // Adds its own sheet to pcDeklaracja, so the place of this call makes it the second tab.
    tsProducenci = buildProducersPage();

    tsTekst = sheet(pcDeklaracja, "tsTekst", QStringLiteral("Tekst Merytoryczny"));
    auto* textLayout = new QVBoxLayout(tsTekst);
    pcTekstMerytoryczny = NewDrawnPageControl(tsTekst);
    pcTekstMerytoryczny->setObjectName(QStringLiteral("pcTekstMerytoryczny"));
    auto* tsPOZ = sheet(pcTekstMerytoryczny, "tsPOZ", QStringLiteral("Procedury Oceny Zgodności"));
    cwbPOZ = viewer(tsPOZ, "cwbPOZ");
    (new QVBoxLayout(tsPOZ))->addWidget(cwbPOZ);
    auto* tsDyr = sheet(pcTekstMerytoryczny, "tsDyrektywaMaszyny",
                        QStringLiteral("Dyrektywa Maszynowa MD 2006/42/WE"));
    cwbDyrMa = viewer(tsDyr, "cwbDyrMa");
    (new QVBoxLayout(tsDyr))->addWidget(cwbDyrMa);
    textLayout->addWidget(pcTekstMerytoryczny);

    tsKontrola = sheet(pcDeklaracja, "tsKontrola",
                       QStringLiteral("Ocena dostosowania maszyn do wymagań minimalnych i "
                                      "zasadniczych"));
    auto* checkLayout = new QVBoxLayout(tsKontrola);
    pcKontrola = NewDrawnPageControl(tsKontrola);
    pcKontrola->setObjectName(QStringLiteral("pcKontrola"));
    // The place in tsKon has to equal the tab's index: pcKontrolaChange uses that one number for
    // the page, the kept checklist and the kind "K1" to "K3".
    tsKon[0] =
        sheet(pcKontrola, "tsKon1", QStringLiteral("Lista kontrolna dla oceny nowych maszyn"));
    tsKon[1] =
        sheet(pcKontrola, "tsKon2", QStringLiteral("Lista kontrolna dla maszyn stacjonarnych"));
    tsKon[2] =
        sheet(pcKontrola, "tsKon3", QStringLiteral("Lista kontrolna dla maszyn przejezdnych"));
    // The pages stay blank for now, but each needs its layout here, because pcKontrolaChange later
    // puts the checklist in through layout() and relies on it being there.
    for (QWidget* page : tsKon) {
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
    }
    checkLayout->addWidget(pcKontrola);

    // One dialog serves the three documents; SaveAsRtf sets its folder and file name anew each
    // time.
    sa_RTF = new QFileDialog(this, QStringLiteral("Zapisz Dokument"));
    sa_RTF->setObjectName(QStringLiteral("sa_RTF"));
    sa_RTF->setOption(QFileDialog::DontUseNativeDialog);
    sa_RTF->setAcceptMode(QFileDialog::AcceptSave);
    sa_RTF->setDefaultSuffix(QStringLiteral("rtf"));
    sa_RTF->setNameFilters(
        {QStringLiteral("Dokument RTF (*.rtf)"), QStringLiteral("Wszystkie (*)")});

    // The viewers can be filled now that the build methods have made them. These files are just
    // shown; the saved documents are made from the separate "_tpl" templates.
    LoadRtfFile(QStringLiteral("data/tpl/dok1.rtf"), rePZ);
    LoadRtfFile(QStringLiteral("data/tpl/dok2.rtf"), reDZ);
    LoadRtfFile(QStringLiteral("data/tpl/dok3.rtf"), rePOT);
    ShowHtmlFile(QStringLiteral("data/tekst01.html"), cwbPOZ);
    ShowHtmlFile(QStringLiteral("data/tekst02.html"), cwbDyrMa);

    // The signals have to be connected last. QTabWidget sends currentChanged when its first tab is
    // added, so a handler connected before the pages were built would run at once, and
    // pcKontrolaChange would already clear checklist answers in the database.
    core::Connect(sbWyslijUwagi, &QAbstractButton::clicked, this, [this] { sbWyslijUwagiClick(); });
    core::Connect(pcDeklaracja, &QTabWidget::currentChanged, this,
                  [this](int index) { pcDeklaracjaChange(index); });
    core::Connect(pcUzytkownicyMaszyn, &QTabWidget::currentChanged, this,
                  [this](int index) { pcUzytkownicyMaszynChange(index); });
    core::Connect(pcKontrola, &QTabWidget::currentChanged, this,
                  [this](int index) { pcKontrolaChange(index); });
}

// Returns the sheet it makes, and the constructor keeps the pointer, by which
// pcUzytkownicyMaszynChange later recognises the page. It also sets rePZ, which the constructor
// fills afterwards.
QWidget* TfmDeklaracjaZgodnosci::buildAttestationPage() {
    QWidget* page = sheet(pcUzytkownicyMaszyn, "tsPoswiadczenieZgodnosci",
                          QStringLiteral("Poświadczenie Zgodności"));
    auto* layout = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    edMaszynaPZ = lineEdit(page, "edMaszynaPZ", true);
    sbSzukajMaszynyPZ =
        button(page, "sbSzukajMaszynyPZ", QStringLiteral("Szukaj Maszyny"), "edit-find");
    form->addRow(QStringLiteral("Nazwa maszyny:"),
                 withButton(page, edMaszynaPZ, sbSzukajMaszynyPZ));
    edPracownikPZ = lineEdit(page, "edPracownikPZ", true);
    sbSzukajPracownikaPZ =
        button(page, "sbSzukajPracownikaPZ", QStringLiteral("Szukaj Pracownika"), "system-users");
    form->addRow(QStringLiteral("Osoba wystawiająca:"),
                 withButton(page, edPracownikPZ, sbSzukajPracownikaPZ));
    dtBiezacaDataPZ = datePicker(page, "dtBiezacaDataPZ");
    form->addRow(QStringLiteral("Bieżąca data:"), dtBiezacaDataPZ);
    lvPozycjePZ = sortedList(page, "lvPozycjePZ", QStringLiteral("Nazwa"));
    sbPunkty = button(page, "sbPunkty", QStringLiteral("Szukaj Pozycji"), "list-add");
    sbUsunPunkt = button(page, "sbUsunPunkt", QStringLiteral("Usuń"), "list-remove");
    auto* pointButtons = new QHBoxLayout;
    pointButtons->addWidget(sbPunkty);
    pointButtons->addWidget(sbUsunPunkt);
    pointButtons->addStretch();
    form->addRow(QStringLiteral("Punkty:"), lvPozycjePZ);
    form->addRow(QString(), pointButtons);
    sbPokazPodgladPZ =
        button(page, "sbPokazPodgladPZ", QStringLiteral("Podgląd"), "document-preview");
    sbZapiszPZ = button(page, "sbZapiszPZ", QStringLiteral("Zapisz"), "document-save");
    auto* actions = new QHBoxLayout;
    actions->addWidget(sbPokazPodgladPZ);
    actions->addWidget(sbZapiszPZ);
    actions->addStretch();
    form->addRow(QString(), actions);
    rePZ = viewer(page, "rePZ");
    layout->addLayout(form, 2);
    layout->addWidget(rePZ, 3);

    // After a cancelled or failed choice slDaneMaszyny still holds the former machine, so the
    // field shows that one again. A new choice also counts for the other two documents.
    core::Connect(sbSzukajMaszynyPZ, &QAbstractButton::clicked, this, [this] {
        ChooseMachine();
        edMaszynaPZ->setText(slDaneMaszyny.value(1));
    });
    core::Connect(sbSzukajPracownikaPZ, &QAbstractButton::clicked, this, [this] {
        ChoosePerson();
        edPracownikPZ->setText(slDanePracownika.value(1));
    });
    core::Connect(sbPunkty, &QAbstractButton::clicked, this,
                  [this] { AddPoint(lvPozycjePZ, true); });
    core::Connect(sbUsunPunkt, &QAbstractButton::clicked, this,
                  [this] { DeleteSelected(lvPozycjePZ); });
    core::Connect(sbPokazPodgladPZ, &QAbstractButton::clicked, this,
                  [this] { PreviewAttestation(); });
    core::Connect(sbZapiszPZ, &QAbstractButton::clicked, this, [this] { FillAttestation(); });
    return page;
}

QWidget* TfmDeklaracjaZgodnosci::buildProtocolPage() {
    QWidget* page = sheet(pcUzytkownicyMaszyn, "tsOdbiorTechniczny",
                          QStringLiteral("Protokół z Odbioru Technicznego"));
    auto* layout = new QHBoxLayout(page);
    auto* form = new QFormLayout;
    cseNrProtokolu = new StoredSpinBox(page);
    cseNrProtokolu->setObjectName(QStringLiteral("cseNrProtokolu"));
    // Starting range; showNextProtocol later moves the lower end to the number on offer. The upper
    // end limits what the box shows, not the number itself.
    cseNrProtokolu->setRange(1, 100000);
    form->addRow(QStringLiteral("Nr protokołu:"), cseNrProtokolu);
    dtDataBiezacaPOT = datePicker(page, "dtDataBiezacaPOT");
    form->addRow(QStringLiteral("Bieżąca data:"), dtDataBiezacaPOT);
    edMaszynaPOT = lineEdit(page, "edMaszynaPOT", true);
    sbSzukajMaszynyPOT =
        button(page, "sbSzukajMaszynyPOT", QStringLiteral("Szukaj Maszyny"), "edit-find");
    form->addRow(QStringLiteral("Nazwa maszyny:"),
                 withButton(page, edMaszynaPOT, sbSzukajMaszynyPOT));
    lvZespolPOT = sortedList(page, "lvZespolPOT", QStringLiteral("Nazwisko i imię"));
    sbSzukajPracownikaPOT =
        button(page, "sbSzukajPracownikaPOT", QStringLiteral("Szukaj Pracownika"), "system-users");
    sbUsunPracownikaPOT =
        button(page, "sbUsunPracownikaPOT", QStringLiteral("Usuń Z Listy"), "list-remove");
    auto* memberButtons = new QHBoxLayout;
    memberButtons->addWidget(sbSzukajPracownikaPOT);
    memberButtons->addWidget(sbUsunPracownikaPOT);
    memberButtons->addStretch();
    form->addRow(QStringLiteral("Skład zespołu:"), lvZespolPOT);
    form->addRow(QString(), memberButtons);
    lvPozycjePOT = sortedList(page, "lvPozycjePOT", QStringLiteral("Nazwa"));
    sbSzukajPozycji = button(page, "sbSzukajPozycji", QStringLiteral("Szukaj Pozycji"), "list-add");
    sbUsunPozycjePOT = button(page, "sbUsunPozycjePOT", QStringLiteral("Usuń"), "list-remove");
    auto* pointButtons = new QHBoxLayout;
    pointButtons->addWidget(sbSzukajPozycji);
    pointButtons->addWidget(sbUsunPozycjePOT);
    pointButtons->addStretch();
    form->addRow(QStringLiteral("Punkty:"), lvPozycjePOT);
    form->addRow(QString(), pointButtons);
    // Starts unticked, so the protocol says "nie jest" until the user ticks it.
    ckSprawne = new QCheckBox(QStringLiteral("URZĄDZENIE JEST SPRAWNE TECHNICZNIE"), page);
    ckSprawne->setObjectName(QStringLiteral("ckSprawne"));
    form->addRow(QString(), ckSprawne);
    sbPodgladPOT = button(page, "sbPodgladPOT", QStringLiteral("Podgląd"), "document-preview");
    sbZapiszPOT = button(page, "sbZapiszPOT", QStringLiteral("Zapisz"), "document-save");
    auto* actions = new QHBoxLayout;
    actions->addWidget(sbPodgladPOT);
    actions->addWidget(sbZapiszPOT);
    actions->addStretch();
    form->addRow(QString(), actions);
    rePOT = viewer(page, "rePOT");
    layout->addLayout(form, 2);
    layout->addWidget(rePOT, 3);

    core::Connect(sbSzukajMaszynyPOT, &QAbstractButton::clicked, this, [this] {
        ChooseMachine();
        edMaszynaPOT->setText(slDaneMaszyny.value(1));
    });
    // Fills the list by itself and leaves slDanePracownika alone, so the person chosen for the
    // other documents does not change.
    core::Connect(sbSzukajPracownikaPOT, &QAbstractButton::clicked, this,
                  [this] { AddCommitteeMember(); });
    core::Connect(sbUsunPracownikaPOT, &QAbstractButton::clicked, this,
                  [this] { DeleteSelected(lvZespolPOT); });
    core::Connect(sbSzukajPozycji, &QAbstractButton::clicked, this,
                  [this] { AddPoint(lvPozycjePOT, false); });
    core::Connect(sbUsunPozycjePOT, &QAbstractButton::clicked, this,
                  [this] { DeleteSelected(lvPozycjePOT); });
    core::Connect(sbPodgladPOT, &QAbstractButton::clicked, this,
                  [this] { PreviewAcceptanceProtocol(); });
    core::Connect(sbZapiszPOT, &QAbstractButton::clicked, this,
                  [this] { FillAcceptanceProtocol(); });
    return page;
}

// Besides the chosen machine and person, this page holds data that the user enters, such as the
// notified body and the certificate numbers. These live in the widgets alone and are read when the
// document is previewed or filled.
QWidget* TfmDeklaracjaZgodnosci::buildProducersPage() {
    QWidget* page = sheet(pcDeklaracja, "tsProducenci", QStringLiteral("Producenci Maszyn"));
    auto* outer = new QVBoxLayout(page);
    auto* layout = new QHBoxLayout;
    auto* form = new QFormLayout;
    edMaszynaDZ = lineEdit(page, "edMaszynaDZ", true);
    sbSzukajMaszynyDZ =
        button(page, "sbSzukajMaszynyDZ", QStringLiteral("Szukaj Maszyny"), "edit-find");
    form->addRow(QStringLiteral("Nazwa maszyny:"),
                 withButton(page, edMaszynaDZ, sbSzukajMaszynyDZ));
    edOsobaDZ = lineEdit(page, "edOsobaDZ", true);
    sbSzukajPracownikaDZ =
        button(page, "sbSzukajPracownikaDZ", QStringLiteral("Szukaj Pracownika"), "system-users");
    form->addRow(QStringLiteral("Osoba upoważniona:"),
                 withButton(page, edOsobaDZ, sbSzukajPracownikaDZ));
    dtDataBiezacaDZ = datePicker(page, "dtDataBiezacaDZ");
    form->addRow(QStringLiteral("Bieżąca data:"), dtDataBiezacaDZ);
    edNazwaJedn = lineEdit(page, "edNazwaJedn", false);
    form->addRow(QStringLiteral("Nazwa jednostki notyfikowanej:"), edNazwaJedn);
    edAdresJedn = lineEdit(page, "edAdresJedn", false);
    form->addRow(QStringLiteral("Adres jednostki notyfikowanej:"), edAdresJedn);
    edNrSwiad = lineEdit(page, "edNrSwiad", false);
    form->addRow(QStringLiteral("Numer świadectwa:"), edNrSwiad);
    dtSwiadectwo = datePicker(page, "dtSwiadectwo");
    form->addRow(QStringLiteral("Data świadectwa:"), dtSwiadectwo);
    edNrWe = lineEdit(page, "edNrWe", false);
    form->addRow(QStringLiteral("Nr świadectwa WE:"), edNrWe);
    dtWE = datePicker(page, "dtWE");
    form->addRow(QStringLiteral("Data WE:"), dtWE);
    meDodatkowyTekst = new QPlainTextEdit(page);
    meDodatkowyTekst->setObjectName(QStringLiteral("meDodatkowyTekst"));
    core::Connect(meDodatkowyTekst, &QPlainTextEdit::textChanged, this, [this] {
        // At most 500 characters.
        const QString text = meDodatkowyTekst->toPlainText();
        // Cutting the text calls this handler again, and the test ends the chain: 503 characters
        // become 500, then 500 > 500 is false. Without it, setting the text would call itself
        // without end.
        if (text.size() > 500)
            meDodatkowyTekst->setPlainText(text.left(500));
    });
    form->addRow(QStringLiteral("Dodatkowy tekst:"), meDodatkowyTekst);
    sbPodgladDZ = button(page, "sbPodgladDZ", QStringLiteral("Podgląd"), "document-preview");
    sbZapiszDZ = button(page, "sbZapiszDZ", QStringLiteral("Zapisz"), "document-save");
    auto* actions = new QHBoxLayout;
    actions->addWidget(sbPodgladDZ);
    actions->addWidget(sbZapiszDZ);
    actions->addStretch();
    form->addRow(QString(), actions);
    reDZ = viewer(page, "reDZ");
    layout->addLayout(form, 2);
    layout->addWidget(reDZ, 3);
    outer->addLayout(layout, 1);
    outer->addWidget(legend(page));

    core::Connect(sbSzukajMaszynyDZ, &QAbstractButton::clicked, this, [this] {
        ChooseMachine();
        edMaszynaDZ->setText(slDaneMaszyny.value(1));
    });
    core::Connect(sbSzukajPracownikaDZ, &QAbstractButton::clicked, this, [this] {
        ChoosePerson();
        edOsobaDZ->setText(slDanePracownika.value(1));
    });
    core::Connect(sbPodgladDZ, &QAbstractButton::clicked, this, [this] { PreviewEcDeclaration(); });
    core::Connect(sbZapiszDZ, &QAbstractButton::clicked, this, [this] { FillEcDeclaration(); });
    return page;
}

// Trouble with the file, whether it is missing, cannot be opened or fails to convert, ends in an
// alert, so the constructor can go on to the next text and the form opens all the same.
void TfmDeklaracjaZgodnosci::LoadRtfFile(const QString& relative, QTextBrowser* view) {
    const QString path = core::ProgramPath(relative);
    if (!QFileInfo::exists(path)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę znaleźć pliku:\n") + path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę wczytać pliku:\n") + path,
                        QStringLiteral("[DEK0000] ") + file.errorString());
        return;
    }
    try {
        view->clear();
        view->setHtml(platform::files::RtfToHtml(file.readAll()));
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę wczytać pliku:\n") + path,
                        QStringLiteral("[DEK0000] ") + QString::fromUtf8(e.what()));
    }
}

void TfmDeklaracjaZgodnosci::ShowHtmlFile(const QString& relative, QTextBrowser* view) {
    const QString path = core::ProgramPath(relative);
    if (!QFileInfo::exists(path)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można znaleźć pliku ") + path + QLatin1Char('!'));
        return;
    }
    // setSource, unlike setHtml, gives the browser the file's address, by which relative links and
    // pictures in the page are found.
    view->setSource(QUrl::fromLocalFile(path));
}

// Called anew for each attestation and declaration, so a change in the ini file counts without
// reopening the form. After an error the entries read so far are kept, the others stay empty, and
// the document is made all the same.
QStringList TfmDeklaracjaZgodnosci::ReadCompanyData() {
    QStringList values(7, QString());
    // Callers rely on the order of the keys: 0 is the name, 1 the street, 2 the town and 6 the
    // postal code.
    static const char* const keys[] = {"nazwa", "ulica", "miasto", "nip", "krs", "regon", "kod"};
    try {
        platform::files::TIniFile ini(core::ProgramPath(QStringLiteral("data/zelm.ini")));
        for (int i = 0; i < 7; ++i)
            values[i] = ini.ReadString(QStringLiteral("Firma"), QLatin1String(keys[i]), QString());
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Błąd odczytu danych Firmy"),
                        QStringLiteral("[DEK0005] ") + QString::fromUtf8(e.what()));
    }
    return values;
}

// Street, postal code and town, as in "Polna 5, 00-001 Miasto". The separators are put in whether
// or not the parts are filled.
QString TfmDeklaracjaZgodnosci::companyAddress(const QStringList& company) const {
    return company.value(1) + QStringLiteral(", ") + company.value(6) + QLatin1Char(' ') +
           company.value(2);
}

QString TfmDeklaracjaZgodnosci::person() const {
    return slDanePracownika.value(2) + QLatin1Char(' ') + slDanePracownika.value(1);
}

// Lets the user pick a machine and then reads its data from the database by id. slDaneMaszyny is
// replaced after a complete read; a cancelled pick, an empty id or an error leaves the former
// machine in place.
void TfmDeklaracjaZgodnosci::ChooseMachine() {
    core::TStringMap machine;
    if (PickMachine(&machine, this) < 1)
        return;
    // The id is joined into the statement as text, so it has to pass SqlId first; an empty result
    // ends the choice without a message.
    const QString id = core::SqlId(core::PeekMapValue(&machine, QStringLiteral("ID_MAS")));
    if (id.isEmpty())
        return;
    QStringList row;
    try {
        // The order of the columns is the order of slDaneMaszyny that the documents use: 0 id, 1
        // name, 2 code, 3 factory number, 4 year of production, 5 type, 6 contractor. Both joins
        // are inner, so a machine whose type or contractor has no row is not found and ends in the
        // alert below.
        row = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT mas.id_mas, mas.nazwa_mas, mas.kod_mas, mas.nr_fabryczny_mas,  "
                           "                                mas.rok_produkcji_mas, tma.nazwa_tma, "
                           "knt.nazwa_knt                            FROM  maszyny mas, typmaszyny "
                           "tma, kontrahenci knt                           WHERE  tma.id_tma = "
                           "mas.id_tma_mas                             AND  knt.id_knt = "
                           "mas.fk_knt                             AND  mas.id_mas = ") +
            id);
    } catch (const platform::db::DbError& e) {
        if (!core::ShowDatabaseError(e))
            core::ShowAlert(core::AlertError, e.message());
        return;
    }
    // The seven columns come with one more entry, which must be "1"; mid drops that entry.
    if (row.size() == 8 && row.last() == QLatin1String("1")) {
        slDaneMaszyny = row.mid(0, 7);
        return;
    }
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę znaleźć maszyny"),
                    QStringLiteral("[DEK0004] Nie mogę znaleźć maszyny."));
}

// Unlike ChooseMachine, this takes the values straight from the picker's map, without a statement
// of its own. The order is 0 id, 1 surname, 2 first name; a cancelled pick keeps the former
// person.
void TfmDeklaracjaZgodnosci::ChoosePerson() {
    core::TStringMap employee;
    if (PickEmployee(&employee, this) < 1)
        return;
    slDanePracownika = QStringList{core::PeekMapValue(&employee, QStringLiteral("ID_PRA")),
                                   core::PeekMapValue(&employee, QStringLiteral("NAZWISKO_PRA")),
                                   core::PeekMapValue(&employee, QStringLiteral("IMIE_PRA"))};
}

// Both kinds of points come from the table proodte, told apart by typ_pot: "pz" for the
// attestation, "pot" for the protocol. The limit is tested before the picker opens, so the user
// does not choose in vain. A point is stored as a copy of its text, and picking it twice adds it
// twice.
void TfmDeklaracjaZgodnosci::AddPoint(QTreeWidget* list, bool attestation) {
    if (list->topLevelItemCount() >= kMaxPoints) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Lista pozycji na liście nie może być większa niż 30."));
        return;
    }
    TListaElementowForm picker(this);
    picker.PresetColumn = QStringLiteral("typ_pot");
    picker.PresetValue = attestation ? QStringLiteral("pz") : QStringLiteral("pot");
    const QStringList answer = picker.Execute(
        QStringLiteral("id_pot"), QStringLiteral("nazwa_pot"), QStringLiteral("opis_pot"),
        QStringLiteral("proodte"),
        attestation ? QStringLiteral(" typ_pot = 'pz' ") : QStringLiteral(" typ_pot = 'pot' "),
        attestation ? QStringLiteral("Punkt Poświadczenia Zgodności")
                    : QStringLiteral("Punkt Protokołu"),
        QStringLiteral("Opis"),
        attestation ? QStringLiteral("Punkty Poświadczenia") : QStringLiteral("Punkty Protokołu"),
        true);
    // value() gives an empty string past the end of a list, so a short answer fails the test and
    // adds nothing.
    if (answer.value(3) == QLatin1String("OK"))
        AddListItem(list, answer.value(1));
}

// The surname comes first, so the sorted list runs by surname. A person picked twice is listed
// twice.
void TfmDeklaracjaZgodnosci::AddCommitteeMember() {
    core::TStringMap employee;
    if (PickEmployee(&employee, this) < 1)
        return;
    AddListItem(lvZespolPOT, core::PeekMapValue(&employee, QStringLiteral("NAZWISKO_PRA")) +
                                 QLatin1Char(' ') +
                                 core::PeekMapValue(&employee, QStringLiteral("IMIE_PRA")));
}

void TfmDeklaracjaZgodnosci::DeleteSelected(QTreeWidget* list) {
    // Deleting a QTreeWidgetItem also takes it out of its tree. With no current item, as in an
    // empty list, nothing happens.
    if (QTreeWidgetItem* item = list->currentItem())
        delete item;
}

void TfmDeklaracjaZgodnosci::AddListItem(QTreeWidget* list, const QString& text) {
    // The list owns the item from here on. It has to be a SortedItem, as a plain QTreeWidgetItem
    // would be sorted without the Polish rules.
    list->addTopLevelItem(new SortedItem(QStringList{text}));
}

// Reads the texts from top to bottom, in sorted order: "Żuraw" added before "Osłona" still comes
// out second and is numbered 2 in the document.
QStringList TfmDeklaracjaZgodnosci::Items(const QTreeWidget* list) {
    QStringList items;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        items << list->topLevelItem(i)->text(0);
    return items;
}

// Copies the shared machine and person into the inner page that has just been opened. Pages are
// told apart by their widget, so the order of the tabs may change.
void TfmDeklaracjaZgodnosci::pcUzytkownicyMaszynChange(int index) {
    if (pcUzytkownicyMaszyn->widget(index) == tsPoswiadczenieZgodnosci) {
        edMaszynaPZ->setText(slDaneMaszyny.value(1));
        edPracownikPZ->setText(slDanePracownika.value(1) + QLatin1Char(' ') +
                               slDanePracownika.value(2));
    } else if (pcUzytkownicyMaszyn->widget(index) == tsOdbiorTechniczny) {
        // Read on each opening of the page, so a number stored meanwhile from elsewhere is taken
        // up. The test expects the value and a closing "1"; when the option is not there, number
        // stays 1.
        const QStringList row = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT wartosc_opcji FROM opcje WHERE nazwa_opcji LIKE 'nr_pot' "));
        qlonglong number = 1;
        // A stored number in any numeric form goes on from that number; one that is none from 1.
        if (row.size() == 2 && row.last() == QLatin1String("1") &&
            !core::ReadStoredCounter(row.first(), number))
            number = 1;
        showNextProtocol(number);
        edMaszynaPOT->setText(slDaneMaszyny.value(1));
    }
}

// Text, because the number may lie past the range of the box, whose own value would then be too
// low.
QString TfmDeklaracjaZgodnosci::protocolNumber() const {
    return cseNrProtokolu->valueToSave();
}

void TfmDeklaracjaZgodnosci::showNextProtocol(qlonglong number) {
    // The number never goes lower than the stored one: the box starts at it (or at the end of
    // its range, when the stored number is past it) and a number past its range is kept whole.
    number = std::max<qlonglong>(number, 1);
    // With a maximum of 100000, a stored 12 shows as 12, while 250000 shows as 100000 and is
    // handed on whole to showStoredValue. The cast cannot overflow, as the result is held between
    // 1 and the maximum.
    const int shown = static_cast<int>(std::min<qlonglong>(number, cseNrProtokolu->maximum()));
    cseNrProtokolu->setMinimum(shown);
    cseNrProtokolu->showStoredValue(QString::number(number), shown);
}

void TfmDeklaracjaZgodnosci::pcDeklaracjaChange(int index) {
    QWidget* page = pcDeklaracja->widget(index);
    if (page == tsUzytkownicy) {
        // While blocked, the return to the first tab does not call pcUzytkownicyMaszynChange.
        const QSignalBlocker block(pcUzytkownicyMaszyn);
        pcUzytkownicyMaszyn->setCurrentIndex(0);
    } else if (page == tsProducenci) {
        edMaszynaDZ->setText(slDaneMaszyny.value(1));
        edOsobaDZ->setText(slDanePracownika.value(1) + QLatin1Char(' ') +
                           slDanePracownika.value(2));
    } else if (page == tsTekst) {
        pcTekstMerytoryczny->setCurrentIndex(0);
    } else if (page == tsKontrola) {
        // Qt sends currentChanged just when the index really changes, so the signal cannot be
        // counted on if the first tab is already open. It is blocked and the handler called
        // directly, which makes it run exactly once in either case.
        const QSignalBlocker block(pcKontrola);
        pcKontrola->setCurrentIndex(0);
        pcKontrolaChange(0);
    }
}

// The update takes in kinds 0 to 3 whichever tab is opened, so moving from one list to another
// empties the answers of both.
void TfmDeklaracjaZgodnosci::pcKontrolaChange(int index) {
    // The answers of the machine checklists (kinds 0 to 3) start empty on every visit; the
    // periodic control cards (kind 4) keep theirs.
    core::RunSql(
        QStringLiteral(" update listy_kontrolne set ODPOWIEDZ = '' where RODZAJ between 0 and 3 "));
    // Qt passes -1 when no tab is current; the bounds also guard the arrays of three.
    if (index < 0 || index > 2)
        return;
    // A checklist made on an earlier visit is kept and refreshed. The update has to come first, or
    // the refresh would take place with the old answers still in the table.
    if (m_checklists[index]) {
        m_checklists[index]->RefreshList(0);
        return;
    }
    core::TStringMap params{{QStringLiteral("_@TITLE#"), QString()},
                            {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
                            {QStringLiteral("RODZAJ"), QStringLiteral("K%1").arg(index + 1)}};
    // The checklist belongs to another module and is reached through a function that may not be
    // set. In that case, or when the function returns null, the place in m_checklists stays empty
    // and the next opening of the tab tries again.
    const auto& service = core::ModuleServices().inspections.ChecklistFrame;
    if (!service) {
        core::ReportMissingModule();
        return;
    }
    m_checklists[index] = service(&params, tsKon[index]);
    if (m_checklists[index]) {
        tsKon[index]->layout()->addWidget(m_checklists[index]);
        m_checklists[index]->show();
    }
}

// Returns whether the template was found, not whether the document was saved: a cancelled dialog
// or a failed write still gives true. FillAcceptanceProtocol depends on this when it moves the
// number on.
bool TfmDeklaracjaZgodnosci::fillAndSave(const QString& templateFile,
                                         const QList<QPair<QString, QString>>& values,
                                         const QString& prefix, const QString& code) {
    const QString path = core::ProgramPath(templateFile);
    if (!QFileInfo::exists(path)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę odnaleźć pliku:\n") + path);
        return false;
    }
    // The document is complete in memory before the dialog opens, so an exception while filling
    // leaves no half-written file behind.
    SaveAsRtf(FillRtfTemplate(core::ReadTextLines(path), values),
              DefaultDocumentName(prefix, code));
    return true;
}

void TfmDeklaracjaZgodnosci::SaveAsRtf(const QByteArray& rtf, const QString& name) {
    // The dialog is reused and remembers its last folder; this puts it back to the user's home
    // folder each time.
    sa_RTF->setDirectory(QDir::homePath());
    sa_RTF->selectFile(name);
    if (platform::ui::ShowModal(sa_RTF) != QDialog::Accepted)
        return;
    const QString target = sa_RTF->selectedFiles().value(0);
    if (target.isEmpty())
        return;
    QString error;
    if (!core::WriteFileOver(target, rtf, &error))
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać pliku!"),
                        QStringLiteral("[DEK0007] ") + error);
}

// Each value passes EscapeRtf except PUNKTY, which is finished RTF from AttestationPointsRtf;
// escaping it again would print its control words as text. The first entries of the pairs have to
// match the words in the template exactly, letter case included.
void TfmDeklaracjaZgodnosci::FillAttestation() {
    guarded("[DEK0001] ", [this] {
        const QStringList company = ReadCompanyData();
        const QStringList& m = slDaneMaszyny;
        fillAndSave(QStringLiteral("data/tpl/dok1_tpl.rtf"),
                    {{QStringLiteral("NAZWAFIRMY"), EscapeRtf(company.value(0))},
                     {QStringLiteral("ADRESFIRMY"), EscapeRtf(companyAddress(company))},
                     {QStringLiteral("NAZWAMAS"), EscapeRtf(m.value(1))},
                     {QStringLiteral("TYPMAS"), EscapeRtf(m.value(5))},
                     {QStringLiteral("NRFABMAS"), EscapeRtf(m.value(3))},
                     {QStringLiteral("ROKPRODUKCJIMAS"), EscapeRtf(m.value(4))},
                     {QStringLiteral("MIEJSCOWOSCFIRMY"), EscapeRtf(company.value(2))},
                     {QStringLiteral("DATABIEZACA"), EscapeRtf(dateText(dtBiezacaDataPZ))},
                     {QStringLiteral("IMIEPRA"), EscapeRtf(slDanePracownika.value(2))},
                     {QStringLiteral("NAZWISKOPRA"), EscapeRtf(slDanePracownika.value(1))},
                     {QStringLiteral("PUNKTY"), AttestationPointsRtf(Items(lvPozycjePZ))}},
                    QStringLiteral("pz_"), m.value(2));
    });
}

// Works like FillAttestation, with the typed fields read from the widgets at this moment. Line
// breaks in the extra text become "\line" in EscapeRtf. The notified body's name and address share
// one placeholder, joined by a comma even if both are empty.
void TfmDeklaracjaZgodnosci::FillEcDeclaration() {
    guarded("[DEK0002] ", [this] {
        const QStringList company = ReadCompanyData();
        const QStringList& m = slDaneMaszyny;
        fillAndSave(
            QStringLiteral("data/tpl/dok2_tpl.rtf"),
            {{QStringLiteral("NAZWAFIRMY"), EscapeRtf(company.value(0))},
             {QStringLiteral("ADRESFIRMY"), EscapeRtf(companyAddress(company))},
             {QStringLiteral("NAZWAMAS"), EscapeRtf(m.value(1))},
             {QStringLiteral("TYPMAS"), EscapeRtf(m.value(5))},
             {QStringLiteral("NRFABMAS"), EscapeRtf(m.value(3))},
             {QStringLiteral("TEKSTUZYTKOWNIKA"), EscapeRtf(meDodatkowyTekst->toPlainText())},
             {QStringLiteral("JEDNOSTKA"),
              EscapeRtf(edNazwaJedn->text() + QStringLiteral(", ") + edAdresJedn->text())},
             {QStringLiteral("NRSWIAD"), EscapeRtf(edNrSwiad->text())},
             {QStringLiteral("DATASWIAD"), EscapeRtf(dateText(dtSwiadectwo))},
             {QStringLiteral("NRWE"), EscapeRtf(edNrWe->text())},
             {QStringLiteral("DATAWE"), EscapeRtf(dateText(dtWE))},
             {QStringLiteral("MIEJSCOWOSCFIRMY"), EscapeRtf(company.value(2))},
             {QStringLiteral("DATABIEZACA"), EscapeRtf(dateText(dtDataBiezacaDZ))},
             {QStringLiteral("IMIEPRA"), EscapeRtf(slDanePracownika.value(2))},
             {QStringLiteral("NAZWISKOPRA"), EscapeRtf(slDanePracownika.value(1))}},
            QStringLiteral("dz_"), m.value(2));
    });
}

// Saves the protocol and then moves the protocol number on. PRACOWNICY and PUNKTY are finished RTF
// and must not be escaped again; the two texts for JESTNIE are fixed and hold nothing to escape.
void TfmDeklaracjaZgodnosci::FillAcceptanceProtocol() {
    guarded("[DEK0003] ", [this] {
        const QStringList& m = slDaneMaszyny;
        const bool filled = fillAndSave(
            QStringLiteral("data/tpl/dok3_tpl.rtf"),
            {{QStringLiteral("NRPROTOKOLU"), EscapeRtf(protocolNumber())},
             {QStringLiteral("DATABIEZACA"), EscapeRtf(dateText(dtDataBiezacaPOT))},
             {QStringLiteral("PRACOWNICY"), CommitteeRtf(Items(lvZespolPOT))},
             {QStringLiteral("NAZWAMAS"), EscapeRtf(m.value(1))},
             {QStringLiteral("TYPMAS"), EscapeRtf(m.value(5))},
             {QStringLiteral("NRFABMAS"), EscapeRtf(m.value(3))},
             {QStringLiteral("ROKPRODUKCJIMAS"), EscapeRtf(m.value(4))},
             {QStringLiteral("NAZWAWMA"), EscapeRtf(m.value(6))},
             {QStringLiteral("PUNKTY"), ProtocolPointsRtf(Items(lvPozycjePOT))},
             {QStringLiteral("JESTNIE"),
              ckSprawne->isChecked() ? QStringLiteral("jest") : QStringLiteral("nie jest")}},
            QStringLiteral("pot_"), m.value(2));
        // Without a template no document came about, so the number is not used up.
        if (!filled)
            return;
        // The next number is taken whether the document was saved or not.
        const qlonglong next = protocolNumber().toLongLong() + 1;
        // After protocol 12 the box offers 13 and takes that as its minimum. protocolNumber reads
        // the box, so next has to be worked out before this call.
        showNextProtocol(next);
        // The option holds the next number to use, not the last one used, and
        // pcUzytkownicyMaszynChange shows it as it stands.
        core::DMMaszyny->DoUpdate(QStringLiteral(" UPDATE opcje SET wartosc_opcji = ") +
                                  core::TextLiteral(QString::number(next)) +
                                  QStringLiteral(" WHERE nazwa_opcji LIKE 'nr_pot' "));
    });
}

// Numbers the points and legal references just as AttestationPointsRtf does, but as plain text
// with blank lines between them. A change to the numbering has to be made in both places.
void TfmDeklaracjaZgodnosci::PreviewAttestation() {
    guarded("[DEK0001] ", [this] {
        const QStringList company = ReadCompanyData();
        const QStringList& m = slDaneMaszyny;
        TfrPodgladPZ preview;
        QString points;
        int number = 0;
        for (const QString& point : Items(lvPozycjePZ))
            points +=
                QString::number(++number) + QStringLiteral(". ") + point + QStringLiteral("\n\n");
        for (const QString& reference : LegalReferences())
            points += QString::number(++number) + reference + QStringLiteral("\n\n");
        preview.qrlaPunkt = points + QLatin1Char('\n');
        // The values go by position, not by name, so their order must match what TfrPodgladPZ
        // expects.
        preview.ShowPreview(
            {company.value(0), companyAddress(company), m.value(1), m.value(5), m.value(3),
             m.value(4), company.value(2), dateText(dtBiezacaDataPZ), person()},
            this);
    });
}

// Shows the data of FillEcDeclaration, unescaped and by position. The person goes in as one text
// from person(), first name before surname, where the template has a separate word for each.
void TfmDeklaracjaZgodnosci::PreviewEcDeclaration() {
    guarded("[DEK0002] ", [this] {
        const QStringList company = ReadCompanyData();
        const QStringList& m = slDaneMaszyny;
        TfrPodgladDZ().ShowPreview(
            {company.value(0), companyAddress(company), m.value(1), m.value(5), m.value(3),
             meDodatkowyTekst->toPlainText(),
             edNazwaJedn->text() + QStringLiteral(", ") + edAdresJedn->text(), edNrSwiad->text(),
             dateText(dtSwiadectwo), edNrWe->text(), dateText(dtWE), person(), company.value(2),
             dateText(dtDataBiezacaDZ)},
            this);
    });
}

// Shows the protocol with the current number and leaves that number unchanged, so it can be
// previewed repeatedly before FillAcceptanceProtocol uses it up. Points are put in lower case by
// Polish rules, as in ProtocolPointsRtf.
void TfmDeklaracjaZgodnosci::PreviewAcceptanceProtocol() {
    guarded("[DEK0003] ", [this] {
        const QStringList& m = slDaneMaszyny;
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        QString committee, points;
        const QStringList members = Items(lvZespolPOT);
        int number = 0;
        for (const QString& member : members)
            committee +=
                QString::number(++number) + QStringLiteral(". ") + member + QLatin1Char('\n');
        number = 0;
        for (const QString& point : Items(lvPozycjePOT))
            points += QString::number(++number) + QStringLiteral(". ") + polish.toLower(point) +
                      QLatin1Char('\n');
        // The last value, the size of the committee, has no counterpart among the placeholders of
        // the saved document.
        TfrPodgladPOT().ShowPreview(
            {protocolNumber(), dateText(dtDataBiezacaPOT), committee, m.value(1), m.value(5),
             m.value(3), m.value(4), m.value(6), points,
             ckSprawne->isChecked() ? QStringLiteral("jest") : QStringLiteral("nie jest"),
             QString::number(members.size())},
            this);
    });
}

void TfmDeklaracjaZgodnosci::sbWyslijUwagiClick() {
    // The main form may not exist, and the click then does nothing.
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

}  // namespace documents
