#pragma once

#include <QColor>
#include <QString>

#include "platform/controls/XStatusBar.h"
#include "platform/ui/CheckDatePicker.h"

// The program's date picker: the platform's picker (a date edit with a calendar drop-down
// and an optional check box) with focus colours and the status-bar hint. Like the forms'
// pickers, it shows no check box until asked (setShowCheckBox). Moving the focus between
// its check box and its date edit is neither entering nor leaving.
class TXDateTimePicker : public platform::ui::TCheckDatePicker, public TXHintHolder {
    Q_OBJECT
public:
    explicit TXDateTimePicker(QWidget* parent = nullptr);

    QString UniqueName() const { return m_uniqueName; }
    void SetUniqueName(const QString& name) { m_uniqueName = name; }
    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor& color) { m_colorFocused = color; }
    QColor ColorUnfocused() const { return m_colorUnfocused; }
    // Also sets the current background at once.
    void SetColorUnfocused(const QColor& color);
    QColor BackgroundColor() const;

signals:
    void OnEnter();
    void OnExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBackground(const QColor& color);

    QString m_uniqueName;
    QColor m_colorFocused;
    QColor m_colorUnfocused;
};
