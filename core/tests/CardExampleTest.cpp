// The card that CONTRIBUTING's "Writing a card" shows, compiled and run: the section's example
// is this file's text between its marks, so that the example builds against the core as it is
// and does what the section says.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <vector>

#include "core/CardColumns.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DetailRows.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/controls/XEdit.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

// [card example]
// An employee's surname and the machines he operates: PRACOWNICY and its rows in PRA2MAS.
class EmployeeCard : public QDialog {
public:
    EmployeeCard()
        : m_machines(QStringLiteral("pra2mas"), QStringLiteral("id_p2m"),
                     QStringLiteral("id_pra_p2m"), {QStringLiteral("id_mas_p2m")}, 1) {
        editNazwisko = new TXEdit(this);
        lstMaszyny = new QListWidget(this);
        // Bind: each column to the control that gives it its value.
        m_columns = new core::CardColumns(this);
        m_columns->bind(QStringLiteral("nazwisko_pra"), editNazwisko);
    }

    // Remember the record and its list as stored now, then read them: a failed read is told
    // once and leaves the card unopened.
    bool open(const QString& id) {
        m_id = core::SqlId(id);
        m_columns->closed();
        return core::ReadWhole([this] {
            m_columns->remember(QStringLiteral("pracownicy"), QStringLiteral("id_pra"), m_id);
            m_columns->rememberList(m_machines, m_id);
            const QStringList row = core::DMMaszyny->DoSelect(
                QStringLiteral("SELECT nazwisko_pra FROM pracownicy WHERE id_pra = ") + m_id);
            editNazwisko->setText(row.value(0));
            for (const core::DetailRows::Line& line : m_machines.rememberedLines()) {
                auto* item = new QListWidgetItem(line.values[0], lstMaszyny);
                item->setData(core::DetailRows::KeysRole, line.keys);
            }
            m_columns->opened();
        });
    }

    // A detail row added by the list's button: no control's set, so marked by hand.
    void addMachine(const QString& machineId) {
        new QListWidgetItem(machineId, lstMaszyny);
        m_columns->markChanged(QStringLiteral("pra2mas"));
    }

    // The save: the columns the clerk changed and the list by its difference, in one checked
    // write; another workstation's change of the same column asks after the rollback.
    bool save() {
        const core::ColumnChanges& changes = m_columns->changes();
        const QStringList assignments = changes.assignmentsOf(
            {QStringLiteral("nazwisko_pra = ") + core::TextLiteral(editNazwisko->text())},
            QStringLiteral("id_pra"));
        std::vector<core::DetailRows::Line> lines;
        for (int i = 0; i < lstMaszyny->count(); ++i)
            lines.push_back({lstMaszyny->item(i)->data(core::DetailRows::KeysRole).toStringList(),
                             {lstMaszyny->item(i)->text()}});
        m_machines.setShown(lines);
        return core::RunCardSave(&changes, QStringLiteral("Nie mogę zapisać pracownika!"), [&] {
            if (!core::DMMaszyny->DoUpdate(QStringLiteral("UPDATE pracownicy SET ") +
                                           assignments.join(QStringLiteral(", ")) +
                                           QStringLiteral(" WHERE id_pra = ") + m_id))
                return false;
            if (core::Writes(&changes, QStringLiteral("pra2mas")))
                m_machines.write(m_id, core::Overwriting(&changes));
            return true;
        });
    }

    TXEdit* editNazwisko;
    QListWidget* lstMaszyny;

private:
    core::CardColumns* m_columns = nullptr;
    core::DetailRows m_machines;
    QString m_id;
};
// [card example end]

class CardExampleTest : public zelmtest::FreshDatabaseTest {
protected:
    QString employee() {
        return QString::number(
            insert(QStringLiteral("INSERT INTO pracownicy (nazwisko_pra, imie_pra) VALUES "
                                  "('Nowak', 'Jan')")));
    }
    QStringList machinesOf(const QString& id) {
        return rows(QStringLiteral("SELECT id_mas_p2m FROM pra2mas WHERE id_pra_p2m = ") + id +
                    QStringLiteral(" ORDER BY id_mas_p2m"));
    }
    int questions() const {
        int asked = 0;
        for (const Alert& alert : alerts)
            asked += alert.kind == core::AlertQuestion ? 1 : 0;
        return asked;
    }
};

// The clerk's changes are written and another workstation's are kept: a column or a row only
// the other changed asks nothing, nor does the same change made on both; the column both
// changed to different values asks, and the answer decides.
TEST_F(CardExampleTest, TheCardWritesItsClerksChangesAndAsksOnlyOverTheSameColumn) {
    const struct {
        const char* name;
        const char* otherSets;  // what another workstation writes after the card opened
        int answer;
        int questions;
        const char* surname;
        const char* firstName;
    } cases[] = {
        {"another column", "imie_pra = 'Piotr'", core::AlertYes, 0, "Kowalski", "Piotr"},
        {"the same column, saved over", "nazwisko_pra = 'Wiśniewski'", core::AlertYes, 1,
         "Kowalski", "Jan"},
        {"the same column, kept", "nazwisko_pra = 'Wiśniewski'", core::AlertNo, 1, "Wiśniewski",
         "Jan"},
        {"the same change on both", "nazwisko_pra = 'Kowalski'", core::AlertYes, 0, "Kowalski",
         "Jan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = employee();
        exec(QStringLiteral("INSERT INTO pra2mas (id_pra_p2m, id_mas_p2m) VALUES (") + id +
             QStringLiteral(", 5)"));
        EmployeeCard card;
        ASSERT_TRUE(card.open(id));
        card.editNazwisko->setText(QStringLiteral("Kowalski"));
        card.addMachine(QStringLiteral("7"));
        platform::db::Connection other;
        other.open(db().path());
        other.execute(QStringLiteral("UPDATE pracownicy SET ") + QString::fromUtf8(c.otherSets) +
                      QStringLiteral(" WHERE id_pra = ") + id);
        other.execute(QStringLiteral("INSERT INTO pra2mas (id_pra_p2m, id_mas_p2m) VALUES (") + id +
                      QStringLiteral(", 9)"));
        other.close();
        alerts.clear();
        alertAnswer = c.answer;
        EXPECT_EQ(card.save(), c.answer == core::AlertYes);
        EXPECT_EQ(questions(), c.questions);
        EXPECT_EQ(one(QStringLiteral("SELECT nazwisko_pra, imie_pra FROM pracownicy WHERE "
                                     "id_pra = ") +
                      id),
                  QString::fromUtf8(c.surname) + QLatin1Char('|') + QLatin1String(c.firstName));
        // The machine the clerk added joins the one the other workstation added.
        EXPECT_EQ(machinesOf(id),
                  c.answer == core::AlertYes
                      ? (QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9")})
                      : (QStringList{QStringLiteral("5"), QStringLiteral("9")}));
    }
}

// CONTRIBUTING's example is the card above, word for word.
TEST(CardExampleDocTest, ContributingShowsTheCardThisTestRuns) {
    const auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString source = read(QStringLiteral(ZELM_SOURCE_DIR "/core/tests/CardExampleTest.cpp"));
    const QString begin = QStringLiteral("// [card example]\n");
    const QString end = QStringLiteral("// [card example end]\n");
    const qsizetype from = source.indexOf(begin) + begin.size();
    const QString example = source.mid(from, source.indexOf(end) - from);
    ASSERT_GT(example.size(), 500);

    const QString guide = read(QStringLiteral(ZELM_SOURCE_DIR "/CONTRIBUTING.md"));
    const qsizetype section = guide.indexOf(QStringLiteral("\n## Writing a card\n"));
    ASSERT_GE(section, 0) << "CONTRIBUTING.md has no section \"Writing a card\"";
    const QString fence = QStringLiteral("```cpp\n");
    const qsizetype code = guide.indexOf(fence, section) + fence.size();
    const QString shown = guide.mid(code, guide.indexOf(QStringLiteral("```\n"), code) - code);
    EXPECT_EQ(shown.toStdString(), example.toStdString());
}

}  // namespace
