/*
 * Chooses and opens the editor for the work a request calls for. The request row gives the type
 * and the machine, the machine row tells whether it is a production line, and findWork searches
 * the matching one of four tables for work already linked to the request. What it finds decides
 * between editing and creating, and the call goes out through the slots of core::ModuleServices().
 */
#include "repairs/RequestDispatch.h"

#include "core/ModuleServices.h"
#include "core/uLogApp.h"

namespace repairs {

using core::TStringMap;

namespace {

// The key of the first row of table linked to the request into found (empty when there is
// none); false when the query failed.
bool findWork(const QString& table, const QString& link, const QString& key,
              const QString& requestId, QString* found) {
    TStringMap row;
    const int count = core::SelectToMap(&row, QStringLiteral("select * from ") + table +
                                                  QStringLiteral(" where ") + link +
                                                  QStringLiteral(" = ") + requestId);
    // A failed query must stay apart from zero rows: taken for "none linked", it would make the
    // caller start a second repair or inspection for a request that may already have one.
    if (count < 0)
        return false;
    *found = count > 0 ? core::PeekMapValue(&row, key) : QString();
    return true;
}

}  // namespace

void OpenRequestRepairOrInspection(const QString& requestId) {
    const QString id = core::SqlId(requestId);
    if (id.isEmpty())
        return;
    TStringMap request;
    if (core::SelectToMap(&request,
                          QStringLiteral("select * from zgloszenie where id_zgl = ") + id) < 1)
        return;
    const QString machineId = core::PeekMapValue(&request, QStringLiteral("ID_MAS_ZGL"));
    if (!core::IsPositiveId(machineId))
        return;
    TStringMap machine;
    // Only a failed query stops here; a count of 0 goes on, unlike the request's own look-up
    // above, which needs a row.
    if (core::SelectToMap(&machine, QStringLiteral("SELECT * FROM MASZYNY WHERE ID_MAS = ") +
                                        core::SqlId(machineId)) < 0)
        return;
    // The type is compared as trimmed text, so any value other than "0", an empty one included,
    // leads to an inspection.
    const bool repair =
        core::PeekMapValue(&request, QStringLiteral("TYP_ZGL")).trimmed() == QLatin1String("0");
    const bool line =
        core::PeekMapValue(&machine, QStringLiteral("RODZAJ_MAS")).trimmed() == QLatin1String("2");
    auto& services = core::ModuleServices();
    QString work;
    if (line) {
        const auto& lines = services.production;
        if (repair) {
            if (!findWork(QStringLiteral("naprawy_grupy"), QStringLiteral("id_zgl_ngr"),
                          QStringLiteral("ID_NGR"), id, &work))
                return;
            // Both line slots receive the request's id; the key in work only decides which of them
            // is called.
            core::CallModuleService(
                work.isEmpty() ? lines.NewLineRepairForRequest : lines.EditLineRepairOfRequest, -1,
                id.toInt());
        } else {
            if (!findWork(QStringLiteral("przeglady_grupy"), QStringLiteral("id_zgl_pgr"),
                          QStringLiteral("ID_PGR"), id, &work))
                return;
            core::CallModuleService(work.isEmpty() ? lines.NewLineInspectionForRequest
                                                   : lines.EditLineInspectionOfRequest,
                                    -1, id.toInt());
        }
        return;
    }
    if (repair) {
        if (!findWork(QStringLiteral("naprawy"), QStringLiteral("id_zgl_nap"),
                      QStringLiteral("ID_NAP"), id, &work))
            return;
        // Existing work is opened by its own key, whereas a new repair learns its request from
        // ID_ZGL in the map.
        if (!work.isEmpty()) {
            core::CallModuleService(services.repairs.EditRepair, 0, work);
        } else {
            TStringMap params{{QStringLiteral("ID_ZGL"), id}};
            core::CallModuleService(services.repairs.AddRepair, 0, &params);
        }
        return;
    }
    if (!findWork(QStringLiteral("przeglady"), QStringLiteral("id_zgl_prz"),
                  QStringLiteral("ID_PRZ"), id, &work))
        return;
    if (!work.isEmpty()) {
        core::CallModuleService(services.inspections.EditInspection, 0, work,
                                static_cast<TStringMap*>(nullptr), static_cast<QWidget*>(nullptr));
    } else {
        // One slot serves both cases for inspections: the id "0" with ID_ZGL in the map stands for
        // a new one.
        TStringMap params{{QStringLiteral("ID_ZGL"), id}};
        core::CallModuleService(services.inspections.EditInspection, 0, QStringLiteral("0"),
                                &params, static_cast<QWidget*>(nullptr));
    }
}

}  // namespace repairs
