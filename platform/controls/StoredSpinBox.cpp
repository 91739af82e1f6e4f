/*
 * Ties a spin box to a StoredValue: showing a stored value holds its text, and edits, steps or
 * setValue outside a load mark it changed.
 */
#include "platform/controls/StoredSpinBox.h"

#include <QLineEdit>
#include <algorithm>

StoredSpinBox::StoredSpinBox(QWidget* parent) : QSpinBox(parent) {
    // The clerk's edit (a key, a paste, a drop), his arrows and any value set after the load.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_stored.markChanged(); });
    connect(this, &QSpinBox::valueChanged, this, [this] { m_stored.markChanged(); });
}

void StoredSpinBox::setValue(int value) {
    QSpinBox::setValue(value);
    // Marked here as well, because valueChanged stays silent when the number is the same.
    m_stored.markChanged();
    emit ProgramSet();
}

void StoredSpinBox::showStoredValue(const QString& value) {
    bool ok = false;
    const qlonglong number = value.trimmed().toLongLong(&ok);
    // In a range of 0 to 100, "250" shows 100 but is still saved as "250".
    const int shown =
        ok ? static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum())) : minimum();
    showStoredValue(value, shown);
}

void StoredSpinBox::showStoredValue(const QString& value, int shown) {
    QSpinBox::setValue(shown);
    // Held after the box is set, since valueChanged may just have marked a change, which hold()
    // clears.
    m_stored.hold(value, QString::number(this->value()));
}

void StoredSpinBox::stepBy(int steps) {
    m_stored.markChanged();
    QSpinBox::stepBy(steps);
}
