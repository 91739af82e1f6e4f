#pragma once

#include <QString>

// The texts the grids show, in Polish. Texts that the fixed code names by a resource
// identifier are looked up by that identifier ("scxGridGroupByBoxCaption"); a
// program may replace any of them at start-up, before the first grid is built.
namespace platform::grid {

// The text of a resource identifier; the identifier itself when it is unknown.
QString GridText(const char* identifier);
// Replaces the text of an identifier for the rest of the run.
void SetGridText(const char* identifier, const QString& text);

// Texts of our own menus and summaries, which the pack did not name.
namespace texts {
inline const QString SortAscending = QStringLiteral("Sortuj rosnąco");
inline const QString SortDescending = QStringLiteral("Sortuj malejąco");
inline const QString ClearSorting = QStringLiteral("Wyczyść sortowanie");
inline const QString GroupByThisColumn = QStringLiteral("Grupuj według tej kolumny");
inline const QString Ungroup = QStringLiteral("Usuń grupowanie");
inline const QString GroupByBox = QStringLiteral("Panel grupowania");
inline const QString Footer = QStringLiteral("Podsumowania");
inline const QString FilterRow = QStringLiteral("Wyszukiwarka");
inline const QString HideColumn = QStringLiteral("Ukryj tę kolumnę");
inline const QString BestFit = QStringLiteral("Dopasuj szerokość");
inline const QString BestFitAll = QStringLiteral("Dopasuj szerokość wszystkich kolumn");
inline const QString AutoWidth = QStringLiteral("Dostosuj szerokość kolumn");
inline const QString ExpandAll = QStringLiteral("Rozwiń wszystko");
inline const QString CollapseAll = QStringLiteral("Zwiń wszystko");
inline const QString SelectAll = QStringLiteral("Zaznacz wszystkie");
inline const QString ClearFilter = QStringLiteral("Wyczyść filtr");
inline const QString SummarySum = QStringLiteral("Suma");
inline const QString SummaryMin = QStringLiteral("Minimum");
inline const QString SummaryMax = QStringLiteral("Maksimum");
inline const QString SummaryCount = QStringLiteral("Ilość");
inline const QString SummaryAverage = QStringLiteral("Średnia");
inline const QString SummaryNone = QStringLiteral("Brak");
// Prefixes of the summary values in footers ("Suma=12,5").
inline const QString SumPrefix = QStringLiteral("Suma=");
inline const QString MinPrefix = QStringLiteral("Min=");
inline const QString MaxPrefix = QStringLiteral("Max=");
inline const QString CountPrefix = QStringLiteral("Ilość=");
inline const QString AveragePrefix = QStringLiteral("Średnia=");
}  // namespace texts

}  // namespace platform::grid
