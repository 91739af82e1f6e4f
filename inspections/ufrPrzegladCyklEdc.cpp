/*
 * Asks how often and how many times an inspection is to be repeated, then has that series
 * generated. The constructor builds the fixed-size window; Execute reads the inspection and then
 * its type, fills the three inputs from the type and runs the window modally. The confirming
 * handler checks the inputs and hands them, with InspectionId and ReminderDays, to GenerateSeries,
 * and closes the window only when that returns 0. ReminderDays stays 0 unless the caller sets it
 * before Execute.
 */
#include "inspections/ufrPrzegladCyklEdc.h"

#include <QFormLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace inspections {

namespace {

// Both number inputs come from here, so they share the length limit of 3 and the start value "1",
// which stands until Execute overwrites it.
TXEdit* digitsEdit(QWidget* parent, const QString& name) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(name);
    edit->SetNumbersOnly(true);
    edit->SetDigits(0);
    // Counts: "2,5" is refused, never read as 0.
    edit->SetWholeNumbers(true);
    edit->SetLengthLimit(3);
    edit->setText(QStringLiteral("1"));
    return edit;
}

// The fallback covers empty text, text that is not a whole number and a value outside int: " 12 "
// gives 12, "" gives the fallback. A zero parses, so it comes back as 0 and not as the fallback.
int numberOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

TfrPrzegladCyklEdc::TfrPrzegladCyklEdc(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrPrzegladCyklEdc"));
    setWindowTitle(core::ProductName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor headerColor = platform::ui::winColor(12093025);
    auto* paTitle =
        new platform::ui::TGradientPanel(headerColor.lighter(115), headerColor.darker(125), this);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    paTitle->setFixedHeight(20);
    platform::ui::setTextColor(paTitle, Qt::white);
    paTitle->setCaption(QStringLiteral("Generowanie przeglądów"));
    layout->addWidget(paTitle);

    auto* client = new QWidget(this);
    auto* form = new QFormLayout(client);
    form->setContentsMargins(12, 10, 12, 10);
    edOkres = digitsEdit(client, QStringLiteral("edOkres"));
    cbJednostka = new TXComboBox(client);
    cbJednostka->setObjectName(QStringLiteral("cbJednostka"));
    cbJednostka->setEditable(false);
    // The position in this list doubles as the unit code: Execute sets the index from
    // TYP_OKRESU_TPR and sbOKClick passes the index on. The items must therefore keep the order of
    // the PU_ constants.
    cbJednostka->addItems({QStringLiteral("dzień"), QStringLiteral("tydzień"),
                           QStringLiteral("miesiąc"), QStringLiteral("rok")});
    cbJednostka->setCurrentIndex(PU_MONTH);
    auto* period = new QHBoxLayout;
    period->addWidget(edOkres);
    period->addWidget(cbJednostka, 1);
    form->addRow(QStringLiteral("Przegląd co: "), period);
    edLiczbaPrz = digitsEdit(client, QStringLiteral("edLiczbaPrz"));
    form->addRow(QStringLiteral("Liczba przeglądów: "), edLiczbaPrz);
    layout->addWidget(client, 1);

    auto* pnlOkAnuluj = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 39, this);
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbOK = pnlOkAnuluj->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                                  platform::ui::Icon(QStyle::SP_DialogOkButton));
    sbAnuluj = pnlOkAnuluj->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                      platform::ui::Icon(QStyle::SP_DialogCancelButton));
    for (auto* button : {sbOK, sbAnuluj})
        button->setTextColor(Qt::white);
    layout->addWidget(pnlOkAnuluj);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrPrzegladCyklEdc::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrPrzegladCyklEdc::sbAnulujClick);
    setFixedSize(300, 150);
}

int TfrPrzegladCyklEdc::Execute(const QString& inspectionId) {
    // Kept for sbOKClick, which runs while the window is shown and generates from this inspection.
    InspectionId = inspectionId;
    // The series is proposed from what was read only: a read that failed (told once) ends the
    // opening, and the dialog is not shown.
    const bool read = core::ReadWhole([&] {
        // Two reads in a chain: the inspection's row gives the id of its type, the type's row
        // gives the presets. An id that is not positive, or a select that does not return 1,
        // leaves the lambda early with the controls as they were; whether the window opens depends
        // on the result of ReadWhole alone.
        core::TStringMap inspection;
        core::TStringMap type;
        if (core::IsPositiveId(inspectionId) != 1 ||
            core::SelectToMap(&inspection,
                              QStringLiteral("select * from przeglady where id_prz = ") +
                                  inspectionId + QStringLiteral(" ")) != 1)
            return;
        const QString typeId = core::PeekMapValue(&inspection, QStringLiteral("ID_TPRZ_PRZ"));
        if (core::IsPositiveId(typeId) != 1 ||
            core::SelectToMap(&type, QStringLiteral("select * from typprzegladu where id_tprz = ") +
                                         typeId + QStringLiteral(" ")) != 1)
            return;
        // The period is taken over as text, without a fallback: an empty one leaves the box empty,
        // and sbOKClick then asks for it. The count below falls back to 1.
        edOkres->setText(core::PeekMapValue(&type, QStringLiteral("ILE_OKRESOW_TPR")));
        // A missing or unreadable unit becomes PU_WEEK, although the constructor starts the box on
        // PU_MONTH. A number outside the list is passed on as it is, not replaced.
        cbJednostka->setCurrentIndex(
            numberOr(core::PeekMapValue(&type, QStringLiteral("TYP_OKRESU_TPR")), PU_WEEK));
        edLiczbaPrz->setText(QString::number(
            numberOr(core::PeekMapValue(&type, QStringLiteral("POWTORZEN_TPR")), 1)));
    });
    if (!read)
        return 2;
    return platform::ui::ShowModal(this) == QDialog::Accepted ? 1 : 2;
}

void TfrPrzegladCyklEdc::sbOKClick() {
    // Comes before the tests for missing input; a refusal here leaves the window open.
    if (!core::CheckNumberBoxes(this))
        return;
    if (edOkres->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Proszę wpisać okres generowania przeglądów! "));
        return;
    }
    const QString count = edLiczbaPrz->text().trimmed();
    if (count.isEmpty() || count == QLatin1String("0")) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Proszę wpisać liczbę przeglądów do wygenerowania! "));
        return;
    }
    {
        // The braces limit the life of the wait window: it is destroyed on the early return as
        // well as before done(), so it does not stay on the screen over a dialog that remains
        // open.
        const auto wait = std::make_unique<core::TWaitForm>();
        wait->show();
        // A unit refused (the type's unit code is none of the list) or a series not written
        // (told, nothing generated) keeps the dialog open.
        // The period as shown, the type's stored one past 32 bits too (refused as too long).
        const qint64 period = edOkres->text().trimmed().toLongLong();
        // With "3", "4" and the month chosen, the call gets period 3, count 4 and PU_MONTH. Any
        // result but 0 skips done(), so Execute returns 1 only after a generation that reported
        // success.
        if (GenerateSeries(InspectionId, period, numberOr(count, 0), cbJednostka->currentIndex(),
                           ReminderDays) != 0)
            return;
    }
    done(QDialog::Accepted);
}

void TfrPrzegladCyklEdc::sbAnulujClick() {
    done(QDialog::Rejected);
}

}  // namespace inspections
