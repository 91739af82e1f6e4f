#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace maintenance {

// The progress window of the Excel import, shown (not modally) while it runs: the whole
// import and the sheet being imported.
class TfrPostep : public QWidget {
    Q_OBJECT
public:
    TfrPostep();

    void SetMaximum(QProgressBar* gauge, int maximum);
    // The gauge one further, and the window repainted at once (the import holds the loop).
    void StepGauge(QProgressBar* gauge);
    void ResetGauge(QProgressBar* gauge);

    QLabel* laHeader;
    QProgressBar* gaPostepCalosc;
    QProgressBar* gaPostepGrupa;
};

}  // namespace maintenance
