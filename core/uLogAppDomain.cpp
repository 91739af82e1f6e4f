/*
 * Works out VAT and gross amounts from the edit boxes, adds up the labour cost of performers, and
 * switches a performer row's controls on and off. The VAT part reads and writes its boxes
 * directly. The cost part takes plain texts, one list per column with the same index for the same
 * row, and gets each hourly rate from the database or, failing that, from a dialog. Picking a
 * performer ends in the enabling step whatever the picker answered, so the controls match the name
 * in the row.
 */
#include "core/uLogAppDomain.h"

#include <QCheckBox>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "core/ufrPobierzWartosc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"

namespace core {

namespace {

const QString kVatMixed = QStringLiteral("Różne stawki");

// A number typed with the system decimal separator; 0 when it is not one.
double numberOrZero(const QString& text) {
    QString t = text.trimmed();
    t.replace(platform::db::decimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0.0;
}

// An hourly rate typed with "," or "."; 0 when it is not a number.
double amountAnySeparator(const QString& text) {
    double value = 0;
    return platform::db::parseNumber(text, value, true) ? value : 0.0;
}

}  // namespace

void RecalcVat(TXEdit* net, TXEdit* vat, TXComboBox* rate, TXEdit* gross) {
    if (!net || !vat || !rate || !gross)
        return;
    // Read as a save reads them: a net or VAT still being typed as it is once left (cut to the
    // grosz), a stored one as stored.
    const double netValue = numberOrZero(net->TextToSave());
    // With mixed rates the VAT is an input, so its box is left alone: net 100,00 and VAT 15,50
    // give gross 115,50. Returning early also keeps the rate text, which is no number, from being
    // taken as a rate of 0.
    if (rate->currentText() == kVatMixed) {
        gross->setText(platform::db::formatDecimal(
            RoundToGrosz(netValue + numberOrZero(vat->TextToSave())), 2, 2));
        return;
    }
    const VatAndGross amounts = VatFromNet(netValue, numberOrZero(rate->currentText()));
    vat->setText(platform::db::formatDecimal(amounts.vat, 2, 2));
    gross->setText(platform::db::formatDecimal(amounts.gross, 2, 2));
}

double PerformersCost(const QStringList& days, const QStringList& hours, const QStringList& minutes,
                      const QStringList& names, const QStringList& extras, int count) {
    // Money in double precision throughout; the caller rounds the cost once when it shows it.
    double labour = 0;
    double extra = 0;
    // An employee or a rate not read is neither a performer to ask about nor a rate of 0.
    const DatabaseFailureMark failures;
    // value(i) gives an empty text past the end of a list, so a list shorter than count does no
    // harm: a missing name skips the row.
    for (int i = 0; i < count; ++i) {
        const QString name = names.value(i).trimmed();
        if (name.isEmpty())
            continue;
        const QString d = days.value(i), h = hours.value(i), m = minutes.value(i);
        const double extraCost = numberOrZero(extras.value(i));
        // A row without time needs no rate, so neither the database nor the clerk is asked, but
        // its extra cost still counts. The test is for the exact text "0", which
        // SetPerformerTimeEnabled writes.
        if (d == QStringLiteral("0") && h == QStringLiteral("0") && m == QStringLiteral("0")) {
            extra += extraCost;
            continue;
        }
        const QString pattern = LikeLiteral(names.value(i));
        QStringList ids;
        SelectToVector(ids, QStringLiteral(" SELECT ID_PRA FROM PRACOWNICY WHERE IMIE_PRA & ' ' & "
                                           "NAZWISKO_PRA LIKE ") +
                                pattern +
                                QStringLiteral(" OR NAZWISKO_PRA & ' ' & IMIE_PRA LIKE ") +
                                pattern + QStringLiteral(" "));
        if (failures.failed())
            return 0;
        double rate = 0;
        // When several employees match the name, the first id read decides the rate.
        if (ids.isEmpty() || IsPositiveId(ids.first()) != 1) {
            TfrPobierzWartosc dialog;
            const QString answer = dialog.GetValue(
                QStringLiteral("Stawka za roboczogodzinę"),
                QStringLiteral("Wpisz stawkę za roboczogodzinę dla: ") + names.value(i), 1,
                QString());
            // Skipping here leaves out the row's extra cost as well, since that is added at the
            // end of the loop body.
            if (answer.isEmpty() || answer == QStringLiteral("0"))
                continue;
            rate = amountAnySeparator(answer);
        } else {
            QStringList rates;
            SelectToVector(
                rates, QStringLiteral(" SELECT STAWKA_RBH_PRA FROM PRACOWNICY WHERE ID_PRA = ") +
                           ids.first());
            if (failures.failed())
                return 0;
            rate = amountAnySeparator(rates.value(0));
        }
        const qint32 total = ToMinutes(d, h, m);
        // total * rate is already a double, so the division keeps fractions: 90 minutes at 25 an
        // hour give 37.5.
        labour += total * rate / 60.0;
        extra += extraCost;
    }
    return labour + extra;
}

void EnablePerformerTime(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                         QCheckBox* check, TXEdit* cost) {
    SetPerformerTimeEnabled(name && !name->text().trimmed().isEmpty(), days, hours, minutes, check,
                            cost);
}

void SetPerformerTimeEnabled(bool enabled, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                             QCheckBox* check, TXEdit* cost) {
    for (TXEdit* edit : {days, hours, minutes, cost}) {
        if (!edit)
            continue;
        edit->setEnabled(enabled);
        // Disabling overwrites the typed values, and enabling the row again does not bring them
        // back.
        if (!enabled)
            edit->setText(QStringLiteral("0"));
    }
    if (check)
        check->setEnabled(enabled);
}

void PickPerformer(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes, QCheckBox* check,
                   QString& employeeId, TXEdit* cost) {
    const QStringList result = CallModuleService(ModuleServices().employees.EmployeePicker,
                                                 QStringList(), name ? name->window() : nullptr);
    // Entry 0 is the id, entries 1 and 2 make up the name. Any other answer leaves the name and
    // employeeId as they were.
    if (!result.isEmpty() && result.last() == QStringLiteral("OK") && result.size() >= 3) {
        if (name)
            name->setText(result.at(1) + QStringLiteral(" ") + result.at(2));
        employeeId = result.at(0);
    }
    EnablePerformerTime(name, days, hours, minutes, check, cost);
}

void ShowDowntimeHint() {
    ShowAlert(AlertInfo,
              QStringLiteral("Wpisać czas przestoju maszyny uwzględniając planowane przerwy w jej "
                             "pracy. Przykład dla maszyny, której obciążenie robocze wynosi 12 "
                             "godzin na dobę:\r\nJeżeli zaistniałe uszkodzenie spowodowało "
                             "przestój maszyny w wymiarze dwóch i pół dnia, w polu tym należy "
                             "podać obliczoną wartość następującego wyrażenia:\r\nCzas Przestoju "
                             "Maszyny = 2 x 12 h + 6 h (liczba godzin przestoju maszyny podczas "
                             "zaplanowanego czasu pracy ostatniego dnia trwania usterki) = 30 h"));
}

}  // namespace core
