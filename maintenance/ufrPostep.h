#pragma once

#include <QElapsedTimer>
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
    // The gauge one further, and the window repainted at once (the import holds the loop),
    // though at most every 40 ms: a row takes far less, and painting would cost more than
    // the rows.
    void StepGauge(QProgressBar* gauge);
    void ResetGauge(QProgressBar* gauge);

    QLabel* laHeader;
    QProgressBar* gaPostepCalosc;
    QProgressBar* gaPostepGrupa;

private:
    QElapsedTimer m_painted;
};

}  // namespace maintenance
