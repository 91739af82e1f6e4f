/*
 * Edits one internal message from one user to another. The constructor builds the form,
 * SetControls binds it to the columns of WIADOMOSCI, and AfterLoad fills the list of recipients.
 * On the way to the database Validate insists on a recipient, and BeforeSave turns user ids that
 * point to nobody into NULL.
 */
#include "calendar/ufrWdmEdc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "calendar/PowiadomieniaGui.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"

namespace calendar {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

TfrWdmEdc::TfrWdmEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrWdmEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    cbOdbiorca = new QComboBox(paClient);
    cbOdbiorca->setObjectName(QStringLiteral("cbOdbiorca"));
    edTytul = new TXEdit(paClient);
    edTytul->setObjectName(QStringLiteral("edTytul"));
    edTytul->SetLengthLimit(255);
    edTytul->setMinimumWidth(380);
    ckStatus = new QCheckBox(QStringLiteral("Przeczytana"), paClient);
    ckStatus->setObjectName(QStringLiteral("ckStatus"));
    meTresc = new LimitedMemo(24000, paClient);
    meTresc->setObjectName(QStringLiteral("meTresc"));
    meTresc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meTresc->setMinimumHeight(160);
    grid->addWidget(caption(QStringLiteral("Do: "), paClient), 0, 0);
    grid->addWidget(cbOdbiorca, 0, 1);
    grid->addWidget(caption(QStringLiteral("Tytuł: "), paClient), 1, 0);
    grid->addWidget(edTytul, 1, 1);
    grid->addWidget(ckStatus, 2, 1);
    grid->addWidget(caption(QStringLiteral("Treść: "), paClient), 3, 0,
                    Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(meTresc, 3, 1);
}

bool TfrWdmEdc::Validate() {
    // The recipient is registered with "0", so a message for which nobody was chosen fails this
    // test. The error is shown at the combo box, where it can be corrected.
    if (!FieldGreaterThan(QStringLiteral("FK_UZT_ODB"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano adresata wiadomosci!"), cbOdbiorca);
        return false;
    }
    return true;
}

int TfrWdmEdc::SetControls() {
    RegisterControl(QStringLiteral("TYTUL"), QString(), core::TD_TEKST, edTytul);
    RegisterControl(QStringLiteral("TRESC"), QString(), core::TD_TEKST, meTresc);
    // The sender has no control on the form, so the user neither sees nor changes it here; the
    // value given is the id of the logged-in user.
    RegisterControl(QStringLiteral("FK_UZT_NAD"), core::UserSession().UserId, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_UZT_ODB"), QStringLiteral("0"), core::TD_ID, cbOdbiorca);
    // An integer column shown as a check box, with "0" standing for a message not yet read.
    RegisterControl(QStringLiteral("PRZECZYTANO"), QStringLiteral("0"), core::TD_CALKOWITA,
                    ckStatus);
    return 1;
}

int TfrWdmEdc::AfterSave() {
    return 1;
}

int TfrWdmEdc::Prepare() {
    TableName = QStringLiteral("WIADOMOSCI");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWA WIADOMOŚĆ");
    TitleEdit = QStringLiteral("EDYCJA WIADOMOŚCI");
    return 1;
}

// Both columns refer to users, and an id of 0 belongs to none, so it is stored as NULL. An empty
// value or text that is no number converts to 0 and ends the same way; for example "" and "0" both
// become NULL, while "5" stays.
int TfrWdmEdc::BeforeSave(core::TStringMap& values) {
    for (const QString& field : {QStringLiteral("FK_UZT_NAD"), QStringLiteral("FK_UZT_ODB")}) {
        if (core::PeekMapValue(&values, field).trimmed().toInt() <= 0)
            values[field] = QStringLiteral("NULL");
    }
    return 1;
}

// System users are never offered as recipients; the stored recipient is selected when the
// controls are filled.
int TfrWdmEdc::AfterLoad(core::TStringMap&) {
    // The list has to be complete before the controls receive their values, because a recipient
    // can be selected only if there is an entry for it. The query gives the id first and then the
    // login: the first identifies the user, the second is what the combo box shows.
    core::FillComboWithIds(
        cbOdbiorca,
        QStringLiteral(" select id_uzy, login_uzy from uzytkownicy where systemowy = false "), -1,
        QString());
    return 1;
}

}  // namespace calendar
