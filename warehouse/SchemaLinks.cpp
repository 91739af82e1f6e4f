#include "warehouse/SchemaLinks.h"

#include <QString>
#include <QStringList>

#include "platform/db/ChangeJournal.h"

namespace warehouse {

namespace {

// A line's (or a document's) column that holds the key of another table's row.
struct Link {
    const char* child;
    const char* column;
    const char* parent;
    const char* key;
};

// The links of schema.sql that are not declared there; keep it with the schema.
constexpr Link kUndeclaredLinks[] = {
    {"POZYCJE_PZ", "id_pz_ppz", "PZ", "id_pz"},             // a receipt's line
    {"POZYCJE_WZ", "ID_WZ_PWZ", "WZ", "ID_WZ"},             // an issue's line
    {"POZYCJE_ZAM", "id_zam_poz", "ZAMOWIENIA", "id_zam"},  // an order's item
    {"PZ", "id_wzmm_pz", "WZ", "id_wz"},                    // the MM+ of an MM- issue
};

}  // namespace

void RegisterUndeclaredLinks() {
    for (const Link& link : kUndeclaredLinks)
        platform::db::registerUndeclaredReference(
            QLatin1String(link.child), {QLatin1String(link.column)}, QLatin1String(link.parent),
            {QLatin1String(link.key)});
}

}  // namespace warehouse
