#pragma once

#include <QTimer>
#include <QWidget>

namespace core {

// A clock face whose hands go round while it runs: the wait window's animation, drawn
// instead of played from a clip.
class TClockAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TClockAnimation(QWidget* parent = nullptr);

    // Starts the hands, repeating until Stop.
    void Play();
    void Stop();
    bool Active() const { return m_timer.isActive(); }

    // The position of the hands (0 to FrameCount - 1); Step moves them on by one.
    int Frame() const { return m_frame; }
    void Step();
    static constexpr int FrameCount = 60;

    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};

// A small borderless window with the clock, shown while long work runs. Create it, show()
// it (it is painted before show returns), do the work, hide and delete it.
class TWaitForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    TClockAnimation* animacja;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();
};

// Shows the wait cursor while a statement of this thread waits for another workstation's
// lock (platform::db::setBusyWaitHooks), and the cursor as it was once the statement has
// ended, before the caller tells why it failed. Called once the application object exists.
void InstallBusyWaitCursor();

}  // namespace core
