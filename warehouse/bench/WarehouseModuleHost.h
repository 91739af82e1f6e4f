#pragma once

// What the benchmarks of the warehouse module share: the generated warehouse data in a new
// program folder (the planner's statistics taken when asked: as the program's start takes
// them, or by a plain ANALYZE of every table), the program's data module, the administrator
// logged in, and the window the module opens in.
#include <QElapsedTimer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/WarehouseData.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/UserSession.h"
#include "platform/db/Connection.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/ufmMag.h"

namespace bench {

class WarehouseModuleHost {
public:
    enum class Statistics { Left, Taken, PlainAnalyze };
    explicit WarehouseModuleHost(Statistics statistics,
                                 WarehouseData::Shape shape = WarehouseData::Shape::DocumentADay) {
        QElapsedTimer fill;
        fill.start();
        bigPart = WarehouseData::fill(home.databasePath(), shape);
        if (statistics != Statistics::Left) {
            platform::db::Connection db;
            db.open(home.databasePath());
            if (statistics == Statistics::Taken)
                core::RefreshStatistics(db);
            else
                db.executeScript(QStringLiteral("ANALYZE"));
        }
        std::printf("data generated in %lld ms\n", static_cast<long long>(fill.elapsed()));
        core::DMMaszyny = &dm;
        dm.DataModuleCreate();
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        warehouse::RegisterWarehouse();
        host.resize(1366, 728);
        layout = new QVBoxLayout(&host);
        host.show();
    }
    ~WarehouseModuleHost() { core::DMMaszyny = nullptr; }
    WarehouseModuleHost(const WarehouseModuleHost&) = delete;
    WarehouseModuleHost& operator=(const WarehouseModuleHost&) = delete;

    // The module in the window, shown.
    std::unique_ptr<warehouse::TfmMag> openModule() {
        auto frame = std::make_unique<warehouse::TfmMag>(&host);
        layout->addWidget(frame.get());
        frame->show();
        return frame;
    }

    const BenchHome home;
    // The part with the most movements.
    QString bigPart;
    core::TDMMaszyny dm;
    QWidget host;
    QVBoxLayout* layout = nullptr;
};

}  // namespace bench
