#include "warehouse/uMagStan.h"

#include <QDate>
#include <cmath>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"

namespace warehouse {
namespace {

bool hasRow(const QString& sql) {
    core::TStringMap row;
    return SelectRowSilent(row, sql) > 0;
}

}  // namespace

bool UpdatePartStockInfo(const QString& partId, const QString& /*unused*/) {
    const QString part = IdLiteral(partId);
    const double remaining = GetRemainingReceiptQuantity(partId, QString());
    const bool received = HasRemainingReceiptItems(partId);
    core::TStringMap row;
    SelectRowSilent(
        row, QStringLiteral(" select * from czesci where id_cze = ") + part + QLatin1Char(' '));
    const double minimum = ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN_MIN_CZE")));
    QString crossed = QStringLiteral("NULL");
    if (received && minimum > remaining) {
        const QString stored = core::PeekMapValue(&row, QStringLiteral("DATA_PRZEKROCZENIA"));
        crossed = TextLiteral(stored.isEmpty() ? DateText(QDate::currentDate()) : stored);
    }
    const bool done =
        core::DMMaszyny &&
        core::DMMaszyny->DoUpdate(
            QStringLiteral(" update czesci set  data_przekroczenia = ") + crossed +
            QStringLiteral(", login_zm = ") + TextLiteral(core::UserSession().Login) +
            QStringLiteral(", data_zm = ") + TextLiteral(DateText(QDate::currentDate())) +
            QStringLiteral(", cena_jednostkowa = ") + TextLiteral(GetLastPurchasePrice(partId)) +
            QStringLiteral(" where id_cze = ") + part + QLatin1Char(' '));
    if (!done)
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Wystąpił błąd podczas aktualizowania stanu magazynu! "));
    return done;
}

QString GetLastPurchasePrice(const QString& partId) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral("SELECT TOP 1 PZ.data_pz, CENA_NETTO_PPZ, "
                                            "POZYCJE_PZ.id_cze_ppz FROM PZ INNER JOIN POZYCJE_PZ "
                                            "ON PZ.id_pz = POZYCJE_PZ.id_pz_ppz where "
                                            "POZYCJE_PZ.id_cze_ppz = ") +
                                 IdLiteral(partId) +
                                 QStringLiteral(" ORDER BY PZ.data_pz DESC, POZYCJE_PZ.id_ppz "
                                                "DESC")) < 1)
        return QStringLiteral("0");
    return core::PeekMapValue(&row, QStringLiteral("CENA_NETTO_PPZ"));
}

double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId) {
    QString sql = QStringLiteral(
                      " select iif ( sum ( pozostalo ) is null, 0 , sum ( pozostalo ))  "
                      "as WYD from qPozPzPozostalo where  id_cze_ppz = ") +
                  IdLiteral(partId);
    // Per warehouse the sum of the part's lots there, not the first lot's remainder.
    if (!warehouseId.trimmed().isEmpty())
        sql += QStringLiteral(" and id_mgz_pz = ") + IdLiteral(warehouseId) + QLatin1Char(' ');
    core::TStringMap row;
    if (SelectRowSilent(row, sql) < 1)
        return 0;
    return ToNumber(core::PeekMapValue(&row, QStringLiteral("WYD")));
}

bool HasRemainingReceiptItems(const QString& partId) {
    return hasRow(QStringLiteral(" select top 1 id_ppz from qPozPzPozostalo where  id_cze_ppz = ") +
                  IdLiteral(partId));
}

bool IsBelowMinimumStock(const QString& partId) {
    const double remaining = GetRemainingReceiptQuantity(partId, QString());
    core::TStringMap row;
    SelectRowSilent(row, QStringLiteral(" select stan_min_cze from czesci where id_cze = ") +
                             IdLiteral(partId) + QLatin1Char(' '));
    return remaining < ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN_MIN_CZE")));
}

void CheckMinimumStock(const QString& partId) {
    if (!IsBelowMinimumStock(partId))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Minimalny stan magazynowy dla części został "
                                       "przekroczony! Czy dodać powiadomienie?")) == core::AlertYes)
        AddMinimumStockNotification(partId);
}

namespace {

// A warehouse notice: a notification of type "MAGAZYN" (looked up, never created) due every
// day from today. False without that type (silently) or after failure (an error box).
bool addWarehouseNotice(const QString& notice, const QString& failure) {
    core::TStringMap type;
    if (SelectRowSilent(type, QStringLiteral(" select id_tpo from TYPPOWIADOMIENIA where "
                                             "nazwa_tpo LIKE 'MAGAZYN' ")) < 1)
        return false;
    const QString today = TextLiteral(DateText(QDate::currentDate()));
    const bool inserted =
        core::DMMaszyny &&
        core::DMMaszyny->DoInsert(
            QStringLiteral(" INSERT INTO powiadomienia  (   opis_pow,  data_dodania_pow,  "
                           "data_zdarzenia_pow, data_start_pow, id_tpo_pow, id_spo_pow, "
                           "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow ) "
                           " VALUES (   ") +
            TextLiteral(notice) + QStringLiteral(",   ") + today + QStringLiteral(",   ") + today +
            QStringLiteral(",   ") + today + QStringLiteral(",    ") +
            IdLiteral(core::PeekMapValue(&type, QStringLiteral("ID_TPO"))) +
            QStringLiteral(",   '1',   '1',    1,    1,   ") +
            TextLiteral(DateText(QDate::currentDate().addDays(-1))) + QStringLiteral("   ) "));
    if (!inserted)
        core::ShowAlert(core::AlertError, failure);
    return inserted;
}

// What the part's reservations leave of its stock (negative: a shortage), as the parts list
// computes it now.
double availableQuantity(const QString& partId) {
    core::TStringMap row;
    SelectRowSilent(row, QStringLiteral(" select stan_cze - rez_cze as dostepne from "
                                        "qListaCzesci where id_cze = ") +
                             IdLiteral(partId));
    return ToNumber(core::PeekMapValue(&row, QStringLiteral("DOSTEPNE")));
}

}  // namespace

bool AddMinimumStockNotification(const QString& partId) {
    core::TStringMap part;
    SelectRowSilent(part,
                    QStringLiteral("select * from qMagazynGr where id_cze = ") + IdLiteral(partId));
    const double stock = ToNumber(core::PeekMapValue(&part, QStringLiteral("STAN")));
    const double minimum = ToNumber(core::PeekMapValue(&part, QStringLiteral("STAN_MIN_CZE")));
    const QString notice =
        QStringLiteral("Został przekroczony minimalny stan magazynowy na części (") +
        core::PeekMapValue(&part, QStringLiteral("KOD_CZE")) + QLatin1Char('/') +
        core::PeekMapValue(&part, QStringLiteral("NAZWA_CZE")) + QStringLiteral(") o ") +
        platform::db::formatDecimal(minimum - stock, 0, 2) + QLatin1Char(' ') +
        core::PeekMapValue(&part, QStringLiteral("JEDNOSTKA_CZE"));
    return addWarehouseNotice(notice, QStringLiteral("Nie można dodać powiadomienia !"));
}

bool AddShortageNotification(const QString& partId) {
    core::TStringMap part;
    SelectRowSilent(part, QStringLiteral("select kod_cze, nazwa_cze, jednostka_cze from czesci "
                                         "where id_cze = ") +
                              IdLiteral(partId));
    // The whole pieces missing, cut towards zero.
    const double shortage = std::trunc(std::fabs(availableQuantity(partId)));
    const QString notice =
        QStringLiteral("W magazynie brakuje ") + platform::db::formatDecimal(shortage, 0, 2) +
        QLatin1Char(' ') + core::PeekMapValue(&part, QStringLiteral("JEDNOSTKA_CZE")) +
        QStringLiteral(" części (") + core::PeekMapValue(&part, QStringLiteral("KOD_CZE")) +
        QLatin1Char('/') + core::PeekMapValue(&part, QStringLiteral("NAZWA_CZE")) +
        QStringLiteral(") ");
    return addWarehouseNotice(notice,
                              QStringLiteral("Nie można dodać powiadomienia dla rezerwacji!"));
}

void CheckReservedAgainstStock(const QString& partId) {
    if (availableQuantity(partId) >= 0)
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Zarezerwowano więcej części niż jest na stanie magazynu! "
                                       "Czy dodać powiadomienie?")) == core::AlertYes)
        AddShortageNotification(partId);
}

bool DeletePart(const QString& partId) {
    if (HasRemainingReceiptItems(partId)) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Nie można usunąć wybranej pozycji! Część powiązana "
                                       "z dokumentami przyjęcia/wydania!"));
        return false;
    }
    if (!core::DMMaszyny)
        return false;
    const QString part = IdLiteral(partId);
    // Links and part as one unit: a part the database keeps keeps its machine links too.
    try {
        core::DMMaszyny->DoStartTransaction();
    } catch (const platform::db::DbError&) {
        return false;
    }
    auto fail = [](const QString& message) {
        try {
            core::DMMaszyny->DoBackTransaction();
        } catch (const platform::db::DbError&) {
        }
        core::ShowAlert(core::AlertError, message);
        return false;
    };
    if (!core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM mas2cze WHERE id_cze_m2c = ") +
                                   part + QLatin1Char(' ')))
        return fail(
            QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja jest powiązana z "
                           "innymi wpisami w bazie danych. (m2c)"));
    if (!core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM czesci WHERE id_cze = ") + part +
                                   QLatin1Char(' ')))
        return fail(
            QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja jest powiązana z "
                           "innymi wpisami w bazie danych."));
    try {
        core::DMMaszyny->DoStopTransaction();
    } catch (const platform::db::DbError&) {
        return fail(
            QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja jest powiązana z "
                           "innymi wpisami w bazie danych."));
    }
    return true;
}

int GetFirstActiveWarehouseId() {
    return FindFirstActiveWarehouseId();
}

bool IsWarehouseActive(int warehouseId) {
    return hasRow(QStringLiteral(" select * from magazyny where aktywny_mgz = true and id_mgz = ") +
                  QString::number(warehouseId) + QLatin1Char(' '));
}

bool IsActiveWarehouseId(const QString& warehouseId) {
    return core::IsPositiveId(warehouseId.trimmed()) == 1 &&
           IsWarehouseActive(warehouseId.trimmed().toInt());
}

bool IsWarehouseEmpty(int warehouseId) {
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select sum ( stan_cze  ) as STAN, sum ( rez_cze ) as "
                                            "REZ from qMagazyn where id_mgz = ") +
                                 QString::number(warehouseId) + QStringLiteral("  ")) < 1)
        return true;
    return !(ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN"))) > 0) &&
           !(ToNumber(core::PeekMapValue(&row, QStringLiteral("REZ"))) > 0);
}

}  // namespace warehouse
