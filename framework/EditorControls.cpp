/*
 * Builds the widgets that editors share and converts a stored count of minutes to three spin boxes
 * and back. MinutesToSpinEdits and SpinEditsToMinutes work as a pair: the first records in each
 * box the value it was shown with, the second uses that record to tell an untouched count from an
 * edited one. The hours box marks the case: it holds a blank when the text could not be split.
 */
#include "framework/EditorControls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "platform/controls/StoredSpinBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

QLineEdit* NewLookupEdit(QWidget* parent, const char* name, bool disabled) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A read-only box still takes the focus and lets its text be copied; a disabled one does
    // neither.
    if (disabled)
        edit->setEnabled(false);
    else
        edit->setReadOnly(true);
    return edit;
}

platform::ui::TFlatButton* NewPickButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-find")), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(24, 22);
    return button;
}

// The row comes back without a parent, so the caller has to add it to a layout, which then owns
// it.
QHBoxLayout* NewLookupRow(QWidget* edit, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

TXDateTimePicker* NewDatePicker(QWidget* parent, const char* name, const QString& format,
                                bool checkBox) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(format);
    picker->setShowCheckBox(checkBox);
    return picker;
}

StoredSpinBox* NewSpinEdit(QWidget* parent, const char* name, int maximum) {
    auto* spin = new StoredSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, maximum);
    spin->setFixedWidth(56);
    return spin;
}

void MinutesToSpinEdits(StoredSpinBox* days, StoredSpinBox* hours, StoredSpinBox* minutes,
                        const QString& minutesText) {
    bool ok = false;
    const qlonglong total = minutesText.trimmed().toLongLong(&ok);
    // An empty text, "abc" and "-5" all end here.
    if (!ok || total < 0) {
        // Nothing the boxes can split: zeros shown, the text itself kept by the days box.
        days->showStoredValue(minutesText, 0);
        hours->showStoredValue(QString(), 0);
        minutes->showStoredValue(QString(), 0);
        return;
    }
    // 1595 minutes give 1 day (1440), 155 / 60 = 2 hours and 1595 % 60 = 35 minutes.
    const std::pair<StoredSpinBox*, qlonglong> parts[] = {
        {days, total / 1440}, {hours, total % 1440 / 60}, {minutes, total % 60}};
    for (const auto& [box, part] : parts)
        box->showStoredValue(QString::number(part));
}

QString SpinEditsToMinutes(const StoredSpinBox* days, const StoredSpinBox* hours,
                           const StoredSpinBox* minutes) {
    const bool changed =
        days->changedSinceShown() || hours->changedSinceShown() || minutes->changedSinceShown();
    // Held whole (a blank, no number) when the hours hold no part: nothing to add up then.
    const bool split = !hours->stored().value().isEmpty();
    // An untouched text that could not be split goes back word for word, so saving does not turn a
    // blank into 0.
    if (!changed && days->showsStoredValue() && !split)
        return days->stored().value();
    qlonglong total = 0;
    // Once an unsplit text is edited, the numbers on show count: 0 days, 2 hours and 5 minutes
    // give 0 + 120 + 5 = 125. With a split one, valueToSave keeps an untouched days part that is
    // larger than its box can show.
    for (const auto& [box, factor] :
         {std::pair<const StoredSpinBox*, qlonglong>{days, 1440}, {hours, 60}, {minutes, 1}})
        total += (split ? box->valueToSave() : QString::number(box->value())).toLongLong() * factor;
    return QString::number(total);
}

void SelectDefaultUnit(QComboBox* units, const QString& sql, int currentUnit, const QString& table,
                       const QString& keyColumn, const QString& key) {
    // The fill comes first, since the default can be selected only among units already in the box.
    // When FK_JM is blank, the selection made from currentUnit stands.
    core::FillComboWithIds(units, sql, currentUnit, QString());
    const QString unit = core::SelectField(table, keyColumn, key, QStringLiteral("FK_JM"));
    if (!unit.trimmed().isEmpty())
        core::SelectById(units, unit.trimmed().toInt());
}

void SetEditorBackground(QWidget* dialog) {
    platform::ui::setBackground(dialog, platform::ui::winColor(15391696));
}

platform::ui::TGradientPanel* NewEditorTitle(QWidget* parent, const QString& caption) {
    const QColor colour = platform::ui::winColor(12093025);
    auto* title = new platform::ui::TGradientPanel(colour.lighter(115), colour.darker(125), parent);
    title->setObjectName(QStringLiteral("paTitle"));
    title->setFixedHeight(20);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(9);
    font.setBold(true);
    title->setFont(font);
    platform::ui::setTextColor(title, Qt::white);
    title->setCaption(caption);
    return title;
}

// Hands the two buttons back through ok and cancel, both of which must be non-null; connecting
// them is left to the caller.
platform::ui::TButtonBar* NewEditorButtonBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                             platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 39, parent);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                         platform::ui::Icon(QStringLiteral("dialog-ok")));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStringLiteral("dialog-cancel")));
    // Starting from the parent's font keeps its size and changes the family alone.
    QFont font = parent->font();
    font.setFamily(QStringLiteral("Tahoma"));
    for (platform::ui::TFlatButton* button : {*ok, *cancel}) {
        button->setFont(font);
        button->setTextColor(Qt::white);
    }
    return bar;
}
