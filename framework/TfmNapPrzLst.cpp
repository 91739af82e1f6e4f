/*
 * Configures two pick lists, each over its own view, in the same sequence: table and key, view,
 * columns, sort order, then hiding the buttons. All of it runs in the constructors, on what the
 * inherited list provides. The two forms share no data, only the helper that hides the buttons, so
 * a change there alters both.
 */
#include "framework/TfmNapPrzLst.h"

#include "platform/ui/FlatButton.h"

namespace {

// Only choosing is offered: the tool bar keeps its search and "show all".
void hideChanges(TxfmLstBaz* list) {
    // The casts give the braced list a single element type, which the range-for needs even where
    // the buttons' classes differ. The helper dereferences the button pointers, so it is called
    // from the constructor bodies, after the base constructor has run.
    for (QWidget* w : {static_cast<QWidget*>(list->sbDodaj), static_cast<QWidget*>(list->sbEdytuj),
                       static_cast<QWidget*>(list->sbUsun), static_cast<QWidget*>(list->sbExcel)})
        w->hide();
}

}  // namespace

TfmPrzLst::TfmPrzLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPrzLst"));
    TableName = QStringLiteral("PRZEGLADY");
    KeyField = QStringLiteral("ID_PRZ");
    SetView(QStringLiteral("qPrzeglady"), QStringLiteral("id_prz"));
    AddColumn(QStringLiteral("id_prz"), QStringLiteral("Numer"), 60);
    AddColumn(QStringLiteral("wykonano_text"), QStringLiteral("Wykonano"), 70);
    AddColumn(QStringLiteral("data_nastepnego_prz"), QStringLiteral("Data Planowana"), 100);
    AddColumn(QStringLiteral("data_wyk_prz"), QStringLiteral("Data Wykonana"), 100);
    AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 80);
    AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("rodzaj_mas_text"), QStringLiteral("Rodzaj"), 90);
    AddColumn(QStringLiteral("remont_txt"), QStringLiteral("Przegląd/Remont"), 110);
    AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Firma Wykonująca"), 180);
    // The false reverses the order: numbers 10, 11 and 12 are listed as 12, 11, 10.
    SetSortField(QStringLiteral("id_prz"), false);
    hideChanges(this);
}

TfmNapLst::TfmNapLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmNapLst"));
    TableName = QStringLiteral("NAPRAWY");
    KeyField = QStringLiteral("ID_NAP");
    SetView(QStringLiteral("qNapNaprawy"), QStringLiteral("id_nap"));
    AddColumn(QStringLiteral("id_nap"), QStringLiteral("Numer"), 60);
    AddColumn(QStringLiteral("wykonano_nap"), QStringLiteral("Wykonano"), 70);
    AddColumn(QStringLiteral("data_naprawy_nap"), QStringLiteral("Data Naprawy"), 120);
    AddColumn(QStringLiteral("data_uszkodzenia_nap"), QStringLiteral("Data Uszkodzenia"), 120);
    AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa Maszyny"), 200);
    AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 80);
    AddColumn(QStringLiteral("rodzaj_mas_text"), QStringLiteral("Rodzaj"), 90);
    AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Firma naprawiająca"), 180);
    // Both names must stay equal to column names added above. They are plain ASCII, so fromLatin1
    // converts them exactly.
    for (const char* field : {"data_naprawy_nap", "data_uszkodzenia_nap"})
        SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("YYYY-MM-dd  HH:mm"));
    SetSortField(QStringLiteral("id_nap"), false);
    hideChanges(this);
}
