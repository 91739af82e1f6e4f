#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QStringList>

#include "framework/TxDataSet.h"

class QLabel;
class QVBoxLayout;

// A panel that shows every field of the current row of a dataset as a stack of caption
// and value rows; the values follow the current row. A caption may start with a mark:
// "##" hides the field, "#>" right-aligns its value, "#<" left-aligns it, "#-" centres
// it; "#" with any other character only loses the mark.
class TDBDetails : public QFrame {
    Q_OBJECT
public:
    explicit TDBDetails(QWidget* parent = nullptr);
    ~TDBDetails() override;

    // The dataset shown (not owned). Setting one deactivates the panel first; with a
    // dataset, empty captions become the field names; without one, they are emptied.
    TxDataSet* DataSource() const { return m_dataSource; }
    void SetDataSource(TxDataSet* dataSource);
    QColor LabelColor() const { return m_labelColor; }
    void SetLabelColor(const QColor& color) { m_labelColor = color; }
    QFont LabelFont() const { return m_labelFont; }
    void SetLabelFont(const QFont& font) { m_labelFont = font; }
    QFont FieldFont() const { return m_fieldFont; }
    void SetFieldFont(const QFont& font) { m_fieldFont = font; }
    // True builds the rows (only with a dataset), false removes them.
    bool Active() const { return m_active; }
    void SetActive(bool on);
    // One caption per field, in field order.
    const QStringList& Labels() const { return m_labels; }
    void SetLabels(const QStringList& labels) { m_labels = labels; }
    // Blanks put before every caption.
    int LabelsMargin() const { return m_labelsMargin; }
    void SetLabelsMargin(int blanks) { m_labelsMargin = blanks; }
    // Height of the empty row after each field.
    int BlankHeight() const { return m_blankHeight; }
    void SetBlankHeight(int height) { m_blankHeight = height; }

    // The value label of a field (null when the field has no row).
    QLabel* ValueLabel(const QString& field) const;
    // The width the captions and the values shown need, each on its lines, with the margins.
    int TextsWidth() const;

private:
    void build();
    void clear();
    void updateValues();

    QPointer<TxDataSet> m_dataSource;
    QColor m_labelColor;
    QFont m_labelFont;
    QFont m_fieldFont;
    bool m_active = false;
    QStringList m_labels;
    int m_labelsMargin = 0;
    int m_blankHeight = 0;
    QVBoxLayout* m_layout;
    // The value labels and the field each shows.
    QList<QPair<QLabel*, QString>> m_values;
};
