#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace core {
class TClockAnimation;
}

namespace maintenance {

// The small window shown while a backup is packed or unpacked: an animation, the share
// done and a request to wait. Created for one packing or unpacking, shown modelessly and
// deleted afterwards; the one open window is held in frCopying.
class TfrCopying : public QWidget {
    Q_OBJECT
public:
    explicit TfrCopying(QWidget* owner = nullptr);
    ~TfrCopying() override;

    // Starts the animation, centres the window on its owner and paints it at once.
    void ShowWindow();
    // Sets the gauge (percent) and repaints.
    void SetProgress(int percent);

    core::TClockAnimation* Animate1;
    QProgressBar* ggPostep;
    QLabel* laInfo;
};

extern TfrCopying* frCopying;

}  // namespace maintenance
