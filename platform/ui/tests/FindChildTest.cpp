/*
 * Checks a lookup of child widgets by type and object name: a match is returned, while a miss
 * records a test failure listing the candidates and throws. The lookups share one window, and the
 * misses go through a wrapper that absorbs the exception, so that gtest's macro can compare the
 * recorded message.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "tests/support/FindChild.h"

namespace {

// A window with two named labels and a named edit, kept for the whole test program: the
// failure checks below may reach only static data.
QWidget& window() {
    // Built on the first call and never deleted, so no widget destructor runs at program exit.
    static QWidget* w = [] {
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("okno"));
        for (const char* name : {"laA", "laB"})
            (new QLabel(widget))->setObjectName(QLatin1String(name));
        (new QLineEdit(widget))->setObjectName(QStringLiteral("edNazwa"));
        return widget;
    }();
    return *w;
}

template <typename T>
void lookFor(const char* name) {
    try {
        zelmtest::child<T>(&window(), name);
    } catch (const zelmtest::MissingChild&) {
    }
}

TEST(FindChildTest, FindsTheChildByTypeAndName) {
    EXPECT_EQ(zelmtest::child<QLineEdit>(&window(), "edNazwa")->objectName(),
              QStringLiteral("edNazwa"));
}

TEST(FindChildTest, AFailureNamesTheChildrenOfTheTypeOrElseEveryNamedOne) {
    EXPECT_NONFATAL_FAILURE(lookFor<QLabel>("laC"),
                            "no QLabel \"laC\" under QWidget \"okno\"; found of type QLabel: "
                            "laA, laB");
    // A child of this name exists but is a QLineEdit, so the type has to match as well.
    EXPECT_NONFATAL_FAILURE(lookFor<QLabel>("edNazwa"), "laA, laB");
    // The window has no button at all, so the message falls back to the named children of other
    // types, each with its class.
    EXPECT_NONFATAL_FAILURE(lookFor<QAbstractButton>("sbOK"),
                            "found named: QLabel \"laA\", QLabel \"laB\", QLineEdit \"edNazwa\"");
}

}  // namespace
