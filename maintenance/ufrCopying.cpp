/*
 * Builds and drives a frameless progress window for a copy that runs on the GUI thread. The
 * constructor only lays out the animation, gauge and text. ShowWindow has to come before the work,
 * because it starts the animation and waits for the first painting. SetProgress then has to be
 * called from within the work, since each call advances the animation by one step and lets Qt
 * handle pending events.
 */
#include "maintenance/ufrCopying.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/WaitFormUnit.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/WaitPainted.h"

namespace maintenance {

// The constructor does not assign this pointer, so the creator has to do so if others are to find
// the window through it.
TfrCopying* frCopying = nullptr;

// Qt::Window keeps this a top-level window even with an owner, which still deletes it as its
// child.
TfrCopying::TfrCopying(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frCopying"));
    setWindowTitle(QStringLiteral("Kopiowanie"));
    setFixedSize(295, 116);
    platform::ui::setBackground(this, platform::ui::winColor(15391696));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 4);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    Animate1 = new core::TClockAnimation(panel);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedSize(32, 32);
    top->addStretch();
    top->addWidget(Animate1);
    top->addStretch();
    layout->addLayout(top);

    ggPostep = new QProgressBar(panel);
    ggPostep->setObjectName(QStringLiteral("ggPostep"));
    ggPostep->setRange(0, 100);
    ggPostep->setValue(0);
    ggPostep->setFixedHeight(18);
    ggPostep->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid gray; background: white; "
                       "text-align: center; } QProgressBar::chunk { background: rgb(63, 107, "
                       "152); }"));
    layout->addWidget(ggPostep);

    laInfo = new QLabel(QStringLiteral("Trwa kopiowanie pliku. Proszę czekać..."), panel);
    laInfo->setObjectName(QStringLiteral("laInfo"));
    laInfo->setAlignment(Qt::AlignCenter);
    laInfo->setWordWrap(true);
    // font() gives a read-only reference, so a copy is changed and set back.
    QFont bold = laInfo->font();
    bold.setBold(true);
    laInfo->setFont(bold);
    layout->addWidget(laInfo, 1);
}

TfrCopying::~TfrCopying() {
    // Destroying another instance must not clear the pointer to the one still registered.
    if (frCopying == this)
        frCopying = nullptr;
}

void TfrCopying::ShowWindow() {
    Animate1->Play();
    platform::ui::centerWindow(this, parentWidget());
    show();
    raise();
    // Painted before the copy starts; the copy keeps the event loop from running, and no
    // click or key meanwhile reaches the windows behind it.
    platform::ui::WaitUntilPainted(this, QEventLoop::ExcludeUserInputEvents);
}

// Expects 0 to 100: QProgressBar ignores a value outside its range, so 101 would leave the gauge
// where it was. Pending non-input events run inside this call, so the caller's state must be
// consistent here.
void TfrCopying::SetProgress(int percent) {
    ggPostep->setValue(percent);
    Animate1->Step();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace maintenance
