/*
 * Lays the current row of a dataset out in one vertical layout, as a caption label, a value label
 * and a spacer for each field shown. SetActive builds or removes the rows; between those calls
 * DataChanged only rewrites the texts of the value labels kept in m_values. Captions, fonts,
 * colour and spacing are read while the rows are built, so a change to them shows after the next
 * SetActive(true).
 */
#include "framework/DBDetails.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Connect.h"
#include "core/MessageHooks.h"

TDBDetails::TDBDetails(QWidget* parent) : QFrame(parent), m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("TDBDetails"));
    setFrameShape(QFrame::NoFrame);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The stretch stays the last item: rows are inserted before it and clear() stops at it.
    m_layout->addStretch(1);
    m_labelColor = palette().color(QPalette::Button);
}

TDBDetails::~TDBDetails() = default;

void TDBDetails::SetDataSource(TxDataSet* dataSource) {
    if (m_active)
        SetActive(false);
    // Without this the previous dataset's DataChanged would still call updateValues.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (!m_dataSource) {
        m_labels.clear();
        return;
    }
    core::Connect(m_dataSource, &TxDataSet::DataChanged, this, &TDBDetails::updateValues);
    // Captions already held survive a change of dataset, field names taken from the previous one
    // included; setting a null dataset in between empties them.
    if (m_labels.isEmpty())
        m_labels = m_dataSource->FieldNames();
}

void TDBDetails::SetActive(bool on) {
    m_active = on && m_dataSource;
    if (m_active)
        build();
    else
        clear();
}

void TDBDetails::clear() {
    m_values.clear();
    // takeAt gives up the layout item but not its widget, so both are deleted here.
    while (m_layout->count() > 1) {
        QLayoutItem* item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void TDBDetails::build() {
    // Rows built earlier go first, so that building twice never shows a field twice.
    clear();
    const QStringList fields = m_dataSource->FieldNames();
    // Surplus captions are ignored; with too few no row is built, though Active() stays true.
    if (m_labels.size() < fields.size()) {
        core::ShowSimpleMessage(QStringLiteral("Brakuje opisów !"));
        return;
    }
    int place = 0;
    for (int j = 0; j < fields.size(); ++j) {
        QString caption = m_labels[j];
        Qt::Alignment alignment = Qt::AlignLeft;
        // "#>Cena" becomes "Cena" with its value on the right; a lone "#" is too short to be a
        // mark and is shown as it is.
        if (caption.size() >= 2 && caption.at(0) == QLatin1Char('#')) {
            const QChar mark = caption.at(1);
            caption = caption.mid(2);
            if (mark == QLatin1Char('#'))
                continue;
            if (mark == QLatin1Char('>'))
                alignment = Qt::AlignRight;
            else if (mark == QLatin1Char('-'))
                alignment = Qt::AlignHCenter;
        }
        auto* label = new QLabel(QString(m_labelsMargin, QLatin1Char(' ')) + caption, this);
        label->setObjectName(QStringLiteral("caption_") + fields[j]);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, m_labelColor);
        label->setPalette(p);
        label->setFont(m_labelFont);
        m_layout->insertWidget(place++, label);

        auto* value = new QLabel(m_dataSource->FieldText(fields[j]), this);
        value->setObjectName(QStringLiteral("value_") + fields[j]);
        value->setWordWrap(true);
        value->setAlignment(alignment | Qt::AlignTop);
        value->setFont(m_fieldFont);
        m_layout->insertWidget(place++, value);
        m_values.append({value, fields[j]});

        auto* blank = new QWidget(this);
        blank->setFixedHeight(m_blankHeight);
        m_layout->insertWidget(place++, blank);
    }
}

void TDBDetails::updateValues() {
    if (!m_dataSource)
        return;
    for (const auto& entry : m_values)
        entry.first->setText(m_dataSource->FieldText(entry.second));
}

int TDBDetails::TextsWidth() const {
    int widest = 0;
    for (const QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // With no word wrap flag a text breaks only at its own newlines, so a long value is
        // measured unwrapped.
        const QRect lines = label->fontMetrics().boundingRect(QRect(), 0, label->text());
        widest = std::max(widest, lines.width() + 2 * label->margin());
    }
    const QMargins margins = m_layout->contentsMargins();
    return widest + margins.left() + margins.right();
}

QLabel* TDBDetails::ValueLabel(const QString& field) const {
    for (const auto& entry : m_values) {
        if (entry.second.compare(field, Qt::CaseInsensitive) == 0)
            return entry.first;
    }
    return nullptr;
}
