#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace platform::ui {

// A notice below a box of what the box refused (a date typed that there is not, a paste that
// does not fit), where the clerk looks, for a few seconds. One notice is on the screen at a
// time: a later one, of any box, takes its place. The box's window put behind another, or the
// box hidden, takes it away.
class RefusalNote : public QObject {
    Q_OBJECT
public:
    // The notice of box; name is the objectName of its label.
    RefusalNote(QWidget* box, const QString& name);

    // Shows text below the box.
    void show(const QString& text);
    void hide();
    // The text shown, while it is shown; empty otherwise.
    QString text() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_box;
    QString m_name;
    QLabel* m_note = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace platform::ui
