#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include "platform/ui/DateEdit.h"

class QCheckBox;

namespace platform::ui {

// A date picker with a check box in front of it, for a date that may be left out: an
// unticked box means "no date" (date() answers a null date) and disables the
// date edit, which keeps showing its last date; ticking the box enables the edit again
// and its date becomes the value. With the check box switched off the picker is a plain
// date picker whose value is always its date.
class TCheckDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit TCheckDatePicker(QWidget* parent = nullptr);

    // Whether the check box is shown (it is at first).
    void setShowCheckBox(bool show);
    bool showCheckBox() const { return m_showCheckBox; }

    // The tick; without a shown check box the picker counts as ticked.
    void setChecked(bool checked);
    bool isChecked() const;

    // The value: the shown date while ticked, a null date while unticked.
    QDate date() const;
    QDateTime dateTime() const;
    // A valid date is shown and ticks the box; a null date only clears the tick.
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& dateTime);

    // The date the edit shows, whether ticked or not; setting it leaves the tick alone.
    QDate pickerDate() const;
    void setPickerDate(const QDate& date);

    // Display format of the edit ("yyyy-MM-dd" at first).
    void setDisplayFormat(const QString& format);
    QString displayFormat() const;

    QCheckBox* checkBox() const { return m_check; }
    DateEdit* dateEdit() const { return m_edit; }

protected:
    void focusInEvent(QFocusEvent* event) override;

signals:
    // The value changed: another date while ticked, or a tick change (null when unticked).
    void dateChanged(const QDate& date);
    void checkedChanged(bool checked);

private:
    void tickChanged();
    void emitIfChanged();

    QCheckBox* m_check;
    DateEdit* m_edit;
    bool m_showCheckBox = true;
    QDate m_value;  // the value last announced by dateChanged
};

}  // namespace platform::ui
