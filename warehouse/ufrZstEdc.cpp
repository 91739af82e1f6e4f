/*
 * Edits one order-status definition, a code and a description, stored in ZAMOWIENIA_STATUSY. The
 * constructor builds both inputs, Prepare names the table, key and titles, and SetControls ties
 * the columns to the inputs. Validate then turns down an empty code.
 */
#include "warehouse/ufrZstEdc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/uLogAppCtl.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"

namespace warehouse {

TfrZstEdc::TfrZstEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrZstEdc"));
    setWindowTitle(QStringLiteral("Status zamówienia"));
    auto* grid = new QGridLayout(paClient);
    grid->addWidget(new QLabel(QStringLiteral("Kod"), paClient), 0, 0, Qt::AlignRight);
    edKod = new TXEdit(paClient);
    edKod->setObjectName(QStringLiteral("edKod"));
    edKod->SetLengthLimit(255);
    edKod->setMinimumWidth(320);
    grid->addWidget(edKod, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis: "), paClient), 1, 0,
                    Qt::AlignRight | Qt::AlignTop);
    // The member is declared as a plain QPlainTextEdit, so the 24000 limit is given here, where
    // the concrete type is known.
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    core::InstallKeyFilter(meOpis);
    grid->addWidget(meOpis, 1, 1);
    // Focus given to the form itself lands in the code field.
    setFocusProxy(edKod);
}

int TfrZstEdc::Prepare() {
    TableName = QStringLiteral("ZAMOWIENIA_STATUSY");
    KeyField = QStringLiteral("ID_ZST");
    TitleNew = QStringLiteral("NOWA DEFINICJA");
    TitleEdit = QStringLiteral("EDYCJA DEFINICJI");
    return 1;
}

int TfrZstEdc::SetControls() {
    // Validate looks the code up by this same column name, so rename both together.
    RegisterControl(QStringLiteral("KOD_ZST"), QString(), core::TD_TEKST, edKod);
    RegisterControl(QStringLiteral("OPIS_ZST"), QString(), core::TD_TEKST, meOpis);
    return 1;
}

bool TfrZstEdc::Validate() {
    // Only the code is required; an empty description passes.
    if (FieldEmpty(QStringLiteral("KOD_ZST"))) {
        ShowFieldError(QStringLiteral("Pole kod nie może być puste!"), edKod);
        return false;
    }
    return true;
}

}  // namespace warehouse
