#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QWidget;
class TXComboBox;
class TXDateTimePicker;

// The pieces of the modules' filter panels that choose machines by a period of dates and
// by their place: the period check, the BETWEEN of the period, the place choice and its
// condition, and the purchase/acceptance date filter of the machine lists.

// False, after the warning "Data końcowa nie może być wcześniejsza niż data początkowa!",
// when the period's first day is after its last.
bool CheckFilterPeriod(const QDate& from, const QDate& to);

// " BETWEEN CDATE('<from>') AND CDATE('<to>')" with the days as short dates.
QString FilterPeriodBetween(const QDate& from, const QDate& to);

// Refills a place choice: "...Dowolna..." (any place), then every place of LOKALIZACJE, the
// first chosen. A failing read keeps the places read so far.
void FillLocationChoice(TXComboBox* combo);

// " <machineField> in (select id_mas_lok from lokalizacje where miejsce_lok ='<place>') "
// for the chosen place (quotes doubled); empty while "...Dowolna..." is chosen.
QString LocationCondition(const TXComboBox* combo, const QString& machineField);

// The date and place filter of a machine list: "Data zakupu" (ckDataZakupu) and "Data
// odbioru" (ckDataOdbioru) in column 0 of grid, "Od:" dtOd and "Do:" dtDo ("yyyy-MM-dd",
// today) in columns 1 and 2; the caption "Lokalizacja:" and xcbLok (at least 160 wide) are
// made for the caller to place with its filter button.
struct MachineDateFilter {
    QCheckBox* purchase = nullptr;
    QCheckBox* acceptance = nullptr;
    TXDateTimePicker* from = nullptr;
    TXDateTimePicker* to = nullptr;
    QLabel* locationCaption = nullptr;
    TXComboBox* location = nullptr;
    QGridLayout* grid = nullptr;

    // Appends the ticked date conditions (data_zakupu_mas, data_odbioru_mas between the
    // days) and the place's condition on id_mas; false after the period warning, with
    // nothing appended.
    bool addConditions(QStringList& conditions) const;
};
MachineDateFilter NewMachineDateFilter(QWidget* parent);
