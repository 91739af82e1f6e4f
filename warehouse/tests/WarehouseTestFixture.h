/*
 * Gives database-level tests a working environment and short helpers that write rows straight with
 * SQL and read them back as text. SetUp builds the environment before each test and TearDown takes
 * it apart, so the helpers work only between the two, all on the data module's one connection. The
 * insert helpers return the new row's id as text, which is what the next helper takes: a part and
 * a receipt lead to a lot, a lot and an issue document to an item drawn on it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestHome.h"

namespace warehousetest {

// A program folder with a new database and the data module on it, a logged-in user, the
// messages recorded (questions answered by `answer`; none may be shown inside a write), and
// builders of warehouse rows.
class WarehouseTest : public ::testing::Test {
protected:
    // The hooks come first, so that a message raised while the database or the data module is
    // being made is recorded too. The global pointer is set before DataModuleCreate runs, so code
    // called from there can already reach the module through it.
    void SetUp() override {
        core::SetSimpleMessageHook([this](const QString& text) { messages << text; });
        core::SetAlertHook([this](int, const QString& text, const QString&) {
            // Plain messages and alerts share one list, in the order they came. The answer is read
            // at the time of each alert, so a test may change it between two calls.
            messages << text;
            return answer;
        });
        zelmtest::CheckDialogsOutsideWrites();
        core::CreateNewDatabase(home.file(core::DatabaseFile), QStringLiteral("Haslo.123"));
        dm = std::make_unique<core::TDMMaszyny>();
        // Only borrowed: dm keeps ownership, and TearDown must clear this pointer.
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        core::UserSession().Login = QStringLiteral("jan");
    }

    // The module goes first, while the hooks can still record what its destruction reports. The
    // hooks capture this fixture and the session is global, so leaving either set would carry over
    // into the next test.
    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        core::ClearUserSession();
        core::SetSimpleMessageHook(nullptr);
        core::SetAlertHook(nullptr);
    }

    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().execute(sql); }
    QString insert(const QString& sql) {
        db().execute(sql);
        // Must directly follow the insert, since another insert on this connection would change
        // the id.
        return QString::number(db().lastInsertId());
    }
    // Every row, its columns' text forms joined by "|".
    QStringList rows(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        // Tests for the end before reading, so a query without rows gives an empty list.
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.text(i);
            values << fields.join(QLatin1Char('|'));
        }
        return values;
    }
    QString one(const QString& sql) {
        const QStringList values = rows(sql);
        // The marker tells a missing row from an empty value; rows after the first are ignored.
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    // Takes the statement from its "from" onwards, for example "from WZ where typ_wz = 'RW'".
    int count(const QString& sql) { return one(QStringLiteral("select count(*) ") + sql).toInt(); }

    // Warehouse 1 comes with the database.
    QString warehouse(const QString& name, bool active = true) {
        return insert(
            QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ, AKTYWNY_MGZ) values ('%1', %2)")
                .arg(name, active ? QStringLiteral("-1") : QStringLiteral("0")));
    }
    QString part(const QString& code, double minimum = 0,
                 const QString& unit = QStringLiteral("szt")) {
        // The values are filled in one after another, so a code holding "%2" would itself be
        // replaced by the minimum. An apostrophe in it would end the SQL literal.
        return insert(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, STAN_MIN_CZE, "
                                     "JEDNOSTKA_CZE) values ('%1', 'Część %1', %2, '%3')")
                          .arg(code)
                          .arg(minimum)
                          .arg(unit));
    }
    QString receipt(const QString& warehouseId, const QString& date,
                    const QString& type = QStringLiteral("PZ")) {
        return insert(
            QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz) values ('%1', '%2', %3)")
                .arg(date, type, warehouseId));
    }
    QString lot(const QString& receiptId, const QString& partId, double quantity,
                double price = 10) {
        // VAT and gross follow from the price alone, not the quantity: 10 gives 2.3 and 12.3.
        // Numbers are written with six significant digits, so a price of 1234.56 stores a gross of
        // 1518.51.
        return insert(
            QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                           "cena_netto_ppz, kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz, "
                           "jednostka_ppz) values (%1, %2, %3, %4, %5, '23', %6, 'szt')")
                .arg(receiptId, partId)
                .arg(quantity)
                .arg(price)
                .arg(price * 0.23)
                .arg(price * 1.23));
    }
    QString issueDocument(const QString& warehouseId, const QString& type = QStringLiteral("RW"),
                          const QString& date = QStringLiteral("2024-06-01"),
                          const QString& target = QString()) {
        // Without a target the document points at its own warehouse. The number is the type plus a
        // fixed text, so two RW documents both get "RW 1/6/2024", whatever their dates.
        return insert(
            QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, id_mgzdoc_wz, "
                           "numer_wz, odebral_wz) values ('%1', '%2', %3, %4, '%2 1/6/2024', "
                           "'Kowalski')")
                .arg(date, type, warehouseId, target.isEmpty() ? warehouseId : target));
    }
    // An issue item written directly, drawing on a lot.
    QString drawn(const QString& documentId, const QString& lotId, const QString& partId,
                  double quantity) {
        // Nothing here compares the part with the lot's own, so the caller must pass a matching
        // pair.
        return insert(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, "
                                     "SZTUK_PWZ) values (%1, %2, %3, %4)")
                          .arg(documentId, lotId, partId)
                          .arg(quantity));
    }
    static core::TStringMap issueLine(const QString& partId, const QString& quantity) {
        // The apostrophes in the code and name would break any statement that pasted them in
        // unescaped.
        return {{QStringLiteral("SZTUK_PWZ"), quantity},
                {QStringLiteral("ID_CZE_PWZ"), partId},
                {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                {QStringLiteral("SERIA_PWZ"), QStringLiteral("S-1")},
                {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("K'1")},
                {QStringLiteral("CZE_NAZWA_PWZ"), QStringLiteral("Filtr 'oleju'")},
                {QStringLiteral("TYP_NAP_PWZ"), QString()}};
    }
    // What a lot still holds.
    QString left(const QString& lotId) {
        // The result is text, and "<no row>" if the view does not list the lot.
        return one(QStringLiteral("select pozostalo from qPozPzPozostalo where id_ppz = ") + lotId);
    }

    // Declared before dm, so it is destroyed after it.
    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    QStringList messages;
    int answer = 1;
};

}  // namespace warehousetest
