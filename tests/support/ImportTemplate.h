/*
 * Holds the sheet names and column headings of the import template as fixed data, built without
 * reading any workbook. The list and the function are joined only by the spelling of the names, so
 * a sheet renamed in one must be renamed in the other. The headings are narrow literals that
 * QString decodes as UTF-8, so the source must stay in that encoding.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace zelmtest {

// The sheets of the import template, in its order.
inline const QStringList kImportSheets{QStringLiteral("Maszyny"), QStringLiteral("Pracownicy"),
                                       QStringLiteral("Kontrahenci"), QStringLiteral("Grupy"),
                                       QStringLiteral("Magazyn")};

// The header row of a sheet of the import template ("Magazyn" for a name it does not have).
inline QStringList ImportTemplateHeaders(const QString& sheet) {
    if (sheet == QLatin1String("Maszyny")) {
        // Six headings, ten numbered ones and seven more make 23 columns: "cecha 1" lands at index
        // 6, "cecha 10" at 15 and "opis" at 16.
        QStringList h{"nazwa maszyny",         "numer inwentarzowy",
                      "numer fabryczny",       "organ odbierający maszynę",
                      "rok produkcji maszyny", "osoba wprowadzająca zmiany"};
        for (int i = 1; i <= 10; ++i)
            h << QStringLiteral("cecha %1").arg(i);
        return h + QStringList{"opis",
                               "deklaracja zgodności",
                               "kod maszyny",
                               "data udt maszyny",
                               "data zakupu maszyny",
                               "data odbioru maszyny",
                               "data zmiany ustawien maszyny"};
    }
    if (sheet == QLatin1String("Pracownicy"))
        return {"imię",
                "nazwisko",
                "miejsce urodzenia",
                "ulica",
                "kod pocztowy",
                "miejscowość",
                "nip",
                "pesel",
                "numer dowodu",
                "telefon stacjonarny",
                "telefon komórkowy",
                "opis",
                "mail",
                "kod pracownika",
                "data urodzenia",
                "data zatrudnienia"};
    if (sheet == QLatin1String("Kontrahenci"))
        return {"nazwa kontrahenta", "adres",          "NIP", "e-mail", "osoba", "opis",
                "telefon",           "kod kontrahenta"};
    // Twelve columns, with "nazwa grupy" last at index 11, after the numbered ones.
    if (sheet == QLatin1String("Grupy")) {
        QStringList h{"opis grupy"};
        for (int i = 1; i <= 10; ++i)
            h << QStringLiteral("cecha %1").arg(i);
        return h << QStringLiteral("nazwa grupy");
    }
    // Names are compared exactly, case included, so "grupy" also ends here and gets these 14
    // headings, not an empty list.
    return {"kod części",
            "nazwa części",
            "numer katalogowy",
            "jednostka",
            "stan",
            "kod kreskowy",
            "minimalny stan magazynowy",
            "cena jednostkowa",
            "kwota VAT",
            "stawka VAT",
            "uwagi",
            "dostawca",
            "producent",
            "typ częsci"};
}

}  // namespace zelmtest
