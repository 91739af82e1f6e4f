/*
 * Supplies the table, titles and fields of a storage place to the base editor TxfrEdc, which it
 * extends through three overrides. The constructor creates the four text edits in the base's
 * client panel, and SetControls later binds them to their columns, so the edits must exist by
 * then.
 */
#include "warehouse/ufrLklEdc.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/controls/XEdit.h"

namespace warehouse {

TfrLklEdc::TfrLklEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrLklEdc"));
    auto* grid = new QGridLayout(paClient);
    int row = 0;
    // Each tuple starts with the address of a member pointer, so the loop can store the new edit
    // in the right field. The last number is the length limit, for example 32 characters for
    // edRegal.
    for (auto [field, name, label, length] :
         {std::tuple{&edRzad, "edRzad", "Rząd:", 255},
          std::tuple{&edRegal, "edRegal", "Regał:", 32},
          std::tuple{&edPolka, "edPolka", "Półka:", 20},
          std::tuple{&edMiejsceNaPolce, "edMiejsceNaPolce", "Miejsce na półce: ", 20}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), paClient), row, 0, Qt::AlignRight);
        *field = new TXEdit(paClient);
        (*field)->setObjectName(QLatin1String(name));
        (*field)->SetLengthLimit(length);
        (*field)->setMinimumWidth(260);
        grid->addWidget(*field, row, 1);
        ++row;
    }
}

int TfrLklEdc::Prepare() {
    TableName = QStringLiteral("LOKALIZACJA_CZESCI");
    KeyField = QStringLiteral("ID_LOK");
    TitleNew = QStringLiteral("NOWA LOKALIZACJA");
    TitleEdit = QStringLiteral("EDYCJA LOKALIZACJI");
    return 1;
}

int TfrLklEdc::SetControls() {
    RegisterControl(QStringLiteral("RZAD"), QString(), core::TD_TEKST, edRzad);
    RegisterControl(QStringLiteral("REGAL"), QString(), core::TD_TEKST, edRegal);
    RegisterControl(QStringLiteral("POLKA"), QString(), core::TD_TEKST, edPolka);
    RegisterControl(QStringLiteral("MIEJSCE_NA_POLCE"), QString(), core::TD_TEKST,
                    edMiejsceNaPolce);
    // FK_CZN is registered as an id with no edit behind it, so it has no field on this form.
    RegisterControl(QStringLiteral("FK_CZN"), QStringLiteral("1"), core::TD_ID, nullptr);
    return 1;
}

// Accepts any input, empty texts included; the only limits set here are the length limits of the
// edits.
bool TfrLklEdc::Validate() {
    return true;
}

}  // namespace warehouse
