// A text pasted into a number box of each kind of editor (the machine card, a record editor of
// the framework, a dialog that saves through its own record): the paste stays as the box makes
// it on leaving, and "Zatwierdź" saves a number read from it, or refuses a text that is no
// number with the box named, the editor left open and the stored value as it was. A number
// read into a box is saved as read when the clerk changes only another field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <vector>

#include "core/uLogAppText.h"
#include "employees/PracownikFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "framework/uInterface.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/ufrUbzEdc.h"
#include "platform/controls/XEdit.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrMagPzPoz.h"

namespace {

class NumberBoxSaveTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    }

    // An employee with the rate, whom the form may show and save; answers the id.
    QString newEmployee(const QString& rate) {
        employees::EmployeeValues v;
        v.Code = QStringLiteral("K-1");
        v.Surname = QStringLiteral("Kowalski");
        v.FirstName = QStringLiteral("Jan");
        v.BirthDate = QDate(1980, 1, 2);
        v.EmploymentDate = QDate(2020, 3, 4);
        v.Voivodeship = QStringLiteral("(brak)");
        v.Rate = rate;
        QString id;
        EXPECT_EQ(employees::InsertEmployee(v, id), 1);
        form->RightsText = QStringLiteral("PE");
        return id;
    }

    // Pasted as the box's context menu pastes (the key filter refuses Ctrl+V in a number box),
    // then the box left.
    static void pasteAndLeave(TXEdit* box, const QString& text) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        QApplication::clipboard()->setText(text);
        box->paste();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    // What one editor did with the paste: the text its box showed, whether it stayed open
    // after "Zatwierdź", and the boxes it showed.
    struct Outcome {
        QString shown;
        bool stayedOpen = false;
        QStringList alerts;
    };

    // The next dialog gets the paste into box, then "Zatwierdź", then "Anuluj" when it is
    // still open; the outcome is filled in then.
    std::shared_ptr<Outcome> nextEditor(const char* box, const QString& pasted) {
        auto outcome = std::make_shared<Outcome>();
        dialogs.next([this, box, pasted, outcome](QDialog* dialog) {
            auto* edit = dialog->findChild<TXEdit*>(QLatin1String(box));
            ASSERT_NE(edit, nullptr) << box;
            pasteAndLeave(edit, pasted);
            outcome->shown = edit->text();
            alerts.clear();
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
            outcome->alerts = alertTexts();
            outcome->stayedOpen = dialog->isVisible();
            if (outcome->stayedOpen)
                dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        });
        return outcome;
    }
};

struct EditorKind {
    const char* name;
    // Makes the record and answers its id.
    std::function<QString()> make;
    // Opens the editor on the record, as its module does.
    std::function<void(const QString& id, core::TMainForm* owner)> open;
    const char* box;
    const char* label;
    // The stored value, %1 the record's id.
    const char* stored;
    const char* before;
    // What "abc" and "12.50" pasted make of the box on leaving, and the value a save stores of
    // the second; null where the save refuses it.
    const char* lettersShow;
    const char* pastedShows;
    const char* pastedStored;
};

TEST_F(NumberBoxSaveTest, APastedTextThatIsNoNumberIsRefusedWithItsBoxNamed) {
    const EditorKind kinds[] = {
        {"machine card",
         [this] {
             db().execute(QStringLiteral(
                 "insert into MASZYNY (kod_mas, nazwa_mas, id_tma_mas, id_cma_mas, rodzaj_mas, "
                 "cena_wyp_mas) values ('M-1', 'Tokarka', (select min(id_tma) from typmaszyny), "
                 "(select min(id_cma) from czynnoscimaszyny), 0, 7.5)"));
             return QString::number(db().lastInsertId());
         },
         [](const QString& id, core::TMainForm*) {
             TPokazMaszyneForm card;
             card.Execute(id, 400);
         },
         "edCenaWyp", "Cena wypożyczenia", "select cena_wyp_mas from maszyny where id_mas = %1",
         "7,5", "abc,00", "12.50,00", nullptr},
        {"record editor (part)",
         [this] {
             db().execute(
                 QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, STAN_MIN_CZE, "
                                "JEDNOSTKA_CZE) values ('C-1', 'Łożysko', 3, 'szt')"));
             return QString::number(db().lastInsertId());
         },
         [](const QString& id, core::TMainForm* owner) {
             core::TStringMap params;
             Interface::EdcSimple<warehouse::TfrCzeEdc>(id, &params, owner);
         },
         "edStanMinCze", "Minimalny stan magazynowy",
         "select stan_min_cze from czesci where id_cze = %1", "3", "abc", "12.50", "12,5"},
        {"dialog with a record of its own (employee)",
         [this] { return newEmployee(QStringLiteral("12,5")); },
         [](const QString& id, core::TMainForm*) {
             employees::TPracownikForm editor;
             editor.Execute(id, 400);
         },
         "edStawkaRbh", "Stawka Za Roboczogodzinę",
         "select stawka_rbh_pra from pracownicy where id_pra = %1", "12,5", "abc,00", "12.50,00",
         nullptr},
    };
    for (const EditorKind& kind : kinds) {
        const QString id = kind.make();
        const QString stored = QString::fromLatin1(kind.stored).arg(id);
        ASSERT_EQ(one(stored), QString::fromUtf8(kind.before)) << kind.name;
        struct Paste {
            QString text;
            QString shows;
            const char* storedAfter;  // null: refused
        };
        const Paste pastes[] = {
            {QStringLiteral("abc"), QString::fromLatin1(kind.lettersShow), nullptr},
            {QStringLiteral("12.50"), QString::fromUtf8(kind.pastedShows), kind.pastedStored},
        };
        for (const Paste& paste : pastes) {
            SCOPED_TRACE(std::string(kind.name) + " " + paste.text.toStdString());
            const auto outcome = nextEditor(kind.box, paste.text);
            kind.open(id, form.get());
            // The paste stays as the box makes it on leaving.
            EXPECT_EQ(outcome->shown, paste.shows);
            if (paste.storedAfter) {
                EXPECT_FALSE(outcome->stayedOpen);
                EXPECT_EQ(one(stored), QString::fromUtf8(paste.storedAfter));
                continue;
            }
            EXPECT_TRUE(outcome->stayedOpen);
            EXPECT_EQ(outcome->alerts,
                      QStringList{core::NoNumberText(QString::fromUtf8(kind.label), paste.shows)});
            EXPECT_EQ(one(stored), QString::fromUtf8(kind.before));
        }
    }
}

// A number read from the database and shown in a box is saved as read when the clerk changes
// only another field: no box cuts it to its length ("1000000" in a box of 6 characters), rounds or
// cuts it to its decimals ("12345,678", "0,005" in a box of two) or reads its exponent notation
// back as something else ("1E-06", "1E+20").
TEST_F(NumberBoxSaveTest, ANumberReadIsSavedAsReadAfterAnotherFieldChanged) {
    const QString machine = [this] {
        db().execute(QStringLiteral(
            "insert into MASZYNY (kod_mas, nazwa_mas, id_tma_mas, id_cma_mas, rodzaj_mas) values "
            "('M-1', 'Tokarka', (select min(id_tma) from typmaszyny), (select min(id_cma) from "
            "czynnoscimaszyny), 0)"));
        return QString::number(db().lastInsertId());
    }();
    const auto insert = [this](const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    };
    struct Kind {
        const char* name;
        // Makes the record and answers its id.
        std::function<QString()> make;
        const char* table;
        const char* key;
        const char* column;
        // Opens the editor on the record, as its module does.
        std::function<void(const QString& id)> open;
        // The other field the clerk changes, and how.
        const char* other;
        std::vector<const char*> values;  // SQL literals
    };
    const std::vector<const char*> amounts = {"12345.678", "0.005", "1e-06", "1e20", "1000000"};
    const Kind kinds[] = {
        {"machine card", [&] { return machine; }, "MASZYNY", "id_mas", "cena_wyp_mas",
         [](const QString& id) {
             TPokazMaszyneForm card;
             card.Execute(id, 400);
         },
         "editNazwa", amounts},
        {"record editor (insurance)",
         [&] {
             const QString insurer = insert(QStringLiteral(
                 "insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ('U', 'Ubezpieczyciel')"));
             return insert(QStringLiteral("insert into UBEZPIECZENIA (ID_MAS_UBZ, ID_KNT_UBZ, "
                                          "NUMER_POLISY_UBZ, DATA_OD_UBZ, DATA_DO_UBZ) values "
                                          "(%1, %2, 'P-1', '2024-01-01', '2024-12-31')")
                               .arg(machine, insurer));
         },
         "UBEZPIECZENIA", "id_ubz", "kwota_ubz",
         [this](const QString& id) {
             core::TStringMap params;
             Interface::EdcSimple<TfrUbzEdc>(id, &params, form.get());
         },
         "edPol", amounts},
        {"part editor",
         [&] {
             return insert(
                 QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE) "
                                "values ('C-1', 'Łożysko', 'szt')"));
         },
         "CZESCI", "id_cze", "stan_min_cze",
         [this](const QString& id) {
             core::TStringMap params;
             Interface::EdcSimple<warehouse::TfrCzeEdc>(id, &params, form.get());
         },
         "edNazwa", amounts},
        {"receipt line",
         [&] {
             const QString part = insert(QStringLiteral(
                 "insert into CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE) values ('C-2', 'Pasek', "
                 "'szt')"));
             const QString receipt = insert(QStringLiteral(
                 "insert into PZ (data_pz, typ_pz, id_mgz_pz) values ('2024-05-01', 'PZ', 1)"));
             return insert(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                          "sztuk_ppz, cena_netto_ppz, stawka_vat_ppz) values "
                                          "(%1, %2, 1, 10, '23')")
                               .arg(receipt, part));
         },
         "POZYCJE_PZ", "id_ppz", "sztuk_ppz",
         [this](const QString& id) { warehouse::TfrMagPzPoz::EditItem(id, form.get()); }, "edSeria",
         amounts},
        {"employee form", [this] { return newEmployee(QStringLiteral("0")); }, "PRACOWNICY",
         "id_pra", "stawka_rbh_pra",
         [](const QString& id) {
             employees::TPracownikForm editor;
             editor.Execute(id, 400);
         },
         "editImie", amounts},
    };
    for (const Kind& kind : kinds) {
        const QString id = kind.make();
        const QString stored = QStringLiteral("select %1 from %2 where %3 = %4")
                                   .arg(QLatin1String(kind.column), QLatin1String(kind.table),
                                        QLatin1String(kind.key), id);
        for (const char* value : kind.values) {
            SCOPED_TRACE(std::string(kind.name) + " " + value);
            db().execute(QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                             .arg(QLatin1String(kind.table), QLatin1String(kind.column),
                                  QLatin1String(value), QLatin1String(kind.key), id));
            const QString before = one(stored);
            bool closed = false;
            dialogs.next([&](QDialog* dialog) {
                QWidget* other = dialog->findChild<QWidget*>(QLatin1String(kind.other));
                ASSERT_NE(other, nullptr) << kind.other;
                if (auto* line = qobject_cast<QLineEdit*>(other))
                    line->setText(line->text() + QStringLiteral(" 2"));
                else if (auto* memo = qobject_cast<QPlainTextEdit*>(other))
                    memo->setPlainText(memo->toPlainText() + QStringLiteral(" 2"));
                alerts.clear();
                dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
                closed = !dialog->isVisible();
                EXPECT_TRUE(closed) << alertTexts().join(QLatin1Char('\n')).toStdString();
                if (!closed)
                    dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
            });
            kind.open(id);
            EXPECT_TRUE(closed) << alertTexts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(one(stored), before);
        }
    }
}

}  // namespace
