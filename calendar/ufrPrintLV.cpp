/*
 * Prints a list of notifications as a three-column table. The constructor sets up the page, title
 * and columns, SetRows replaces the data, and Prepare lays the report out for ShowPreview. SetRows
 * therefore has to come before the preview, or the table has no lines.
 */
#include "calendar/ufrPrintLV.h"

#include <QWidget>

#include "calendar/PowiadomieniaGui.h"
#include "core/uLogApp.h"
#include "platform/report/ReportData.h"

namespace calendar {

using namespace platform::report;

TfrPrintLV::TfrPrintLV(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("TfrPrintLV"));
    QuickRep1.setJobTitle(QStringLiteral("Podgląd wydruku"));
    QuickRep1.setPageSize(QPageSize::A4).setOrientation(QPageLayout::Portrait).setMargins(10);
    QuickRep1.setFont(QFont(QStringLiteral("Arial"), 9));
    QuickRep1.title().setHeight(12);
    QuickRep1.title().text(QStringLiteral("Powiadomienia"), 0, 0, 0).bold().size(14).center();
    QuickRep1.addColumns({{QStringLiteral("Data"), QStringLiteral("DATA"), 30},
                          {QStringLiteral("Typ"), QStringLiteral("TYP"), 60},
                          {QStringLiteral("Opis"), QStringLiteral("OPIS"), 100}});
    SetRows({}, 0);
}

void TfrPrintLV::SetRows(const std::map<int, core::TStringMap>& rows, int count) {
    QList<QStringList> lines;
    for (int i = 0; i < count; ++i) {
        const auto found = rows.find(i);
        // A number missing from the map still gives a line, but a blank one: rows 0 and 2 with a
        // count of 3 print three lines, the middle one empty.
        const core::TStringMap row = found == rows.end() ? core::TStringMap() : found->second;
        lines << QStringList{core::PeekMapValue(&row, QStringLiteral("DATA")),
                             core::PeekMapValue(&row, QStringLiteral("TYP")),
                             core::PeekMapValue(&row, QStringLiteral("OPIS"))};
    }
    // The names must stand in the order in which the values were added to each line, since they
    // are matched by position.
    QuickRep1.setData(
        ReportData({QStringLiteral("DATA"), QStringLiteral("TYP"), QStringLiteral("OPIS")}, lines));
}

Document TfrPrintLV::Prepare() const {
    return QuickRep1.layout();
}

void TfrPrintLV::ShowPreview() {
    ShowPrintPreview(Prepare(), m_owner);
}

}  // namespace calendar
