#include "platform/controls/StoredSpinBox.h"

#include <QLineEdit>
#include <algorithm>

StoredSpinBox::StoredSpinBox(QWidget* parent) : QSpinBox(parent) {
    // The line edit tells an edit of the clerk's (a key, a paste, a drop) apart from the text
    // the program sets.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_stored.markChanged(); });
}

void StoredSpinBox::showStoredValue(const QString& value) {
    bool ok = false;
    const qlonglong number = value.trimmed().toLongLong(&ok);
    const int shown =
        ok ? static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum())) : minimum();
    showStoredValue(value, shown);
}

void StoredSpinBox::showStoredValue(const QString& value, int shown) {
    setValue(shown);
    m_stored.hold(value, QString::number(this->value()));
}

void StoredSpinBox::stepBy(int steps) {
    m_stored.markChanged();
    QSpinBox::stepBy(steps);
}
