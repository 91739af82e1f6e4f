/*
 * Prints one issue document as a report whose layout is built once in the constructor and whose
 * data arrives in LoadById. The constructor places the title, warehouse lines, item section and
 * summary, bound to columns by name, before the document's kind is known. LoadById then reads the
 * header row into qMain, opens the details and puts the final caption in the title. The select's
 * aliases and the field names in the layout must therefore stay in step.
 */
#include "warehouse/ufrMagWzPrint.h"

#include "core/uLogApp.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/ItemsPrint.h"

using namespace platform::report;

namespace warehouse {

namespace {

const QString kKindCaption = QStringLiteral("qlaTyp");
const QString kTargetLabel = QStringLiteral("QRLabel7");
// One string names both the field and its item on the band, and it equals the alias in LoadById's
// select; renaming it here alone would break that match.
const QString kTargetValue = QStringLiteral("magazyn_docelowy");

// The caption before the number for the document's kind.
QString kindCaption(const QString& kind) {
    if (kind == QLatin1String("RW"))
        return QStringLiteral("Dokument rozchodu wewnętrzny RW nr ");
    if (kind == QLatin1String("WZ"))
        return QStringLiteral("Dokument rozchodu zewnętrzny WZ nr ");
    if (kind == QLatin1String("MM-"))
        return QStringLiteral("Dokument rozchodu MM- nr ");
    // Reached for a blank or unknown kind, including the empty one the constructor passes.
    return QStringLiteral("Dokument wydania __ nr");
}

}  // namespace

TfrMagWzPrint::TfrMagWzPrint(QWidget* owner, core::TStringMap* params)
    : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrMagWzPrint"));
    SetUpDocumentPage(repMain, QStringLiteral("WZ"));
    Band& master = repMain.detail();
    LayOutDocumentTitle(master, kindCaption(QString()), kKindCaption, QStringLiteral("numer_wz"),
                        QStringLiteral("data_wz"), 112);
    master.text(QStringLiteral("Magazyn:"), 0, 10, 40).bold();
    // Starts at 40 and is 150 wide, so it ends at 190, the width the items heading and the remarks
    // also use.
    master.field(QStringLiteral("magazyn"), 40, 10, 150).wrap().stretch();
    master.text(QStringLiteral("Magazyn docelowy:"), 0, 16, 40).bold().name(kTargetLabel);
    master.field(kTargetValue, 40, 16, 150).wrap().stretch().name(kTargetValue);
    // Only a transfer out names its target warehouse.
    master.setBeforePrint([](BandContext& row) {
        // Trimmed so that a padded value such as "MM- " still counts as a transfer.
        if (row.text(QStringLiteral("typ_wz")).trimmed() != QLatin1String("MM-")) {
            for (const QString& name : {kTargetLabel, kTargetValue})
                if (Item* item = row.item(name))
                    item->visible = false;
        }
        return true;
    });

    // The left join keeps an item whose part is no longer in czesci; only its unit is then null.
    DetailSection& items = AddItemsSection(
        *this, QStringLiteral("WzPoz"),
        QStringLiteral("select qpozycjewz.*, czesci.jednostka_cze from qpozycjewz left "
                       "join czesci on qpozycjewz.id_cze_pwz = czesci.id_cze where "
                       "id_wz_pwz = :ID_WZ order by id_pwz "));
    items.header().text(QStringLiteral("Pozycje"), 0, 4, 190).size(10).bold().center();
    LayOutItemColumns(items, ItemPrintColumns(kIssueItemColumns));

    Band& summary = repMain.addPart(QStringLiteral("Suma"));
    summary.setFont(QFont(QStringLiteral("Arial"), 10));
    QFont underlined(QStringLiteral("Arial"), 10, QFont::Bold);
    underlined.setUnderline(true);
    summary.text(QStringLiteral("Uwagi:"), 0, 4, 50).font(underlined);
    summary.field(QStringLiteral("uwagi_wz"), 0, 10, 190).wrap().stretch();
    LayOutSignature(summary, QStringLiteral("Wystawił: "), QStringLiteral("wystawil_wz"), 0, 20,
                    60);
    // 130 plus 60 ends at 190, level with the right edge of the remarks.
    LayOutSignature(summary, QStringLiteral("Odebrał: "), QStringLiteral("odebral_wz"), 130, 20,
                    60);
}

// The warehouse join is inner, so a document whose own warehouse has no row in magazyny gives no
// header, just like an unknown id.
void TfrMagWzPrint::LoadById(const QString& id) {
    // An id that SqlId turns into nothing becomes 0, which keeps the where clause complete.
    const QString key = core::SqlId(id).isEmpty() ? QStringLiteral("0") : core::SqlId(id);
    // The target warehouse is joined left: documents that name none (RW documents generated
    // from reservations by older versions) still print their header.
    core::DoSel(QStringLiteral(" select wz.*, m.nazwa_mgz as magazyn, d.nazwa_mgz as "
                               "magazyn_docelowy from (WZ inner join magazyny m on wz.id_mgz_wz "
                               "= m.id_mgz) left join magazyny d on wz.id_mgzdoc_wz = d.id_mgz "
                               "where id_wz = ") +
                    key + QStringLiteral(" "),
                &qMain);
    OpenDetails();
    // Without a header row the kind stays empty and kindCaption gives its general wording.
    const QString kind = qMain.isEmpty()
                             ? QString()
                             : qMain.fieldByName(QStringLiteral("typ_wz")).asString().trimmed();
    SetMemoText(kKindCaption, kindCaption(kind));
}

}  // namespace warehouse
