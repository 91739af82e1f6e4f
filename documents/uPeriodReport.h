#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "core/TStringMap.h"
#include "platform/db/Connection.h"

// The statements and rules of the period summary and the period balance of chosen
// machines: the machine and period conditions, every statement of the two reports (Jet
// dialect), the expressions in the summary's memo texts, and keeping a summary's PDF in the
// report tree. The reports themselves are laid out by the documents screens.
namespace documents {

// The period and machines of a report, from the parameter map ("DATA_OD", "DATA_DO",
// "IN_MAS"). Machine ids are kept only when they are integers.
struct PeriodParams {
    QString From;
    QString To;
    QStringList MachineIds;
};
PeriodParams PeriodParamsFromMap(const core::TStringMap& params);

// " field IN ( ids )"; with no machine the list is "0", which matches none.
QString InCondition(const PeriodParams& params, const QString& field);
// Both ends inclusive, the time of day ignored, an empty date never qualifies.
QString PeriodCondition(const PeriodParams& params, const QString& field);

// The statements of the summary's data sets, by query name: "qMas", "qNapNaprawy", "qPrz",
// "qWyp", "qMed", "qRej", "qRejPra", "qWpr", "qCze", "qCzeZam", "qPrzestoje".
QString SummaryStatement(const QString& query, const PeriodParams& params);
// The two accident counts over the accidents statement: ILE_WYP and ILE_PRA.
QString AccidentCountStatement(const PeriodParams& params);
QString InjuredCountStatement(const PeriodParams& params);
// The balance's counts: key "ILE_NAP_ZAK", "ILE_NAP_ZAP", "ILE_PRZ_ZAK" or "ILE_PRZ_ZAP".
QString BalanceCountStatement(const QString& key, const PeriodParams& params);

// The rows of one section of a report, as its band shows them.
struct SectionRows {
    QString DataSet;  // "fdsNapNaprawy"
    const platform::db::ResultSet* Rows = nullptr;
};
// A memo text with its expressions worked out: "[SUM(<ds."field">,band,n)]" the sum of the
// field over the band's rows, "/60" after it divides by 60, "[COUNT(band,n)]" the band's row
// count; numbers with up to two decimals and the system separator. Text outside brackets is
// kept. An expression that cannot be worked out gives an empty value.
QString EvaluateMemoText(const QString& text, const std::map<QString, SectionRows>& bands);

// Keeps a summary: "reports/Zestawienie_<yyyy_MM_dd_hh_mm_ss>[_n].pdf" written by writePdf
// (the folder made when missing; "_2", "_3", ... when that name is taken), then its
// top-level line in "db/raporty.txt". Empty on success, else the reason.
QString SaveSummary(const QDateTime& when, const std::function<void(const QString& path)>& writePdf,
                    QString* savedName = nullptr);

}  // namespace documents
