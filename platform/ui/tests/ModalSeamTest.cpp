#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/PaintScope.h"
#include "tests/support/ProgramFaults.h"

namespace {

using namespace platform::ui;

// Scripting on, with an empty queue, for each test; everything off again afterwards.
class ModalSeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearModalHandlers();
        setModalScripting(true);
    }
    void TearDown() override {
        clearModalHandlers();
        setModalScripting(false);
    }
};

// A dialog whose rejection answers a result of its own, as the program's boxes do.
class OwnRejectDialog : public QDialog {
public:
    void reject() override { done(2); }
};

TEST_F(ModalSeamTest, HandlersReceiveTheDialogsInOrderAndTheirResultIsAnswered) {
    QStringList seen;
    pushModalHandler([&seen](QDialog* dialog) {
        seen << dialog->windowTitle();
        EXPECT_TRUE(dialog->isVisible());
        dialog->done(5);
    });
    pushModalHandler([&seen](QDialog* dialog) {
        seen << dialog->windowTitle();
        dialog->accept();
    });
    EXPECT_EQ(pendingModalHandlers(), 2);

    QDialog first;
    first.setWindowTitle(QStringLiteral("Pierwszy"));
    QDialog second;
    second.setWindowTitle(QStringLiteral("Drugi"));
    EXPECT_EQ(ShowModal(&first), 5);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(ShowModal(&second), QDialog::Accepted);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Pierwszy"), QStringLiteral("Drugi")}));
    EXPECT_EQ(pendingModalHandlers(), 0);
    EXPECT_TRUE(takeUnexpectedDialogs().isEmpty());
}

TEST_F(ModalSeamTest, UnexpectedDialogIsRecordedAndRejected) {
    QDialog titled;
    titled.setWindowTitle(QStringLiteral("Pytanie"));
    titled.setResult(7);
    QDialog untitled;
    untitled.setObjectName(QStringLiteral("frBezTytulu"));
    OwnRejectDialog own;
    own.setWindowTitle(QStringLiteral("Własny"));

    EXPECT_EQ(ShowModal(&titled), QDialog::Rejected);
    EXPECT_FALSE(titled.isVisible());
    EXPECT_EQ(ShowModal(&untitled), QDialog::Rejected);
    // The dialog is rejected through its own reject(), so its own answer comes back.
    EXPECT_EQ(ShowModal(&own), 2);
    EXPECT_EQ(takeUnexpectedDialogs(),
              QStringList({QStringLiteral("Pytanie"), QStringLiteral("frBezTytulu"),
                           QStringLiteral("Własny")}));
    EXPECT_TRUE(takeUnexpectedDialogs().isEmpty());
}

TEST_F(ModalSeamTest, DialogLeftOpenByItsHandlerIsClosedAsRejected) {
    pushModalHandler([](QDialog*) {});
    QDialog dialog;
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(takeUnexpectedDialogs().isEmpty());
}

TEST_F(ModalSeamTest, DialogShownFromAHandlerGoesToTheNextHandler) {
    QDialog outer;
    outer.setWindowTitle(QStringLiteral("Zewnętrzny"));
    auto* button = new QPushButton(QStringLiteral("OK"), &outer);
    QObject::connect(button, &QPushButton::clicked, &outer, [&outer] {
        QDialog inner;
        inner.setWindowTitle(QStringLiteral("Wewnętrzny"));
        outer.done(ShowModal(&inner) == QDialog::Accepted ? 3 : 4);
    });
    QString innerTitle;
    pushModalHandler([button](QDialog*) { button->click(); });
    pushModalHandler([&innerTitle](QDialog* dialog) {
        innerTitle = dialog->windowTitle();
        dialog->accept();
    });

    EXPECT_EQ(ShowModal(&outer), 3);
    EXPECT_EQ(innerTitle, QStringLiteral("Wewnętrzny"));
    EXPECT_EQ(pendingModalHandlers(), 0);
}

TEST_F(ModalSeamTest, ClearingDropsQueuedHandlersAndRecordedDialogs) {
    pushModalHandler([](QDialog* dialog) { dialog->accept(); });
    QDialog dialog;
    clearModalHandlers();
    EXPECT_EQ(pendingModalHandlers(), 0);
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    clearModalHandlers();
    EXPECT_TRUE(takeUnexpectedDialogs().isEmpty());
}

// A widget whose painting runs what a test gives it.
class PaintingWidget : public QWidget {
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        if (onPaint)
            onPaint();
    }
};

// Nothing waits for the user inside a paint: a dialog asked for there is refused unseen
// (its own answer to a rejection) and counts as unexpected, whatever the script holds; an
// exception escaping the paint reaches the last-resort display once the paint has ended.
TEST_F(ModalSeamTest, NothingWaitsForTheUserInsideAPaint) {
    PaintingWidget widget;
    widget.resize(40, 30);
    pushModalHandler([](QDialog* dialog) { dialog->accept(); });
    int answer = -1;
    widget.onPaint = [&answer] {
        OwnRejectDialog question;
        question.setWindowTitle(QStringLiteral("Pytanie"));
        answer = ShowModal(&question);
    };
    {
        const zelmtest::ExpectedProgramFaults logged;
        widget.grab();
    }
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(pendingModalHandlers(), 1);
    EXPECT_EQ(takeUnexpectedDialogs(),
              QStringList{QStringLiteral("Pytanie (w trakcie rysowania)")});
    EXPECT_FALSE(Painting());

    QStringList handled;
    bool handledInPaint = false;
    TApplication::setExceptionHandler([&](const std::exception& e) {
        handled << QString::fromUtf8(e.what());
        handledInPaint = Painting();
    });
    widget.onPaint = [] { throw std::runtime_error("odczyt przerwany"); };
    {
        const zelmtest::ExpectedProgramFaults logged;
        widget.grab();
        EXPECT_TRUE(handled.isEmpty());
        QApplication::processEvents();
        EXPECT_EQ(logged.texts().size(), 1);
    }
    TApplication::setExceptionHandler(nullptr);
    EXPECT_EQ(handled, QStringList{QStringLiteral("odczyt przerwany")});
    EXPECT_FALSE(handledInPaint);
}

// A widget whose event handling throws what a test gives it.
class ThrowingWidget : public QWidget {
public:
    std::function<void()> onEvent;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User && onEvent)
            onEvent();
        return QWidget::event(e);
    }
};

// An exception that reaches the event loop is a fault of the program, logged with the
// receiver and the exception's text (the tests fail on it), whether the program's display
// shows it or nothing does; the event's sender goes on either way.
TEST_F(ModalSeamTest, AnExceptionReachingTheEventLoopIsAProgramFaultNamingItsReceiver) {
    ThrowingWidget widget;
    widget.setObjectName(QStringLiteral("sbFiltruj"));
    widget.onEvent = [] { throw std::runtime_error("baza danych jest zajęta"); };
    for (const bool display : {false, true}) {
        SCOPED_TRACE(display ? "with the display" : "without a display");
        QStringList shown;
        if (display)
            TApplication::setExceptionHandler(
                [&shown](const std::exception& e) { shown << QString::fromUtf8(e.what()); });
        QStringList logged;
        {
            const zelmtest::ExpectedProgramFaults faults;
            QEvent event(QEvent::User);
            EXPECT_FALSE(QApplication::sendEvent(&widget, &event));
            logged = faults.texts();
        }
        TApplication::setExceptionHandler(nullptr);
        ASSERT_EQ(logged.size(), 1);
        for (const QString& part : {QStringLiteral("QWidget"), QStringLiteral("sbFiltruj"),
                                    QStringLiteral("baza danych jest zajęta")})
            EXPECT_TRUE(logged[0].contains(part)) << logged[0].toStdString();
        EXPECT_EQ(shown,
                  display ? QStringList{QStringLiteral("baza danych jest zajęta")} : QStringList());
    }
}

}  // namespace
