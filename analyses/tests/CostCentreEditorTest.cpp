// The cost-centre editor opened from the cost-centre pick list once the subsystem has
// registered it.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "analyses/AnalysesRegistration.h"
#include "analyses/ufrCksEdc.h"
#include "core/tests/ShellTestFixture.h"
#include "framework/SlownikiLst.h"
#include "framework/uInterface.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/ModalSeam.h"

namespace {

class CostCentreEditorTest : public shelltest::ShellTest {
protected:
    // The order matters: the login needs the base fixture, and the editor is registered before the
    // pick list that opens it is built. A failed login leaves SetUp early, and gtest then skips
    // the test body, so the null frame is not used.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
        analyses::RegisterAnalyses();
        frame = std::make_unique<TfmCksLst>(&params, nullptr);
        frame->Init();
    }
    // Queues the editor: its window title is recorded, the name typed, OK or cancel pressed.
    void nextEditor(const QString& name, bool confirm) {
        // Must be called before the click that opens the editor, as the handler runs while that
        // editor is open. The name and the choice are captured by value because the handler
        // outlives this call.
        dialogs.next([=](QDialog* d) {
            auto* editor = qobject_cast<TfrCksEdc*>(d);
            ASSERT_NE(editor, nullptr);
            titles << editor->paTitle->caption();
            focused.clear();
            editor->edNazwa->setText(name);
            (confirm ? editor->sbOK : editor->sbAnuluj)->click();
            if (QWidget* w = editor->focusWidget())
                focused = w->objectName();
            // A refused OK leaves the editor open, so it is cancelled here to let the opening
            // click return. The focus is read before that.
            if (editor->isVisible())
                editor->sbAnuluj->click();
        });
    }
    QStringList names() {
        return rowsOf(QStringLiteral("select KOD from CENTRUM_KOSZTOW order by ID"));
    }
    QStringList rowsOf(const QString& sql) {
        QStringList out;
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        for (; !q.eof(); q.next())
            out << q.text(0);
        return out;
    }

    // Declared before the frame, which holds its address, so that it is destroyed after the frame.
    core::TStringMap params;
    std::unique_ptr<TfmCksLst> frame;
    QStringList titles;
    QString focused;
};

TEST_F(CostCentreEditorTest, AddAndEditFromThePickList) {
    // A name of spaces alone counts as missing: one alert, the focus back in edNazwa and no row
    // written.
    nextEditor(QStringLiteral("   "), true);
    frame->sbDodaj->click();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().text, QStringLiteral("Brak nazwy!"));
    EXPECT_EQ(focused, QStringLiteral("edNazwa"));
    EXPECT_TRUE(names().isEmpty());

    // A real name is stored with its outer spaces as typed, and the list then stands on the new
    // row.
    nextEditor(QStringLiteral(" A "), true);
    frame->sbDodaj->click();
    EXPECT_EQ(names(), QStringList{QStringLiteral(" A ")});
    EXPECT_EQ(frame->CurrentId(), one(QStringLiteral("select ID from CENTRUM_KOSZTOW")).toInt());

    // The remark is written behind the editor's back to prove that an edit of the name keeps it.
    // In SQL, joining with NULL gives NULL, so a lost remark would spoil the whole compared text.
    const QString id = one(QStringLiteral("select ID from CENTRUM_KOSZTOW"));
    db().execute(QStringLiteral("update CENTRUM_KOSZTOW set UWAGI = 'uwaga' where ID = ") + id);
    nextEditor(QStringLiteral("Produkcja"), true);
    frame->sbEdytuj->click();
    EXPECT_EQ(rowsOf(QStringLiteral("select KOD || '|' || UWAGI from CENTRUM_KOSZTOW")),
              QStringList{QStringLiteral("Produkcja|uwaga")});

    nextEditor(QStringLiteral("Anulowane"), false);
    frame->sbDodaj->click();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Produkcja")});
    // No handler left over means that all four queued editors did open, the refused and the
    // cancelled one included.
    EXPECT_EQ(platform::ui::pendingModalHandlers(), 0);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("NOWYE CENTRUM KOSZTÓW"),
                                   QStringLiteral("NOWYE CENTRUM KOSZTÓW"),
                                   QStringLiteral("EDYCJA CENTRA KOSZTÓW"),
                                   QStringLiteral("NOWYE CENTRUM KOSZTÓW")}));
}

}  // namespace
