#pragma once

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>

#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "framework/uxfmLst.h"
#include "platform/controls/XComboBox.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Query.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/ufmMag.h"

namespace warehouseguitest {

// The screens' fixture: a main window whose user holds right "G", the warehouse's screens
// registered, and builders of warehouse rows.
class WarehouseGuiTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("G1");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        warehouse::RegisterWarehouse();
    }

    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    QString id(const QString& sql) { return QString::number(exec(sql)); }
    int count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    QString warehouse(const QString& name, bool active = true) {
        return id(QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ, AKTYWNY_MGZ) values ('%1', %2)")
                      .arg(name, active ? QStringLiteral("-1") : QStringLiteral("0")));
    }
    QString part(const QString& code, const QString& barcode = QString(), double minimum = 0) {
        return id(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, KOD_KRESKOWY, "
                                 "STAN_MIN_CZE) values ('%1', 'Część %1', %2, %3)")
                      .arg(code, barcode.isEmpty()
                                     ? QStringLiteral("NULL")
                                     : QLatin1Char('\'') + barcode + QLatin1Char('\''))
                      .arg(minimum));
    }
    // A receipt of the part into the warehouse: the lot's id.
    QString receive(const QString& warehouseId, const QString& partId, double quantity,
                    const QString& date = QStringLiteral("2024-05-01")) {
        const QString receipt =
            id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz) values ('%1', 'PZ', "
                              "%2)")
                   .arg(date, warehouseId));
        return id(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                                 "cena_netto_ppz, stawka_vat_ppz) values (%1, %2, %3, 10, '23')")
                      .arg(receipt, partId)
                      .arg(quantity));
    }

    // The text of a document print (TfrMagPzPrint, TfrMagWzPrint) of the record, read back
    // from its PDF: the pages joined, the blanks simplified.
    template <class Print>
    static QString printedText(const QString& id) {
        Print print(nullptr, nullptr);
        print.LoadDocument(id);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/druk.pdf");
        print.SavePdf(file);
        return reporttest::pdfPages(file).join(QStringLiteral("\f")).simplified();
    }

    // This workstation's undo files.
    static QStringList undoFiles() {
        return QDir(platform::db::undoFileFolder())
            .entryList({QStringLiteral("*.zmiany")}, QDir::Files);
    }

    // The warehouse module on its orders tab, the main warehouse chosen.
    warehouse::TfmMag* ordersTab() {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<warehouse::TfmMag*>(form->CurrentModule);
        if (!frame)
            return nullptr;
        frame->pcMag->setCurrentIndex(1);
        const int index = frame->cbMag->findText(QStringLiteral("MAGAZYN GŁÓWNY"));
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
        return frame;
    }

    // The next dialog is an editor of class T, handed to script.
    template <class T>
    void editor(const std::function<void(T&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<T*>(d);
            ASSERT_NE(e, nullptr) << d->metaObject()->className();
            script(*e);
        });
    }
    // Found among the rows once the list has read them.
    static void locate(TxfmLst* list, const QString& field, const QString& key) {
        zelmtest::WaitForLists();
        ASSERT_TRUE(list->qMain->Locate(field, key));
    }
    static QStringList column(TxfmLst* list, const QString& field) {
        QStringList values;
        if (!list)
            return values;
        zelmtest::WaitForLists();
        const int rows = list->qMain->RecordCount();
        for (int row = 0; row < rows; ++row)
            values << list->qMain->Text(row, field);
        return values;
    }
};

}  // namespace warehouseguitest
