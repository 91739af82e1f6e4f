/*
 * Edits one medical examination. The constructor lays out the controls, Prepare names the table,
 * key and window titles, and SetControls ties each column to its control. Validate refuses a save
 * without a name or an employee. The employee is not shown on the form: for a new row the list
 * passes it in.
 */
#include "employees/ufrBdnEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "employees/PracownicyGui.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"

namespace employees {

TfrBdnEdc::TfrBdnEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrBdnEdc"));
    auto* grid = new QGridLayout(paClient);
    auto* laNazwa = new QLabel(QStringLiteral("Nazwa: "), paClient);
    // Bold marks the name as the one visible field that Validate requires.
    QFont bold = laNazwa->font();
    bold.setBold(true);
    laNazwa->setFont(bold);
    grid->addWidget(laNazwa, 0, 0, Qt::AlignRight);
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->SetLengthLimit(255);
    edNazwa->setMinimumWidth(320);
    grid->addWidget(edNazwa, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data badania: "), paClient), 1, 0, Qt::AlignRight);
    dtData = new TXDateTimePicker(paClient);
    dtData->setObjectName(QStringLiteral("dtData"));
    // An examination must have a date, so this picker has no box to untick; the next date may be
    // absent and gets one.
    dtData->setShowCheckBox(false);
    grid->addWidget(dtData, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Data Następnego badania"), paClient), 2, 0,
                    Qt::AlignRight);
    dtDataNast = new TXDateTimePicker(paClient);
    dtDataNast->setObjectName(QStringLiteral("dtDataNast"));
    dtDataNast->setShowCheckBox(true);
    grid->addWidget(dtDataNast, 2, 1, Qt::AlignLeft);
    // Both dates are shown year first, for example 2024-03-09.
    for (TXDateTimePicker* picker : {dtData, dtDataNast})
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ckZdolny = new QCheckBox(QStringLiteral("Zdolny do pracy"), paClient);
    ckZdolny->setObjectName(QStringLiteral("ckZdolny"));
    grid->addWidget(ckZdolny, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis: "), paClient), 4, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InstallKeyFilter(meOpis);
    grid->addWidget(meOpis, 4, 1);
}

int TfrBdnEdc::Prepare() {
    TableName = QStringLiteral("BADANIA");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWE BADANIE");
    TitleEdit = QStringLiteral("EDYCJA BADANIA");
    return 1;
}

int TfrBdnEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("OPIS"), QString(), core::TD_TEKST, meOpis);
    // No control belongs to the employee, so the clerk cannot change him here; registering the
    // column still makes it a field of the row, which Validate can check.
    RegisterControl(QStringLiteral("FK_PRC"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA"), QString(), core::TD_DATA, dtData);
    RegisterControl(QStringLiteral("DATA_NASTEPNEGO"), QString(), core::TD_DATA, dtDataNast);
    // The default "0" leaves a new examination as not fit for work until the clerk ticks the box.
    RegisterControl(QStringLiteral("ZDOLNY"), QStringLiteral("0"), core::TD_LOGICZNY, ckZdolny);
    return 1;
}

// Checks the name first and then the employee, and stops at the first failure, so the clerk gets
// one message at a time.
bool TfrBdnEdc::Validate() {
    if (FieldEmpty(QStringLiteral("NAZWA"))) {
        ShowFieldError(QStringLiteral("Pole nazwa nie może być puste!"), edNazwa);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("FK_PRC"), 0)) {
        // The employee has no control on the form, hence nullptr where the other message names its
        // box.
        ShowFieldError(QStringLiteral("Brak przypisanego pracownika!"), nullptr);
        return false;
    }
    return true;
}

}  // namespace employees
