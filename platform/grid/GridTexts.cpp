#include "platform/grid/GridTexts.h"

#include <QHash>

namespace platform::grid {

namespace {

QHash<QByteArray, QString>& table() {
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
        // Filter texts the filter box uses.
        {"cxSFilterAndCaption", QStringLiteral("oraz")},
        {"cxSFilterOrCaption", QStringLiteral("LUB")},
        {"cxSFilterOperatorLike", QStringLiteral("pasuje do")},
        {"cxSFilterOperatorNotLike", QStringLiteral("nie pasuje do")},
        {"cxSFilterOperatorBeginsWith", QStringLiteral("rozpoczyna się od")},
        {"cxSFilterOperatorEqual", QStringLiteral("jest równe")},
        {"cxSFilterRootButtonCaption", QStringLiteral("Filtr")},
    };
    return texts;
}

}  // namespace

QString GridText(const char* identifier) {
    const auto it = table().constFind(QByteArray(identifier));
    return it == table().constEnd() ? QString::fromLatin1(identifier) : it.value();
}

void SetGridText(const char* identifier, const QString& text) {
    table().insert(QByteArray(identifier), text);
}

}  // namespace platform::grid
