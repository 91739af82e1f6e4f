#include "framework/EditorControls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

QLineEdit* NewLookupEdit(QWidget* parent, const char* name, bool disabled) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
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

QSpinBox* NewSpinEdit(QWidget* parent, const char* name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, maximum);
    spin->setFixedWidth(56);
    return spin;
}

void MinutesToSpinEdits(QSpinBox* days, QSpinBox* hours, QSpinBox* minutes,
                        const QString& minutesText) {
    QString dayText, hourText, minuteText;
    core::MinutesToParts(minutesText, dayText, hourText, minuteText);
    days->setValue(dayText.toInt());
    hours->setValue(hourText.toInt());
    minutes->setValue(minuteText.toInt());
}

int SpinEditsToMinutes(const QSpinBox* days, const QSpinBox* hours, const QSpinBox* minutes) {
    return core::ToMinutes(QString::number(days->value()), QString::number(hours->value()),
                           QString::number(minutes->value()));
}

void SelectDefaultUnit(QComboBox* units, const QString& sql, int currentUnit, const QString& table,
                       const QString& keyColumn, const QString& key) {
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

platform::ui::TButtonBar* NewEditorButtonBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                             platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 39, parent);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                         platform::ui::Icon(QStringLiteral("dialog-ok")));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStringLiteral("dialog-cancel")));
    QFont font = parent->font();
    font.setFamily(QStringLiteral("Tahoma"));
    for (platform::ui::TFlatButton* button : {*ok, *cancel}) {
        button->setFont(font);
        button->setTextColor(Qt::white);
    }
    return bar;
}
