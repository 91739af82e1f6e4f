/*
 * Edits one row of PRZEZBROJENIA_RODZAJE through two text controls. The constructor builds them,
 * Prepare names the table, the key and the two titles, and SetControls ties each control to its
 * column. Validate then works on the column value by name and goes back to the control when it has
 * to report an error.
 */
#include "production/ufrPrdEdc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/uLogAppCtl.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"

namespace production {

TfrPrdEdc::TfrPrdEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrPrdEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->addWidget(new QLabel(QStringLiteral("Nazwa: "), paClient), 0, 0, Qt::AlignRight);
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->SetLengthLimit(255);
    edNazwa->setMinimumWidth(360);
    grid->addWidget(edNazwa, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis: "), paClient), 1, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    core::InstallKeyFilter(meOpis);
    grid->addWidget(meOpis, 1, 1);
}

int TfrPrdEdc::Prepare() {
    TableName = QStringLiteral("PRZEZBROJENIA_RODZAJE");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWY RODZAJ ZDARZENIA");
    TitleEdit = QStringLiteral("EDYCJA RODZAJU ZDARZENIA");
    return 1;
}

int TfrPrdEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA_PRD"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("OPIS_PRD"), QString(), core::TD_TEKST, meOpis);
    return 1;
}

// The description may stay empty and a repeated name passes, because the name is checked for being
// filled and for nothing else.
bool TfrPrdEdc::Validate() {
    if (FieldEmpty(QStringLiteral("NAZWA_PRD"))) {
        ShowFieldError(QStringLiteral("Pole nazwa nie może być puste!"), edNazwa);
        return false;
    }
    return true;
}

}  // namespace production
