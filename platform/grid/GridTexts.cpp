/*
 * Keeps the wording of the grid and of its filter parts in one hash from resource identifier to
 * text. Both public functions go through table(), which builds the hash from its literal list on
 * the first call and then hands out the same object by reference, so a text put in by SetGridText
 * is found by later calls of GridText. A lookup that finds nothing gives back the identifier, so a
 * forgotten entry shows on screen as a raw name and not as a blank. A widget that has already
 * taken its text, such as a button with a tool tip, is not told of a later replacement.
 */
#include "platform/grid/GridTexts.h"

#include <QHash>

namespace platform::grid {

namespace {

// The hash is a local static, so it is built at the first use and is ready even for a caller that
// runs while other statics are still being set up. C++ guards that construction against two
// threads, but nothing guards the hash afterwards: a replacement must not run while another thread
// reads.
QHash<QByteArray, QString>& table() {
    // Keys are compared byte by byte, so upper and lower case matter. An identifier listed twice
    // causes no error: the later entry replaces the earlier one, so search the list before adding
    // a line.
    static QHash<QByteArray, QString> texts = {
        // The grid.
        {"scxGridColumnsQuickCustomizationHint", QStringLiteral("Dostosuj widok")},
        {"scxGridCustomizationFormCaption", QStringLiteral("Dostosuj widok")},
        {"scxGridCustomizationFormColumnsPageCaption", QStringLiteral("Kolumny nieaktywne")},
        {"scxGridFilterRowInfoText", QStringLiteral("kliknij aby dodać filtr")},
        {"scxGridGroupByBoxCaption", QStringLiteral("Panel grupowania")},
        {"scxGridNoDataInfoText", QStringLiteral("Brak danych")},
        {"scxGridYesterday", QStringLiteral("Wczoraj")},
        {"scxGridFilterCustomizeButtonCaption", QStringLiteral("Dostosuj...")},
        {"scxGridFilterIsEmpty", QStringLiteral("<Filtr jest pusty>")},
        {"scxGridFilterApplyButtonCaption", QStringLiteral("Zatwierdź")},
        // Filter texts of the filter box, the filter row and the data layer.
        {"cxSFilterAndCaption", QStringLiteral("oraz")},
        {"cxSFilterBlankCaption", QStringLiteral("puste")},
        {"cxSFilterBoxAllCaption", QStringLiteral("(Wszystkie)")},
        {"cxSFilterBoxBlanksCaption", QStringLiteral("(Puste)")},
        {"cxSFilterBoxCustomCaption", QStringLiteral("(Własny...)")},
        {"cxSFilterBoxNonBlanksCaption", QStringLiteral("(Niepuste)")},
        {"cxSFilterNotCaption", QStringLiteral("NIE")},
        {"cxSFilterOperatorBeginsWith", QStringLiteral("rozpoczyna się od")},
        {"cxSFilterOperatorBetween", QStringLiteral("zawiera się pomiędzy")},
        {"cxSFilterOperatorContains", QStringLiteral("zawiera")},
        {"cxSFilterOperatorDoesNotBeginWith", QStringLiteral("nie rozpoczyna się od")},
        {"cxSFilterOperatorDoesNotContain", QStringLiteral("nie zawiera")},
        {"cxSFilterOperatorDoesNotEndWith", QStringLiteral("nie kończy się na")},
        {"cxSFilterOperatorEndsWith", QStringLiteral("kończy się na")},
        {"cxSFilterOperatorEqual", QStringLiteral("jest równe")},
        {"cxSFilterOperatorGreater", QStringLiteral("jest większe od")},
        {"cxSFilterOperatorGreaterEqual", QStringLiteral("jest większe (lub równe) od")},
        {"cxSFilterOperatorFuture", QStringLiteral("w przyszłości")},
        {"cxSFilterOperatorInList", QStringLiteral("zawiera się w")},
        {"cxSFilterOperatorPast", QStringLiteral("w przeszłości")},
        {"cxSFilterOperatorIsNotNull", QStringLiteral("nie jest puste")},
        {"cxSFilterOperatorIsNull", QStringLiteral("jest puste")},
        {"cxSFilterOperatorLast7Days", QStringLiteral("poprzednie 7 dni")},
        {"cxSFilterOperatorLast14Days", QStringLiteral("poprzednie 14 dni")},
        {"cxSFilterOperatorLast30Days", QStringLiteral("poprzednie 30 dni")},
        {"cxSFilterOperatorLastMonth", QStringLiteral("poprzedni miesiąc")},
        {"cxSFilterOperatorLastTwoWeeks", QStringLiteral("poprzednie dwa tygodnie")},
        {"cxSFilterOperatorLastWeek", QStringLiteral("poprzedni tydzień")},
        {"cxSFilterOperatorLastYear", QStringLiteral("poprzedni rok")},
        {"cxSFilterOperatorLess", QStringLiteral("jest mniejsze od")},
        {"cxSFilterOperatorLessEqual", QStringLiteral("jest mniejsze (lub równe) od")},
        {"cxSFilterOperatorLike", QStringLiteral("pasuje do")},
        {"cxSFilterOperatorNext7Days", QStringLiteral("następne 7 dni")},
        {"cxSFilterOperatorNext14Days", QStringLiteral("następne 14 dni")},
        {"cxSFilterOperatorNext30Days", QStringLiteral("następne 30 dni")},
        {"cxSFilterOperatorNextMonth", QStringLiteral("następny miesiąc")},
        {"cxSFilterOperatorNextTwoWeeks", QStringLiteral("następne dwa tygodnie")},
        {"cxSFilterOperatorNextWeek", QStringLiteral("następny tydzień")},
        {"cxSFilterOperatorNextYear", QStringLiteral("następny rok")},
        {"cxSFilterOperatorNotBetween", QStringLiteral("nie zawiera się pomiędzy")},
        {"cxSFilterOperatorNotEqual", QStringLiteral("nie jest równe")},
        {"cxSFilterOperatorNotInList", QStringLiteral("nie zawiera się w")},
        {"cxSFilterOperatorNotLike", QStringLiteral("nie pasuje do")},
        {"cxSFilterOperatorThisMonth", QStringLiteral("bieżący miesiąc")},
        {"cxSFilterOperatorThisWeek", QStringLiteral("bieżący tydzień")},
        {"cxSFilterOperatorThisYear", QStringLiteral("bieżący rok")},
        {"cxSFilterOperatorToday", QStringLiteral("dzisiaj")},
        {"cxSFilterOperatorTomorrow", QStringLiteral("jutro")},
        {"cxSFilterOperatorYesterday", QStringLiteral("wczoraj")},
        {"cxSFilterOrCaption", QStringLiteral("LUB")},
        // The filter builder and the custom filter dialog.
        {"cxSFilterAddCondition", QStringLiteral("Dodaj Warunek")},
        {"cxSFilterAddGroup", QStringLiteral("Dodaj Grupę")},
        {"cxSFilterBoolOperatorAnd", QStringLiteral("ORAZ")},
        {"cxSFilterBoolOperatorNotAnd", QStringLiteral("ORAZ NIE")},
        {"cxSFilterBoolOperatorNotOr", QStringLiteral("LUB NIE")},
        {"cxSFilterBoolOperatorOr", QStringLiteral("LUB")},
        {"cxSFilterClearAll", QStringLiteral("Wyczyść wszystko")},
        {"cxSFilterControlDialogActionApplyCaption", QStringLiteral("&Zastosuj")},
        {"cxSFilterControlDialogActionCancelCaption", QStringLiteral("Anuluj")},
        {"cxSFilterControlDialogActionOkCaption", QStringLiteral("OK")},
        {"cxSFilterControlDialogActionOpenCaption", QStringLiteral("&Otwórz...")},
        {"cxSFilterControlDialogActionSaveCaption", QStringLiteral("Zapisz &jako...")},
        {"cxSFilterControlDialogCaption", QStringLiteral("Zarządzanie filtrami")},
        {"cxSFilterControlDialogFileExt", QStringLiteral("flt")},
        {"cxSFilterControlDialogFileFilter", QStringLiteral("Filtry (*.flt)|*.flt")},
        {"cxSFilterControlDialogNewFile", QStringLiteral("filtr.flt")},
        {"cxSFilterControlDialogOpenDialogCaption", QStringLiteral("Otwórz filtr")},
        {"cxSFilterControlDialogSaveDialogCaption", QStringLiteral("Zapisz filtr")},
        {"cxSFilterControlNullString", QStringLiteral("<pusty>")},
        {"cxSFilterDialogCaption", QStringLiteral("Własny filtr")},
        {"cxSFilterDialogCharactersSeries", QStringLiteral("dowolny ciąg znaków")},
        {"cxSFilterDialogInvalidValue", QStringLiteral("Niewłaściwa wartość")},
        {"cxSFilterDialogOperationAnd", QStringLiteral("ORAZ")},
        {"cxSFilterDialogOperationOr", QStringLiteral("LUB")},
        {"cxSFilterDialogRows", QStringLiteral("Pokaż rekordy gdzie:")},
        {"cxSFilterDialogSingleCharacter", QStringLiteral("dowolny pojedynczy znak")},
        {"cxSFilterDialogUse", QStringLiteral("Użyj")},
        {"cxSFilterErrorBuilding", QStringLiteral("Nie można utworzyć filtru ze źródła")},
        {"cxSFilterFooterAddCondition", QStringLiteral("naciśnij przycisk, aby dodać warunek")},
        {"cxSFilterGroupCaption", QStringLiteral("stosuje się do następujących warunków")},
        {"cxSFilterRemoveRow", QStringLiteral("Usuń warunek")},
        {"cxSFilterRootButtonCaption", QStringLiteral("Filtr")},
        {"cxSFilterRootGroupCaption", QStringLiteral("<szczyt>")},
    };
    // Handed out as a changeable reference because SetGridText writes through it. A copy here
    // would lose the replacements.
    return texts;
}

}  // namespace

// The match must be exact: "scxGridYesterday" gives "Wczoraj", while "scxgridyesterday" is unknown
// and comes back as it was passed.
QString GridText(const char* identifier) {
    // constFind neither adds an entry for an unknown identifier nor detaches the hash, as
    // operator[] on a changeable hash would. The iterator may be compared with constEnd() of a
    // second table() call because both calls give the same object.
    const auto it = table().constFind(QByteArray(identifier));
    return it == table().constEnd() ? QString::fromLatin1(identifier) : it.value();
}

// Works for identifiers outside the list too, which are then simply added. An empty text counts as
// a text: GridText asks whether the key is present, not whether its value is filled, so it then
// returns the empty string and not the identifier.
void SetGridText(const char* identifier, const QString& text) {
    // The byte array copies the characters of the identifier, so the caller's buffer need not
    // outlive the call.
    table().insert(QByteArray(identifier), text);
}

}  // namespace platform::grid
