#pragma once

#include <QString>

// The statements of the four share charts of the analyses: one row per chosen machine (or
// per kind of defect) with its count, or its average repair time, in the period. The dates
// are the profile's short-date texts, the machines its comma list (sentinels first).
namespace analyses {

enum class ShareChart {
    RepairShare,      // repairs per machine
    InspectionShare,  // inspections per machine
    RepairTime,       // average repair time per machine, in hours
    DefectShare,      // repairs per kind of defect
};

QString ShareChartStatement(ShareChart chart, const QString& from, const QString& to,
                            const QString& machines);

// What a point's label on the chart (its mark) says.
enum class MarkStyle {
    Value,              // the value
    LabelValue,         // "K-1 (Koparka) 1,5"
    LabelPercent,       // "K-1 (Koparka) 25%"
    LabelPercentTotal,  // "K-1 (Koparka) 25% z 40"
};

// A share in per cent with up to two decimals and the system separator: "33,33%", "25%".
QString PercentText(double percent);

// The mark of a point with that label and value in a series whose values add up to total
// (the percent is the value's share of it; 0 when the total is 0). Values have up to three
// decimals.
QString MarkText(MarkStyle style, const QString& label, double value, double total);

}  // namespace analyses
