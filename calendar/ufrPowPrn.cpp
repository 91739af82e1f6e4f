/*
 * Builds the printout of one notification: a block of captioned fields followed by the lists of
 * its machines and employees. The constructor fixes the layout and the queries without reading any
 * data. LoadById then fills the main query and opens the linked lists, so it has to run before
 * Prepare. PrintNotification goes through these steps and shows the preview only if the reads
 * succeeded.
 */
#include "calendar/ufrPowPrn.h"

#include "calendar/PowiadomieniaGui.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"

namespace calendar {

using namespace platform::report;

namespace {

// A linked list with its heading and column titles, printed also when it is empty.
void addLinkedList(DetailSection& section, const QString& heading, const QList<Column>& columns) {
    section.setPrintIfEmpty(true);
    section.header().setHeight(14);
    section.header().text(heading, 0, 4, 80).bold().wrap().stretch().name(heading);
    // The columns share a total width of 190: 50 and 140 for the machines, 95 and 95 for the
    // employees. A changed column width should keep that sum.
    section.addColumns(columns, 190, 0, 10);
}

}  // namespace

TfrPowPrn::TfrPowPrn(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TfrPowPrn"));
    repMain.setJobTitle(QStringLiteral("Powiadomienie")).setMargins(10);
    repMain.setFont(QFont(QStringLiteral("Arial"), 9));

    Band& detail = repMain.detail();
    double top = 0;
    // Pairs of a caption and the column of qPowPowiadomienia printed beside it, in print order.
    // The captions hold Polish letters and are decoded as UTF-8; the column names are plain ASCII.
    const std::pair<const char*, const char*> lines[] = {{"Data Zdarzenia: ", "data_zdarzenia_pow"},
                                                         {"Opis: ", "opis_pow"},
                                                         {"Data Dodania: ", "data_dodania_pow"},
                                                         {"Przypomnienie: ", "data_start_pow"},
                                                         {"Częstotliwość: ", "czestotliwosc_pow"},
                                                         {"Okres: ", "nazwa_cpo"},
                                                         {"Status: ", "nazwa_spo"},
                                                         {"Typ powiadomienia: ", "nazwa_tpo"}};
    for (const auto& [caption, field] : lines) {
        // The caption grows with its value, so that the lines below move as a whole.
        detail.text(QString::fromUtf8(caption), 0, top, 45).bold().right().stretch();
        detail.field(QString::fromLatin1(field), 47, top, 0).wrap().stretch();
        // Each line starts 6 below the one before, so the eight lines begin at 0, 6, 12 and so on
        // up to 42.
        top += 6;
    }

    addLinkedList(
        AddDetail(QStringLiteral("fdsPow2Mas"),
                  QStringLiteral("SELECT MAS2POW.* , MASZYNY.kod_mas, MASZYNY.nazwa_mas FROM "
                                 "MASZYNY INNER JOIN MAS2POW ON MASZYNY.id_mas = "
                                 "MAS2POW.ID_MAS_M2P WHERE MAS2POW.ID_POW_M2P = :ID_POW;")),
        QStringLiteral("Maszyny:"),
        {{QStringLiteral("Kod Maszyny"), QStringLiteral("kod_mas"), 50},
         {QStringLiteral("Nazwa Maszyny"), QStringLiteral("nazwa_mas"), 140}});
    addLinkedList(
        AddDetail(QStringLiteral("fdsPow2Pra"),
                  QStringLiteral("SELECT PRA2POW.* , PRACOWNICY.imie_pra, PRACOWNICY.nazwisko_pra "
                                 "FROM PRACOWNICY INNER JOIN PRA2POW ON PRACOWNICY.id_pra = "
                                 "PRA2POW.ID_PRA_P2P WHERE PRA2POW.ID_POW_P2P = :ID_POW;")),
        QStringLiteral("Pracownicy:"),
        {{QStringLiteral("Imię Pracownika"), QStringLiteral("imie_pra"), 95},
         {QStringLiteral("Nazwisko Pracownika"), QStringLiteral("nazwisko_pra"), 95}});
}

void TfrPowPrn::LoadById(const QString& id) {
    // The id is put into the text of the statement, so it first passes through NumberText. An
    // empty result becomes 0, which keeps the statement complete; "ID_POW = " with nothing after
    // it would be a syntax error.
    const QString key = NumberText(id);
    core::DoSel(QStringLiteral("select * from qPowPowiadomienia where ID_POW = ") +
                    (key.isEmpty() ? QStringLiteral("0") : key),
                &qMain);
    // Comes after the main query, since the linked lists are selected by the :ID_POW of the
    // notification.
    OpenDetails();
}

void PrintNotification(const QString& id, QWidget* owner) {
    TfrPowPrn print(owner ? owner : core::MainForm);
    print.LoadById(id);
    // Rows that could not be read (told) are not shown as an empty print.
    if (!print.ReadFailed())
        ShowPrintPreview(print.Prepare(), owner ? owner : core::MainForm);
}

}  // namespace calendar
