#pragma once

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "framework/TxDataSet.h"
#include "platform/db/SliceClock.h"

namespace zelmtest {

// Whether a list still reads: one of any window, one given (a list without a window), a read
// of the data module's connection (a cursor with rows left) or one going on from the event
// loop outside a list (platform::db::ReadGoingOn, the start-up window's due notifications).
inline bool ListsReading(std::initializer_list<const TxDataSet*> lists = {}) {
    for (const TxDataSet* list : lists) {
        if (list && list->Fetching())
            return true;
    }
    const auto reading = [](const QObject* root) {
        const QList<TxDataSet*> found = root->findChildren<TxDataSet*>();
        return std::any_of(found.begin(), found.end(),
                           [](const TxDataSet* list) { return list->Fetching(); });
    };
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), reading) ||
        reading(QCoreApplication::instance()))
        return true;
    return platform::db::readsGoingOn() > 0 ||
           (core::DMMaszyny && core::DMMaszyny->ADOConnection.hasOpenCursors());
}

// Runs the event loop until no list reads (ListsReading): a read whose rows come after its
// Open (platform::db::holdsShort) has then shown them, its first row current, and what its
// last rows started has run. A test that reads a list, a grid's current row or a picker's
// answer after a click that reads the list again waits here first. The wait ends on the
// condition; its limit of wall time only catches a read that never ends, failing the test.
inline void WaitForLists(std::initializer_list<const TxDataSet*> lists = {}) {
    constexpr qint64 kHangMs = 120000;
    QElapsedTimer hang;
    hang.start();
    // Wakes the wait now and then, whatever the program has queued.
    QTimer wake;
    wake.start(10);
    while (ListsReading(lists)) {
        if (hang.elapsed() > kHangMs) {
            ADD_FAILURE() << "A list was still reading after " << kHangMs / 1000 << " s";
            return;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The list's rows once it and every other list have read theirs (WaitForLists).
inline std::shared_ptr<const platform::db::ResultSet> RowsRead(const TxDataSet* list) {
    WaitForLists({list});
    return list->Result();
}

}  // namespace zelmtest
