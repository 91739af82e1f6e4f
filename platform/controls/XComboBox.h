#pragma once

#include <QColor>
#include <QComboBox>
#include <QString>

#include "platform/controls/StoredValue.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XStatusBar.h"

class QTableView;

// The program's combo box: focus colours, status-bar hint, the key filter of the edit box
// and its exit normalisation. The numeric filter and the normalisation act only while the
// combo box is editable (a text box with a list); otherwise the keyboard passes only the
// apostrophe rule and ForbiddenChars, and leaving changes no text. OnKeyPress may change
// or clear the key before the combo box handles it (completion from the list included).
class TXComboBox : public QComboBox, public TXEditRules, public TXHintHolder {
    Q_OBJECT
public:
    // The header role in which a grid's model answers a column's field name; FillFromGrid
    // attaches it to the items.
    static constexpr int FieldNameRole = Qt::UserRole + 1;

    explicit TXComboBox(QWidget* parent = nullptr);

    QString UniqueName() const { return m_uniqueName; }
    void SetUniqueName(const QString& name) { m_uniqueName = name; }
    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor& color) { m_colorFocused = color; }
    QColor ColorUnfocused() const { return m_colorUnfocused; }
    // Also sets the current background at once.
    void SetColorUnfocused(const QColor& color);
    QColor BackgroundColor() const;
    // The list opens when the control is entered.
    bool DropDownOnEnter() const { return m_dropDownOnEnter; }
    void SetDropDownOnEnter(bool on) { m_dropDownOnEnter = on; }

    // Replaces the items by the grid's column titles in the order the columns show, each
    // without the sort mark (" +" or " -") of the sorted column; withFieldNames attaches
    // each column's field name (header role FieldNameRole) as the item's data.
    void FillFromGrid(const QTableView* grid, bool withFieldNames);

    // A stored code that stands for an item's position: shows its item, or fallback's when it
    // names none (past the list, no number, none), and positionToSave() gives the code back as
    // read until the clerk picks an item.
    void showStoredPosition(const QString& code, int fallback);
    // The code as read while the box was not changed since (StoredValue's rule: a pick of the
    // clerk's, an item the program set after the load), else the position chosen.
    QString positionToSave() const;
    // Set the item as QComboBox does; outside a load a change of the box, even of the item shown.
    void setCurrentIndex(int index);
    void setCurrentText(const QString& text);

signals:
    void OnEnter();
    void OnExit();
    void OnKeyPress(QChar& key);
    // The program set the item (setCurrentIndex, setCurrentText), even the item shown; a card
    // counts it as a change outside a load (StoredValue::LoadScope).
    void ProgramSet();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setBackground(const QColor& color);

    QString m_uniqueName;
    QColor m_colorFocused;
    QColor m_colorUnfocused;
    bool m_dropDownOnEnter = false;
    StoredValue m_position;
};
