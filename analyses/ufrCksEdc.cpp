/*
 * Builds the one-field cost-centre editor on TxfrEdc: the constructor makes the name box, Prepare
 * sets the table, key and titles, SetControls ties the box to its column, and Validate refuses a
 * blank name.
 */
#include "analyses/ufrCksEdc.h"

#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/MessageHooks.h"
#include "platform/ui/GradientPanel.h"

TfrCksEdc::TfrCksEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrCksEdc"));
    auto* form = new QFormLayout(paClient);
    auto* label = new QLabel(QStringLiteral("Nazwa:"), paClient);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edNazwa = new QLineEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setMaxLength(255);
    edNazwa->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    edNazwa->setMinimumWidth(300);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(label, edNazwa);
}

int TfrCksEdc::Prepare() {
    TableName = QStringLiteral("CENTRUM_KOSZTOW");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWYE CENTRUM KOSZTÓW");
    TitleEdit = QStringLiteral("EDYCJA CENTRA KOSZTÓW");
    return 1;
}

int TfrCksEdc::SetControls() {
    // The box must exist before it is registered; the constructor creates it.
    RegisterControl(QStringLiteral("KOD"), QString(), core::TD_TEKST, edNazwa);
    return 1;
}

bool TfrCksEdc::Validate() {
    // Trimmed for the test only: a name made of blanks is refused, while spaces around a real name
    // stay in the box.
    if (!edNazwa->text().trimmed().isEmpty())
        return true;
    core::ShowAlert(core::AlertWarning, QStringLiteral("Brak nazwy!"));
    FocusControl(edNazwa);
    return false;
}
