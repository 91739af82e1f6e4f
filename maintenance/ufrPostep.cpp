/*
 * Lays out a frameless tool window with a header above two progress bars and moves the bars on
 * demand. A bar runs busy until SetMaximum gives it a range; StepGauge then advances it and
 * ResetGauge takes it back to zero.
 */
#include "maintenance/ufrPostep.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/ui/FormStyle.h"

namespace maintenance {

TfrPostep::TfrPostep() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TfrPostep"));
    platform::ui::setBackground(this, platform::ui::winColor(15391696));
    auto* layout = new QVBoxLayout(this);
    laHeader = new QLabel(QStringLiteral("Trwa import danych. Proszę czekać..."), this);
    laHeader->setObjectName(QStringLiteral("laHeader"));
    QFont bold = laHeader->font();
    bold.setBold(true);
    laHeader->setFont(bold);
    gaPostepCalosc = new QProgressBar(this);
    gaPostepCalosc->setObjectName(QStringLiteral("gaPostepCalosc"));
    gaPostepGrupa = new QProgressBar(this);
    gaPostepGrupa->setObjectName(QStringLiteral("gaPostepGrupa"));
    for (QProgressBar* gauge : {gaPostepCalosc, gaPostepGrupa}) {
        gauge->setMinimumWidth(360);
        // Minimum and maximum both 0 is Qt's busy indicator, shown until the count is known.
        gauge->setMaximum(0);
        gauge->setMinimum(0);
    }
    layout->addWidget(laHeader);
    layout->addWidget(gaPostepCalosc);
    layout->addWidget(gaPostepGrupa);
}

void TfrPostep::SetMaximum(QProgressBar* gauge, int maximum) {
    // An empty count becomes 1, since a maximum of 0 would bring the busy indicator back.
    gauge->setMaximum(qMax(1, maximum));
}

void TfrPostep::StepGauge(QProgressBar* gauge) {
    gauge->setValue(qMin(gauge->maximum(), gauge->value() + 1));
    // Both gauges share m_painted; a gauge reaching its maximum is painted regardless of the
    // interval.
    if (!isVisible() ||
        (m_painted.isValid() && m_painted.elapsed() < 40 && gauge->value() < gauge->maximum()))
        return;
    repaint();
    m_painted.start();
}

void TfrPostep::ResetGauge(QProgressBar* gauge) {
    gauge->setValue(0);
}

}  // namespace maintenance
