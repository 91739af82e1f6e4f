// Two storekeepers on one database, each with a data module of its own, the first one in the
// warehouse's windows: a document however it was opened, taken over after a day, tells both
// clerks what stays in it; an MM- taken over is an MM- to the taker; a document taken over
// holds the totals of its lines.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <functional>
#include <map>
#include <vector>

#include "core/DocumentSession.h"
#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfrMagWz;
using warehouse::TfrZamEdc;

const QString kQuestionSentence = QStringLiteral(
    "Zmiany wprowadzone na tamtym stanowisku i niezatwierdzone pozostaną w dokumencie.");

class TakeOverTest : public WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        warehouse::RegisterDataServices();
        warehouse::RegisterDerivedValues();
        other = std::make_unique<core::TDMMaszyny>();
        other->DataModuleCreate();
        asA();
    }
    void TearDown() override {
        asA();
        other.reset();
        WarehouseGuiTest::TearDown();
    }

    // The workstation that acts next: its data module and its user.
    void asA() {
        core::DMMaszyny = dm.get();
        core::UserSession().Login = QStringLiteral("ADMINISTRATOR");
    }
    void asB() {
        core::DMMaszyny = other.get();
        core::UserSession().Login = QStringLiteral("MAGAZYNIER");
    }
    // The marks look untouched for a day, written by a third program.
    void setMarksBack() {
        platform::db::Connection third;
        third.open(db().path());
        third.execute(
            QStringLiteral("update DOKUMENTY_OTWARTE set DATA_DOT = '2024-01-02 08:30:00'"));
    }
    // What B is told when its cancel leaves A's writes in the document.
    static QString keptText(const QString& title) {
        return QStringLiteral(
                   "Dokument %1 zachowuje zmiany wprowadzone na stanowisku %2 przez użytkownika "
                   "ADMINISTRATOR przed przejęciem dokumentu: nikt ich nie zatwierdził ani nie "
                   "wycofał.")
            .arg(title, QSysInfo::machineHostName());
    }

    std::unique_ptr<core::TDMMaszyny> other;
};

// The places that open a document for editing (mark it, or make it marked) in the program's
// sources: file -> the functions called there, one entry a call.
std::map<QString, QStringList> openerCalls() {
    static const QRegularExpression call(
        QStringLiteral(R"(^\s+.*\b(ClaimDocument|MarkDocumentOpen|commitMarked|CreateRwDocument|)"
                       R"(CreateReceiptDocument|CreateOrderHeader|GenerateReceiptFromOrder)\()"));
    std::map<QString, QStringList> calls;
    const QString root = QStringLiteral(ZELM_SOURCE_DIR);
    QDirIterator files(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("build")) ||
            relative.contains(QLatin1String("/tests/")) ||
            relative.contains(QLatin1String("bench/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch())
                calls[relative] << m.captured(1);
        }
    }
    return calls;
}

// Every way a document is opened for editing writes it (its header, its lines) and leaves it
// unconfirmed: the mark keeps that it was written here. Taken over after a day, the question
// says those writes stay, the taker's cancel that they stayed, and the first clerk's cancel
// leaves them there and says so (the document belonging to nobody once the taker cancelled).
TEST_F(TakeOverTest, EveryOpenerLeavesADocumentWhoseTakeOverTellsWhatStays) {
    const QString thePart = part(QStringLiteral("P1"));
    receive(QStringLiteral("1"), thePart, 20);
    const QString order =
        id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, "
                          "WYSTAWIL_ZAM) values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal')"));
    exec(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                        "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) values "
                        "(%1, %2, 14, 10, 2.3, '23', 12.3)")
             .arg(order, thePart));
    const QString receipt = one(QStringLiteral("select max(id_pz) from PZ"));
    exec(QStringLiteral("update PZ set numer_pz = 'PZ 1/5/2024' where id_pz = ") + receipt);
    const QString machine =
        id(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('M-7', 'Tokarka')"));
    const QString repair =
        id(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values (%1, 0)")
               .arg(machine));

    const auto cancelOf = [](QDialog* d) {
        if (auto* generator = qobject_cast<warehouse::TfrMagGenRW*>(d))
            generator->sbAnuluj->click();
        else if (auto* editor = qobject_cast<TxfrEdc*>(d))
            editor->sbAnuluj->click();
        else
            ADD_FAILURE() << d->metaObject()->className();
    };
    struct Opener {
        const char* what;
        // The calls of openerCalls() it runs through ("file: function").
        QStringList calls;
        bool writes;  // opens a stored document: the clerk writes into it first
        std::function<void()> open;
    };
    const std::vector<Opener> openers = {
        {"a receipt with +",
         {"warehouse/ufrMagPZ.cpp: CreateReceiptDocument", "warehouse/uLogMag.cpp: commitMarked",
          "warehouse/WarehouseSql.cpp: MarkDocumentOpen"},
         false,
         [&] { warehouse::TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()); }},
        {"an issue with +",
         {"warehouse/ufrMagWz.cpp: CreateRwDocument", "warehouse/uLogMag.cpp: commitMarked"},
         false,
         [] { TfrMagWz::ExecuteNew(QStringLiteral("1"), nullptr); }},
        {"an order with +",
         {"warehouse/ufrZamEdc.cpp: CreateOrderHeader",
          "warehouse/uLogMagZamowienia.cpp: commitMarked"},
         false,
         [] { Interface::EdcSimple<TfrZamEdc>(QStringLiteral("0"), nullptr, nullptr); }},
        {"a receipt from an order",
         {"warehouse/ufmMagZam.cpp: GenerateReceiptFromOrder",
          "warehouse/uLogMagZamowienia.cpp: CreateReceiptDocument",
          "warehouse/StockDocumentEditor.cpp: ClaimDocument"},
         false,
         [&] {
             TfmMag* frame = ordersTab();
             ASSERT_NE(frame, nullptr);
             frame->sbGenPzFromZam->click();
         }},
        {"an order for marked parts",
         {"warehouse/ufrZamEdc.cpp: CreateOrderHeader", "warehouse/ufrZamEdc.cpp: ClaimDocument"},
         false,
         [&] { core::ModuleServices().warehouse.GenerateOrderForParts(thePart, nullptr); }},
        {"the RW generator",
         {"warehouse/ufrMagGenRW.cpp: CreateRwDocument"},
         false,
         [&] {
             warehouse::GenerateRwFromReservations(repair, "N", QStringLiteral("1"), form.get());
         }},
        {"an issue inside another document",
         {},
         false,
         [] {
             core::DocumentSession outer;
             TfrMagWz::ExecuteNew(QStringLiteral("1"), nullptr);
             outer.cancel();
         }},
        {"a stored receipt",
         {"warehouse/StockDocumentEditor.cpp: ClaimDocument"},
         true,
         [&] { warehouse::TfrMagPZ::EditDocument(receipt, nullptr); }},
        {"a stored order",
         {"warehouse/ufrZamEdc.cpp: ClaimDocument"},
         true,
         [&] { Interface::EdcSimple<TfrZamEdc>(order, nullptr, nullptr); }},
    };
    // The MM+ is made inside its MM-'s confirm, which ends the document: never left open.
    QStringList swept = {QStringLiteral("warehouse/uLogMag.cpp: CreateReceiptDocument")};
    for (const Opener& o : openers)
        swept << o.calls;
    QStringList found;
    for (const auto& [file, functions] : openerCalls()) {
        for (const QString& function : functions)
            found << file + QStringLiteral(": ") + function;
    }
    // Each call of the sources is one the sweep runs through, as many times as the sources
    // hold it (a new one is to be added to the sweep).
    for (const QString& call : std::as_const(found))
        EXPECT_LE(found.count(call), swept.count(call))
            << "an opener the sweep leaves out: " << call.toStdString();
    for (const QString& call : std::as_const(swept))
        EXPECT_TRUE(found.contains(call)) << "no such opener: " << call.toStdString();

    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
        bool shown = false;
        QString title;
        QStringList toldA;
        dialogs.next([&](QDialog* d) {
            shown = true;
            const QString tag =
                one(QStringLiteral("select tabela_dot || ':' || id_dot from DOKUMENTY_OTWARTE"));
            const QString table = tag.section(QLatin1Char(':'), 0, 0);
            const QString key = tag.section(QLatin1Char(':'), 1);
            title = core::DocumentTitle(table, key);
            ASSERT_FALSE(title.isEmpty()) << tag.toStdString();
            if (o.writes) {
                const QString column =
                    table == QLatin1String("ZAMOWIENIA") ? QStringLiteral("ZAM") : table;
                db().execute(QStringLiteral("update %1 set uwagi_%2 = 'zmiana' where id_%2 = %3")
                                 .arg(table, column, key));
            }
            EXPECT_EQ(one(QStringLiteral("select zapisano_dot from DOKUMENTY_OTWARTE")),
                      QStringLiteral("1"));
            setMarksBack();

            asB();
            alerts.clear();
            answers = {core::AlertYes};
            {
                core::DocumentSession taken;
                ASSERT_TRUE(core::ClaimDocument(table, key));
                ASSERT_EQ(alerts.size(), 1u);
                EXPECT_TRUE(alerts[0].text.contains(kQuestionSentence))
                    << alerts[0].text.toStdString();
                alerts.clear();
                EXPECT_EQ(taken.cancel(), core::UndoResult::Undone);
                EXPECT_EQ(alertTexts(), QStringList{keptText(title)});
            }
            asA();
            alerts.clear();
            cancelOf(d);
            toldA = alertTexts();
            // What the first clerk made stays.
            EXPECT_EQ(
                count(table, QStringLiteral("id_%1 = %2")
                                 .arg(table == QLatin1String("ZAMOWIENIA") ? QStringLiteral("zam")
                                                                           : table.toLower(),
                                      key)),
                1);
        });
        o.open();
        ASSERT_TRUE(shown);
        EXPECT_EQ(toldA, QStringList{
                             QStringLiteral("Dokument %1 nie został wycofany: przejęto go na innym "
                                            "stanowisku i pozostaje taki, jak go tam zapisano. "
                                            "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                            "stanowisku pozostają w dokumencie %1.")
                                 .arg(title)});
        EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")), 0);
    }
}

// A new issue writes its kind, number, target warehouse and issuer into its header as they are
// chosen: taken over, it is an MM- to the taker, whose confirm makes its MM+ in the target
// warehouse; the first clerk is told of it by the name his window showed.
TEST_F(TakeOverTest, AnMmMinusTakenOverIsAnMmMinusToTheTaker) {
    const QString second = warehouse(QStringLiteral("DRUGI"));
    const QString thePart = part(QStringLiteral("P1"));
    receive(QStringLiteral("1"), thePart, 5);
    const QDate today = platform::clock::Today();
    const QString number = QStringLiteral("MM- 1/%1/%2").arg(today.month()).arg(today.year());
    bool shown = false;
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrMagWz*>(d);
        ASSERT_NE(e, nullptr);
        shown = true;
        const QString document = e->Id;
        const auto header = [&] {
            return one(QStringLiteral("select typ_wz || '|' || numer_wz || '|' || id_mgzdoc_wz || "
                                      "'|' || wystawil_wz from WZ where id_wz = ") +
                       document);
        };
        EXPECT_EQ(
            header(),
            QStringLiteral("RW|RW 1/%1/%2|1|ADMINISTRATOR").arg(today.month()).arg(today.year()));
        e->rgTypWzButtons->button(2)->click();
        const int target = e->cbMagazyn->findText(QStringLiteral("DRUGI"));
        ASSERT_GE(target, 0);
        e->cbMagazyn->setCurrentIndex(target);
        emit e->cbMagazyn->activated(target);
        e->edWystawil->setText(QStringLiteral("Nowak"));
        emit e->edWystawil->editingFinished();
        EXPECT_EQ(e->xedNumer->text(), number);
        EXPECT_EQ(header(), QStringLiteral("MM-|%1|%2|Nowak").arg(number, second));
        ASSERT_EQ(
            warehouse::AddIssueItem(document, {{QStringLiteral("ID_CZE_PWZ"), thePart},
                                               {QStringLiteral("SZTUK_PWZ"), QStringLiteral("2")}}),
            1);
        setMarksBack();

        asB();
        answers = {core::AlertYes};
        editor<TfrMagWz>([&](TfrMagWz& taker) {
            EXPECT_EQ(taker.KindText(), QStringLiteral("MM-"));
            EXPECT_EQ(taker.xedNumer->text(), number);
            EXPECT_EQ(core::SelectedComboId(taker.cbMagazyn), second);
            taker.sbOK->click();
        });
        EXPECT_EQ(TfrMagWz::ExecuteEdit(document, nullptr), 1);
        EXPECT_EQ(one(QStringLiteral("select id_mgz_pz || '|' || typ_pz || '|' || (select "
                                     "sum(sztuk_ppz) from POZYCJE_PZ where id_pz_ppz = id_pz) "
                                     "from PZ where id_wzmm_pz = ") +
                      document),
                  QStringLiteral("%1|MM+|2.0").arg(second));

        asA();
        alerts.clear();
        e->sbAnuluj->click();
        EXPECT_EQ(
            alertTexts(),
            QStringList{QStringLiteral("Dokument %1 nie został wycofany: przejęto go na innym "
                                       "stanowisku i pozostaje taki, jak go tam zapisano. "
                                       "Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                                       "stanowisku pozostają w dokumencie %1.")
                            .arg(number)});
    });
    TfrMagWz::ExecuteNew(QStringLiteral("1"), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")), 0);
}

// A document taken over keeps the lines its first clerk wrote and never confirmed: from the
// take-over on its header holds their totals, which the taker's editor shows, and so it stays
// after the taker's cancel (with nothing written) and the first clerk's.
TEST_F(TakeOverTest, ADocumentTakenOverHoldsTheTotalsOfItsLines) {
    const QString thePart = part(QStringLiteral("P1"));
    struct Kind {
        const char* what;
        QString table, key, totals, lineSql;
        std::function<void(const QString&)> open;  // B's editor on the document
        QString shownNet;                          // what B's editor shows as its net total
    };
    const QString order = id(QStringLiteral(
        "insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, WYSTAWIL_ZAM, "
        "CENA_NETTO_ZAM, KWOTA_VAT_ZAM, CENA_BRUTTO_ZAM) values ('2024-05-01', 'ZAM 1/2024', 1, "
        "2, 'Kowal', 0, 0, 0)"));
    receive(QStringLiteral("1"), thePart, 3);
    const QString receipt = one(QStringLiteral("select max(id_pz) from PZ"));
    exec(QStringLiteral("update POZYCJE_PZ set kwota_vat_ppz = 2.3, cena_brutto_ppz = 12.3 "
                        "where id_pz_ppz = ") +
         receipt);
    exec(QStringLiteral("update PZ set numer_pz = 'PZ 1/5/2024', cena_netto_pz = 30, "
                        "kwota_vat_pz = 6.9, cena_brutto_pz = 36.9 where id_pz = ") +
         receipt);
    const std::vector<Kind> kinds = {
        {"receipt", "PZ", receipt,
         QStringLiteral("select printf('%.2f|%.2f|%.2f', cena_netto_pz, kwota_vat_pz, "
                        "cena_brutto_pz) from PZ where id_pz = ") +
             receipt,
         QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                        "cena_netto_ppz, kwota_vat_ppz, cena_brutto_ppz, stawka_vat_ppz) values "
                        "(%1, %2, 2, 10, 2.3, 12.3, '23')")
             .arg(receipt, thePart),
         [](const QString& id) { warehouse::TfrMagPZ::EditDocument(id, nullptr); }, "50,00"},
        {"order", "ZAMOWIENIA", order,
         QStringLiteral("select printf('%.2f|%.2f|%.2f', cena_netto_zam, kwota_vat_zam, "
                        "cena_brutto_zam) from ZAMOWIENIA where id_zam = ") +
             order,
         QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                        "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) values "
                        "(%1, %2, 2, 10, 2.3, '23', 12.3)")
             .arg(order, thePart),
         [](const QString& id) { Interface::EdcSimple<TfrZamEdc>(id, nullptr, nullptr); }, "20,00"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const bool isOrder = k.table == QLatin1String("ZAMOWIENIA");
        const QString lines =
            isOrder ? QStringLiteral("20.00|4.60|24.60") : QStringLiteral("50.00|11.50|61.50");
        asA();
        core::DocumentSession first;
        ASSERT_TRUE(core::ClaimDocument(k.table, k.key));
        db().execute(k.lineSql);
        EXPECT_NE(one(k.totals), lines);
        setMarksBack();

        asB();
        answers = {core::AlertYes};
        bool shown = false;
        dialogs.next([&](QDialog* d) {
            shown = true;
            EXPECT_EQ(one(k.totals), lines);
            auto* net = isOrder ? qobject_cast<TfrZamEdc*>(d)->xedNetto
                                : qobject_cast<warehouse::TfrMagPZ*>(d)->xedNetto;
            EXPECT_EQ(net->text(), k.shownNet);
            qobject_cast<TxfrEdc*>(d)->sbAnuluj->click();
        });
        k.open(k.key);
        EXPECT_TRUE(shown);
        EXPECT_EQ(one(k.totals), lines);
        asA();
        first.cancel();
        EXPECT_EQ(one(k.totals), lines);
        EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")), 0);
    }
}

}  // namespace
}  // namespace warehouseguitest
