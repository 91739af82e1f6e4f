#pragma once

#include <QString>

// The statements of the four share charts of the analyses: one row per chosen machine (or
// per kind of defect) with its count, or its average repair time, in the period. The dates
// are the profile's short-date texts, the machines its comma list (sentinels first).
namespace analyses {

enum class TShareChart {
    RepairShare,      // repairs per machine
    InspectionShare,  // inspections per machine
    RepairTime,       // average repair time per machine, in hours
    DefectShare,      // repairs per kind of defect
};

QString ShareChartStatement(TShareChart chart, const QString& from, const QString& to,
                            const QString& machines);

}  // namespace analyses
