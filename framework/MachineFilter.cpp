/*
 * Turns a machine filter's date period, two date choices and location into SQL conditions, and
 * builds the controls they are read from. NewMachineDateFilter creates the widgets,
 * FillLocationChoice loads the places, and addConditions later reads the widgets and appends text
 * to the caller's list. The free functions can also be used without the struct.
 */
#include "framework/MachineFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <exception>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/Query.h"

// Equal dates pass, so a period of one day is valid. The warning is shown here, so a caller that
// gets false need not show another.
bool CheckFilterPeriod(const QDate& from, const QDate& to) {
    if (from <= to)
        return true;
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
    return false;
}

// Holds just the part after the column name and begins with a blank, so it can be joined straight
// to a field, as in data_zakupu_mas BETWEEN CDATE(...) AND CDATE(...). BETWEEN takes in both end
// values.
QString FilterPeriodBetween(const QDate& from, const QDate& to) {
    return QStringLiteral(" BETWEEN CDATE(") + core::DateLiteral(from) +
           QStringLiteral(") AND CDATE(") + core::DateLiteral(to) + QStringLiteral(")");
}

void FillLocationChoice(TXComboBox* combo) {
    combo->clear();
    // This entry must stay first: LocationCondition takes index 0 to mean any place. It is added
    // before the query, so the choice works even if no place can be read.
    combo->addItem(QStringLiteral("...Dowolna..."));
    try {
        platform::db::Query q(&core::DMMaszyny->ADOConnection);
        q.setSql(QStringLiteral(" select distinct miejsce_lok from lokalizacje "));
        q.open();
        for (; !q.eof(); q.next())
            combo->addItem(q.text(0));
    } catch (const std::exception&) {
        // The places read so far stay.
    }
    combo->setCurrentIndex(0);
}

QString LocationCondition(const TXComboBox* combo, const QString& machineField) {
    // Covers index 0, any place, and -1, nothing chosen. The empty string means no condition, and
    // the caller must leave it out, as addConditions does.
    if (combo->currentIndex() <= 0)
        return QString();
    // For field id_mas and place HALA this gives id_mas in (select id_mas_lok from lokalizacje
    // where miejsce_lok = HALA as a text literal), so a machine passes if at least one location
    // row links it to that place.
    return QLatin1Char(' ') + machineField +
           QStringLiteral(" in (select id_mas_lok from lokalizacje where miejsce_lok =") +
           core::TextLiteral(combo->currentText()) + QStringLiteral(") ");
}

// Checks the period first, even when neither date box is ticked, and on false leaves the list
// untouched. Each ticked box adds its own entry with the same period: both boxes and a place give
// three entries, none of them gives none.
bool MachineDateFilter::addConditions(QStringList& conditions) const {
    if (!CheckFilterPeriod(from->pickerDate(), to->pickerDate()))
        return false;
    const QString between = FilterPeriodBetween(from->pickerDate(), to->pickerDate());
    if (purchase->isChecked())
        conditions << QStringLiteral("data_zakupu_mas") + between;
    if (acceptance->isChecked())
        conditions << QStringLiteral("data_odbioru_mas") + between;
    const QString place = LocationCondition(location, QStringLiteral("id_mas"));
    if (!place.isEmpty())
        conditions << place;
    return true;
}

// The parent owns the widgets and the struct just points to them, so it may be copied but not used
// after the parent is gone. The layout is installed on the parent, which must not have one yet.
MachineDateFilter NewMachineDateFilter(QWidget* parent) {
    MachineDateFilter filter;
    filter.grid = new QGridLayout(parent);
    filter.grid->setContentsMargins(0, 0, 0, 0);
    filter.purchase = new QCheckBox(QStringLiteral("Data zakupu"), parent);
    filter.purchase->setObjectName(QStringLiteral("ckDataZakupu"));
    filter.acceptance = new QCheckBox(QStringLiteral("Data odbioru"), parent);
    filter.acceptance->setObjectName(QStringLiteral("ckDataOdbioru"));
    filter.from = new TXDateTimePicker(parent);
    filter.from->setObjectName(QStringLiteral("dtOd"));
    filter.to = new TXDateTimePicker(parent);
    filter.to->setObjectName(QStringLiteral("dtDo"));
    // Both ends start at today's date, so the untouched period already passes CheckFilterPeriod.
    for (TXDateTimePicker* picker : {filter.from, filter.to}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setPickerDate(platform::clock::Today());
    }
    // The caption and the location combo get no cell in the grid below, and the combo starts
    // empty; until it is filled and a place picked, LocationCondition adds nothing.
    filter.locationCaption = new QLabel(QStringLiteral("Lokalizacja:"), parent);
    filter.location = new TXComboBox(parent);
    filter.location->setObjectName(QStringLiteral("xcbLok"));
    filter.location->setMinimumWidth(160);
    filter.grid->addWidget(filter.purchase, 0, 0);
    filter.grid->addWidget(filter.acceptance, 1, 0);
    filter.grid->addWidget(new QLabel(QStringLiteral("Od:"), parent), 0, 1);
    filter.grid->addWidget(filter.from, 0, 2);
    filter.grid->addWidget(new QLabel(QStringLiteral("Do:"), parent), 1, 1);
    filter.grid->addWidget(filter.to, 1, 2);
    return filter;
}
