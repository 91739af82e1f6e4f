/*
 * Runs a combo box whose keys, focus changes and item changes pass through extra rules around Qt's
 * own handling. A typed character goes through ApplyKeyFilter and OnKeyPress, and what is left of
 * it reaches QComboBox. Changes of the item mark m_position as changed, which decides whether
 * positionToSave gives back the code as read or the current index.
 */
#include "platform/controls/XComboBox.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>

TXComboBox::TXComboBox(QWidget* parent) : QComboBox(parent) {
    m_colorFocused = palette().color(QPalette::Base);
    m_colorUnfocused = m_colorFocused;
    // A pick of the clerk's, even of the item shown, and any item set after the load is a
    // change.
    connect(this, &QComboBox::activated, this, [this] { m_position.markChanged(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { m_position.markChanged(); });
}

void TXComboBox::showStoredPosition(const QString& code, int fallback) {
    bool ok = false;
    const qlonglong position = code.trimmed().toLongLong(&ok);
    // The base version emits no ProgramSet, so a load is not reported as the program's change.
    // With five items "3" shows item 3, while "7", "-1" and "abc" show the fallback.
    QComboBox::setCurrentIndex(
        ok && position >= 0 && position < count() ? static_cast<int>(position) : fallback);
    // Must come after the index change, whose currentIndexChanged signal marks m_position as
    // changed.
    m_position.hold(code, QString::number(currentIndex()));
}

QString TXComboBox::positionToSave() const {
    return m_position.toSave(QString::number(currentIndex()));
}

void TXComboBox::setCurrentIndex(int index) {
    QComboBox::setCurrentIndex(index);
    // Needed beside the constructor's connections: setting the index already shown emits no
    // currentIndexChanged.
    m_position.markChanged();
    emit ProgramSet();
}

void TXComboBox::setCurrentText(const QString& text) {
    QComboBox::setCurrentText(text);
    m_position.markChanged();
    emit ProgramSet();
}

void TXComboBox::SetColorUnfocused(const QColor& color) {
    m_colorUnfocused = color;
    setBackground(color);
}

QColor TXComboBox::BackgroundColor() const {
    return palette().color(QPalette::Base);
}

// The text part and the list use Base; a combo box without a text box paints its face
// with Button.
void TXComboBox::setBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

void TXComboBox::FillFromGrid(const QTableView* grid, bool withFieldNames) {
    clear();
    if (!grid || !grid->model())
        return;
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        // Turns the place on screen into the model's column: with the third column dragged to the
        // front, place 0 gives column 2. Hidden columns are listed too.
        const int column = header->logicalIndex(visual);
        QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.endsWith(QLatin1Char('+')) || title.endsWith(QLatin1Char('-')))
            title.chop(2);
        const QVariant fieldName =
            withFieldNames ? model->headerData(column, Qt::Horizontal, FieldNameRole) : QVariant();
        addItem(title, fieldName);
    }
    // Nothing is chosen after filling (Qt would choose the first item).
    setCurrentIndex(-1);
}

void TXComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (!Entering(event))
        return;
    ShowHint();
    setBackground(m_colorFocused);
    if (m_dropDownOnEnter)
        showPopup();
    emit OnEnter();
}

void TXComboBox::focusOutEvent(QFocusEvent* event) {
    if (!Leaving(event, this)) {
        QComboBox::focusOutEvent(event);
        return;
    }
    ClearHint();
    setBackground(m_colorUnfocused);
    if (isEditable()) {
        // Normalised before the base class handles the event, so that its own work on leaving
        // meets the final text.
        const QString normalized = NormalizeOnExit(currentText());
        if (normalized != currentText())
            setEditText(normalized);
    }
    QComboBox::focusOutEvent(event);
    emit OnExit();
}

void TXComboBox::keyPressEvent(QKeyEvent* event) {
    const QChar typed = isEditable() ? TypedChar(event) : KeyCharOf(event);
    // Arrows and other keys that type nothing skip both the filter and OnKeyPress.
    if (typed.isNull()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const QString current = currentText();
    const bool wholeSelected =
        isEditable() ? lineEdit()->selectedText().size() == current.size() : false;
    QChar key = ApplyKeyFilter(typed, current, wholeSelected, isEditable());
    emit OnKeyPress(key);
    if (key.isNull()) {
        event->accept();
    } else if (key == typed && typed == KeyCharOf(event)) {
        QComboBox::keyPressEvent(event);
    } else {
        // The original event still carries the character pressed, so a changed one, or the
        // keypad's separator, travels in a new event without a key code.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
        QComboBox::keyPressEvent(&replaced);
    }
}
