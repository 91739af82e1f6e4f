#include "core/uLogAppDomain.h"

#include <QCheckBox>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "core/ufrPobierzWartosc.h"
#include "framework/controls/XComboBox.h"
#include "framework/controls/XEdit.h"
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

std::function<QStringList(QWidget*)>& employeePicker() {
    static std::function<QStringList(QWidget*)> picker;
    return picker;
}

// The current location's row, selected by the precedence of temporary dated, temporary
// open-ended and permanent locations.
TStringMap currentLocation(const QString& machineId, int& count) {
    TStringMap row;
    count = 0;
    if (IsPositiveId(machineId.trimmed()) != 1)
        return row;
    const QString id = QString::number(machineId.trimmed().toLongLong());
    const QString dated = QStringLiteral(
        "stala_lok = 'Nie' and data_od_lok <= Date() and data_do_lok >= Date() and not "
        "data_do_lok is null");
    const QString open =
        QStringLiteral("stala_lok = 'Nie' and data_od_lok <= Date() and data_do_lok is null");
    const QString fixed = QStringLiteral("stala_lok = 'Tak'");
    auto exists = [&](const QString& condition) {
        return QStringLiteral("(select count(id_lok) from LOKALIZACJE where id_mas_lok = ") + id +
               QStringLiteral(" and ") + condition + QStringLiteral(") > 0");
    };
    const QString sql = QStringLiteral(
                            " SELECT TOP 1 miejsce_lok AS LOKALIZACJA_MAS, ID_MIE_LOK AS IDMIELOK "
                            "FROM LOKALIZACJE WHERE id_mas_lok = ") +
                        id + QStringLiteral(" AND iif(") + exists(dated) + QStringLiteral(", ") +
                        dated + QStringLiteral(", iif(") + exists(open) + QStringLiteral(", ") +
                        open + QStringLiteral(", iif(") + exists(fixed) + QStringLiteral(", ") +
                        fixed + QStringLiteral(", 1 = 0))) ");
    count = SelectToMap(&row, sql);
    return row;
}

}  // namespace

QString CurrentLocationId(const QString& machineId) {
    int count = 0;
    const TStringMap row = currentLocation(machineId, count);
    const QString id = PeekMapValue(&row, QStringLiteral("IDMIELOK"));
    return count > 0 && !id.isEmpty() ? id : QStringLiteral("1");
}

QString CurrentLocationName(const QString& machineId) {
    int count = 0;
    const TStringMap row = currentLocation(machineId, count);
    return count > 0 ? PeekMapValue(&row, QStringLiteral("LOKALIZACJA_MAS")) : QString();
}

int CurrentUserEmployee(QString& name) {
    name.clear();
    if (!MainForm || IsPositiveId(MainForm->UserId) != 1)
        return 0;
    TStringMap user;
    if (SelectToMap(&user, QStringLiteral(" select * from uzytkownicy where ID_UZY = ") +
                               MainForm->UserId + QStringLiteral(" ")) < 1)
        return 0;
    const QString employee = PeekMapValue(&user, QStringLiteral("ID_PRC_UZT"));
    if (employee.isEmpty() || IsPositiveId(employee) != 1)
        return 0;
    TStringMap row;
    SelectToMap(&row, QStringLiteral(" select IMIE_PRA & ' ' & NAZWISKO_PRA AS NAZWA from "
                                     "pracownicy where id_pra = ") +
                          employee + QStringLiteral(" "));
    name = GetMapValue(&row, QStringLiteral("NAZWA"));
    return employee.toInt();
}

QString MachineKindCondition(int itemIndex) {
    switch (itemIndex) {
        case 1:
            return QStringLiteral(" rodzaj_mas = 0 ");
        case 2:
            return QStringLiteral(" rodzaj_mas = 1 ");
        case 3:
            return QStringLiteral(" rodzaj_mas = 3 ");
        default:
            return QStringLiteral(" 1 = 1 ");
    }
}

int DocumentTotals(QString& netField, QString& vatField, QString& rateField, QString& grossField,
                   const QString& quantityField, const QString& keyValue, const QString& keyField,
                   const QString& table) {
    const QString key = QStringLiteral("'") + EscapeQuotes(keyValue) + QStringLiteral("'");
    TStringMap rates;
    const int rateCount = SelectToMap(
        &rates, QStringLiteral(" select ") + rateField + QStringLiteral(" from ") + table +
                    QStringLiteral(" where not ") + rateField + QStringLiteral(" is null and ") +
                    rateField + QStringLiteral(" <> '' and ") + keyField + QStringLiteral(" = ") +
                    key + QStringLiteral(" group by ") + rateField);
    if (rateCount < 0)
        return -1;
    const QString rate = rateCount == 1 ? PeekMapValue(&rates, rateField) : kVatMixed;
    auto sum = [&](const QString& field, const QString& alias) {
        const QString s = QStringLiteral("sum(") + field + QStringLiteral(" * ") + quantityField +
                          QStringLiteral(")");
        return QStringLiteral("iif(IsNull(") + s + QStringLiteral("), 0, ") + s +
               QStringLiteral(") as ") + alias;
    };
    TStringMap sums;
    if (SelectToMap(&sums, QStringLiteral(" select ") + sum(netField, QStringLiteral("NETTO")) +
                               QStringLiteral(", ") + sum(grossField, QStringLiteral("BRUTTO")) +
                               QStringLiteral(", ") + sum(vatField, QStringLiteral("KW_VAT")) +
                               QStringLiteral(" from ") + table + QStringLiteral(" where ") +
                               keyField + QStringLiteral(" = ") + key) < 0)
        return -2;
    rateField = rate;
    netField = PeekMapValue(&sums, QStringLiteral("NETTO"));
    vatField = PeekMapValue(&sums, QStringLiteral("KW_VAT"));
    grossField = PeekMapValue(&sums, QStringLiteral("BRUTTO"));
    return 0;
}

void RecalcVat(TXEdit* net, TXEdit* vat, TXComboBox* rate, TXEdit* gross) {
    if (!net || !vat || !rate || !gross)
        return;
    const double netValue = numberOrZero(net->text());
    double vatValue = numberOrZero(vat->text());
    if (rate->currentText() == kVatMixed) {
        gross->setText(FormatAmount(static_cast<float>(netValue + vatValue)));
        return;
    }
    vatValue = netValue * numberOrZero(rate->currentText()) * 0.01;
    vat->setText(FormatAmount(static_cast<float>(vatValue)));
    gross->setText(FormatAmount(static_cast<float>(netValue + vatValue)));
}

double PerformersCost(const QStringList& days, const QStringList& hours, const QStringList& minutes,
                      const QStringList& names, const QStringList& extras, int count) {
    float labour = 0;
    float extra = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = names.value(i).trimmed();
        if (name.isEmpty())
            continue;
        const QString d = days.value(i), h = hours.value(i), m = minutes.value(i);
        const float extraCost = static_cast<float>(numberOrZero(extras.value(i)));
        if (d == QStringLiteral("0") && h == QStringLiteral("0") && m == QStringLiteral("0")) {
            extra += extraCost;
            continue;
        }
        const QString quoted = EscapeLike(names.value(i));
        QStringList ids;
        SelectToVector(ids, QStringLiteral(" SELECT ID_PRA FROM PRACOWNICY WHERE IMIE_PRA & ' ' & "
                                           "NAZWISKO_PRA LIKE '") +
                                quoted +
                                QStringLiteral("' OR NAZWISKO_PRA & ' ' & IMIE_PRA LIKE '") +
                                quoted + QStringLiteral("' "));
        float rate = 0;
        if (ids.isEmpty() || IsPositiveId(ids.first()) != 1) {
            TfrPobierzWartosc dialog;
            const QString answer = dialog.GetValue(
                QStringLiteral("Stawka za roboczogodzinę"),
                QStringLiteral("Wpisz stawkę za roboczogodzinę dla: ") + names.value(i), 1,
                QString());
            if (answer.isEmpty() || answer == QStringLiteral("0"))
                continue;
            rate = ParseFloatAnySeparator(answer, 0);
        } else {
            QStringList rates;
            SelectToVector(
                rates, QStringLiteral(" SELECT STAWKA_RBH_PRA FROM PRACOWNICY WHERE ID_PRA = ") +
                           ids.first());
            rate = ParseFloatAnySeparator(rates.value(0), 0);
        }
        const qint32 total = ToMinutes(d, h, m);
        labour += static_cast<float>(total) * rate * (1.0f / 60.0f);
        extra += extraCost;
    }
    return static_cast<double>(labour + extra);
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
        if (!enabled)
            edit->setText(QStringLiteral("0"));
    }
    if (check)
        check->setEnabled(enabled);
}

void SetEmployeePicker(std::function<QStringList(QWidget* owner)> picker) {
    employeePicker() = std::move(picker);
}

void PickPerformer(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes, QCheckBox* check,
                   QString& employeeId, TXEdit* cost) {
    if (employeePicker()) {
        const QStringList result = employeePicker()(name ? name->window() : nullptr);
        if (!result.isEmpty() && result.last() == QStringLiteral("OK") && result.size() >= 3) {
            if (name)
                name->setText(result.at(1) + QStringLiteral(" ") + result.at(2));
            employeeId = result.at(0);
        }
    }
    EnablePerformerTime(name, days, hours, minutes, check, cost);
}

void ShowDowntimeHint() {
    ShowAlert(0,
              QStringLiteral("Wpisać czas przestoju maszyny uwzględniając planowane przerwy w jej "
                             "pracy. Przykład dla maszyny, której obciążenie robocze wynosi 12 "
                             "godzin na dobę:\r\nJeżeli zaistniałe uszkodzenie spowodowało "
                             "przestój maszyny w wymiarze dwóch i pół dnia, w polu tym należy "
                             "podać obliczoną wartość następującego wyrażenia:\r\nCzas Przestoju "
                             "Maszyny = 2 x 12 h + 6 h (liczba godzin przestoju maszyny podczas "
                             "zaplanowanego czasu pracy ostatniego dnia trwania usterki) = 30 h"));
}

}  // namespace core
